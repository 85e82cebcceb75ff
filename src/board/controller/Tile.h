#pragma once
// The view of one cell's tile: its kind, its spawner flag, and the frame pieces it lays along the
// sides that face a cell without a playable tile, so the frame follows any board outline.
#include "data/level/LevelTypes.h"

#include "engine/Behaviour.h"
#include "engine/Math.h"

#include <string>

class Node;

class Tile : public engine::Behaviour {
public:
    engine::Ref<Node> node;
    TileType type = TileType::None;
    bool IsSpawner = false;

    // Draws the top, left, bottom and right frame pieces, in that order.
    void SetBoard();
    void InstantiateBoardBar(const std::string& barName, engine::Vector3 barOffset);
    // A cell that exists and has a light or dark tile.
    static bool TileNode(const Node* check);

private:
    void SetTopBoard();
    void SetLeftBoard();
    void SetBottomBoard();
    void SetRightBoard();
    const Node* Around(int di, int dj) const;

    static constexpr float lineBarOffset = 0.32f;
    static constexpr float lineBarPosition = 0.675f;
    static constexpr float outBarPosition = 0.36f;
    static constexpr float innerPosOffset = 0.3f;
    static constexpr float innerPosition = 0.95f;
};
