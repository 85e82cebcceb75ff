// The real window under a display (Xvfb in CI): the demo scene is drawn, pixels are where the
// scene puts its pictures, a click made of SDL mouse events reaches the button, and the window's
// keys reach the engine as its key codes.
#include "support/EngineFixture.h"
#include "support/PixelCheck.h"
#include "support/WindowFixture.h"

#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

using namespace engine;

namespace {
using testsupport::HaveDisplay;
using testsupport::Rgb;
using testsupport::Unpack;
::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 12) {
    return testsupport::NearColour(got, want, tolerance);
}

// Known places of the demo scene at 540 x 960 (from the top left).
constexpr Rgb kSky{0x4a, 0x90, 0xd9};
constexpr Rgb kPanel{0xff, 0xe7, 0xc2};
constexpr Rgb kButton{0x5c, 0xd6, 0x5c};

class WindowTest : public testsupport::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (!IsSkipped()) LoadDemoScene();
    }
};
} // namespace

TEST_F(WindowTest, DemoSceneDrawsItsPicturesWhereTheSceneSaysSo) {
    Frames(3);
    EXPECT_TRUE(Near(Unpack(backend_->ReadPixel(10, 10)), kSky));
    EXPECT_TRUE(Near(Unpack(backend_->ReadPixel(100, 660)), kPanel));
    EXPECT_TRUE(Near(Unpack(backend_->ReadPixel(165, 745)), kButton));
    // the cookie's light centre ring, 2.6 units above the middle
    EXPECT_FALSE(Near(Unpack(backend_->ReadPixel(235, 260)), kSky, 40));
}

TEST_F(WindowTest, ClickOnTheButtonIsDelivered) {
    Frames(2);
    GameObject* go = GameObject::Find("Canvas/Panel/PlayButton");
    ASSERT_NE(go, nullptr);
    int clicks = 0;
    go->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    PushMouse(SDL_MOUSEMOTION, 270, 745);
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 745);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    PushMouse(SDL_MOUSEBUTTONUP, 270, 745);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // a press outside the button clicks nothing
    PushMouse(SDL_MOUSEBUTTONDOWN, 20, 20);
    PushMouse(SDL_MOUSEBUTTONUP, 20, 20);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

namespace {
// Draws the finished frame again, moved right by half the screen.
class ShiftEffect : public Behaviour, public ImageEffect {
public:
    std::shared_ptr<Material> mat = Material::Create("Test/ShiftRight");
    std::shared_ptr<const Material> ImageEffectMaterial() override { return mat; }
};
} // namespace

TEST_F(WindowTest, TheWindowsKeysReachTheEngineAsTheirKeyCodes) {
    const std::pair<SDL_Keycode, KeyCode> keys[] = {{SDLK_ESCAPE, KeyCode::Escape}, {SDLK_SPACE, KeyCode::Space},
                                                    {SDLK_1, KeyCode::Alpha1},      {SDLK_r, KeyCode::R},
                                                    {SDLK_UP, KeyCode::UpArrow}};
    for (auto [sdl, code] : keys) {
        SCOPED_TRACE(SDL_GetKeyName(sdl));
        PushKey(sdl, true);
        Frames(1);
        EXPECT_TRUE(Input::GetKeyDown(code));
        EXPECT_TRUE(Input::GetKey(code));
        PushKey(sdl, false);
        Frames(1);
        EXPECT_TRUE(Input::GetKeyUp(code));
        EXPECT_FALSE(Input::GetKey(code));
    }
}

TEST_F(WindowTest, CameraEffectDrawsTheFinishedFrameThroughItsGrid) {
    Shader shift;
    shift.name = "Test/ShiftRight";
    shift.gridColumns = 4;
    shift.gridRows = 4;
    shift.vertex = [](const Material&, GridVertex& v) { v.screen.x += 0.5f; };
    Shader::Register(shift);
    Frames(2);
    EXPECT_TRUE(Near(Unpack(backend_->ReadPixel(435, 745)), kPanel));
    GameObject::Find("Main Camera")->AddComponent<ShiftEffect>();
    Frames(2);
    EXPECT_TRUE(Near(Unpack(backend_->ReadPixel(435, 745)), kButton));  // the button, moved over
    EXPECT_TRUE(Near(Unpack(backend_->ReadPixel(10, 10)), kSky));       // not covered: as drawn
}

TEST(WindowProgram, ScreenshotOfTheDemoSceneHasItsPictures) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    testsupport::TempFolder tmp;
    std::filesystem::path shot = tmp.path() / "demo.png";
    std::string cmd = std::string("\"") + TEST_BINARY_DIR + "/cookie_cascade\" --scene Demo --frames 20 --screenshot \"" +
                      shot.string() + "\" >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    auto at = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(Near(at(10, 10), kSky));
    EXPECT_TRUE(Near(at(100, 660), kPanel));
    EXPECT_TRUE(Near(at(165, 745), kButton));
    SDL_FreeSurface(s);
}

// The display's libraries (X11 extensions, D-Bus, fontconfig) that SDL loads and unloads keep a
// few one-time allocations LeakSanitizer cannot even name; leaks of our own code are checked by
// the headless test programs, so this program checks memory errors only.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
