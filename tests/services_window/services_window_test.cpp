// The platform services in the real window (Xvfb in CI): the cloud save's cover is the window's
// last frame, the saved-games picker is drawn over the game and answers a mouse click, and the
// more-games panel shows the built-in list's pictures. Screenshots go to the build folder's
// "screenshots".
#include "support/EngineFixture.h"
#include "support/PixelCheck.h"
#include "support/WindowFixture.h"

#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/SceneBuilder.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "sdk/app/AppInfo.h"
#include "sdk/capture/ScreenCapture.h"
#include "sdk/games/GamesPanel.h"
#include "sdk/games/GamesService.h"
#include "services/server/ControllerServer.h"
#include "services/server/PromotionPanels.h"

#include <SDL.h>

#include <optional>

using namespace engine;
using testsupport::HaveDisplay;
using testsupport::Rgb;
using testsupport::Unpack;

namespace {

class ServicesWindowTest : public testsupport::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (!IsSkipped()) LoadDemoScene();
    }
    void TearDown() override {
        sdk::games::GamesService::Shutdown();
        WindowFixture::TearDown();
    }
    void Click(int x, int y) {
        for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            PushMouse(type, x, y);
            Frames(1);
        }
    }
    Rgb Pixel(int x, int y) { return Unpack(backend_->ReadPixel(x, y)); }
};

TEST_F(ServicesWindowTest, TheCoverIsTheLastFrameOfTheWindow) {
    Frames(3);
    auto shot = sdk::capture::CaptureScreen();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 540);
    EXPECT_EQ(shot->height, 960);
    for (auto [x, y] : {std::pair{10, 10}, std::pair{100, 660}, std::pair{165, 745}}) {
        const uint8_t* p = &shot->rgba[(static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 4];
        EXPECT_TRUE(testsupport::NearColour({p[0], p[1], p[2]}, Pixel(x, y), 0)) << x << "," << y;
    }
    auto png = sdk::capture::EncodePng(*shot);
    auto back = sdk::capture::DecodePicture(png, {});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, shot->rgba);
}

TEST_F(ServicesWindowTest, ThePickerIsDrawnOverTheGameAndAnswersAClick) {
    using namespace sdk::games;
    GamesService::Initialize({.savedGames = true, .debugLog = false});
    GamesService::Activate();
    GamesService& games = *GamesService::Active();
    games.SignIn({});
    Frames(1);
    std::optional<SavedGame> opened;
    games.savedGames().OpenByName("Autosaved", ReadSource::CacheOrNetwork, ConflictRule::LongestPlaytime,
                                  [&](RequestStatus, const SavedGame& g) { opened = g; });
    Frames(1);
    ASSERT_TRUE(opened);
    games.savedGames().Commit(*opened, {}, {1, 2, 3}, [](RequestStatus, const SavedGame&) {});
    Frames(1);

    std::optional<PickerStatus> status;
    SavedGame chosen;
    games.savedGames().ShowPicker("Select saved game to load", 4, false, false, [&](PickerStatus s, const SavedGame& g) {
        status = s;
        chosen = g;
    });
    Frames(2);
    Save("saved_games_picker.png");
    // The panel's face in the middle, the dimmed game around it.
    EXPECT_TRUE(testsupport::NearColour(Pixel(60, 400), {0xff, 0xf4, 0xe4}, 8));
    Rgb sky = {0x4a, 0x90, 0xd9};
    Rgb dimmed = Pixel(10, 10);
    EXPECT_LT(dimmed.b, sky.b - 60) << "the game behind is dimmed";
    // The first row: 75 px under the window's top, 214 px high window centred on the screen.
    Click(270, 480 - 107 + 75 + 28);
    Frames(1);
    ASSERT_EQ(status, PickerStatus::GameSelected);
    EXPECT_EQ(chosen.fileName, "Autosaved");
    EXPECT_FALSE(GamesPanel::IsOpen());
}

TEST_F(ServicesWindowTest, TheMoreGamesPanelShowsTheBuiltInApps) {
    sdk::app::SetPackageId("org.cookiecascade.game");
    SceneBuilder::Build({{"name", "ControllerServer"}, {"components", nlohmann::json::array({{{"type", "ControllerServer"}}})}},
                        nullptr, "test");
    Frames(3);
    GameObject* panel = SceneBuilder::InstantiateTemplate("Prefabs/UI/MoreGame");
    ASSERT_NE(panel, nullptr);
    Frames(1);
    MoreGameController::Instance->EnableMoreGame();
    Frames(3);
    Save("more_games.png");
    // The first row's icon (the first app's orange) at the row's left.
    int orange = 0;
    for (int y = 120; y < 330; y += 3)
        for (int x = 40; x < 200; x += 3) {
            Rgb p = Pixel(x, y);
            orange += p.r > 200 && p.g > 150 && p.g < 200 && p.b < 140;
        }
    EXPECT_GT(orange, 50);
    sdk::app::SetPackageId("");
}

// The demonstration scene's two buttons, clicked where they are drawn: the more-games panel with
// a row per app of the built-in list, and the exit dialog with one of them.
TEST_F(ServicesWindowTest, TheDemonstrationScenesButtonsOpenTheMoreGamesPanelAndTheExitDialog) {
    Frames(3);
    ASSERT_TRUE(MoreGameController::Instance) << "the scene holds the more-games panel";
    ASSERT_TRUE(AdsGameController::Instance) << "and the exit dialog";
    GameObject* more = GameObject::Find("Canvas/DemoButtons/ButtonMoreGame");
    GameObject* exit = GameObject::Find("Canvas/DemoButtons/ButtonAdsGame");
    ASSERT_TRUE(more && exit);
    auto centre = [](GameObject* g) {
        const Rect r = ScreenRectOf(dynamic_cast<RectTransform*>(g->transform()), nullptr);
        return std::pair<int, int>{static_cast<int>(r.center().x), static_cast<int>(960 - r.center().y)};
    };
    const auto [mx, my] = centre(more);
    const auto [ex, ey] = centre(exit);
    Click(mx, my);
    Frames(3);
    Save("demo_more_games.png");
    EXPECT_EQ(MoreGameController::Instance->RowCount(), 17) << "one row per app of the built-in list";
    for (auto& part : MoreGameController::Instance->arrObjComponent) EXPECT_TRUE(part && part->activeSelf());
    MoreGameController::Instance->DisableMoreGame();
    Frames(2);
    ASSERT_TRUE(AdsGameController::Instance->objAdsGameComponent);
    EXPECT_FALSE(AdsGameController::Instance->objAdsGameComponent->activeSelf());
    Click(ex, ey);
    Frames(3);
    Save("demo_exit_dialog.png");
    EXPECT_TRUE(AdsGameController::Instance->objAdsGameComponent->activeSelf());
    EXPECT_FALSE(AdsGameController::Instance->m_strPackName.empty()) << "an app is offered";
}

// The display's libraries (X11 extensions, D-Bus, fontconfig) that SDL loads and unloads keep a
// few one-time allocations LeakSanitizer cannot even name; leaks of our own code are checked by
// the headless test programs, so this program checks memory errors only.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

} // namespace
