// The board's state: properties and their side effects, the entry into the cascade, target
// queries, the refill bags, the spawners, the fill path, and the start of a level.
#include "board/BoardFixture.h"
#include "board/controller/Tile.h"
#include "board/pieces/Overlays.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/resources/ResMgr.h"

#include "engine/audio/AudioSource.h"

#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>
#include <map>

using namespace boardtest;

namespace {
// Turns a bag into a count per kind, so two bags can be compared whatever the order of their
// entries. A kind that is absent gets no entry, so comparing the whole map also shows that no
// unexpected kind is in the bag.
std::map<ItemType, int> Count(const std::vector<ItemType>& bag) {
    std::map<ItemType, int> m;
    for (ItemType t : bag) ++m[t];
    return m;
}
} // namespace

TEST_F(BoardTest, FlyingItemAtOrBelowZeroStartsACascadeRun) {
    MakeBoard();
    ASSERT_TRUE(LoadLevel(900));
    // An item still in flight holds the cascade back: a count above zero starts no run.
    board->SetFlyingItem(1);
    EXPECT_EQ(board->cascadeRunsStarted(), 0);
    board->SetFlyingItem(0);
    EXPECT_EQ(board->cascadeRunsStarted(), 1);
    EXPECT_TRUE(board->swapLock());
    // A count below zero starts a run just like zero does, and a run already started does not
    // prevent it: the total goes from 1 to 2 with no frame in between.
    board->SetFlyingItem(-1);
    EXPECT_EQ(board->cascadeRunsStarted(), 2);
}

TEST_F(BoardTest, FindMatchesDuringABoardWideWaveChangesNothing) {
    MakeBoard();
    // With this flag up, FindMatches must leave before it takes the swap lock or starts a run. A
    // lock taken here would have no run to release it.
    board->inBreakerEffect = true;
    board->FindMatches();
    EXPECT_FALSE(board->swapLock());
    EXPECT_EQ(board->cascadeRunsStarted(), 0);
}

TEST_F(BoardTest, FindMatchesAfterTheWinStillRunsAndCancelsTheRepeat) {
    MakeBoard();
    // The repeat is armed under the method's name, and FindMatches has to cancel it under that
    // same name. No frame passes in this test, so the one run counted below comes from the direct
    // call and not from the timer.
    board->InvokeRepeating("FindMatches", 0.5f, 0.5f);
    board->state = GameState::GameWin;
    board->FindMatches();
    EXPECT_EQ(board->cascadeRunsStarted(), 1);
    EXPECT_FALSE(board->IsInvoking("FindMatches"));
}

TEST_F(BoardTest, TwoCascadeRunsOnAStillBoardEndWithTheLockReleasedAndNobodyInside) {
    ASSERT_TRUE(BuildLevel(900));
    board->FindMatches();
    // The second call is not refused while the first run is alive. Both runs count as inside, and
    // the lock may be dropped only when the last of them leaves.
    board->FindMatches();
    EXPECT_EQ(board->liveSequences().cascades, 2);
    StepSeconds(0.5f);
    EXPECT_EQ(board->liveSequences().cascades, 0);
    EXPECT_EQ(board->matchCount, 0);
    EXPECT_FALSE(board->swapLock()) << "the last run out finishes the turn";
}

TEST_F(BoardTest, PropertiesTellTheScreens) {
    // Counts the refresh broadcasts. It has to exist before the setters run, which send one each:
    // one for the moves and one for the time.
    RefreshCounter* counter = engine::GameObject::Create("Counter")->AddComponent<RefreshCounter>();
    MakeBoard();
    board->SetMoveLeft(7);
    board->SetTimeLeft(30);
    EXPECT_EQ(counter->count, 2);
    EXPECT_EQ(board->MoveLeft(), 7);
    board->targetScore = 300;
    // AddScore reports the running total and not the amount added: 150, then 150 + 30 = 180. The
    // percent is that total over targetScore, so the second one is 180 / 300 = 0.6.
    board->AddScore(150);
    board->AddScore(30);
    EXPECT_EQ(top->scores, (std::vector<int>{150, 180}));
    ASSERT_EQ(top->percents.size(), 2u);
    EXPECT_FLOAT_EQ(top->percents[1], 0.6f);
    board->DecreaseMoveLeft();
    EXPECT_EQ(board->MoveLeft(), 6);
    EXPECT_EQ(top->decreased, 1);
    EXPECT_EQ(counter->count, 2) << "lowering the moves this way does not broadcast";
}

TEST_F(BoardTest, ChargePointsPastTheNeedKeepTheRestAndAFullMeterMakesARainbow) {
    // The fours and fives alternate like a chessboard, so no line of three exists and no match can
    // add charge of its own.
    ASSERT_TRUE(BuildGrid({"45454", "54545", "45454"}));
    board->MagicChargeNeed = 200;
    board->SetChargePoint(150);
    // Set back to zero so that the amount checked below comes from the next call alone.
    bottom->magicToolProgressFillAmountAdd = 0;
    // The meter rises from 150 to 230, a gain of 80, and 80 / 200 = 0.4 is the fill amount handed
    // to the bottom bar. The need is then taken off, which leaves 230 - 200 = 30 points.
    board->SetChargePoint(230);
    EXPECT_EQ(board->ChargePoint(), 30);
    EXPECT_NEAR(bottom->magicToolProgressFillAmountAdd, 0.4f, 1e-6);
    EXPECT_TRUE(board->inMagicCharging()) << "the rainbow icon is on its way";
    ASSERT_TRUE(SettleBoard());
    EXPECT_FALSE(board->inMagicCharging());
    EXPECT_EQ(board->GetItems(ItemType::CookieRainbow).size(), 1u);
}

TEST_F(BoardTest, TargetQueriesSeeTheLevelsLiveList) {
    MakeBoard();
    ASSERT_TRUE(LoadLevel(900));
    // An empty target list counts as complete for both queries.
    level()->gameTargetData.clear();
    EXPECT_TRUE(board->IsAllTargetComplete());
    EXPECT_TRUE(board->IsTargetsComplete());
    level()->gameTargetData.push_back(std::make_shared<GameTarget>(Orvantis::GameTargetType::Cookie, 1, 3, ""));
    EXPECT_FALSE(board->IsAllTargetComplete());
    EXPECT_FALSE(board->IsTargetsComplete()) << "a target added later to the same list counts";
    // The entry is changed in place and the board is not told, so the query has to read the live
    // amount at the time of the call.
    level()->gameTargetData[0]->amount = 0;
    EXPECT_TRUE(board->IsTargetsComplete());
}

TEST_F(BoardTest, CountsDropPiecesThatAreGone) {
    ASSERT_TRUE(BuildLevel(900));
    // Two falling pieces and one being destroyed. One piece of each list is then destroyed from
    // outside, without the board being told.
    board->DroppingItemList = {Cell(0, 0)->item(), Cell(0, 1)->item()};
    board->listDestroyingItem = {Cell(1, 0)->item()};
    engine::Destroy(Cell(0, 0)->item()->gameObject());
    engine::Destroy(Cell(1, 0)->item()->gameObject());
    // The frame lets the destruction take effect before the counts are read.
    Step(1);
    EXPECT_EQ(board->DroppingItem(), 1);
    EXPECT_EQ(board->DestroyingItem(), 0);
    // The entry of the lost piece has left the list itself and is not merely skipped in the count.
    EXPECT_EQ(board->DroppingItemList.size(), 1u);
}

TEST_F(BoardTest, ASecondBoardDoesNotReplaceTheLiveOne) {
    Board* first = MakeBoard();
    EXPECT_EQ(Board::Instance.get(), first);
    // The slot is already taken, so the second board runs beside the first without claiming it. It
    // does not move up later either: once the first is gone, Instance is empty although the second
    // still exists.
    Board* second = engine::GameObject::Create("Board2")->AddComponent<Board>();
    EXPECT_EQ(Board::Instance.get(), first);
    engine::Destroy(first->gameObject());
    Step(1);
    EXPECT_FALSE(Board::Instance);
    (void)second;
}

// Refill bags.

struct BagCase {
    // Printed when the comparison fails, to tell which case it was.
    const char* what;
    int colors;
    // Key and weight pairs. The number at the end of a colour key counts from zero, so
    // radio_color_1 stands for Cookie2.
    std::vector<std::pair<std::string, int>> ratios;
    bool catTarget;
    // The exact content of the bag. A kind not listed here must not occur in it.
    std::map<ItemType, int> want;
};

// Each case runs on a new fixture object. That matters because a board keeps the bag it has built,
// so a board shared between cases would answer with the first case's bag.
class RefillBag : public BoardTest, public ::testing::WithParamInterface<BagCase> {};

// The level's colours, weights and targets are all written before the bag is asked for, since the
// first request builds it and later changes no longer reach it.
TEST_P(RefillBag, HoldsTwentyOfEachColourAndTheWeightedExtras) {
    const BagCase& c = GetParam();
    MakeBoard();
    level()->ColorCount = c.colors;
    level()->ratioDict.clear();
    for (auto& [k, w] : c.ratios) level()->ratioDict.Set(k, w);
    // The level's own targets are removed so that they cannot decide a case: a cat key counts only
    // while a cat target is in the list.
    level()->gameTargetData.clear();
    if (c.catTarget)
        level()->gameTargetData.push_back(std::make_shared<GameTarget>(Orvantis::GameTargetType::Cat, 1, 1, ""));
    EXPECT_EQ(Count(board->ItemTypeGenerateRatioList()), c.want) << c.what;
}

// The extras get fewer as the weight grows. The counts fit 100 divided by the weight with the
// fraction dropped: 20 gives 5 stones, 50 gives 2 cats and 40 gives 2 timer bombs. The colours
// themselves start at 20 each. In the second case radio_color_4 would mean Cookie5, which a level
// of four colours does not have.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefillBag,
    ::testing::Values(
        BagCase{"no ratios", 4, {}, false,
                {{ItemType::Cookie1, 20}, {ItemType::Cookie2, 20}, {ItemType::Cookie3, 20}, {ItemType::Cookie4, 20}}},
        BagCase{"a colour key above the level's colours is skipped; a stone key passes", 4,
                {{"radio_color_4", 10}, {"radio_stone_1", 20}}, false,
                {{ItemType::Cookie1, 20}, {ItemType::Cookie2, 20}, {ItemType::Cookie3, 20}, {ItemType::Cookie4, 20},
                 {ItemType::Stone1Layer, 5}}},
        BagCase{"cats need a cat target", 3, {{"radio_fruit_12", 50}}, true,
                {{ItemType::Cookie1, 20}, {ItemType::Cookie2, 20}, {ItemType::Cookie3, 20}, {ItemType::Cat1, 2}}},
        BagCase{"cats without a cat target add nothing", 3, {{"radio_fruit_12", 50}}, false,
                {{ItemType::Cookie1, 20}, {ItemType::Cookie2, 20}, {ItemType::Cookie3, 20}}},
        BagCase{"zero, negative and above-100 weights add nothing", 2,
                {{"radio_stone_1", 0}, {"radio_color_0", -5}, {"radio_color_1", 101}}, false,
                {{ItemType::Cookie1, 20}, {ItemType::Cookie2, 20}}},
        BagCase{"timer bombs always pass the digit test", 2, {{"radio_bomb_timer_20", 40}}, false,
                {{ItemType::Cookie1, 20}, {ItemType::Cookie2, 20}, {ItemType::Timebomb_20, 2}}}));

TEST_F(BoardTest, UnknownRatioKeyIsLoggedOncePerCopy) {
    testsupport::LogCapture log;
    MakeBoard();
    level()->ColorCount = 3;
    level()->ratioDict.clear();
    level()->ratioDict.Set("radio_mystery_1", 50);
    // Three colours of 20 make 60, so the unknown key adds nothing and does not stop the build
    // either.
    EXPECT_EQ(board->ItemTypeGenerateRatioList().size(), 60u);
    int lines = 0;
    // Adds one for each error whose text matches exactly. The single call above leaves two such
    // lines, and the test pins that number.
    for (auto& e : log.errors()) lines += e == "Item Ratio is ERROR, ItemKey:radio_mystery_1";
    EXPECT_EQ(lines, 2);
}

TEST_F(BoardTest, BagsAreBuiltOnceAndSwappedForTheBonusBag) {
    MakeBoard();
    level()->ColorCount = 2;
    level()->ratioDict.clear();
    EXPECT_EQ(board->ItemTypeGenerateRatioList().size(), 40u);
    level()->ColorCount = 5;
    EXPECT_EQ(board->ItemTypeGenerateRatioList().size(), 40u) << "later changes do not reach a built bag";
    // The state is looked at on each call. In bonus time both getters return the six plain colours
    // once each, although ColorCount is 5 at this point.
    board->state = GameState::BonusTime;
    const std::vector<ItemType> bonus{ItemType::Cookie1, ItemType::Cookie2, ItemType::Cookie3,
                                      ItemType::Cookie4, ItemType::Cookie5, ItemType::Cookie6};
    EXPECT_EQ(board->ItemTypeGenerateRatioList(), bonus);
    EXPECT_EQ(board->ItemTypeGenerateRatioEggList(), bonus);
    // The first bag was kept aside and comes back as it was. A rebuild at this point would use
    // ColorCount 5 and hold 100 entries instead of 40.
    board->state = GameState::GameWin;
    EXPECT_EQ(board->ItemTypeGenerateRatioList().size(), 40u);
}

TEST_F(BoardTest, EggBagListsTheLevelsColoursAndTheirWeights) {
    MakeBoard();
    level()->ColorCount = 3;
    level()->ratioEggDict.clear();
    // A weight of -1 leaves Cookie1 out entirely although it is one of the level's three colours.
    // Cookie3, which has no key here, is missing from the expected bag too.
    level()->ratioEggDict.Set("radio_color_0", -1);
    level()->ratioEggDict.Set("radio_color_1", 25);
    // This key lies past the level's three colours, yet the egg bag takes it and holds 10 of
    // Cookie6. The refill bag skips such a key.
    level()->ratioEggDict.Set("radio_color_5", 10);
    EXPECT_EQ(Count(board->ItemTypeGenerateRatioEggList()),
              (std::map<ItemType, int>{{ItemType::Cookie2, 9}, {ItemType::Cookie6, 10}}));
}

TEST_F(BoardTest, EggBagWithoutColourKeysHoldsOnlyItsOtherKinds) {
    MakeBoard();
    level()->ColorCount = 4;
    level()->ratioEggDict.clear();
    // The egg bag has no basic stock of 20 per colour as the refill bag has, so without keys it
    // stays empty even with ColorCount at 4.
    EXPECT_TRUE(board->ItemTypeGenerateRatioEggList().empty());
}

// Spawners.

TEST_F(BoardTest, SpawnersDrawTheirKindsFromTheBag) {
    // The level and its weights are set before the board exists. The board fills its cells in its
    // first frame, and a bag built by then would keep whatever weights it had found.
    ASSERT_TRUE(LoadLevel(900));
    level()->ColorCount = 3;
    level()->ratioDict.clear();
    level()->ratioDict.Set("radio_stone_2", 10);
    MakeBoard();
    Step(1);
    // A fixed seed makes the 700 draws the same on each run, so the limits below cannot fail by
    // chance.
    engine::Random::InitState(7);
    Node* spawner = Cell(0, 4);
    std::map<ItemType, int> seen;
    for (int n = 0; n < 700; ++n) {
        engine::Destroy(spawner->item()->gameObject());
        // The old piece is detached as well as destroyed. The cell is then empty, and the check
        // after the spawn can pass only with a new piece.
        spawner->SetItem(nullptr);
        spawner->SpawnItemByRatioDict();
        ASSERT_NE(spawner->item(), nullptr);
        ++seen[spawner->item()->type];
    }
    // The bag: 20 of each of three colours and 10 stones of two layers, so a stone in 7 draws.
    ASSERT_EQ(seen.size(), 4u);
    // The expected number is 700 * 10 / 70 = 100 stones and 700 * 20 / 70 = 200 of each colour.
    // The limits leave wide room around both.
    EXPECT_GT(seen[ItemType::Stone2Layer], 60);
    EXPECT_LT(seen[ItemType::Stone2Layer], 150);
    for (ItemType k : {ItemType::Cookie1, ItemType::Cookie2, ItemType::Cookie3}) EXPECT_GT(seen[k], 150);
}

TEST_F(BoardTest, ASpawnedPieceDropsInFromOneCellAbove) {
    ASSERT_TRUE(BuildLevel(900));
    Node* spawner = Cell(0, 2);
    engine::Destroy(spawner->item()->gameObject());
    spawner->SetItem(nullptr);
    // A list with a single kind of piece bypasses the weighted bag, so the kind is certain.
    spawner->SpawnItemByList(board->coconut1Types);
    Item* p = spawner->item();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, ItemType::Coconut1Layer);
    EXPECT_TRUE(p->dropping);
    // The cell holds the piece from the moment it is spawned, while the piece is still drawn one
    // cell size higher. The local position is relative to the cell, so it has to reach 0, whereas
    // targetPosition is in world space.
    EXPECT_NEAR(p->transform()->localPosition().y, board->nodeSize, 1e-5);
    EXPECT_EQ(p->targetPosition, spawner->transform()->position());
    ASSERT_EQ(board->DroppingItemList.size(), 1u);
    EXPECT_EQ(board->DroppingItemList[0].get(), p);
    // The board's frame brings it down into its cell.
    StepSeconds(0.5f);
    EXPECT_FALSE(p->dropping);
    EXPECT_TRUE(board->DroppingItemList.empty());
    EXPECT_NEAR(p->transform()->localPosition().y, 0, 1e-4);
    EXPECT_EQ(spawner->item(), p);
}

// The fill path.

class FillPath : public BoardTest {
protected:
    // Rows are counted from the top, so the source lies one row above the target and one column to
    // its left: a diagonal fill. Whether it is allowed depends on what column 4 could still
    // deliver from above.
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_TRUE(BuildLevel(900));
        // Empty column 4 from the top down to row 5; the target is (5, 4), the source (4, 3).
        for (int i = 0; i <= 5; ++i) Empty(Cell(i, 4));
        target = Cell(5, 4);
        source = Cell(4, 3);
    }
    // Destroys the piece and detaches it at once, so the cell reads as empty without waiting for a
    // frame. An already empty cell is accepted.
    static void Empty(Node* n) {
        if (n->item()) engine::Destroy(n->item()->gameObject());
        n->SetItem(nullptr);
    }
    Node* target = nullptr;
    Node* source = nullptr;
};

TEST_F(FillPath, StraightAndFarMovesAreAlwaysAllowed) {
    // (4, 4) is straight above the target, (3, 3) is two rows up and (4, 6) is two columns over,
    // so none of them is the neighbouring diagonal.
    EXPECT_TRUE(target->CanFillDown(Cell(4, 4)));
    EXPECT_TRUE(target->CanFillDown(Cell(3, 3)));
    EXPECT_TRUE(target->CanFillDown(Cell(4, 6)));
}

TEST_F(FillPath, ColumnEmptyToTheTopAllowsTheDiagonal) { EXPECT_TRUE(target->CanFillDown(source)); }

TEST_F(FillPath, AMovablePieceAboveRefusesTheDiagonal) {
    // This piece can still fall down column 4 into the target, so the neighbour from the side must
    // not take the place.
    Cell(1, 4)->InstantiateItem(ItemType::Cookie1);
    EXPECT_FALSE(target->CanFillDown(source));
}

TEST_F(FillPath, FixedObstaclesLocksWallsAndHolesAllowTheDiagonal) {
    Node* above = Cell(2, 4);
    above->InstantiateItem(ItemType::Stone1Layer);
    // On its own this cookie would refuse the diagonal. Each step below puts something between it
    // and the target that it cannot fall through, and the scan, which goes upwards, meets that
    // first.
    Cell(0, 4)->InstantiateItem(ItemType::Cookie1);
    EXPECT_TRUE(target->CanFillDown(source)) << "the stone is the first piece met";
    Empty(above);
    EXPECT_FALSE(target->CanFillDown(source));
    above->bottomBar = true;
    EXPECT_TRUE(target->CanFillDown(source)) << "a wall below a cell ends the scan";
    above->bottomBar = false;
    above->lockScript = engine::GameObject::Create("Lock", above->transform())->AddComponent<Lock>();
    EXPECT_TRUE(target->CanFillDown(source));
    // The lock is taken off again so that the next check rests on the missing tile alone.
    above->lockScript.reset();
    above->tile->type = TileType::None;
    EXPECT_TRUE(target->CanFillDown(source)) << "a hole that is no portal";
}

TEST_F(FillPath, AFilledOrUnplayableTargetRefusesEveryFill) {
    target->InstantiateItem(ItemType::Cookie2);
    EXPECT_FALSE(target->CanFillDown(Cell(4, 4)));
    Empty(target);
    // The target is empty again and the source is straight above, so the refusal can come only
    // from the kind of tile.
    target->tile->type = TileType::PassThrough;
    EXPECT_FALSE(target->CanFillDown(Cell(4, 4)));
}

TEST_F(FillPath, APortalExitLooksAboveItsEntry) {
    // A portal from (7, 0) into (1, 4): the scan of column 4 reaches the exit and goes on above (7, 0).
    for (int i = 0; i <= 1; ++i) ASSERT_EQ(Cell(i, 4)->item(), nullptr);
    // The entry is the key and the exit is the value: what goes in at (7, 0) comes out at (0, 4),
    // the top of the emptied column. The column's supply therefore continues above the entry.
    board->fromToNodeDict.Set(Cell(7, 0), Cell(0, 4));
    Empty(Cell(7, 0));
    EXPECT_FALSE(target->CanFillDown(source)) << "a movable piece sits above the entry";
    Empty(Cell(6, 0));
    // A hard stone does not fall, so nothing can arrive through the portal any more and the
    // diagonal is free again.
    Cell(6, 0)->InstantiateItem(ItemType::HardStone);
    EXPECT_TRUE(target->CanFillDown(source));
}

// Removing ready-made lines.

TEST_F(BoardTest, NoBoardStartsWithALineUnderManySeeds) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        ASSERT_TRUE(BuildLevel(900));
        EXPECT_TRUE(board->GetMatches(FindDirection::None, 3).empty());
        // The old board has to be gone before the next is built, since a new board does not take
        // over Board::Instance while the first still lives. The step completes the destruction.
        engine::Destroy(board->gameObject());
        Step(1);
    }
}

TEST_F(BoardTest, ALineOfFixedPiecesSurvivesTheSetUp) {
    ASSERT_TRUE(BuildLevel(901));
    // The set-up cannot replace fixed pieces, so their line must still be found. The loops below
    // then make sure that no other line was left: a group outside row 4 or of another colour
    // fails.
    auto groups = board->GetMatches(FindDirection::None, 3);
    ASSERT_FALSE(groups.empty());
    for (auto* g : groups)
        for (Item* p : *g) {
            EXPECT_EQ(p->node->i, 4);
            EXPECT_EQ(p->type, ItemType::Cookie1);
        }
}

TEST_F(BoardTest, ColourFloodFindsTheRunThroughACell) {
    ASSERT_TRUE(BuildLevel(901));
    // Row 4 holds three fixed colour-1 pieces; the flood from its middle finds all three.
    const auto* run = Cell(4, 1)->FindMatches(FindDirection::None, 3);
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->size(), 3u);
    // The order is part of the result: the starting cell comes first, then its left neighbour,
    // then its right one.
    EXPECT_EQ((*run)[0]->node.get(), Cell(4, 1));
    EXPECT_EQ((*run)[1]->node.get(), Cell(4, 0));
    EXPECT_EQ((*run)[2]->node.get(), Cell(4, 2));
    // A search without a run returns an empty list here and not null.
    EXPECT_TRUE(Cell(4, 1)->FindMatches(FindDirection::Colum, 3)->empty());
    // With the right-hand piece falling, two pieces remain in the row, below the minimum of 3.
    Cell(4, 2)->item()->dropping = true;
    EXPECT_TRUE(Cell(4, 1)->FindMatches(FindDirection::Row, 3)->empty()) << "a falling piece ends the run";
}

// The start of a level.

TEST_F(BoardTest, LevelStartCopiesTheLimitsAndShowsThePopup) {
    ASSERT_TRUE(BuildLevel(1));
    EXPECT_EQ(board->MoveLeft(), level()->moves);
    // The score to reach is the three-star score, so the percent sent by AddScore measures
    // progress towards the third star.
    EXPECT_EQ(board->targetScore, level()->iTargetScoreStar3);
    EXPECT_EQ(board->iScoreStar1, level()->iTargetScoreStar1);
    EXPECT_EQ(board->MagicChargeNeed, level()->magicChargePoint);
    EXPECT_EQ(board->score(), 0);
    EXPECT_EQ(targets->inits, 1);
    EXPECT_EQ(popup->shownAt.size(), 1u);
    EXPECT_FLOAT_EQ(board->bombPunch.duration, 0.56f);
    EXPECT_EQ(board->state, GameState::WaitUserSwap);
}

TEST_F(BoardTest, FirstCascadeAtTwoPointTwoAndTutorialAtTwoPointSix) {
    ASSERT_TRUE(BuildLevel(1));  // a tutorial level
    const float start = engine::Time::time();
    // The three waits bracket both moments: 2.15 s is just before the first cascade, 2.25 s just
    // after it, and 2.65 s just after the tutorial opens.
    StepSeconds(2.15f);
    EXPECT_EQ(board->cascadeRunsStarted(), 0);
    StepSeconds(0.1f);
    EXPECT_EQ(board->cascadeRunsStarted(), 1);
    EXPECT_FALSE(board->inNewbieHelp);
    StepSeconds(0.4f);
    EXPECT_TRUE(board->inNewbieHelp);
    ASSERT_EQ(help->shownAt.size(), 1u);
    EXPECT_NEAR(help->shownAt[0] - start, 2.6f, 0.05f);
}

TEST_F(BoardTest, LevelWithoutTutorialNeverStartsIt) {
    ASSERT_TRUE(BuildLevel(2));
    // Well past the 2.6 s at which a tutorial would have opened.
    StepSeconds(3);
    EXPECT_FALSE(board->inNewbieHelp);
    EXPECT_TRUE(help->shownAt.empty());
}

TEST_F(BoardTest, BoardWithoutALevelStaysEmptyAndSaysWhy) {
    testsupport::LogCapture log;
    // The level must be gone before the board's first frame, because that is when the board looks
    // for it and builds its nodes.
    engine::Destroy(level()->gameObject());
    Step(1);
    MakeBoard();
    Step(1);
    EXPECT_TRUE(board->nodes.empty());
    EXPECT_TRUE(log.Contains("no level is loaded"));
}

TEST_F(BoardTest, LevelMusicStartsAndEveryNextKindPlaysTheCreationSound) {
    // The clip cache and the recorder are shared by the whole program, so sounds from earlier
    // tests would be counted here if they were not cleared.
    engine::AudioClip::ClearCache();
    engine::AudioRecorder::Clear();
    engine::GameObject::Create("ResMgr")->AddComponent<ResMgr>();
    engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    Step(1);
    ASSERT_TRUE(BuildLevel(900));
    StepSeconds(1);
    bool music = false;
    for (auto& e : engine::AudioRecorder::Of("play")) music |= e.clip == "music_gaming";
    EXPECT_TRUE(music);
    Item* p = Cell(2, 2)->item();
    // Counts all creation sounds since the recorder was cleared, so the expected values are
    // running totals: 1 after the first SetNext and 2 after the second.
    auto shots = [] {
        int n = 0;
        for (auto& e : engine::AudioRecorder::Of("oneshot")) n += e.clip == "sound_create";
        return n;
    };
    p->SetNext(ItemType::Cookie1BombBreaker);
    EXPECT_EQ(shots(), 1);
    StepSeconds(0.5f);
    p->SetNext(ItemType::Cookie1BombBreaker);
    EXPECT_EQ(shots(), 2) << "the same kind again still sounds";
    p->next = ItemType::None;  // arming a second bomb writes the field and plays nothing
    EXPECT_EQ(shots(), 2);
}
