// Cell addressing, neighbours, tiles, walls and the frame drawn around the playable cells.
#include "board/BoardFixture.h"
#include "board/controller/Tile.h"
#include "board/pieces/SpriteView.h"

#include <algorithm>

using namespace boardtest;

namespace {
std::vector<std::string> BarNames(const Node* cell) {
    std::vector<std::string> names;
    engine::Transform* tile = cell->tile->transform();
    for (int k = 0; k < tile->childCount(); ++k) names.push_back(tile->GetChild(k)->gameObject()->name());
    return names;
}
} // namespace

TEST_F(BoardTest, CellsArePlacedCentredOnTheBoardWithRowZeroAtTheTop) {
    ASSERT_TRUE(BuildLevel(900));
    ASSERT_EQ(board->nodes.size(), 81u);
    EXPECT_EQ(Cell(0, 0)->WorldPosition(), engine::Vector3(-8, 8, 0));
    EXPECT_EQ(Cell(8, 8)->WorldPosition(), engine::Vector3(8, -8, 0));
    EXPECT_EQ(Cell(0, 0)->transform()->localPosition(), engine::Vector3(-8, 8, 0));
    EXPECT_EQ(Cell(2, 3)->OrderOnBoard(), 21);
    EXPECT_EQ(board->NodeOrder(2, 3), 21);
    EXPECT_EQ(Cell(2, 3)->gameObject()->name(), "Node 21");
    EXPECT_EQ(board->GetNode(9, 0), nullptr);
    EXPECT_EQ(board->GetNode(0, 9), nullptr);
    EXPECT_EQ(board->GetNode(-1, 0), nullptr);
}

TEST_F(BoardTest, NeighboursStopAtTheEdgesAndNeverWrap) {
    ASSERT_TRUE(BuildLevel(900));
    Node* corner = Cell(0, 0);
    EXPECT_EQ(corner->TopNeighbor(), nullptr);
    EXPECT_EQ(corner->leftNeighbor(), nullptr);
    EXPECT_EQ(corner->TopLeftNeighbor(), nullptr);
    EXPECT_EQ(corner->TopRightNeighbor(), nullptr);
    EXPECT_EQ(corner->BottomLeftNeighbor(), nullptr);
    EXPECT_EQ(corner->RightNeighbor(), Cell(0, 1));
    EXPECT_EQ(corner->BottomNeighbor(), Cell(1, 0));
    EXPECT_EQ(corner->BottomRightNeighbor(), Cell(1, 1));
    EXPECT_EQ(Cell(8, 8)->RightNeighbor(), nullptr);
    EXPECT_EQ(Cell(8, 8)->BottomNeighbor(), nullptr);
    EXPECT_EQ(Cell(4, 8)->RightNeighbor(), nullptr) << "the last column does not wrap to the next row";
}

TEST_F(BoardTest, TilesAlternateByCellIndexAndHolesHoldNothing) {
    ASSERT_TRUE(BuildLevel(901));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            Node* cell = Cell(i, j);
            ASSERT_TRUE(cell->tile);
            const std::string path = cell->tile->GetComponent<SpriteView>()->path;
            if (i == 1 && j == 1) {
                EXPECT_EQ(cell->type, TileType::None);
                EXPECT_EQ(path, "Prefabs/PlayScene/TileLayer/NoneTile");
                EXPECT_FALSE(cell->CanStoreItem());
                EXPECT_EQ(cell->item(), nullptr);
                EXPECT_EQ(cell->transform()->Find("Mask"), nullptr);
                continue;
            }
            const bool odd = (j + 5 * i) % 2 == 1;
            EXPECT_EQ(cell->type, odd ? TileType::LightTile : TileType::DarkTile) << i << "," << j;
            EXPECT_EQ(path, odd ? "Prefabs/PlayScene/TileLayer/LightTile" : "Prefabs/PlayScene/TileLayer/DarkTile");
            EXPECT_TRUE(cell->CanStoreItem());
            EXPECT_NE(cell->item(), nullptr);
            EXPECT_NE(cell->transform()->Find("Mask"), nullptr);
        }
    // The top row spawns on a board without a spawner list.
    for (int j = 0; j < 5; ++j) EXPECT_TRUE(Cell(0, j)->IsSpawner());
    EXPECT_FALSE(Cell(1, 0)->IsSpawner());
}

TEST_F(BoardTest, WallsSetFlagsOnBothSidesAndSkipHoles) {
    ASSERT_TRUE(BuildLevel(901));
    EXPECT_TRUE(Cell(2, 3)->bottomBar);
    EXPECT_TRUE(Cell(3, 3)->topBar);
    EXPECT_TRUE(Cell(2, 4)->leftBar);
    EXPECT_TRUE(Cell(2, 3)->rightBar);
    EXPECT_FALSE(Cell(2, 3)->topBar);
    EXPECT_FALSE(Cell(2, 4)->rightBar);
    // The wall beside the hole at (1, 1) is neither drawn nor flagged.
    EXPECT_FALSE(Cell(1, 2)->leftBar);
    EXPECT_FALSE(Cell(1, 1)->rightBar);
    int walls = 0;
    for (int k = 0; k < board->transform()->childCount(); ++k) {
        const std::string& name = board->transform()->GetChild(k)->gameObject()->name();
        if (name == "map_bar_d0" || name == "map_bar_d1") ++walls;
    }
    EXPECT_EQ(walls, 2);
}

TEST_F(BoardTest, CellItemSetterTogglesTheCellsOwnPressArea) {
    ASSERT_TRUE(BuildLevel(900));
    Node* cell = Cell(3, 3);
    ASSERT_NE(cell->item(), nullptr);
    EXPECT_FALSE(cell->colliderEnabled());
    Item* piece = cell->item();
    cell->SetItem(nullptr);
    EXPECT_TRUE(cell->colliderEnabled());
    cell->SetItem(piece);
    EXPECT_FALSE(cell->colliderEnabled());
}

TEST_F(BoardTest, HitFlashOnlyOnCellsThatHoldPieces) {
    ASSERT_TRUE(BuildLevel(901));
    Cell(1, 1)->Blur();
    EXPECT_EQ(Cell(1, 1)->blurCount, 0);
    Cell(0, 0)->Blur();
    EXPECT_EQ(Cell(0, 0)->blurCount, 1);
    EXPECT_TRUE(Cell(0, 0)->goBlur->activeSelf());
    StepSeconds(0.2f);
    Cell(0, 0)->Blur();
    StepSeconds(0.2f);
    EXPECT_TRUE(Cell(0, 0)->goBlur->activeSelf()) << "a second hit restarts the flash";
    StepSeconds(0.15f);
    EXPECT_FALSE(Cell(0, 0)->goBlur->activeSelf());
}

TEST_F(BoardTest, FramePiecesFollowTheOutline) {
    ASSERT_TRUE(BuildLevel(901));
    // The top-left corner cell: outer corner on the left half of the top, a straight piece on its
    // right half, and on the left side only the lower half (nothing continues above the board).
    EXPECT_EQ(BarNames(Cell(0, 0)), (std::vector<std::string>{"map_bar_outer_0", "map_bar_line_1", "map_bar_line_0"}));
    // A cell on the top edge of a wide area: two straight top pieces and nothing on its sides.
    EXPECT_EQ(BarNames(Cell(0, 2)), (std::vector<std::string>{"map_bar_line_1", "map_bar_line_1"}));
    // Below the hole: the cell above is free while the cells up-left and up-right are playable.
    EXPECT_EQ(BarNames(Cell(2, 1)), (std::vector<std::string>{"map_bar_inner_3", "map_bar_inner_2"}));
    // Right of the hole: the left side gets no straight piece where the outline turns.
    EXPECT_EQ(BarNames(Cell(1, 2)), (std::vector<std::string>{}));
    EXPECT_TRUE(BarNames(Cell(1, 1)).empty()) << "a hole draws no frame";
    // Frame pieces sit at the tile's position plus their offset.
    engine::Transform* outer = Cell(0, 0)->tile->transform()->GetChild(0);
    engine::Vector3 at = outer->position();
    EXPECT_NEAR(at.x, -4 - 0.36f, 1e-5);
    EXPECT_NEAR(at.y, 4 + 0.36f, 1e-5);
}

TEST_F(BoardTest, ASinglePlayableCellGetsFourOuterCorners) {
    ASSERT_TRUE(LoadLevel(900));
    for (auto& t : level()->tileLayerData) t = TileType::None;
    level()->tileLayerData[Order(4, 4)] = TileType::DarkTile;
    MakeBoard();
    Step(1);
    EXPECT_EQ(BarNames(Cell(4, 4)),
              (std::vector<std::string>{"map_bar_outer_0", "map_bar_outer_1", "map_bar_outer_3", "map_bar_outer_2"}));
}
