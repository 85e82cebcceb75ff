// Every shipped level builds its board headless, with each layer on the cells where the level puts
// it; and the layer rules that the shipped levels show one by one.
#include "board/BoardFixture.h"
#include "board/controller/Tile.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"

#include <algorithm>

using namespace boardtest;

namespace {
using K = ItemKinds;

// Compares cells by identity across all roads. The jelly check needs it because a road cell loses
// the jelly that the level data still lists.
bool OnRoad(const Board& b, const Node* cell) {
    for (auto& road : b.roads)
        for (auto& c : road)
            if (c.get() == cell) return true;
    return false;
}

// The kinds of piece under which the board lays oil. An empty cell or another kind, such as a
// stone, gives false, and the level's oil entry is then expected to be dropped.
bool HoldsOilKind(const Item* p) {
    return p && (p->IsTimebomb() || p->IsCookie() || p->IsBreaker() || p->IsButterfly() || p->IsCookieRainbow());
}

// Looks at direct children only and needs the whole name to match, so "effect_chuansongmen" does
// not count "effect_chuansongmen1". Each match adds 1.
int CountChildrenNamed(engine::Transform* t, const std::string& name) {
    int n = 0;
    for (int k = 0; k < t->childCount(); ++k) n += t->GetChild(k)->gameObject()->name() == name;
    return n;
}
} // namespace

class ShippedLevel : public BoardTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevel, BuildsEveryLayerWhereTheLevelPutsIt) {
    // Must exist before the level is built, so that errors logged during the build are caught.
    testsupport::LogCapture log;
    ASSERT_TRUE(BuildLevel(GetParam()));
    EXPECT_FALSE(board->setupFailed());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    LevelLoader* lv = level();
    ASSERT_EQ(board->nodes.size(), static_cast<size_t>(lv->row * lv->column));
    const bool carpetTarget = lv->HasTarget(Orvantis::GameTargetType::Footcloth);
    for (int i = 0; i < lv->row; ++i)
        for (int j = 0; j < lv->column; ++j) {
            SCOPED_TRACE(testing::Message() << "cell " << i << "," << j);
            Node* cell = Cell(i, j);
            // The layer data is flat, and Order turns the row and column into the index shared by
            // every layer.
            const size_t k = Order(i, j);
            ASSERT_TRUE(cell->tile);
            EXPECT_EQ(cell->type, lv->tileLayerData[k]);
            Item* p = cell->item();
            // A cell that cannot store a piece must carry no piece, jelly or lock. The remaining
            // checks are skipped for it.
            if (!cell->CanStoreItem()) {
                EXPECT_EQ(p, nullptr);
                EXPECT_FALSE(cell->jelly);
                EXPECT_FALSE(cell->lockScript);
                continue;
            }
            const ItemType laid = lv->itemLayerData[k];
            // These entries put no piece on the cell when the board is built: the two random kinds
            // for butterflies and eggs, and every named time bomb except the plain Timebomb.
            if (laid == ItemType::None || laid == ItemType::ButterflyRandom || laid == ItemType::EggRandom ||
                (K::IsTimebombName(laid) && laid != ItemType::Timebomb)) {
                EXPECT_EQ(p, nullptr) << ItemTypeName(laid);
            } else if (laid == ItemType::CookieRandom) {
                ASSERT_NE(p, nullptr);
                EXPECT_TRUE(p->IsCookie()) << ItemTypeName(p->type);
                EXPECT_GE(p->color, 1);
                EXPECT_LE(p->color, 5);
            } else if (lv->itemDetailedInfomation[k].isOriginalRandom && K::IsFruit(laid)) {
                // A special laid on a random cell may be recoloured out of a ready-made line.
                ASSERT_NE(p, nullptr);
                // Fruit types are numbered in groups of four, so an equal remainder means the same
                // kind in another colour. Type 3 recoloured to 7 passes, as both give 1, while
                // type 4 gives 2 and fails.
                EXPECT_EQ((ToInt(p->type) - 2) % 4, (ToInt(laid) - 2) % 4) << ItemTypeName(p->type);
            } else {
                ASSERT_NE(p, nullptr) << ItemTypeName(laid);
                // Compared by name so that a failure prints readable types.
                EXPECT_EQ(ItemTypeName(p->type), ItemTypeName(laid));
                EXPECT_EQ(p->node.get(), cell);
                EXPECT_FALSE(p->showSpineAnimCreate);
            }
            // The else branch covers two cases, a level without a jelly layer and a road cell.
            // Neither may have jelly.
            if (!lv->jellyLayerData.empty() && !OnRoad(*board, cell)) {
                JellyType want = lv->jellyLayerData[k];
                EXPECT_EQ(cell->jelly ? cell->jelly->type : JellyType::None, want);
            } else {
                EXPECT_FALSE(cell->jelly);
            }
            if (!lv->lockLayerData.empty()) {
                EXPECT_EQ(cell->lockScript ? cell->lockScript->type : LockType::None, lv->lockLayerData[k]);
            }
            OilType wantOil = HoldsOilKind(p) ? lv->oilLayerData[k] : OilType::None;
            EXPECT_EQ(cell->oil ? cell->oil->type : OilType::None, wantOil);
            const auto& moving = lv->itemDetailedInfomation[k].movableOil;
            // An entry with layer number 0 counts as no moving oil. A cell without a piece is not
            // checked, since this oil belongs to the piece and not to the cell.
            if (p && moving && moving->layerNumber != 0) {
                ASSERT_TRUE(p->movableOil);
                EXPECT_EQ(p->movableOil->layerNumber, moving->layerNumber);
            } else if (p) {
                EXPECT_FALSE(p->movableOil);
            }
            // Carpet is expected only when the level has it as a target. The size test comes
            // before the index because the carpet data may be shorter than the board.
            bool wantCarpet = carpetTarget && k < lv->footclothValue.size() && lv->footclothValue[k] != 0;
            EXPECT_EQ(static_cast<bool>(cell->footcloth), wantCarpet);
        }
    // A few frames of the idle board run without trouble.
    Step(5);
}

// The end of the range is exclusive, so 34 makes level 33 the last.
INSTANTIATE_TEST_SUITE_P(Levels1To33, ShippedLevel, ::testing::Range(1, 34));

TEST_F(BoardTest, OverlaysAreDrawnAtTheirSortingOrders) {
    ASSERT_TRUE(BuildLevel(33));  // locks and jelly
    // The checks below run only for cells that have the overlay. These flags make the test fail if
    // the level holds none, which would otherwise pass unnoticed.
    bool sawLock = false, sawJelly = false;
    for (auto& n : board->nodes) {
        if (n->lockScript) {
            sawLock = true;
            auto* v = n->lockScript->GetComponent<SpriteView>();
            EXPECT_EQ(v->sortingOrder, 11);
            EXPECT_EQ(v->path, n->lockScript->type == LockType::Lock1 ? "Prefabs/Items/lock1" : "Prefabs/Items/lock2");
            EXPECT_EQ(n->lockScript->gameObject()->name(), "Lock");
        }
        if (n->jelly) {
            sawJelly = true;
            EXPECT_EQ(n->jelly->GetComponent<SpriteView>()->sortingOrder, 2);
            EXPECT_EQ(n->jelly->node.get(), n.get());
        }
        // Together the orders put the tile at the bottom (0), jelly above it (2) and the lock on
        // top (11).
        EXPECT_EQ(n->tile->GetComponent<SpriteView>()->sortingOrder, 0);
    }
    EXPECT_TRUE(sawLock);
    EXPECT_TRUE(sawJelly);
}

TEST_F(BoardTest, RoadTakesTheJellyOffItsCellsAndDrawsItsSprites) {
    ASSERT_TRUE(BuildLevel(16));
    ASSERT_EQ(board->roads.size(), 1u);
    const auto& road = board->roads[0];
    ASSERT_EQ(road.size(), 9u);
    for (size_t k = 0; k < road.size(); ++k) {
        Node* c = road[k].get();
        // The road is listed in travel order, so the k-th of its nine cells lies in column k.
        EXPECT_EQ(c->j, static_cast<int>(k));
        EXPECT_FALSE(c->jelly);
        ASSERT_EQ(CountChildrenNamed(c->transform(), "map_road_bar"), 1);
    }
    // A straight road from left to right: inner cells at 180 degrees, both ends at 0.
    auto angle = [&](size_t k) {
        // Gives the turn of the first road sprite under the cell. The -1 for a missing sprite
        // equals none of the expected angles, so it cannot pass as a match.
        engine::Transform* t = road[k]->transform();
        for (int c = 0; c < t->childCount(); ++c)
            if (t->GetChild(c)->gameObject()->name() == "map_road_bar") return t->GetChild(c)->localEulerZ();
        return -1.0f;
    };
    EXPECT_EQ(angle(0), 0.f);
    EXPECT_EQ(angle(4), 180.f);
    EXPECT_EQ(angle(8), 0.f);
    // Each call adds the nine road pieces without clearing the list, hence 2 x 9 = 18 entries. A
    // caller that wants each piece once must call it once per filling of the list.
    board->LockItemsInRoad();
    board->LockItemsInRoad();
    EXPECT_EQ(board->roadMoveItemList.size(), 18u) << "listing twice lists every road piece twice";
}

TEST_F(BoardTest, PortalsLinkTheirCells) {
    ASSERT_TRUE(BuildLevel(17));
    EXPECT_FALSE(board->multiFromTo);
    // Equal sizes, together with finding every pair below, rule out extra links. In a pair x is
    // the row and y the column.
    ASSERT_EQ(board->fromToNodeDict.size(), level()->fromToDict.size());
    for (auto& [from, to] : level()->fromToDict) {
        const engine::Ref<Node>* x = board->fromToNodeDict.find(engine::Ref<Node>(Cell(from.x, from.y)));
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->get(), Cell(to.x, to.y));
        EXPECT_EQ(CountChildrenNamed(Cell(from.x, from.y)->transform(), "effect_chuansongmen"), 1);
        EXPECT_EQ(CountChildrenNamed(Cell(to.x, to.y)->transform(), "effect_chuansongmen1"), 1);
    }
}

TEST_F(BoardTest, CatLevelMarksItsListedExits) {
    ASSERT_TRUE(BuildLevel(19));
    ASSERT_EQ(board->map_exit_symbols.size(), level()->mapExitData.size());
    for (auto& marker : board->map_exit_symbols) {
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->GetComponent<SpriteView>()->sortingOrder, 5);
        EXPECT_NEAR(marker->transform()->localPosition().y, -0.7f, 1e-5);
    }
    EXPECT_EQ(board->collectableTargets.size(), 2u);
    // The markers move and fade: from -0.7 at the start, the first one is 0.1 higher after 0.8 s,
    // with its alpha at 0.7.
    StepSeconds(0.8f);
    EXPECT_NEAR(board->map_exit_symbols[0]->transform()->localPosition().y, -0.6f, 0.01f);
    EXPECT_NEAR(board->map_exit_symbols[0]->GetComponent<SpriteView>()->color.a, 0.7f, 0.01f);
}

TEST_F(BoardTest, CatLevelWithoutListedExitsMarksTheBottomRow) {
    ASSERT_TRUE(LoadLevel(19));
    // Must happen between loading the level and making the board, because the board places its
    // markers from this list while it is set up.
    level()->mapExitData.clear();
    MakeBoard();
    Step(1);
    ASSERT_EQ(board->map_exit_symbols.size(), static_cast<size_t>(level()->column));
    EXPECT_EQ(board->map_exit_symbols[0]->transform()->parent(), Cell(level()->row - 1, 0)->transform());
}

TEST_F(BoardTest, BearsAreDrawnOverTheirJellyOrFreedAtOnce) {
    ASSERT_TRUE(LoadLevel(7));
    auto bearTarget = std::find_if(level()->gameTargetData.begin(), level()->gameTargetData.end(),
                                   [](auto& t) { return t->type == Orvantis::GameTargetType::Bear; });
    ASSERT_NE(bearTarget, level()->gameTargetData.end());
    // Kept from before the board is made, since a bear without jelly is freed during setup and
    // lowers the amount.
    const int before = (*bearTarget)->amount;
    MakeBoard();
    Step(1);
    int drawn = 0;
    for (auto& entry : level()->bearLayerData) {
        if (!entry.bearGameObject) continue;
        ++drawn;
        EXPECT_FALSE(entry.nodes.empty());
        for (auto& n : entry.nodes) EXPECT_TRUE(n->jelly);
        // Order 1 puts the bear above the tile (0) and under the jelly (2), so the jelly covers
        // it.
        EXPECT_EQ(entry.bearGameObject->GetComponent<SpriteView>()->sortingOrder, 1);
    }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ((*bearTarget)->amount, before) << "every shipped bear lies on jelly";
}

TEST_F(BoardTest, ABearCodeAOverJellyIsDrawnTurnedAndOneWithoutJellyIsFreed) {
    ASSERT_TRUE(LoadLevel(7));
    // Put one bear "a" (1 row x 2 columns) at (4, 0) and one at (6, 0) with no jelly under it.
    for (auto& e : level()->bearLayerData) e.type = "0";
    // All bears and jelly are cleared first, so the two bears placed below are the only ones that
    // can change the target.
    for (auto& j : level()->jellyLayerData) j = JellyType::None;
    level()->jellyLayerData[Order(4, 0)] = JellyType::Jelly1;
    level()->jellyLayerData[Order(4, 1)] = JellyType::Jelly1;
    level()->bearLayerData[Order(4, 0)].type = "a";
    level()->bearLayerData[Order(6, 0)].type = "a";
    // The target starts at 2, one for each bear placed. The bear at (6,0) is freed at once, so 1
    // must remain.
    auto target = std::make_shared<GameTarget>(Orvantis::GameTargetType::Bear, 0, 2, "");
    level()->gameTargetData = {target};
    MakeBoard();
    Step(1);
    TargetBearData& drawn = level()->bearLayerData[Order(4, 0)];
    ASSERT_TRUE(drawn.bearGameObject);
    engine::Transform* t = drawn.bearGameObject->transform();
    EXPECT_NEAR(t->localScale().x, 0.325f, 1e-5);
    EXPECT_NEAR(t->localScale().y, 0.34f, 1e-5);
    EXPECT_EQ(t->localEulerZ(), 90.f);
    // The drawn bear covers two columns, so its centre lies to the right of its first cell. Only x
    // and y of this point are compared.
    engine::Vector3 want = Cell(4, 0)->transform()->position() + engine::Vector3(1, 0, 9);
    EXPECT_NEAR(t->position().x, want.x, 1e-5);
    EXPECT_NEAR(t->position().y, want.y, 1e-5);
    // Freeing a bear sets its entry back to "0", the same value that marks a cell without a bear,
    // and no object is made for it.
    EXPECT_EQ(level()->bearLayerData[Order(6, 0)].type, "0");
    EXPECT_FALSE(level()->bearLayerData[Order(6, 0)].bearGameObject);
    EXPECT_EQ(target->amount, 1);
}

TEST_F(BoardTest, AutomaticOilTargetCountsOnlyOilLaidUnderPieces) {
    ASSERT_TRUE(LoadLevel(14));
    level()->AutoOilTarget = true;
    MakeBoard();
    Step(1);
    // Counts the oil really on the board, not the entries of the level's layer, because oil under
    // an unsuitable piece is not laid.
    int oiled = static_cast<int>(std::count_if(board->nodes.begin(), board->nodes.end(), [](auto& n) { return n->oil; }));
    ASSERT_GT(oiled, 0);
    auto& targets = level()->gameTargetData;
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.back()->type, Orvantis::GameTargetType::Oil);
    EXPECT_EQ(targets.back()->amount, oiled);
    EXPECT_EQ(targets.back()->color, -1);
    // Exactly one oil target may exist, so the automatic one must not stand beside another.
    EXPECT_EQ(std::count_if(targets.begin(), targets.end(), [](auto& t) { return t->type == Orvantis::GameTargetType::Oil; }), 1);
}

TEST_F(BoardTest, AutomaticOilTargetWithAllOilUnderStonesLeavesNoOilTarget) {
    ASSERT_TRUE(LoadLevel(14));
    level()->AutoOilTarget = true;
    for (size_t k = 0; k < level()->oilLayerData.size(); ++k)
        if (level()->oilLayerData[k] != OilType::None) {
            // A stone on every oiled cell means no oil can be laid. Clearing the random flag makes
            // the stone count as a fixed piece of the level.
            level()->itemLayerData[k] = ItemType::Stone1Layer;
            level()->itemDetailedInfomation[k].isOriginalRandom = false;
        }
    MakeBoard();
    Step(1);
    for (auto& t : level()->gameTargetData) EXPECT_NE(t->type, Orvantis::GameTargetType::Oil);
}

TEST_F(BoardTest, TimeBombsShowTheirCounter) {
    ASSERT_TRUE(BuildLevel(20));
    int bombs = 0;
    for (auto& n : board->nodes) {
        Item* p = n->item();
        if (!p || !p->IsTimebomb()) continue;
        ++bombs;
        EXPECT_GT(p->timebombNumber, 0);
        engine::Transform* num = p->transform()->Find("timer_bomb/bomb_timer_frame/num");
        ASSERT_NE(num, nullptr);
        // rfind with position 0 can match only at the start, so this tests that the path begins
        // with the digit pictures' prefix.
        EXPECT_EQ(num->gameObject()->GetComponent<SpriteView>()->path.rfind("Textures/symbol/num", 0), 0u);
    }
    EXPECT_GT(bombs, 0);
}

TEST_F(BoardTest, HiddenLayerIsRevealedOnceWithItsLock) {
    ASSERT_TRUE(BuildLevel(31));
    // Row 5 of the hidden layer holds random pieces, with locks on every second cell.
    Node* cell = Cell(5, 1);
    // Read before the reveal, because revealing sets the entry to None.
    ItemType hidden = level()->hideConfigItemLayerData[Order(5, 1)];
    ASSERT_NE(hidden, ItemType::None);
    // The cell is emptied first, so that the hidden piece has a free place to appear in.
    cell->SetItem(nullptr);
    EXPECT_TRUE(cell->SetNextByHide());
    ASSERT_NE(cell->item(), nullptr);
    if (hidden == ItemType::CookieRandom) EXPECT_TRUE(cell->item()->IsCookie());
    else EXPECT_EQ(cell->item()->type, hidden);
    EXPECT_TRUE(cell->item()->showSpawnAnim);
    ASSERT_TRUE(cell->lockScript);
    EXPECT_EQ(cell->lockScript->GetComponent<SpriteView>()->sortingOrder, 11);
    EXPECT_EQ(level()->hideConfigItemLayerData[Order(5, 1)], ItemType::None);
    Item* revealed = cell->item();
    // The entry was used up by the first reveal, so a second call reports false and must leave the
    // revealed piece where it is.
    EXPECT_FALSE(cell->SetNextByHide());
    EXPECT_EQ(cell->item(), revealed);
}
