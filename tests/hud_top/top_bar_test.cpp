// The level's top bar on the real play scene, headless: the score bar and its stars, the score
// count, moves and seconds, the pause button and the coin purse.
#include "hud_top/TopBarFixture.h"

#include "board/BoardTypes.h"
#include "board/controller/BoardViews.h"
#include "data/settings/ConfigureGame.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "screens/panels/UIPause.h"

#include <vector>

using namespace hudtop;

namespace {
constexpr float kBigFrame = engine::Time::maximumDeltaTime;  // the longest frame the engine takes
} // namespace

// --- the score bar ---------------------------------------------------------------------------

TEST_F(TopBarFixture, MarksThresholdsAndTheFillGoalShareOneMappingByDefault) {
    PlayLevel(2);  // stars at 1200, 2400, 3600
    EXPECT_FLOAT_EQ(top->star1Percent, 1200.0f / 3600.0f);
    EXPECT_FLOAT_EQ(top->star2Percent, 2400.0f / 3600.0f);
    EXPECT_FLOAT_EQ(top->star3Percent, 1.0f);
    ASSERT_TRUE(top->pSlider_Star1 && top->pSlider_Star2 && top->pSlider_Star3);
    EXPECT_FLOAT_EQ(top->pSlider_Star1->value(), top->star1Percent);
    EXPECT_FLOAT_EQ(top->pSlider_Star2->value(), top->star2Percent);
    EXPECT_FLOAT_EQ(top->pSlider_Star3->value(), 1.0f);
    EXPECT_FLOAT_EQ(top->fill(), 0.0f);
    ASSERT_TRUE(top->progressBarScore);
    EXPECT_FLOAT_EQ(top->progressBarScore->fillAmount, 0.0f);
    EXPECT_FALSE(Lit(top->imageStar1) || Lit(top->imageStar2) || Lit(top->imageStar3));

    // Each mark's handle stands over the point of the bar the fill reaches at that star's score.
    engine::Canvas::ForceUpdateCanvases();
    engine::Vector3 bar[4];
    top->progressBarScore->transform()->GetWorldCorners(bar);
    for (auto* slider : {top->pSlider_Star1.get(), top->pSlider_Star2.get()}) {
        ASSERT_TRUE(slider->handleRect);
        engine::Vector3 h[4];
        slider->handleRect->GetWorldCorners(h);
        const float handleX = (h[0].x + h[2].x) / 2;
        EXPECT_NEAR(handleX, bar[0].x + (bar[2].x - bar[0].x) * slider->value(), 0.5f);
    }

    board->AddScore(1800);
    EXPECT_FLOAT_EQ(top->percent, 0.5f);
    EXPECT_FLOAT_EQ(top->progressBarShowPercent, 0.5f) << "the goal is the score over the three-star score";
}

TEST_F(TopBarFixture, AFillStepOverTwoMarksLightsOnlyTheHigherStar) {
    UseStarScores(2, 900, 960, 3000);  // marks at 0.30 and 0.32
    PlayLevel(2);
    board->AddScore(3000);
    // Frames of a third of a second: 0.083, 0.167, 0.25 (below both marks), 0.333 (past both).
    for (int k = 0; k < 3; ++k) Step(1, kBigFrame);
    EXPECT_LT(top->fill(), top->star1Percent);
    EXPECT_EQ(board->star, 0);
    Step(1, kBigFrame);
    EXPECT_GT(top->fill(), top->star2Percent);
    EXPECT_EQ(board->star, 2) << "the star count jumps to the higher mark";
    EXPECT_TRUE(Lit(top->imageStar2));
    EXPECT_FALSE(Lit(top->imageStar1)) << "only the highest mark reached in that frame lights";
    EXPECT_FALSE(Lit(top->imageStar3));
}

TEST_F(TopBarFixture, AScoreAboveTheThreeStarScoreFillsTheBarAndEarnsThreeStars) {
    PlayLevel(2);
    board->AddScore(5400);
    EXPECT_FLOAT_EQ(top->progressBarShowPercent, 1.5f) << "the goal is not clamped";
    StepSeconds(4.5f);
    EXPECT_FLOAT_EQ(top->fill(), 1.0f) << "the fill is held at a full bar";
    EXPECT_FLOAT_EQ(top->progressBarScore->fillAmount, 1.0f);
    EXPECT_EQ(board->star, 3);
    EXPECT_TRUE(Lit(top->imageStar1) && Lit(top->imageStar2) && Lit(top->imageStar3)) << "frame by frame, each mark lit";
    StepSeconds(1.0f);
    EXPECT_EQ(board->star, 3);
}

// With an offset (and an end fill short of the bar's end), the marks and thresholds are placed
// the way the fill goal is: a score exactly at a star's score reaches that star's mark and lights
// it, and the fill stops at its goal, so a score just short of a mark never lights it, even with
// the engine's longest frames.
TEST_F(TopBarFixture, WithAnOffsetAScoreAtAStarsScoreReachesExactlyThatStar) {
    struct Case {
        const char* name;
        float offset, endFill;
        int score;  // of 1200 / 2400 / 3600
        int stars;
    };
    const std::vector<Case> cases = {
        {"offset, at the three-star score", 0.2f, 1.0f, 3600, 3},
        {"offset and a short end, at the three-star score", 0.1f, 0.9f, 3600, 3},
        {"offset, at the one-star score", 0.2f, 1.0f, 1200, 1},
        {"offset, one short of the two-star score", 0.2f, 1.0f, 2399, 1},
        {"offset, one short of the three-star score", 0.15f, 0.95f, 3599, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseBarValues(c.offset, c.endFill);
        PlayLevel(2);
        EXPECT_FLOAT_EQ(top->fill(), c.offset) << "the bar starts at its offset";
        EXPECT_FLOAT_EQ(top->star3Percent, c.endFill) << "the three-star mark sits at the end fill, within the bar";
        EXPECT_FLOAT_EQ(top->pSlider_Star1->value(), top->star1Percent);
        EXPECT_FLOAT_EQ(top->pSlider_Star3->value(), top->star3Percent);
        EXPECT_FLOAT_EQ(top->star1Percent, top->FillForProgress(1200.0f / 3600.0f));
        board->AddScore(c.score);
        for (int k = 0; k < 20; ++k) Step(1, kBigFrame);
        EXPECT_FLOAT_EQ(top->fill(), top->progressBarShowPercent) << "the fill stands at its goal";
        EXPECT_EQ(board->star, c.stars);
        EXPECT_EQ(Lit(top->imageStar3), c.stars == 3);
        EXPECT_EQ(Lit(top->imageStar2), c.stars >= 2) << "the marks lie apart: each lit in its own frame";
    }
}

TEST_F(TopBarFixture, TheBarNeverLowersTheStarCount) {
    PlayLevel(2);
    board->star = 3;  // the out-of-moves panel's skip passes the level with three stars
    board->AddScore(1300);
    StepSeconds(2.0f);
    EXPECT_TRUE(Lit(top->imageStar1));
    EXPECT_EQ(board->star, 3);
}

// --- the score count -------------------------------------------------------------------------

TEST_F(TopBarFixture, ScoreCountsOverlapAndTheLabelEndsAtTheLaterTarget) {
    PlayLevel(2);
    ASSERT_TRUE(top->textScore);
    board->AddScore(1000);
    EXPECT_EQ(TextOf(top->textScore), "0") << "the first step runs in the call";
    StepSeconds(0.25f);
    const std::string halfway = TextOf(top->textScore);
    EXPECT_NE(halfway, "0");
    EXPECT_NE(halfway, "1,000");
    board->AddScore(1500);  // a second count while the first runs
    StepSeconds(0.3f);      // the first has ended
    EXPECT_EQ(top->start, 1000);
    StepSeconds(0.4f);  // and the second
    EXPECT_EQ(top->start, 2500);
    EXPECT_EQ(TextOf(top->textScore), "2,500");
}

TEST_F(TopBarFixture, ACountShowsTruncatedSteppedValuesWithSeparators) {
    PlayLevel(2);
    top->duration = 1.0f;
    top->UpdateScoreAmount(12345);
    Step(1, 0.3f);  // t = 0.3
    EXPECT_EQ(TextOf(top->textScore), "3,703");
    StepSeconds(1.0f);
    EXPECT_EQ(TextOf(top->textScore), "12,345");
}

// --- moves and seconds -----------------------------------------------------------------------

TEST_F(TopBarFixture, AMovesLevelShowsItsLevelAndMovesAndRedrawsOnRefresh) {
    PlayLevel(2);
    EXPECT_EQ(TextOf(top->textLevel), "Level 2");
    ASSERT_TRUE(top->goMove && top->goTime);
    EXPECT_TRUE(top->goMove->activeSelf());
    EXPECT_FALSE(top->goTime->activeSelf());
    EXPECT_EQ(top->moves, LevelLoader::Instance->moves);
    EXPECT_EQ(TextOf(top->textMoves), std::to_string(LevelLoader::Instance->moves));
    board->SetMoveLeft(7);  // broadcasts "UI_Refresh"
    EXPECT_EQ(TextOf(top->textMoves), "7");
    EXPECT_EQ(top->moves, LevelLoader::Instance->moves) << "the redraw leaves the bar's own counter";
    top->IncreaseMoves(5);  // the developer key
    EXPECT_EQ(TextOf(top->textMoves), std::to_string(LevelLoader::Instance->moves + 5));
    top->DecreaseMoves();
    EXPECT_EQ(TextOf(top->textMoves), std::to_string(LevelLoader::Instance->moves + 4));
}

TEST_F(TopBarFixture, ATimedLevelShowsSecondsAndRefreshRedrawsThem) {
    UseStarScores(29, 4000, 8000, 12000);
    PlayLevel(29);  // a timed level
    ASSERT_TRUE(LevelLoader::Instance->timeMode);
    EXPECT_FALSE(top->goMove->activeSelf());
    EXPECT_TRUE(top->goTime->activeSelf());
    EXPECT_EQ(top->moves, 0);
    ASSERT_TRUE(top->textTime);
    board->SetTimeLeft(42);
    EXPECT_EQ(TextOf(top->textTime), "42");
    top->UpdateTime(41);
    EXPECT_EQ(TextOf(top->textTime), "41");
    // the board's own timer counts the seconds down on the label
    board->SetTimeLeft(30);
    StepSeconds(2.05f);
    EXPECT_LT(board->TimeLeft(), 30);
    EXPECT_EQ(TextOf(top->textTime), std::to_string(board->TimeLeft()));
    // the score bar works the same
    board->AddScore(12000);
    StepSeconds(4.5f);
    EXPECT_EQ(board->star, 3);
}

TEST_F(TopBarFixture, TheBarUnsubscribesFromRefreshWhenDestroyed) {
    PlayLevel(2);
    const size_t subscribed = Messenger::ListenerCount(MessageEvents::UI_Refresh);
    engine::Destroy(top->gameObject());
    Step(1);
    EXPECT_EQ(Messenger::ListenerCount(MessageEvents::UI_Refresh), subscribed - 1);
    board->topUI = engine::Ref<UITopView>();
    board->SetMoveLeft(3);  // nothing left to redraw
}

// --- the pause button ------------------------------------------------------------------------

TEST_F(TopBarFixture, PauseDoesNothingInTheBonusPhaseAndOtherwiseOpensThePausePanel) {
    PlayLevel(2);
    ASSERT_TRUE(top->btnQuit);
    ASSERT_TRUE(board->pauseUI);
    auto* pause = dynamic_cast<UIPause*>(board->pauseUI.get());
    ASSERT_NE(pause, nullptr);

    board->state = GameState::BonusTime;
    const int before = Clicks();
    top->btnQuit->Press();
    Step(2);
    EXPECT_FALSE(pause->isShow);
    EXPECT_FALSE(pause->gameObject()->activeSelf());
    EXPECT_EQ(Clicks(), before) << "no click either";

    for (GameState s : {GameState::WaitUserSwap, GameState::NoMatchesRegenerate}) {
        board->state = s;
        const int clicks = Clicks();
        top->btnQuit->Press();
        Step(2);
        EXPECT_TRUE(pause->isShow);
        EXPECT_TRUE(pause->gameObject()->activeSelf());
        EXPECT_EQ(Clicks(), clicks + 1) << "the click sound";
        pause->OnClose();
        StepSeconds(1.0f);
        ASSERT_FALSE(pause->isShow);
    }
}

// --- the coin purse and the version label ---------------------------------------------------

TEST_F(TopBarFixture, ThePurseFadesInCountsCoinsAndLiesWhereTheCoinsFly) {
    PlayLevel(2);
    ASSERT_TRUE(top->coinCanvasGroup && top->textCoin && top->coinUITransform);
    EXPECT_EQ(top->CoinCount(), 20);
    EXPECT_EQ(TextOf(top->textCoin), "20");
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(top->coinCanvasGroup->alpha, 0.0f) << "hidden until the bonus phase";
    top->ShowCoin();
    Step(1, 0.1f);
    EXPECT_NEAR(top->coinCanvasGroup->alpha, 0.3f, 1e-4f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(top->coinCanvasGroup->alpha, 1.0f);
    top->CollectCoin();
    top->CollectCoin();
    EXPECT_EQ(top->CoinCount(), 22);
    EXPECT_EQ(TextOf(top->textCoin), "22");

    // The purse is at the top right of the screen; in the board's world that is above and to the
    // right of the board's centre, and the camera maps it back onto the purse's pixels.
    engine::Canvas::ForceUpdateCanvases();
    const engine::Vector3 world = top->GetCoinUIPosition();
    EXPECT_GT(world.x, 0.0f);
    EXPECT_GT(world.y, 0.0f);
    const engine::CameraView view = engine::Camera::MainView();
    const engine::Vector3 screen = view.WorldToScreen(world);
    EXPECT_NEAR(screen.x, 479, 2.0f);       // x 464..494 on the 540-wide canvas
    EXPECT_NEAR(view.screenHeight - screen.y, 89, 2.0f);  // y 74..104 from the top
}

TEST_F(TopBarFixture, TheVersionLabelShowsOnlyInTestBuilds) {
    for (bool testBuild : {false, true}) {
        SCOPED_TRACE(testBuild ? "test build" : "release build");
        TearDown();
        SetUp();
        engine::SceneManager::LoadScene("Splash");
        Step(2);
        ASSERT_TRUE(ConfigureGame::Instance);
        ConfigureGame::Instance->bIsBuildForTest = testBuild;
        PlayLevel(2);
        ASSERT_TRUE(top->objVersion);
        EXPECT_EQ(top->objVersion->activeSelf(), testBuild);
    }
}
