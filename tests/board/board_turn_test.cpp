// The cascade and the end of the turn: several cycles with one end of turn, two triggers in one
// frame, the landing re-scan, bounded waits, the result check and its timer, the level timer of a
// timed level and the time-bomb loss.
#include "board/BoardFixture.h"
#include "board/controller/Tile.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/resources/ResMgr.h"

#include "engine/Random.h"
#include "engine/Time.h"

namespace boardtest {
namespace {

const std::vector<std::string> kQuiet = {"45454", "54545", "45454", "54545", "45454"};
// Clearing the 1s in row 4 drops (3,2) into a second run of 2s.
const std::vector<std::string> kTwoCycles = {"45454", "54545", "45454", "54245", "11122"};

TEST_F(BoardTest, ACascadeOfSeveralCyclesEndsOneTurnAndPlaysItsComboSound) {
    engine::GameObject::Create("ResMgr")->AddComponent<ResMgr>();
    AudioManager* audio = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    ASSERT_TRUE(BuildGrid(kTwoCycles));
    engine::Random::InitState(3);
    board->FindMatches();
    ASSERT_TRUE(SettleBoard());
    EXPECT_TRUE(audio->dictAudioRuntimeDatas.count("Sound/sound_combo1")) << "the second cycle's sound";
    EXPECT_EQ(board->endOfTurnRuns(), 1);
    EXPECT_EQ(board->matchCount, 0);
    EXPECT_FALSE(board->swapLock());
    EXPECT_FALSE(board->AnyMatches(FindDirection::None, 3));
}

TEST_F(BoardTest, TwoTriggersInOneFrameDestroyTheGroupOnceAndLeaveTheTurnClean) {
    ASSERT_TRUE(BuildGrid({"45454", "54545", "45454", "54545", "11154"}));
    NoRefill(board);
    board->FindMatches();
    board->FindMatches();
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(board->score(), 150);
    EXPECT_EQ(board->matchCount, 0);
    EXPECT_FALSE(board->swapLock());
    EXPECT_GE(board->endOfTurnRuns(), 1);
}

TEST_F(BoardTest, ALandingReScansTheBoardTwoAndAHalfSecondsLater) {
    ASSERT_TRUE(BuildGrid({"45454", "54545", "45454", "54545", "11154"}));
    NoRefill(board);
    board->FindMatchesAfterDrop();
    StepSeconds(2.4f);
    EXPECT_FALSE(Cell(4, 0)->item()->destroying);
    EXPECT_EQ(board->liveSequences().afterDrops, 1);
    StepSeconds(0.2f);
    EXPECT_TRUE(!Cell(4, 0)->item() || Cell(4, 0)->item()->destroying);
    EXPECT_GT(board->liveSequences().cascades, 0) << "it took a group, so the cascade starts";
    ASSERT_TRUE(SettleBoard());
}

TEST_F(BoardTest, AStuckRoadPieceDelaysTheEndOfTheTurnOnlyUntilItsBound) {
    ASSERT_TRUE(BuildGrid(kQuiet));
    testsupport::LogCapture log;
    board->turnWaitBound = 1;
    board->roads = {{engine::Ref<Node>(Cell(2, 2))}};
    Cell(2, 2)->item()->destroying = true;  // a flag nothing will ever clear
    board->FindMatches();
    StepSeconds(0.5f);
    EXPECT_TRUE(board->swapLock());
    StepSeconds(1);
    EXPECT_FALSE(board->swapLock());
    EXPECT_EQ(board->matchCount, 0);
    EXPECT_TRUE(log.Contains("stopped waiting for pieces on roads"));
}

TEST_F(BoardTest, OutOfMovesOnAStillBoardLosesAtTheNextResultCheck) {
    ASSERT_TRUE(BuildGrid(kQuiet, "", "", 5, 1));
    board->SetMoveLeft(0);
    board->SetSwapLock(true);
    StepSeconds(1.9f);
    EXPECT_EQ(board->state, GameState::WaitUserSwap);
    StepSeconds(0.3f);
    EXPECT_EQ(board->state, GameState::GameFailed);
    EXPECT_EQ(outOfMove->shown, 1);
    EXPECT_FALSE(board->swapLock());
    EXPECT_EQ(board->matchCount, 0) << "the failed level leaves the counter alone";
}

TEST_F(BoardTest, MetTargetsWinAtTheNextCheckWithoutWaitingForFallingPieces) {
    ASSERT_TRUE(BuildGrid(kQuiet));
    level()->gameTargetData.clear();
    board->DroppingItemList.emplace_back(Cell(0, 0)->item());
    StepSeconds(2.1f);
    EXPECT_NE(board->state, GameState::WaitUserSwap);
    // The stand-in for a falling piece goes; the bonus phase then settles the board and wins.
    board->DroppingItemList.clear();
    StepSeconds(30);
    EXPECT_EQ(board->state, GameState::GameWin);
    EXPECT_EQ(win->shown, 1);
}

TEST_F(BoardTest, ACompletedSwapRestartsTheResultTimer) {
    ASSERT_TRUE(BuildGrid({"45454", "54545", "11215", "54545", "45454"}));
    StepSeconds(1.5f);
    DragCell(2, 2, 0, 1);
    StepSeconds(0.25f);
    EXPECT_LT(board->checkMissionResultTimer, 0.3f);
}

TEST_F(BoardTest, TheLevelTimerCountsDownAndEndsATimedLevelAtZero) {
    ASSERT_TRUE(BuildGrid(kQuiet, "", "[time_total]3[time_total]\n"));
    ASSERT_TRUE(board->timeMode);
    EXPECT_EQ(board->TimeLeft(), 3);
    StepSeconds(1.05f);
    EXPECT_EQ(board->TimeLeft(), 2);
    StepSeconds(2);
    EXPECT_EQ(board->TimeLeft(), 0);
    EXPECT_EQ(board->state, GameState::GameFailed);
    EXPECT_TRUE(board->stopTimer);
    EXPECT_EQ(outOfMove->noMoreTime, 1);
}

// A timed level whose winning swap lands this long before its clock reaches 0.
class TimedWinTest : public BoardTest, public ::testing::WithParamInterface<float> {};

TEST_P(TimedWinTest, TargetsMetByASwapThatLandsBeforeTheClockRunsOutWin) {
    const float beforeZero = GetParam();
    // Swapping (3,2) down lines up the three 1s of the bottom row, the level's whole target.
    ASSERT_TRUE(BuildGrid({"45454", "54545", "45454", "54145", "11245"}, "", "[time_total]5[time_total]\n"));
    NoRefill(board);
    level()->gameTargetData.clear();
    GameTargetPtr ones = AddTarget(level(), Orvantis::GameTargetType::Cookie, 3);
    ones->color = 1;
    ASSERT_TRUE(StepUntil([this] { return board->TimeLeft() == 2; }, 5));
    const float zeroAt = engine::Time::time() + 2;
    // From the press to the landing: the drag's frames and the swap.
    const float landing = Cell(3, 2)->item()->swapTime + 3 * kStep;
    ASSERT_TRUE(StepUntil([&] { return engine::Time::time() >= zeroAt - beforeZero - landing; }, 3));
    const int moves = board->MoveLeft();
    DragCell(3, 2, 1, 0);
    ASSERT_TRUE(StepUntil([&] { return board->MoveLeft() < moves; }, 1));
    ASSERT_LT(engine::Time::time(), zeroAt) << "the swap landed before the clock ran out";
    ASSERT_GT(board->TimeLeft(), 0);
    ASSERT_TRUE(StepUntil([this] { return win->shown > 0; }, 20));
    EXPECT_EQ(board->state, GameState::GameWin);
    EXPECT_EQ(ones->amount, 0);
    EXPECT_EQ(outOfMove->noMoreTime, 0) << "no out-of-time panel";
    EXPECT_EQ(outOfMove->shown, 0);
    StepSeconds(2);
    EXPECT_EQ(win->shown, 1);
}

INSTANTIATE_TEST_SUITE_P(Offsets, TimedWinTest, ::testing::Values(1.5f, 0.8f, 0.5f, 0.25f, 0.1f, 0.05f),
                         [](const auto& info) { return "Ms" + std::to_string(static_cast<int>(info.param * 1000 + 0.5f)); });

TEST_F(BoardTest, ATimeBombAtZeroLosesTheLevelAtTheEndOfTheTurn) {
    ASSERT_TRUE(BuildGrid(kQuiet));
    Item* bomb = Place(2, 2, ItemType::Timebomb);
    ASSERT_TRUE(bomb && bomb->IsTimebomb());
    bomb->timebombNumber = 0;
    board->FindMatches();
    StepSeconds(0.5f);
    EXPECT_EQ(board->state, GameState::GameFailed);
    EXPECT_TRUE(board->TimeBombTimeOver());
    EXPECT_EQ(Cell(2, 2)->item(), nullptr);
    EXPECT_EQ(outOfMove->shown, 1);
    EXPECT_EQ(board->matchCount, 0);
    EXPECT_TRUE(board->swapLock()) << "the out-of-moves panel's revive releases it";
}

} // namespace
} // namespace boardtest
