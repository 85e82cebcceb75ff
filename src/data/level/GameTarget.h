#pragma once
// One target of the loaded level. Pieces, cells, the board and the panels share the same records
// and lower `amount`, so the level model holds them by shared pointer.
#include "data/level/ItemType.h"

#include <memory>
#include <string>

namespace Orvantis {
enum class GameTargetType : int32_t {
    None = 0,
    Cookie = 1,
    Stone = 2,
    HardStone = 3,
    MoveStaticStone = 4,
    Oil = 5,
    Coconut = 6,
    Cat = 7,
    Jelly = 8,
    Bear = 9,
    Lock = 10,
    Chocolate = 11,
    Firefly = 12,
    Footcloth = 13,
    Bomb = 14,
    Line = 15,
    Same = 16,
    Cake = 17,
};
const char* GameTargetTypeName(GameTargetType t);
} // namespace Orvantis

class GameTarget {
public:
    Orvantis::GameTargetType type = Orvantis::GameTargetType::None;
    ItemType itemType = ItemType::None;
    int color = 0;
    int amount = 0;
    std::string spritePath;

    GameTarget(Orvantis::GameTargetType type_, int color_, int amount_, std::string spritePath_)
        : type(type_), color(color_), amount(amount_), spritePath(std::move(spritePath_)) {}
    GameTarget(Orvantis::GameTargetType type_, ItemType itemType_, int color_, int amount_, std::string spritePath_)
        : type(type_), itemType(itemType_), color(color_), amount(amount_), spritePath(std::move(spritePath_)) {}
};

using GameTargetPtr = std::shared_ptr<GameTarget>;
