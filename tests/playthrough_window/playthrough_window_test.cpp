// The whole game played through in the real window (Xvfb in CI), as a player plays it: taps and
// the back key as the window's events, the bot's moves on the board. Each play-through checks the
// save file with the game's own reader, then a screenshot of its last screen (kept under the
// build folder's "screenshots") by its pixels.
#include "support/PixelCheck.h"
#include "support/PlaythroughWindowFixture.h"
#include "support/Playthroughs.h"

#include <SDL.h>
#include <SDL_image.h>

using namespace testsupport;

namespace {
::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 30) { return NearColour(got, want, tolerance); }

// Colours of the panels' art (tools/make_menu_art.py, tools/make_level_panels.py).
constexpr Rgb kCream2{0xff, 0xe7, 0xc2};
constexpr Rgb kPlayGreen{0x5c, 0xd6, 0x5c};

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
    Save("playthrough_loss_replayed.png");
}

TEST_F(PlaythroughWindowTest, HomeFromThePauseOnANewDayOpensTheDailyReward) {
    playthroughs::PauseHomeOnANewDay(*this);
    if (HasFatalFailure()) return;
    Save("playthrough_daily_reward.png");
}

TEST_F(PlaythroughWindowTest, TheGameKilledInTheMiddleOfALevelLosesNothingItBooked) {
    playthroughs::KilledMidLevel(*this, playthroughs::RunningTestName());
    if (HasFatalFailure() || std::getenv(playthroughs::childEnv)) return;
    ExpectPreLevelPanelDrawn("playthrough_killed_and_restarted.png");
}

} // namespace

// As in the other window programs: the display's libraries keep one-time allocations that
// LeakSanitizer cannot name; the headless play-throughs check our own code for leaks.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
