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

// --- the praise word at the end of a long cascade ---

struct FakeCombo : UIComboView {
    std::vector<float> shownAt;
    void runComboAction(int) override { shownAt.push_back(engine::Time::time()); }
};

// Cascades that run 2 and 3 cycles without refills (every group a run of three); the rainbow in
// the last column, which nothing moves, leaves a move so that no reshuffle follows.
const std::vector<std::string> kCycles2 = {"464451", "556542", "644541", "465662", "56664R"};
const std::vector<std::string> kCycles3 = {"644551", "655662", "564541", "546562", "56645R"};

class PraiseTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        combo = engine::GameObject::Create("Combo")->AddComponent<FakeCombo>();
    }
    // Lays `rows` on the board as it stands, runs a cascade until the board is still and returns
    // the game time at which its turn ended.
    float Cascade(const std::vector<std::string>& rows) {
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            for (int j = 0; j < static_cast<int>(rows[static_cast<size_t>(i)].size()); ++j) {
                const char ch = rows[static_cast<size_t>(i)][static_cast<size_t>(j)];
                const ItemType kind = ch == 'R' ? ItemType::CookieRainbow : ItemKinds::CookieOf(ch - '0');
                if (Item* p = Cell(i, j)->item(); !p || p->type != kind) Place(i, j, kind);
            }
        const int ends = board->endOfTurnRuns();
        float endedAt = -1;
        board->FindMatches();
        for (int f = 0; f < 60 * 20 && !(endedAt >= 0 && board->IsBoardStill()); ++f) {
            Step(1);
            if (endedAt < 0 && board->endOfTurnRuns() > ends) endedAt = engine::Time::time();
        }
        EXPECT_EQ(board->endOfTurnRuns(), ends + 1) << "one turn";
        EXPECT_TRUE(board->IsBoardStill());
        return endedAt;
    }
    FakeCombo* combo = nullptr;
};

TEST_F(PraiseTest, ACascadeOfThreeOrMoreCyclesIsPraisedButNotWithinSixSecondsOfTheLastPraise) {
    BuildStill(kCycles2);
    const float two = Cascade(kCycles2);
    EXPECT_TRUE(combo->shownAt.empty()) << "two cycles show no word";
    const float three = Cascade(kCycles3);
    ASSERT_LT(three - two, 6);
    EXPECT_TRUE(combo->shownAt.empty()) << "the two cycles started the pause";
    StepSeconds(6);
    const float praised = Cascade(kCycles3);
    ASSERT_EQ(combo->shownAt.size(), 1u) << "three cycles once the pause is over";
    EXPECT_FLOAT_EQ(combo->shownAt[0], praised) << "at the end of the turn";
    const float again = Cascade(kCycles3);
    ASSERT_LT(again - praised, 6);
    EXPECT_EQ(combo->shownAt.size(), 1u) << "not within six seconds of the word";
    StepSeconds(6);
    Cascade(kCycles3);
    EXPECT_EQ(combo->shownAt.size(), 2u);
    EXPECT_TRUE(words->words.empty()) << "no reshuffle came between";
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

// A run whose pieces still carry a rainbow's mark (its effect ended without taking them) is seen
// by the run test but taken by no group: the cascade went round for ever and the turn never
// ended. The marks go once no effect can take the pieces, and the run is taken.
TEST_F(BoardTest, ARunHeldByStaleRainbowMarksIsTakenAndTheTurnEnds) {
    testsupport::LogCapture log;
    ASSERT_TRUE(BuildGrid(kTwoCycles));
    for (int j = 0; j < 3; ++j) Cell(4, j)->item()->destroyingRainbow = true;
    engine::Random::InitState(3);
    board->FindMatches();
    ASSERT_TRUE(SettleBoard(60));
    EXPECT_FALSE(board->AnyMatches(FindDirection::None, 3));
    EXPECT_EQ(board->matchCount, 0);
    EXPECT_FALSE(board->swapLock());
    EXPECT_TRUE(log.Contains("held by stale rainbow marks were freed"));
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
