// How a level starts and ends: the pre-level boosters placed by the start, the bonus phase that
// turns the moves left into breakers and fires every special, exactly one win, the losses, and the
// repeated match pass of a completed level ending with the level.
#include "board/BoardFixture.h"

#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "data/player/GameDataManager.h"
#include "sdk/analytics/AnalyticsSink.h"

#include "engine/SceneBuilder.h"
#include "engine/Time.h"

#include <functional>
#include <nlohmann/json.hpp>

namespace boardtest {
namespace {

using K = ItemType;
using T = Orvantis::GameTargetType;

// Row i, column j holds the digit 3 + (i + j) % 4, so (1, 2) is 6. Cells side by side therefore
// differ and the grid brings no line of its own. Keep that when editing it, because the tests
// below count cascades, moves and specials.
const std::vector<std::string> kQuiet = {"3456345", "4563456", "5634563", "6345634", "3456345", "4563456", "5634563"};

class FinishTest : public BoardTest {
protected:
    // The targets are met: the next result check starts the level-complete sequence.
    void Complete() { level()->gameTargetData.clear(); }
    // Only hangs the overlay under the cell's transform. The caller still has to store it in the
    // cell (lockScript, oil) and set its type.
    template <class O> O* Cover(int i, int j, const char* picture) {
        engine::GameObject* g = SpriteView::Create("cover", picture, Cell(i, j)->transform(), 5);
        O* o = g->AddComponent<O>();
        return o;
    }
    // Wants the whole event text to be equal. Every call reads the sink again, and an entry
    // without an "event" field counts as empty text instead of throwing.
    bool Sent(const std::string& event) {
        for (auto& e : sdk::AnalyticsSink::ReadAll())
            if (e.value("event", "") == event) return true;
        return false;
    }
    // Checks just the two ends of the text, for events whose middle part the test does not want to
    // pin down.
    bool SentEnding(const std::string& start, const std::string& end) {
        for (auto& e : sdk::AnalyticsSink::ReadAll()) {
            const std::string text = e.value("event", "");
            if (text.starts_with(start) && text.ends_with(end)) return true;
        }
        return false;
    }
};

// Samples the move counter after every frame and notes the time of each change. Twenty entries for
// twenty moves therefore also show that no frame converted two moves at once.
TEST_F(FinishTest, TheBonusPhaseTurnsEachMoveLeftIntoABreakerFasterAndFasterAndEndsInOneWin) {
    ASSERT_TRUE(BuildGrid(kQuiet, "", "", 6, 20));
    Complete();
    ASSERT_TRUE(StepUntil([this] { return board->state == GameState::BonusTime; }, 2.5f));
    EXPECT_EQ(words->words.back(), "Textures/word/word_complete");
    EXPECT_TRUE(board->stopTimer);
    std::vector<float> at;
    int moves = board->MoveLeft();
    // The 60 second limit lets a stalled bonus phase fail the count below instead of looping
    // forever.
    while (board->MoveLeft() > 0 && engine::Time::time() < 60) {
        Step(1);
        if (board->MoveLeft() != moves) {
            at.push_back(engine::Time::time());
            moves = board->MoveLeft();
        }
    }
    ASSERT_EQ(at.size(), 20u);
    EXPECT_EQ(top->coinShows, 1);
    // 0.33 s, 0.31 s, ... and 0.1 s from the 13th conversion on.
    for (size_t k = 1; k < at.size(); ++k) {
        // The gap shrinks by 0.02 s per conversion down to a floor: k = 1 gives 0.33, k = 12 gives
        // 0.11, and k = 13 would give 0.09 and is held at 0.1. Times are read once per frame,
        // hence the tolerance of one and a half steps.
        const float want = std::max(0.35f - 0.02f * static_cast<float>(k), 0.1f);
        EXPECT_NEAR(at[k] - at[k - 1], want, 1.5f * kStep) << "conversion " << k + 1;
    }
    // A level completed without a move is reported.
    EXPECT_TRUE(SentEnding("LEVEL_VER_", ":LEVEL_MISSING_TARGET:Level_950"));
    ASSERT_TRUE(StepUntil([this] { return win->shown > 0; }, 90));
    EXPECT_EQ(board->state, GameState::GameWin);
    EXPECT_GE(top->coins, 0);
    // Ten more seconds after the win give a second win panel time to show up, if anything still
    // running were to open one.
    StepSeconds(10);
    EXPECT_EQ(win->shown, 1);
    // Every special went off, one coin each.
    EXPECT_TRUE(board->GetAllDestroyableSpecialItems().empty());
    EXPECT_GE(top->coins, 20);
    EXPECT_EQ(board->matchCount, 0);
    EXPECT_FALSE(board->IsInvoking("FindMatches"));
}

TEST_F(FinishTest, ARainbowUnderALockStaysAndOneUnderOilLosesTheOilAndThenFires) {
    ASSERT_TRUE(BuildGrid(kQuiet, "", "", 6, 1));
    board->SetMoveLeft(0);  // no breaker of the bonus phase blasts the lock
    // Held through Ref because the bonus phase destroys one of the two pieces: a Ref then tests
    // false, where a raw pointer would dangle.
    engine::Ref<Item> locked(Place(0, 0, K::CookieRainbow));
    engine::Ref<Item> oiled(Place(6, 6, K::CookieRainbow));
    Cell(0, 0)->lockScript = Cover<Lock>(0, 0, "Prefabs/Items/lock1");
    Cell(0, 0)->lockScript->type = LockType::Lock1;
    Cell(6, 6)->oil = Cover<Oil>(6, 6, "Prefabs/Items/Oil1");
    Cell(6, 6)->oil->type = OilType::Oil1;
    Complete();
    // Reaching the win is itself part of the test: the locked rainbow is a special that stays on
    // the board, and the bonus phase must not wait for it.
    ASSERT_TRUE(StepUntil([this] { return win->shown > 0; }, 90));
    EXPECT_TRUE(locked && !locked->destroying);
    EXPECT_TRUE(Cell(0, 0)->lockScript);
    EXPECT_FALSE(oiled);
}

TEST_F(FinishTest, ARainbowThatAlreadyFiredDoesNotHoldTheBonusPhase) {
    ASSERT_TRUE(BuildGrid(kQuiet, "", "", 6, 1));
    // Sets the flag by hand, so the piece looks fired although no rainbow sequence is running that
    // would ever remove it. A bonus phase waiting for it would run into the 90 second limit.
    Place(3, 3, K::CookieRainbow)->rainbowDestroying = true;
    Complete();
    ASSERT_TRUE(StepUntil([this] { return win->shown > 0; }, 90));
    EXPECT_FALSE(board->inRainbowDestroy());
}

TEST_F(FinishTest, TwoStartsOfTheLevelCompleteSequenceRunOneBonusPhase) {
    ASSERT_TRUE(BuildGrid(kQuiet, "", "", 6, 3));
    Complete();
    // Both copies start in the same frame, before any step. The word shown once and the single win
    // panel prove that the second copy did not run the phase again.
    board->StartCoroutine(board->OnLevelComplete());
    board->StartCoroutine(board->OnLevelComplete());
    ASSERT_TRUE(StepUntil([this] { return win->shown > 0; }, 90));
    StepSeconds(10);
    EXPECT_EQ(win->shown, 1);
    EXPECT_EQ(std::count(words->words.begin(), words->words.end(), "Textures/word/word_complete"), 1);
    EXPECT_EQ(board->MoveLeft(), 0);
}

TEST_F(FinishTest, BelowZeroMovesWithoutASpecialTheLevelIsWonAtOnce) {
    ASSERT_TRUE(BuildGrid(kQuiet, "", "", 6, 3));
    board->SetMoveLeft(-1);
    board->StartCoroutine(board->OnLevelComplete());
    // No step lies between the start and this check, so the state has to change before the
    // coroutine first waits. The panel follows later, between 1.4 and 1.6 seconds.
    EXPECT_EQ(board->state, GameState::GameWin);
    StepSeconds(1.4f);
    EXPECT_EQ(win->shown, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(win->shown, 1);
}

// The winning move sets a time bomb to 0: the level is won. With the targets still open it is lost.
struct BombCase {
    const char* name;
    // Pieces of colour 1 the target asks for. The move in the test clears three, so 3 is met
    // exactly and 10 stays open.
    int amount;
    GameState end;
};
class TimebombTest : public FinishTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(TimebombTest, ATimeBombAtZeroAfterTheMove) {
    ASSERT_TRUE(BuildGrid({"3456345", "4563456", "5634563", "6345634", "3456345", "4563456", "1134563"}, "", "", 6, 20));
    level()->gameTargetData.clear();
    level()->gameTargetData.push_back(std::make_shared<GameTarget>(T::Cookie, 1, GetParam().amount, ""));
    // The bomb sits in the corner far from the line made in the bottom row, so the match does not
    // remove it. Its number of 1 runs out with this one move.
    Item* bomb = Place(0, 6, K::Timebomb);
    bomb->timebombNumber = 1;
    Place(5, 2, K::Cookie1);
    // Moves the piece down one row to (6, 2), next to the two 1s that open the last row, which
    // completes a line of three.
    DragCell(5, 2, 1, 0);
    ASSERT_TRUE(StepUntil([this] { return board->state == GameState::GameWin || board->state == GameState::GameFailed; }, 60));
    EXPECT_EQ(board->state, GetParam().end);
    StepSeconds(0.2f);
    EXPECT_EQ(outOfMove->shown, GetParam().end == GameState::GameFailed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimebombTest,
                         ::testing::Values(BombCase{"OnTheWinningMove", 3, GameState::GameWin},
                                           BombCase{"WithTargetsOpen", 10, GameState::GameFailed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinishTest, TheRepeatedMatchPassOfACompletedLevelEndsWhenTheLevelIsLost) {
    ASSERT_TRUE(BuildGrid(kQuiet));
    board->InvokeRepeating("FindMatches", 0.5f, 0.5f);
    board->StartCoroutine(board->OnLevelFailed());
    EXPECT_EQ(board->state, GameState::GameFailed);
    // As with the state, this is checked without a step: the repeating call must be cancelled at
    // once, before its first run at 0.5 s.
    EXPECT_FALSE(board->IsInvoking("FindMatches"));
    StepSeconds(0.2f);
    EXPECT_EQ(outOfMove->shown, 1);
    EXPECT_FALSE(board->swapLock());
}

// With no move left, a cascade copy that has destroyed its groups and not yet refilled the holes
// holds the result back: once the level has ended nothing falls any more, and its refill could
// still meet the targets.
TEST_F(FinishTest, ALevelOutOfMovesIsNotLostWhileACascadeStillRuns) {
    ASSERT_TRUE(BuildGrid(kQuiet, "", "", 5, 1));
    // Lets the board settle after the start, so that it is waiting for a swap when the cascade
    // below is started by hand.
    StepSeconds(3);
    board->SetMoveLeft(0);
    board->StartCoroutine(board->DestroyMatches());
    // The result check below proves something only if the cascade is still live at that point, so
    // the test stops here otherwise.
    ASSERT_GT(board->liveSequences().cascades, 0);
    board->MissionResultCheck();
    StepSeconds(0.05f);
    EXPECT_EQ(board->state, GameState::WaitUserSwap) << "no result while the cascade runs";
    ASSERT_TRUE(StepUntil([this] { return board->state == GameState::GameFailed; }, 3)) << "the result once it ended";
    EXPECT_EQ(board->DroppingItem(), 0);
}

TEST_F(FinishTest, ATimedLevelWonAtTheEndOfItsTimeLeavesTheEndOfTheTurn) {
    ASSERT_TRUE(BuildGrid(kQuiet, "", "[time_total]30[time_total]\n"));
    // With the clock stopped, the time of 0 set next cannot end the level through the timer. The
    // match pass then finds the time used up and the targets met together, and the win must come
    // first.
    board->stopTimer = true;
    board->SetTimeLeft(0);
    Complete();
    board->FindMatches();
    ASSERT_TRUE(StepUntil([this] { return board->state == GameState::GameWin; }, 2));
    StepSeconds(1);
    EXPECT_EQ(win->shown, 1);
    EXPECT_EQ(board->matchCount, 0);
}

// --- the level start ---

class StartTest : public FinishTest {
protected:
    void SetUp() override {
        FinishTest::SetUp();
        // The extra braces matter: they make "components" an array holding one object, where one
        // pair fewer would give a plain object.
        nlohmann::json desc = {{"name", "GameDataManager"}, {"components", {{{"type", "GameDataManager"}}}}};
        engine::SceneBuilder::Build(desc, nullptr, "test");
        data = GameDataManager::Instance.get();
        ASSERT_TRUE(data);
    }
    GameDataManager* data = nullptr;
};

// Three boosters meet exactly three usable cells, since the fourth free one is the tutorial's
// booster cell. Wherever the placement picks at random, the same cells are filled, but which
// booster lands where stays open.
TEST_F(StartTest, ThePreLevelBoostersBecomeColourOneSpecialsOutsideTheTutorialCells) {
    ASSERT_TRUE(BuildGrid(kQuiet));
    // The tutorial holds every cell but four; one of those is its booster cell.
    level()->helpPointsList.clear();
    const std::vector<CellPos> free = {{1, 1}, {3, 5}, {5, 2}, {6, 6}};
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            if (std::find(free.begin(), free.end(), CellPos{i, j}) == free.end()) level()->helpPointsList.push_back({i, j});
    level()->helpMagic = "hammer";
    level()->helpMagicPoint = {6, 6};
    // The owned counts start at 2, 1 and 0 and must end at 1, 0 and 0: using the rainbow that is
    // not owned may not push its count below zero.
    data->SetGameBeforeItemColRowBreaker(2);
    data->SetGameBeforeItemBombBreaker(1);
    data->SetGameBeforeItemRainbow(0);  // granted by the pre-level panel's video, not owned
    data->tempData.magicSelectList = {0, 1, 2};
    const int runs = board->cascadeRunsStarted();
    board->StartGame();
    StepSeconds(0.1f);
    // The boosters delay the first cascade: none after 0.1 s, one after 0.25 s. Without boosters
    // it starts inside StartGame, as the last test checks.
    EXPECT_EQ(board->cascadeRunsStarted(), runs);
    StepSeconds(0.15f);
    EXPECT_EQ(board->cascadeRunsStarted(), runs + 1);
    StepSeconds(0.3f);
    std::multiset<K> made;
    for (CellPos c : {CellPos{1, 1}, CellPos{3, 5}, CellPos{5, 2}}) {
        Item* p = Cell(c.x, c.y)->item();
        ASSERT_TRUE(p);
        // A row breaker is counted as a column breaker because either direction is accepted, and
        // the multiset makes the order of the cells irrelevant.
        made.insert(p->IsColOrRowBreaker() ? K::Cookie1ColumnBreaker : p->type);
        if (!p->IsCookieRainbow()) {
            EXPECT_EQ(p->color, 1);
        }
    }
    EXPECT_EQ(made, (std::multiset<K>{K::Cookie1ColumnBreaker, K::Cookie1BombBreaker, K::CookieRainbow}));
    EXPECT_TRUE(Cell(6, 6)->item()->IsCookie());
    EXPECT_EQ(data->GameBeforeItemColRowBreaker(), 1);
    EXPECT_EQ(data->GameBeforeItemBombBreaker(), 0);
    EXPECT_EQ(data->GameBeforeItemRainbow(), 0);
    EXPECT_TRUE(Sent("USE_BeginItem_ColRow:Level 950"));
    EXPECT_TRUE(Sent("USE_BeginItem_Bomb:Level 950"));
    EXPECT_TRUE(Sent("USE_BeginItem_Same:Level 950"));
}

TEST_F(StartTest, WithoutPreLevelBoostersTheFirstCascadeStartsAtOnce) {
    ASSERT_TRUE(BuildGrid(kQuiet));
    data->tempData.magicSelectList.clear();
    const int runs = board->cascadeRunsStarted();
    board->StartGame();
    // Compared without a step in between, so the cascade has to start within the StartGame call
    // itself.
    EXPECT_EQ(board->cascadeRunsStarted(), runs + 1);
}

} // namespace
} // namespace boardtest
