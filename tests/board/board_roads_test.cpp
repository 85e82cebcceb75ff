// Roads and monsters at the end of the turn: a road shifts its pieces once per spent move (open
// roads slide their first piece in from beyond the end, closed roads rotate), one empty cell or
// one immovable piece stops every road, also when it appears after the check; monsters climb
// only after a spent move, the lowest first, and one that reaches the topmost usable cell of its
// column loses the level.
#include "board/BoardFixture.h"

#include "engine/Time.h"
#include "engine/anim/Animator.h"

namespace boardtest {
namespace {

// Checks road shifts and monster climbs by driving the end of a turn on a still board and
// comparing which piece each cell holds before and after. A test lays its roads or monsters,
// snapshots the pieces, grants the permission flag on the board, runs the match search and steps
// time until the board settles. The flags must be set before the search, since a turn uses them
// up. The monster tests build on the road fixture and share its check that counters, lists and the
// swap lock are back at rest.
class RoadTest : public BoardTest {
protected:
    // The order of the cells is the direction of travel: the piece in cell k+1 moves to cell k,
    // and the piece in the first cell goes to the last one.
    std::vector<engine::Ref<Node>> Road(std::initializer_list<std::pair<int, int>> cells) {
        std::vector<engine::Ref<Node>> road;
        for (auto [i, j] : cells) road.emplace_back(Cell(i, j));
        return road;
    }
    // An empty cell gives a null entry, so comparing two snapshots checks the holes as well as the
    // pieces.
    std::vector<Item*> PiecesOf(const std::vector<engine::Ref<Node>>& road) {
        std::vector<Item*> out;
        for (auto& c : road) out.push_back(c->item());
        return out;
    }
    // Runs one end of the turn with the roads allowed to move.
    void EndTurnWithRoads() {
        board->canRoadMove = true;
        board->FindMatches();
        // A failed ASSERT here leaves just this helper; the calling test runs on and may report
        // further failures.
        ASSERT_TRUE(SettleBoard());
    }
    void ExpectAtRest() {
        EXPECT_EQ(board->roadMoveItemCount, 0);
        EXPECT_EQ(board->matchCount, 0);
        EXPECT_EQ(board->FlyingItem(), 0);
        EXPECT_FALSE(board->swapLock());
        EXPECT_TRUE(board->roadMoveItemList.empty());
    }
};

TEST_F(RoadTest, AnOpenRoadShiftsItsPiecesTowardItsStartAndItsFirstPieceSlidesInPastTheEnd) {
    BuildStill();
    // Right to left along row 2: the last cell (2,0) lies left of the one before it.
    board->roads = {Road({{2, 4}, {2, 3}, {2, 2}, {2, 1}, {2, 0}})};
    const std::vector<Item*> before = PiecesOf(board->roads[0]);
    // Piece positions are read in world space, so the cell size has to be scaled by the board's
    // world scale.
    const float pitch = board->nodeSize * board->transform()->lossyScale().x;
    const float lastX = Cell(2, 0)->transform()->position().x;
    board->canRoadMove = true;
    board->FindMatches();
    // Stops at the first step in which the road is moving, so the start position can still be
    // seen; 120 steps bound the wait.
    for (int k = 0; k < 120 && board->roadMoveItemCount == 0; ++k) Step(1);
    ASSERT_EQ(board->roadMoveItemCount, 5);
    EXPECT_EQ(Cell(2, 0)->item(), before[0]) << "the first piece re-enters at the last cell";
    // The road runs leftward, so one cell past its end is lastX minus a pitch. The 15% tolerance
    // allows for the little the piece may already have travelled.
    EXPECT_NEAR(before[0]->transform()->position().x, lastX - pitch, pitch * 0.15f) << "from one cell beyond the end";
    // The cells already name their new pieces while the tweens run: (2,4) holds the piece from
    // (2,3), and so on down to (2,1), which holds the one from (2,0).
    for (size_t k = 0; k + 1 < before.size(); ++k) EXPECT_EQ(board->roads[0][k]->item(), before[k + 1]);
    EXPECT_FALSE(before[1]->CanSwap()) << "a piece on a moving road cannot be dragged";
    StepSeconds(0.55f);
    EXPECT_EQ(board->roadMoveItemCount, 0);
    EXPECT_NEAR(before[0]->transform()->position().x, lastX, 0.01f);
    ASSERT_TRUE(SettleBoard());
    ExpectAtRest();
}

// The last cell (2,1) adjoins the first (1,1), so the piece that wraps round has a neighbouring
// cell to slide into.
TEST_F(RoadTest, AClosedRoadRotatesItsFourPiecesByOnePlace) {
    BuildStill();
    board->roads = {Road({{1, 1}, {1, 2}, {2, 2}, {2, 1}})};
    const std::vector<Item*> before = PiecesOf(board->roads[0]);
    const engine::Vector3 start = before[0]->transform()->position();
    EndTurnWithRoads();
    EXPECT_EQ(Cell(1, 1)->item(), before[1]);
    EXPECT_EQ(Cell(1, 2)->item(), before[2]);
    EXPECT_EQ(Cell(2, 2)->item(), before[3]);
    EXPECT_EQ(Cell(2, 1)->item(), before[0]);
    EXPECT_NEAR((before[0]->transform()->position() - Cell(2, 1)->transform()->position()).magnitude(), 0, 0.01f);
    EXPECT_GT((start - before[0]->transform()->position()).magnitude(), 1) << "it slid across from its old cell";
    ExpectAtRest();
}

TEST_F(RoadTest, RoadsMoveOncePerSpentMoveAndNotWithoutOne) {
    BuildStill();
    board->roads = {Road({{1, 1}, {1, 2}, {2, 2}, {2, 1}})};
    const std::vector<Item*> before = PiecesOf(board->roads[0]);
    board->FindMatches();
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(PiecesOf(board->roads[0]), before) << "no spent move, no road move";
    EndTurnWithRoads();
    const std::vector<Item*> once = PiecesOf(board->roads[0]);
    EXPECT_NE(once, before);
    EXPECT_FALSE(board->canRoadMove) << "the permission is used up";
    // Calls the search directly, because EndTurnWithRoads would grant the permission again.
    board->FindMatches();
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(PiecesOf(board->roads[0]), once) << "a second end of the same turn does not move it again";
}

class RoadBlock : public RoadTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RoadBlock, OneLockedPieceOneEmptyCellOrOneStoneStopsEveryRoad) {
    BuildStill();
    // The blocked cell is in the top row, so nothing falls into it once it is empty.
    board->roads = {Road({{0, 1}, {0, 2}, {1, 2}, {1, 1}}), Road({{4, 0}, {4, 1}, {4, 2}})};
    // This is the second cell of the first road. The second road has nothing blocking it, so its
    // standing still shows that one bad cell holds them all.
    Node* blocked = Cell(0, 2);
    if (GetParam() == "lock") {
        blocked->lockScript = AddOverlay<Lock>(blocked, LockType::Lock1);
    } else if (GetParam() == "empty") {
        Empty(0, 2);
    } else {
        // Any parameter other than "lock" and "empty" ends up here, so a new value in the suite
        // needs a branch of its own.
        Place(0, 2, ItemType::Stone1Layer);
    }
    // Taken after the block is in place, so the null or the stone is part of what must stay
    // unchanged.
    const std::vector<Item*> first = PiecesOf(board->roads[0]), second = PiecesOf(board->roads[1]);
    EXPECT_FALSE(board->CheckRoadMove());
    EndTurnWithRoads();
    EXPECT_EQ(PiecesOf(board->roads[0]), first);
    EXPECT_EQ(PiecesOf(board->roads[1]), second) << "the other road stays too";
    // The permission is spent even though no road moved, so a blocked turn does not leave a shift
    // owing to a later one.
    EXPECT_FALSE(board->canRoadMove);
    ExpectAtRest();
}

INSTANTIATE_TEST_SUITE_P(Blocks, RoadBlock, ::testing::Values("lock", "empty", "stone"));

TEST_F(RoadTest, ARoadCellEmptiedBetweenTheCheckAndTheMoveIsCheckedAgainAtTheMove) {
    BuildStill();
    testsupport::LogCapture log;
    board->roads = {Road({{1, 1}, {1, 2}, {2, 2}, {2, 1}})};
    board->canRoadMove = true;
    ASSERT_TRUE(board->CanRoadMove());
    const std::vector<Item*> before = PiecesOf(board->roads[0]);
    Empty(1, 2);
    // Starts the move itself, past the check that passed while (1,2) was still full. Without a
    // second check the piece from (2,2) would be put into (1,2).
    board->StartCoroutine(board->RoadMove());
    StepSeconds(0.7f);
    EXPECT_EQ(Cell(1, 1)->item(), before[0]);
    EXPECT_EQ(Cell(1, 2)->item(), nullptr) << "nothing moved into the hole";
    EXPECT_EQ(Cell(2, 2)->item(), before[2]);
    EXPECT_EQ(Cell(2, 1)->item(), before[3]);
    EXPECT_EQ(board->roadMoveItemCount, 0);
    EXPECT_TRUE(log.Contains("a road changed after its check"));
}

TEST_F(RoadTest, APieceDestroyedWhileItTravelsLeavesNoRoadTweenCounted) {
    BuildStill();
    board->roads = {Road({{1, 1}, {1, 2}, {2, 2}, {2, 1}})};
    ASSERT_TRUE(board->CheckRoadMove());
    board->StartCoroutine(board->RoadMove());
    Step(2);
    ASSERT_EQ(board->roadMoveItemCount, 4);
    // The cells changed hands when the move began, so this removes the piece that came from (1,2)
    // in mid-slide. Its tween must still be taken off the count of four.
    Empty(1, 1);
    StepSeconds(0.8f);
    EXPECT_EQ(board->roadMoveItemCount, 0);
}

// --- monsters ---

class MonsterTest : public RoadTest {
protected:
    Item* Monster(int i, int j) { return Place(i, j, ItemType::Monster); }
    // One end of the turn after a spent move.
    void EndTurnAfterAMove() {
        // A spent move is recognised by the moves left being below the level's total, so the flag
        // alone would not make a monster climb. This helper does not settle the board, which lets
        // a test watch the climb.
        board->SetMoveLeft(level()->moves - 1);
        board->canMoveMonster = true;
        board->FindMatches();
    }
};

TEST_F(MonsterTest, AMonsterClimbsOnlyAfterASpentMoveSwappingWithThePieceAbove) {
    BuildStill();
    Item* monster = Monster(3, 2);
    Item* above = Cell(2, 2)->item();
    board->canMoveMonster = true;
    board->FindMatches();
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(Cell(3, 2)->item(), monster) << "no move spent yet in the level";
    EXPECT_TRUE(board->canMoveMonster) << "the permission waits for a spent move";

    EndTurnAfterAMove();
    for (int k = 0; k < 120 && !monster->swapping; ++k) Step(1);
    ASSERT_TRUE(monster->swapping);
    // Read in the step where the swap is first seen, so the duration measured below is right to
    // within about a step.
    const float climbStart = engine::Time::time();
    EXPECT_EQ(Cell(2, 2)->item(), monster) << "the cells are exchanged at once";
    EXPECT_EQ(Cell(3, 2)->item(), above);
    EXPECT_TRUE(above->swapping);
    auto* animator = monster->goSprite->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    Step(1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Jump");
    while (monster->swapping && engine::Time::time() - climbStart < 1) Step(1);
    EXPECT_NEAR(engine::Time::time() - climbStart, 0.35f, 0.05f);
    EXPECT_FALSE(above->swapping);
    EXPECT_FALSE(monster->prepareToMove);
    EXPECT_NEAR((monster->transform()->position() - Cell(2, 2)->transform()->position()).magnitude(), 0, 0.01f);
    ASSERT_TRUE(SettleBoard());
    EXPECT_FALSE(board->canMoveMonster);
    EXPECT_EQ(board->state, GameState::WaitUserSwap);
    ExpectAtRest();
}

TEST_F(MonsterTest, AMonsterUnderAStoneOrAnotherMonsterStays) {
    BuildStill();
    Item* underStone = Monster(3, 1);
    Place(2, 1, ItemType::Stone2Layer);
    Item* lower = Monster(3, 3);
    Item* upper = Monster(2, 3);
    Item* aboveUpper = Cell(1, 3)->item();
    // In column 3 the lower monster is asked first and finds the upper one above it, so it stays;
    // then the upper one climbs from row 2 to row 1. In the opposite order the lower one would
    // find a plain piece above and climb too.
    EndTurnAfterAMove();
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(Cell(3, 1)->item(), underStone);
    EXPECT_EQ(Cell(3, 3)->item(), lower) << "of two stacked monsters only the upper one climbs";
    EXPECT_EQ(Cell(1, 3)->item(), upper);
    EXPECT_EQ(Cell(2, 3)->item(), aboveUpper);
    for (Item* m : {underStone, lower, upper}) EXPECT_FALSE(m->prepareToMove);
    ExpectAtRest();
}

// The row the column's topmost usable cell is on, and where the monster starts below it.
struct TopCase {
    const char* name;
    bool cutTop;   // column 2 starts at row 1
    // The climb ends one row higher, so this must be at least 1.
    int monsterRow;
    bool loses;
};

class MonsterTop : public MonsterTest, public ::testing::WithParamInterface<TopCase> {};

TEST_P(MonsterTop, AMonsterThatReachesTheTopmostUsableCellOfItsColumnLosesTheLevel) {
    const TopCase c = GetParam();
    std::vector<std::string> rows = kLatinRows;
    // Removes the cell at row 0, which makes row 1 the top of column 2: a monster starting at row
    // 2 loses here, but not in the uncut column.
    if (c.cutTop) rows[0][2] = '#';
    BuildStill(rows);
    Item* monster = Monster(c.monsterRow, 2);
    // The reference turns false once the piece is destroyed, which a raw pointer could not show.
    engine::Ref<Item> ref(monster);
    EndTurnAfterAMove();
    StepSeconds(1.5f);
    if (!c.loses) {
        ASSERT_TRUE(SettleBoard());
        EXPECT_EQ(board->state, GameState::WaitUserSwap);
        EXPECT_EQ(outOfMove->shown, 0);
        EXPECT_EQ(Cell(c.monsterRow - 1, 2)->item(), monster);
        ExpectAtRest();
        return;
    }
    EXPECT_EQ(board->state, GameState::GameFailed);
    // The moves drop to zero on a loss, although the turn spent just one.
    EXPECT_EQ(board->MoveLeft(), 0);
    EXPECT_EQ(outOfMove->shown, 1);
    // A lost level must still release the lock and the match count.
    EXPECT_FALSE(board->swapLock());
    EXPECT_EQ(board->matchCount, 0);
    StepSeconds(1);
    EXPECT_FALSE(ref) << "the monster grows, fades and goes";
}

INSTANTIATE_TEST_SUITE_P(Columns, MonsterTop,
                         ::testing::Values(TopCase{"RowZero", false, 1, true}, TopCase{"ColumnStartsAtRowOne", true, 2, true},
                                           TopCase{"OneBelowTheTop", false, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonsterTest, AMonsterWaitingForASwapThatNeverEndsGivesUpAfterItsBound) {
    BuildStill();
    testsupport::LogCapture log;
    Item* monster = Monster(3, 2);
    Item* above = Cell(2, 2)->item();
    above->swapping = true;  // a swap that never ends: nothing clears it
    // With a start time 1000 seconds ahead, the time elapsed since the swap began stays negative
    // throughout the test.
    above->swapStartTime = engine::Time::time() + 1000;
    EndTurnAfterAMove();
    // Takes the bound from the board, so the test follows a change of its value; the extra second
    // leaves room for the wait to begin.
    StepSeconds(board->monsterWaitBound + 1);
    EXPECT_TRUE(log.Contains("a monster stopped waiting"));
    EXPECT_EQ(Cell(3, 2)->item(), monster);
    // Giving up has to clear this mark as well, as a finished climb does.
    EXPECT_FALSE(monster->prepareToMove);
    StepSeconds(1);
    EXPECT_EQ(board->matchCount, 0) << "the end of the turn went on";
    EXPECT_FALSE(board->swapLock());
}

} // namespace
} // namespace boardtest
