// Falling pieces: straight down with growing speed, diagonally past a wall, through a portal, and
// on after the level ended; and what the spawners offer for the cat and coconut targets.
#include "board/BoardFixture.h"
#include "board/controller/Tile.h"

#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace boardtest {
namespace {

class FallTest : public BoardTest {
protected:
    void Empty(int i, int j) {
        Node* cell = Cell(i, j);
        if (Item* p = cell->item()) {
            engine::Destroy(p->gameObject());
            cell->SetItem(nullptr);
        }
    }
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_TRUE(BuildGrid({"45454", "54545", "45454", "54545", "45454"}));
        // No refills: the tests watch single pieces.
        for (int j = 0; j < 5; ++j) Cell(0, j)->tile->IsSpawner = false;
    }
};

TEST_F(FallTest, APieceFallsThreeCellsSpeedingUpAndLandsAtBoardSpeed) {
    for (int i = 1; i <= 3; ++i) Empty(i, 2);
    Step(1);
    Item* p = Cell(0, 2)->item();
    p->FillDown();
    EXPECT_EQ(Cell(1, 2)->item(), p) << "the model is ahead of the picture";
    EXPECT_EQ(Cell(0, 2)->item(), nullptr);
    float fastest = 0;
    while (p->dropping && engine::Time::time() < 5) {
        Step(1);
        fastest = std::max(fastest, p->speed);
    }
    EXPECT_EQ(Cell(3, 2)->item(), p);
    EXPECT_GT(fastest, board->speed + board->gravity * 0.2f) << "the speed is not reset between cells";
    EXPECT_FLOAT_EQ(p->speed, board->speed);
    EXPECT_NEAR(p->transform()->position().y, Cell(3, 2)->transform()->position().y, 1e-4);
    EXPECT_TRUE(board->DroppingItemList.empty());
    EXPECT_GT(p->lastDropOverTime, 0);
}

TEST_F(FallTest, AWallBelowSendsThePieceDiagonallyPastAnObstacle) {
    Cell(1, 2)->bottomBar = Cell(2, 2)->topBar = true;
    Empty(2, 2);
    Empty(2, 1);
    Place(1, 1, ItemType::Stone1Layer);  // nothing can come straight down into (2,1)
    Step(1);
    Item* p = Cell(1, 2)->item();
    EXPECT_EQ(p->GetNextNodeContainer(), Cell(2, 1));
    p->FillDown();
    StepSeconds(1);
    EXPECT_FALSE(p->dropping);
    EXPECT_EQ(p->node.get(), Cell(2, 1));
}

TEST_F(FallTest, APieceThroughAPortalReappearsAboveItsExit) {
    level()->fromToDict[CellPos{1, 1}] = CellPos{3, 3};
    board->fromToNodeDict[engine::Ref<Node>(Cell(1, 1))] = engine::Ref<Node>(Cell(3, 3));
    Empty(3, 3);
    Step(1);
    Item* p = Cell(1, 1)->item();
    EXPECT_EQ(p->GetNextNodeContainer(), Cell(3, 3));
    p->FillDown();
    EXPECT_EQ(Cell(3, 3)->item(), p);
    EXPECT_TRUE(p->exitTheFromNode);
    StepSeconds(1.5f);
    EXPECT_FALSE(p->dropping);
    EXPECT_FALSE(p->exitTheFromNode);
    EXPECT_NEAR(p->transform()->position().x, Cell(3, 3)->transform()->position().x, 1e-4);
    EXPECT_NEAR(p->transform()->position().y, Cell(3, 3)->transform()->position().y, 1e-4);
    // With the exit taken the piece falls by the ordinary rules.
    Item* q = Cell(0, 1)->item();
    Empty(1, 1);
    level()->fromToDict[CellPos{0, 1}] = CellPos{3, 3};
    Step(1);
    EXPECT_EQ(q->GetNextNodeContainer(), Cell(1, 1));
}

TEST_F(FallTest, ASwappingPieceIsNotAdvanced) {
    Empty(1, 2);
    Step(1);
    Item* p = Cell(0, 2)->item();
    p->FillDown();
    p->swapping = true;
    p->swapStartTime = engine::Time::time() + 100;  // not stale
    const engine::Vector3 at = p->transform()->position();
    Step(5);
    EXPECT_EQ(p->transform()->position().y, at.y);
}

// --- what the spawners offer: cats and coconuts for their targets ---

struct Offer {
    const char* name;
    const char* targets;
    ItemType kind;       // what the spawner offers for the target
    int needed;          // the target's amount
};

class OfferTest : public BoardTest, public ::testing::WithParamInterface<Offer> {
protected:
    // Refills the spawner cell (0, 2) until it offers `kind` (false after `tries`); every other
    // piece it makes is taken away again.
    bool SpawnUntil(ItemType kind, int tries) {
        for (int n = 0; n < tries; ++n) {
            Empty(0, 2);
            board->GenerateNewItem();
            if (Item* p = Cell(0, 2)->item(); p && p->type == kind) return true;
        }
        Empty(0, 2);
        return false;
    }
    int OnBoard(ItemType kind) const { return board->GetItemCountInBoard(kind); }
};

TEST_P(OfferTest, OfferedWhileTheTargetNeedsMoreThanTheBoardHoldsAndStoppedOnceItDoesNot) {
    const Offer& c = GetParam();
    ASSERT_TRUE(BuildGrid({"45454", "54545", "45454", "54545", "45454"}, "", "", 5, 20, c.targets));
    ASSERT_EQ(level()->gameTargetData.size(), 1u);
    GameTargetPtr target = level()->gameTargetData[0];
    ASSERT_EQ(target->amount, c.needed);
    engine::Random::InitState(11);
    const bool cat = c.kind == ItemType::Cat1;
    auto offered = [&] { return cat ? board->CheckGenerateCollectable() != nullptr : board->CheckGenerateCoconut(); };
    // Offered until the board holds as many as the target needs (a cat: one at a time).
    const int most = cat ? 1 : c.needed;
    for (int held = 0; held < most; ++held) {
        EXPECT_TRUE(offered()) << held << " on the board";
        ASSERT_TRUE(SpawnUntil(c.kind, 60)) << "a spawner offers one";
        // The new one moves out of the spawner's way.
        Item* made = Cell(0, 2)->item();
        Place(1 + held, 0, c.kind);
        engine::Destroy(made->gameObject());
        Cell(0, 2)->SetItem(nullptr);
        Step(1);
    }
    EXPECT_EQ(OnBoard(c.kind), most);
    EXPECT_FALSE(offered());
    EXPECT_FALSE(SpawnUntil(c.kind, 60)) << "no more while the board holds enough";
    // With those gone but the target met, none is offered either.
    for (int held = 0; held < most; ++held) Place(1 + held, 0, ItemType::Cookie4);
    target->amount = 0;
    EXPECT_FALSE(offered());
    EXPECT_FALSE(SpawnUntil(c.kind, 60));
}

INSTANTIATE_TEST_SUITE_P(Targets, OfferTest,
                         ::testing::Values(Offer{"Cat", "[target_s12]2[target_s12]\n", ItemType::Cat1, 2},
                                           Offer{"Coconut", "[target_movestone]2[target_movestone]\n", ItemType::Coconut1Layer, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// How a level can end while a column is still falling: the instant win and the level clock.
struct Ending {
    const char* name;
    GameState state;
    void (*end)(Board*);
};
const Ending kEndings[] = {
    {"InstantWin", GameState::GameWin, [](Board* b) { b->OneKeyPassGame(); }},
    {"ClockRanOut", GameState::GameFailed,
     [](Board* b) {
         b->timeMode = true;
         b->SetTimeLeft(1);
         b->TimeModeTimer();
     }},
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class LevelEndFallTest : public FallTest, public ::testing::WithParamInterface<Ending> {};

// The column lands; the lines its landing makes stay, since no match pass may start once the
// level is over.
TEST_P(LevelEndFallTest, PiecesFallingWhenTheLevelEndsLandAndMatchNoMore) {
    const Ending& e = GetParam();
    // Column 2 drops one cell: rows 2..4 each get a line of three in the middle.
    Empty(4, 2);
    Step(1);
    std::vector<Item*> column;
    for (int i = 3; i >= 0; --i) {
        Item* p = Cell(i, 2)->item();
        p->FillDown();
        column.push_back(p);
    }
    Step(2);
    ASSERT_TRUE(column.front()->dropping);
    const int cascades = board->cascadeRunsStarted();
    e.end(board);
    ASSERT_EQ(board->state, e.state);
    StepSeconds(5);
    for (Item* p : column) {
        EXPECT_FALSE(p->dropping);
        EXPECT_NEAR(p->transform()->position().y, p->node->transform()->position().y, 1e-4);
    }
    EXPECT_EQ(Cell(1, 2)->item(), column.back());
    EXPECT_EQ(Cell(0, 2)->item(), nullptr);
    EXPECT_TRUE(board->DroppingItemList.empty());
    EXPECT_EQ(board->cascadeRunsStarted(), cascades);
    EXPECT_EQ(board->liveSequences().afterDrops, 0);
    for (int j = 1; j <= 3; ++j) {
        Item* p = Cell(4, j)->item();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->destroying);
        EXPECT_EQ(p->color, column.front()->color);
    }
    EXPECT_EQ(board->state, e.state);
}

INSTANTIATE_TEST_SUITE_P(Endings, LevelEndFallTest, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

} // namespace
} // namespace boardtest
