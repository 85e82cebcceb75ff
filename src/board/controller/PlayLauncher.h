#pragma once
// Opens the play scene for one level without the map: what the game's "--level N" developer
// switch does, for scripts and checks.

// Loads level `level` into the level holder (made when missing) and switches to the "Play" scene.
// A level that cannot be read is logged and nothing switches.
bool OpenPlayLevel(int level);
