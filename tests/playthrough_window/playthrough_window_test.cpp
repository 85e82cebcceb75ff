// The whole game played through in the real window (Xvfb in CI), as a player plays it: taps and
// the back key as the window's events, the bot's moves on the board. Each play-through checks the
// save file with the game's own reader, then a screenshot of its last screen (kept under the
// build folder's "screenshots") by its pixels.
#include "support/MenuColours.h"
#include "support/PixelCheck.h"
#include "support/PlaythroughWindowFixture.h"
#include "support/Playthroughs.h"
#include "support/Screenshot.h"

#include <cstdlib>

using namespace testsupport;

namespace {
::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 30) { return NearColour(got, want, tolerance); }

using namespace testsupport::menu;
// The play scene camera's background (resources/Scenes/Play.json) and the board's frame
// (tools/make_board_art.py).
constexpr Rgb kPlayBackground{0x1d, 0x2d, 0x44};
constexpr Rgb kBoardFrame{0xf4, 0xd5, 0x8d};

class PlaythroughWindowTest : public PlaythroughWindowFixture {
protected:
    // The pre-level panel over a dimmed screen: its dialog and its play button (no video offered).
    void ExpectPreLevelPanelDrawn(const std::string& shot) {
        Save(shot);
        EXPECT_TRUE(Near(At(100, 650), kCream2)) << "the dialog";
        EXPECT_TRUE(Near(At(200, 730), kPlayGreen)) << "the play button";
        const Rgb corner = At(5, 900);
        EXPECT_LT(corner.r + corner.g + corner.b, 240) << "the screen behind is dimmed";
    }
};

TEST_F(PlaythroughWindowTest, FirstLaunchGoesStraightIntoLevelOneAndItsWinIsKept) {
    playthroughs::FirstLaunch(*this);
    if (HasFatalFailure()) return;
    ExpectPreLevelPanelDrawn("playthrough_first_launch.png");
}

TEST_F(PlaythroughWindowTest, ALaterLaunchGoesThroughTheMapAndAPreLevelBoosterToTheNextLevelsPanel) {
    playthroughs::LaterLaunch(*this);
    if (HasFatalFailure()) return;
    ExpectPreLevelPanelDrawn("playthrough_later_launch.png");
}

TEST_F(PlaythroughWindowTest, ALossRevivedForCoinsLostAgainFailsAndIsPlayedAgain) {
    playthroughs::LossRevivedThenFailed(*this);
    if (HasFatalFailure()) return;
    play().Seconds(3.5f);  // past the level's target popup, which slides over the board's middle
    Save("playthrough_loss_replayed.png");
    EXPECT_TRUE(Near(At(70, 480), kBoardFrame)) << "the fresh board's frame";
    EXPECT_TRUE(Near(At(5, 900), kPlayBackground, 8)) << "no panel dims the board any more";
}

TEST_F(PlaythroughWindowTest, HomeFromThePauseOnANewDayOpensTheDailyReward) {
    playthroughs::PauseHomeOnANewDay(*this);
    if (HasFatalFailure()) return;
    play().Seconds(2);
    Save("playthrough_daily_reward.png");
    // What the day gave, over the map: the reward dialog, its OK button.
    EXPECT_TRUE(Near(At(80, 400), kCream2)) << "the reward dialog";
    EXPECT_TRUE(Near(At(200, 610), kPlayGreen)) << "its OK button";
    EXPECT_TRUE(Near(At(150, 260), kRibbon)) << "its title ribbon";
    EXPECT_TRUE(Near(At(250, 410), kCoinGold)) << "the coins granted";
}

TEST_F(PlaythroughWindowTest, TheGameKilledInTheMiddleOfALevelLosesNothingItBooked) {
    playthroughs::KilledMidLevel(*this, playthroughs::RunningTestName());
    if (HasFatalFailure() || std::getenv(playthroughs::childEnv)) return;
    ExpectPreLevelPanelDrawn("playthrough_killed_and_restarted.png");
    // The game's own program, started on the killed run's save, drew its start screen.
    Shot restarted(shots_ / "playthrough_restarted_game.png");
    ASSERT_TRUE(restarted.ok());
    EXPECT_TRUE(Near(restarted.at(60, 330), kCream2)) << "the title plate";
    EXPECT_TRUE(Near(restarted.at(200, 600), kPlayGreen)) << "the play button";
}

} // namespace

// As in the other window programs: the display's libraries keep one-time allocations that
// LeakSanitizer cannot name; the headless play-throughs check our own code for leaks.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
