#pragma once
// The art of the pieces a level can make during play (its colours' cookies and every special of
// them) and of everything the board built shows, loaded while the board is built so that the
// window has it ready before the first frame and the first special of a cascade costs its frame
// nothing.
class LevelModel;

void PreloadLevelArt(const LevelModel& level);

// The effects the level can set off (its colours' blasts, the specials', the targets' and those of
// the overlays and obstacles it holds), loaded while the board is built: a pooled effect gets a
// parked copy, one made at each use its pictures, so the first blast of a kind costs its frame
// no loading, rasterising or building.
void PreloadLevelEffects(const LevelModel& level);
