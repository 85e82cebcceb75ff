#pragma once
// The art of the pieces a level can make during play (its colours' cookies and every special of
// them) and of everything the board built shows, loaded while the board is built so that the
// window has it ready before the first frame and the first special of a cascade costs its frame
// nothing.
class LevelModel;

void PreloadLevelArt(const LevelModel& level);
