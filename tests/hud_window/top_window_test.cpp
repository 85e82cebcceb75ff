// The level's top bar drawn in the real window (Xvfb in CI): its background, the score bar's fill
// after a score, a star mark lit as the fill passes it, and the pause button under a click. A screenshot is kept under the build
// folder's "screenshots".
#include "HudWindowFixture.h"

#include "board/controller/Board.h"
#include "data/level/LevelLoader.h"
#include "engine/Scene.h"
#include "screens/level/UITop.h"

using namespace engine;

namespace {
using testsupport::Rgb;
using testsupport::hud::Near;

// Colours of the bar's art (tools/make_hud_top_art.py, tools/make_menu_art.py).
using testsupport::hud::kBarBlue;
using testsupport::hud::kTrack;
constexpr Rgb kFillGreen{0x5c, 0xd6, 0x5c};
constexpr Rgb kStarDim{0x6b, 0x4a, 0x2e};
constexpr Rgb kStarLit{0xff, 0xd2, 0x3f};

// Canvas points (the window is the 540 x 960 reference canvas). Level 2's marks are at a third
// and two thirds of the bar (x 20..520, y 112..146).
constexpr int kBackgroundX = 4, kBackgroundY = 60;
constexpr int kFillX = 240, kFillY = 128;
constexpr int kStar1X = 187, kStar1Y = 131;

class TopWindowTest : public testsupport::HudWindowFixture {};

} // namespace

TEST_F(TopWindowTest, TheBarItsScoreFillAndALitStarAreDrawn) {
    SceneManager::LoadScene("Splash");
    Frames(5);
    ASSERT_TRUE(LevelLoader::Instance);
    ASSERT_TRUE(LevelLoader::Instance->LoadLevel(2, false));
    // Level 2's star scores as made by hand; the shipped ones are tuned to the bot's games.
    LevelLoader::Instance->iTargetScoreStar1 = 1200;
    LevelLoader::Instance->iTargetScoreStar2 = 2400;
    LevelLoader::Instance->iTargetScoreStar3 = 3600;
    SceneManager::LoadScene("Play");
    Frames(150);  // the level starts
    Board* board = Board::Instance.get();
    ASSERT_NE(board, nullptr);
    auto* top = FindObjectOfType<UITop>();
    ASSERT_NE(top, nullptr);
    Save("top_bar_start.png");
    EXPECT_TRUE(Near(At(kBackgroundX, kBackgroundY), kBarBlue)) << "the bar's background";
    EXPECT_TRUE(Near(At(kFillX, kFillY), kTrack)) << "the empty score bar";
    EXPECT_TRUE(Near(At(kStar1X, kStar1Y), kStarDim)) << "the one-star mark, not yet reached";

    board->AddScore(1800);  // half the three-star score
    Frames(150);            // the fill needs 2 s to reach the middle
    Save("top_bar_scored.png");
    EXPECT_EQ(board->star, 1);
    EXPECT_TRUE(Near(At(kFillX, kFillY), kFillGreen)) << "the score bar filled past its first half's marks";
    EXPECT_TRUE(Near(At(kStar1X, kStar1Y), kStarLit)) << "the one-star mark is lit";
    EXPECT_TRUE(Near(At(400, kFillY), kTrack)) << "the bar is empty beyond the score";

    // A click on the pause button, through the window, opens the pause panel.
    ASSERT_TRUE(board->pauseUI);
    EXPECT_FALSE(board->pauseUI->isShow);
    Click(500, 36);
    Frames(40);
    EXPECT_TRUE(board->pauseUI->isShow);
    Save("top_bar_paused.png");
}
