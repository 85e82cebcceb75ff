/*
 * Maps a target type to its name by using its number as a table index; values outside 0..17 give
 * an empty string.
 */
#include "data/level/GameTarget.h"

namespace Orvantis {
const char* GameTargetTypeName(GameTargetType t) {
    static const char* const names[] = {"None", "Cookie", "Stone", "HardStone", "MoveStaticStone", "Oil",
                                        "Coconut", "Cat", "Jelly", "Bear", "Lock", "Chocolate",
                                        "Firefly", "Footcloth", "Bomb", "Line", "Same", "Cake"};
    int i = static_cast<int>(t);
    return (i >= 0 && i <= 17) ? names[i] : "";
}
} // namespace Orvantis
