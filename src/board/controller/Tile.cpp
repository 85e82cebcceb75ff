/*
 * Lays the frame of the board piece by piece: a tile looks at its eight neighbours and adds bar
 * sprites on the sides where no light or dark tile adjoins. The top and bottom steps choose the
 * corners, and the left and right steps fill in the straight parts between them. The board's nodes
 * must be in place before SetBoard runs, since a missing node counts as an open side.
 */
#include "board/controller/Tile.h"

#include "board/controller/Board.h"
#include "board/pieces/Node.h"
#include "board/pieces/SpriteView.h"
#include "data/level/Configure.h"

#include "engine/ComponentRegistry.h"

using engine::Vector3;

ENGINE_REGISTER_COMPONENT(Tile)

bool Tile::TileNode(const Node* check) {
    return check && (check->type == TileType::LightTile || check->type == TileType::DarkTile);
}

// Row offset first: di -1 is the row above, dj -1 the column to the left. Null without a node or
// board, which TileNode takes as no tile.
const Node* Tile::Around(int di, int dj) const {
    if (!node || !node->board) return nullptr;
    return node->board->GetNode(node->i + di, node->j + dj);
}

void Tile::SetBoard() {
    // Cells of these two kinds get no frame. Each call adds new sprites and removes none, so a
    // tile should be framed once.
    if (type == TileType::None || type == TileType::PassThrough) return;
    SetTopBoard();
    SetLeftBoard();
    SetBottomBoard();
    SetRightBoard();
}

void Tile::InstantiateBoardBar(const std::string& barName, Vector3 barOffset) {
    engine::GameObject* bar = SpriteView::Create(barName, Configure::TileBar + barName, transform(), 0, "Default");
    if (!bar) return;
    // The bar is a child of the tile but is placed in world space, so the offset is not scaled by
    // the tile.
    bar->transform()->SetPosition(transform()->position() + barOffset);
}

void Tile::SetTopBoard() {
    if (TileNode(Around(-1, 0))) return;
    // The left half of the edge: a tile up-left makes an inner corner, a tile just to the left
    // continues the straight line, and neither makes an outer corner. A lone tile thus gets four
    // outer corners and no straight bars.
    if (TileNode(Around(-1, -1))) InstantiateBoardBar("map_bar_inner_3", {-innerPosOffset, innerPosition, 0});
    else if (TileNode(Around(0, -1))) InstantiateBoardBar("map_bar_line_1", {-lineBarOffset, lineBarPosition, 0});
    else InstantiateBoardBar("map_bar_outer_0", {-outBarPosition, outBarPosition, 0});
    if (TileNode(Around(-1, 1))) InstantiateBoardBar("map_bar_inner_2", {innerPosOffset, innerPosition, 0});
    else if (TileNode(Around(0, 1))) InstantiateBoardBar("map_bar_line_1", {lineBarOffset, lineBarPosition, 0});
    else InstantiateBoardBar("map_bar_outer_1", {outBarPosition, outBarPosition, 0});
}

void Tile::SetBottomBoard() {
    if (TileNode(Around(1, 0))) return;
    if (TileNode(Around(1, -1))) InstantiateBoardBar("map_bar_inner_0", {-innerPosOffset, -innerPosition, 0});
    else if (TileNode(Around(0, -1))) InstantiateBoardBar("map_bar_line_3", {-lineBarOffset, -lineBarPosition, 0});
    else InstantiateBoardBar("map_bar_outer_3", {-outBarPosition, -outBarPosition, 0});
    if (TileNode(Around(1, 1))) InstantiateBoardBar("map_bar_inner_1", {innerPosOffset, -innerPosition, 0});
    else if (TileNode(Around(0, 1))) InstantiateBoardBar("map_bar_line_3", {lineBarOffset, -lineBarPosition, 0});
    else InstantiateBoardBar("map_bar_outer_2", {outBarPosition, -outBarPosition, 0});
}

void Tile::SetLeftBoard() {
    if (TileNode(Around(0, -1))) return;
    // The upper half needs a bar only with a tile above and none up-left. Without a tile above,
    // SetTopBoard has laid the corner; with one up-left, that tile's own SetBottomBoard lays the
    // inner corner.
    if (!TileNode(Around(-1, -1)) && TileNode(Around(-1, 0)))
        InstantiateBoardBar("map_bar_line_0", {-lineBarPosition, lineBarOffset, 0});
    if (!TileNode(Around(1, -1)) && TileNode(Around(1, 0)))
        InstantiateBoardBar("map_bar_line_0", {-lineBarPosition, -lineBarOffset, 0});
}

void Tile::SetRightBoard() {
    if (TileNode(Around(0, 1))) return;
    if (!TileNode(Around(-1, 1)) && TileNode(Around(-1, 0)))
        InstantiateBoardBar("map_bar_line_2", {lineBarPosition, lineBarOffset, 0});
    if (!TileNode(Around(1, 1)) && TileNode(Around(1, 0)))
        InstantiateBoardBar("map_bar_line_2", {lineBarPosition, -lineBarOffset, 0});
}
