// The start screen, the map and the daily-reward panel in the real window (Xvfb in CI), with
// clicks delivered through the window: start -> map -> a world -> a level. Screenshots are kept
// under the build folder's "screenshots" and checked where the pictures must be.
#include "support/EngineFixture.h"
#include "support/PixelCheck.h"
#include "support/GameWindowFixture.h"
#include "support/MenuColours.h"

#include "data/player/GameClock.h"
#include "data/player/GameDataManager.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "foundation/events/Messenger.h"
#include "foundation/scenes/GameScenes.h"
#include "foundation/ui/UIManager.h"
#include "screens/map/UISelectLevel.h"

#include <filesystem>

using namespace engine;

namespace {
using testsupport::Rgb;
using testsupport::Unpack;
::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 16) { return testsupport::NearColour(got, want, tolerance); }

using namespace testsupport::menu;

class ScreensWindowTest : public testsupport::GameWindowFixture {};

TEST_F(ScreensWindowTest, TheStartScreenAndItsStartButtonLeadToTheWorldMapAndALevel) {
    SceneManager::LoadScene("Splash");
    Frames(70);  // past the background's fade
    Save("start_screen.png");
    EXPECT_TRUE(Near(At(60, 330), kCream2)) << "the title plate";
    EXPECT_TRUE(Near(At(200, 600), kPlayGreen)) << "the play button";
    EXPECT_TRUE(Near(At(270, 600), {255, 255, 255}, 30)) << "its arrow";
    EXPECT_FALSE(Near(At(270, 20), {0, 0, 0}, 30)) << "the background is drawn";

    Click(270, 600);
    Frames(3);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "LevelSelect");
    Frames(20);
    Save("world_view.png");
    EXPECT_TRUE(Near(At(80, 640), kCream)) << "the world card's frame";
    EXPECT_TRUE(Near(At(150, 575), kRibbon)) << "the world's title ribbon";
    EXPECT_TRUE(Near(At(90, 752), kChestBlue, 24)) << "the level chest";
    EXPECT_FALSE(Near(At(270, 350), kCream2, 24)) << "the world's picture";

    Click(270, 350);  // the world card opens its pages
    Frames(10);
    auto* map = FindObjectOfType<UISelectLevel>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->pageViewShown());
    Save("page_view.png");
    EXPECT_TRUE(Near(At(45, 225), kLevelOpen)) << "level 1";
    EXPECT_TRUE(Near(At(45, 324), kLevelLocked)) << "level 6 is locked";
    EXPECT_TRUE(Near(At(124, 410), kCream2, 24)) << "the page's panel";

    Click(75, 215);  // level 1: its pre-level panel
    Frames(30);
    ASSERT_NE(UIManager::Instance->GetPanel(UIType::LevelInfo), nullptr);
    Click(270, 730);  // its play button
    Frames(100);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Play");
}

TEST_F(ScreensWindowTest, TheDailyRewardPanelShowsTheCollectedDaysAndToday) {
    SceneManager::LoadScene("LevelSelect");
    Frames(5);
    ASSERT_TRUE(GameDataManager::Instance && UIManager::Instance);
    GameDataManager::Instance->SetDailyRewardDays(3);
    UIManager::Instance->ShowPanel(UIType::DailyReward);
    Frames(40);
    Save("daily_reward.png");
    EXPECT_TRUE(Near(At(87, 250), kDoneBand, 20)) << "day 1 is collected";
    EXPECT_TRUE(Near(At(363, 250), kDoneBand, 20)) << "day 3 is collected";
    EXPECT_TRUE(Near(At(87, 404), kOpenBand, 20)) << "day 4 is to come";
    EXPECT_TRUE(Near(At(270, 180), kCream2, 24)) << "the dialog";
    Rgb corner = At(5, 480);
    EXPECT_LT(corner.r + corner.g + corner.b, 200) << "the map behind is dimmed";

    Click(270, 770);  // Collect
    Frames(30);
    Save("daily_reward_granted.png");
    EXPECT_EQ(UIManager::Instance->GetPanel(UIType::DailyReward), nullptr);
    EXPECT_NE(UIManager::Instance->GetPanel(UIType::VideoReward), nullptr);
}

TEST_F(ScreensWindowTest, TheSettingsChestHintAndPrizePanelsAreDrawnOverTheMap) {
    SceneManager::LoadScene("LevelSelect");
    Frames(5);
    Click(60, 898);  // the settings button
    Frames(10);
    Save("settings_panel.png");
    EXPECT_TRUE(Near(At(270, 680), kCream2, 24)) << "the settings dialog";
    EXPECT_TRUE(Near(At(130, 490), kOpenBand, 24)) << "the save button";
    Click(466, 192);  // its close button
    Frames(5);
    Click(450, 740);  // the star chest: not ready, so its hint
    Frames(30);
    Save("chest_hint.png");
    ASSERT_NE(UIManager::Instance->GetPanel(UIType::GiftboxTip), nullptr);
    EXPECT_TRUE(Near(At(270, 640), kCream2, 24)) << "the hint dialog";
    UIManager::Instance->HidePanel(UIType::GiftboxTip, true);
    GameDataManager::Instance->SetLevelProgress(20);
    SceneManager::LoadScene("LevelSelect");
    Frames(5);
    Click(90, 740);  // the level chest is ready
    Frames(20);
    Save("prize_box.png");
    ASSERT_NE(UIManager::Instance->GetPanel(UIType::GetProps), nullptr);
    EXPECT_TRUE(Near(At(215, 480), kChestBlue, 30)) << "the closed gift box";
    Click(270, 420);
    Frames(100);
    Save("prize_open.png");
}

} // namespace

// As in the other window programs: the display's libraries keep one-time allocations that
// LeakSanitizer cannot name; the headless screen tests check our own code for leaks.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
