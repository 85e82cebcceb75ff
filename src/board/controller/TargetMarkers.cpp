/*
 * Maps a level target to the picture of its flying marker and tells which target kinds fly one;
 * both are plain switches without state.
 */
#include "board/controller/TargetMarkers.h"

namespace targetmarkers {

using Orvantis::GameTargetType;

std::string MarkerPath(const GameTarget& t) {
    switch (t.type) {
    // Colours count from 1 and the picture files from 0, so colour 3 gives "Prefabs/Cookies/f2".
    case GameTargetType::Cookie: return "Prefabs/Cookies/f" + std::to_string(t.color - 1);
    case GameTargetType::MoveStaticStone: return "Prefabs/Items/move_static_stone_target_sprite";
    case GameTargetType::Coconut: return "Prefabs/Items/move_stone1";
    case GameTargetType::Bomb: return "Prefabs/Target/target_bomb";
    case GameTargetType::Line: return "Prefabs/Target/target_Line";
    case GameTargetType::Same: return "Prefabs/Target/target_same";
    default: return {};
    }
}

// The kinds with a path in MarkerPath plus Firefly and Cat, so a kind added there belongs here
// too.
bool Flies(GameTargetType type) {
    switch (type) {
    case GameTargetType::Cookie:
    case GameTargetType::MoveStaticStone:
    case GameTargetType::Coconut:
    case GameTargetType::Bomb:
    case GameTargetType::Line:
    case GameTargetType::Same:
    case GameTargetType::Firefly:
    case GameTargetType::Cat: return true;
    default: return false;
    }
}

} // namespace targetmarkers
