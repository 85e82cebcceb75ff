#pragma once
// Which targets send a marker flying to the target list when something counts for them, and the
// marker's picture. The list needs this to know which rows are lowered by landings rather than by
// its refreshes; the board's collection code makes its markers from it.
#include "data/level/GameTarget.h"

#include <string>

namespace targetmarkers {

// The picture of a sprite marker of this target; empty when no sprite marker flies (fireflies fly
// a copy of their own template, cats a marker of their colour, see Flies).
std::string MarkerPath(const GameTarget& t);

// True when a collected thing of this kind flies a marker to the list, whose landing lowers the
// row's shown count: the kinds with a sprite marker, firefly boxes and cats at the exits.
bool Flies(Orvantis::GameTargetType type);

} // namespace targetmarkers
