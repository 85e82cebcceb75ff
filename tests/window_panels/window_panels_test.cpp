// The loading canvas and the screen ripple in the real window (Xvfb in CI): screenshots are kept
// under the build folder's "screenshots" and checked where the pictures must be.
#include "support/EngineFixture.h"
#include "support/PixelCheck.h"
#include "support/Screenshot.h"
#include "support/WindowFixture.h"

#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "foundation/camera/WaterWaveEffect.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/scenes/UICanvasLoading.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {
using testsupport::HaveDisplay;
using testsupport::Shot;
using testsupport::Rgb;
::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 14) {
    return testsupport::NearColour(got, want, tolerance);
}

// The loading canvas's colours (see its pictures).
constexpr Rgb kLoadingBlue{0x3a, 0x78, 0xc2};
constexpr Rgb kCard{0xff, 0xe7, 0xc2};

class PanelsWindowTest : public testsupport::WindowFixture {};

TEST_F(PanelsWindowTest, TheLoadingCanvasCoversTheScreenWithOneHelpCardUntilTheSceneHasLoaded) {
    engine_->RegisterScene("Demo");
    engine_->RegisterScene("Splash");
    SceneManager::LoadScene("Demo");
    Frames(2);
    LoadingManager::Instance()->LoadScene("Splash");
    Frames(30);
    Shot shot(Save("loading_canvas.png"));
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot.w(), 540);
    EXPECT_EQ(shot.h(), 960);
    EXPECT_TRUE(Near(shot.at(10, 40), kLoadingBlue, 6));  // not the demo scene's sky
    // the card's face left of its picture, and its bottom band under the tip
    EXPECT_TRUE(Near(shot.at(100, 455), kCard));
    EXPECT_TRUE(Near(shot.at(470, 605), kCard));
    // the active card's picture is drawn in the middle of the card
    int picture = 0;
    for (int y = 410; y < 476; y += 2)
        for (int x = 190; x < 350; x += 2) picture += !Near(shot.at(x, y), kCard, 30);
    EXPECT_GT(picture, 300);
    Frames(60);
    Shot after(Save("after_loading.png"));
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Splash");
    EXPECT_FALSE(Near(after.at(100, 455), kCard, 30));
    EXPECT_FALSE(Near(after.at(10, 40), kLoadingBlue, 6));
}

TEST_F(PanelsWindowTest, TheRippleBendsTheFrameOnItsRingAndLeavesTheRestAlone) {
    engine_->RegisterScene("Demo");
    SceneManager::LoadScene("Demo");
    Frames(3);
    Shot plain(Save("without_ripple.png"));
    ASSERT_TRUE(plain.ok());
    GameObject* cam = GameObject::Find("Main Camera");
    ASSERT_NE(cam, nullptr);
    auto* wave = cam->AddComponent<WaterWaveEffect>();
    Frames(1);
    // from the middle of the panel, 220 pixels below the screen's centre
    wave->StartWave(Camera::main()->ScreenToWorldPoint({270, 260, 0}));
    Frames(30);
    Shot rippled(Save("ripple.png"));
    ASSERT_TRUE(rippled.ok());
    // Redrawn through the grid, a picture may land a pixel or two off; a bend moves it further.
    auto moved = [&](int x, int y) {
        for (int oy = -2; oy <= 2; ++oy)
            for (int ox = -2; ox <= 2; ++ox) {
                int px = std::clamp(x + ox, 0, 539), py = std::clamp(y + oy, 0, 959);
                if (Near(plain.at(px, py), rippled.at(x, y), 24)) return false;
            }
        return true;
    };
    int changedNear = 0, changedFar = 0;
    for (int y = 0; y < 960; y += 2)
        for (int x = 0; x < 540; x += 2) {
            bool changed = moved(x, y);
            float dx = static_cast<float>(x - 270), dy = static_cast<float>(y - 700);
            float dis = std::sqrt(dx * dx + dy * dy) / 960.0f;
            if (dis > 0.15f + 0.3f + 0.02f) changedFar += changed;
            else changedNear += changed;
        }
    EXPECT_GT(changedNear, 200);
    EXPECT_EQ(changedFar, 0) << changedNear;
    // switched off, the frame is drawn as it is
    wave->SetEnabled(false);
    Frames(2);
    Shot off(Save("ripple_off.png"));
    ASSERT_TRUE(off.ok());
    int differ = 0;
    for (int y = 0; y < 960; y += 4)
        for (int x = 0; x < 540; x += 4) differ += !Near(plain.at(x, y), off.at(x, y), 8);
    EXPECT_EQ(differ, 0);
}

} // namespace

// The display's libraries that SDL loads keep a few one-time allocations LeakSanitizer cannot
// name; leaks of our own code are checked by the headless programs, so this one checks memory
// errors only.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
