// The real window under a display (Xvfb in CI): the demo scene is drawn, pixels are where the
// scene puts its pictures, a click made of SDL mouse events reaches the button, and the window's
// keys reach the engine as its key codes.
#include "support/EngineFixture.h"
#include "support/PixelCheck.h"
#include "support/WindowFixture.h"

#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/assets/RasterCache.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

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

// Marks the window events a test pushes, apart from those the display server sends.
constexpr Sint32 kPushedByTest = 0x7e57;

// Window events from the display server that have the next frame drawn whole (a late expose of a
// window just mapped, on a loaded machine): each may add one present, and has the window's buffer
// looked at anew.
int WatchRedraws(void* count, SDL_Event* e) {
    if (e->type != SDL_WINDOWEVENT || e->window.data1 == kPushedByTest) return 1;
    switch (e->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: ++*static_cast<int*>(count); break;
    default: break;
    }
    return 1;
}

class WindowTest : public testsupport::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        LoadDemoScene();
        SDL_AddEventWatch(WatchRedraws, &serverRedraws_);
    }
    void TearDown() override {
        SDL_DelEventWatch(WatchRedraws, &serverRedraws_);
        WindowFixture::TearDown();
    }
    // The presents since `since` are `expected`, give or take one for each redraw the server asked.
    ::testing::AssertionResult Presented(long since, long expected) const {
        const long got = backend_->FramesPresented() - since;
        if (got >= expected && got <= expected + serverRedraws_) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << got << " presents, " << expected << " wanted (" << serverRedraws_
                                             << " redraws asked by the server)";
    }
    int serverRedraws_ = 0;
    // Frames that each change a small part of the scene (the status text, a nudge of the button
    // beside it); returns how many of them were drawn in part.
    int SmallChanges(int frames) {
        Text* status = GameObject::Find("Canvas/Panel/Status")->GetComponent<Text>();
        GameObject* button = GameObject::Find("Canvas/Panel/PlayButton");
        int partial = 0;
        for (int i = 0; i < frames; ++i, ++step_) {
            status->text = "Step " + std::to_string(step_);
            button->transform()->SetPosition(button->transform()->position() + Vector3(step_ % 2 ? 1.5f : -1.5f, 0, 0));
            Frames(1);
            EXPECT_TRUE(backend_->LastFrameStats().presented);
            partial += backend_->LastFrameStats().partial ? 1 : 0;
        }
        return partial;
    }
    int step_ = 0;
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
    // its pictures go to a cache folder of the test's own
    std::string cmd = "XDG_CACHE_HOME=\"" + (tmp.path() / "cache").string() + "\" \"" + TEST_BINARY_DIR +
                      "/cookie_cascade\" --scene Demo --frames 20 --screenshot \"" + shot.string() + "\" >/dev/null 2>&1";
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

namespace {
// The window SDL opened for the test (the only one).
SDL_Window* TheWindow() {
    for (Uint32 id = 1; id < 4096; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}
void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = kPushedByTest;
    if (SDL_Window* w = TheWindow()) e.window.windowID = SDL_GetWindowID(w);
    SDL_PushEvent(&e);
}
} // namespace

// A frame that draws what the window shows already is not drawn or shown again; a change of the
// picture (a move, a text), an expose and a resize are. The game's frames go on all the while.
TEST_F(WindowTest, AFrameIsShownOnlyWhenItsPictureChangedOrTheWindowAsks) {
    Frames(3);
    const long shown = backend_->FramesPresented();
    serverRedraws_ = 0;
    Frames(5);
    EXPECT_TRUE(Presented(shown, 0)) << "the demo scene stands still";
    if (serverRedraws_ == 0) {
        EXPECT_FALSE(backend_->LastFrameStats().presented);
        EXPECT_EQ(backend_->LastFrameStats().draws, 0);
    }
    GameObject* cookie = GameObject::Find("Cookie");
    ASSERT_NE(cookie, nullptr);
    cookie->transform()->SetPosition(cookie->transform()->position() + Vector3(0.5f, 0, 0));
    Frames(1);
    EXPECT_TRUE(Presented(shown, 1)) << "a sprite moved";
    Frames(3);
    EXPECT_TRUE(Presented(shown, 1));
    GameObject::Find("Canvas/Panel/Status")->GetComponent<Text>()->text = "Clicked";
    Frames(2);
    EXPECT_TRUE(Presented(shown, 2)) << "a text changed";
    // what was read back is the picture last shown, though later frames were not drawn
    EXPECT_TRUE(Near(Unpack(backend_->ReadPixel(100, 660)), kPanel));
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    Frames(2);
    EXPECT_TRUE(Presented(shown, 3)) << "an expose";
    SDL_Window* w = TheWindow();
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 600, 960);
    EXPECT_TRUE(FramesUntil([] { return Screen::width() != 540; }, 5)) << "the window was not resized";
    const long afterResize = backend_->FramesPresented();
    EXPECT_GT(afterResize, shown + 3) << "a resize";
    FramePixels px;
    ASSERT_TRUE(backend_->ReadLastFrame(px));
    EXPECT_EQ(px.width, Screen::width());
    const int redrawsBefore = serverRedraws_;
    Frames(3);
    EXPECT_LE(backend_->FramesPresented(), afterResize + (serverRedraws_ - redrawsBefore));
}

namespace {
size_t DifferentPixels(const FramePixels& a, const FramePixels& b, int tolerance) {
    if (a.width != b.width || a.height != b.height) return SIZE_MAX;
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            if (std::abs(a.rgba[i + k] - b.rgba[i + k]) > tolerance) {
                ++n;
                break;
            }
    return n;
}
} // namespace

// Small changes that go on, once the window has seen that its buffer keeps the frame shown, are
// drawn there where they are, and leave in it the very pixels a frame drawn whole leaves.
TEST_F(WindowTest, ASmallChangeDrawnWhereItIsLeavesThePixelsOfAWholeFrame) {
    Frames(3);
    const int partial = SmallChanges(40);
    // a few frames first look at the buffer (again after each redraw the server asks), the rest are drawn in part
    EXPECT_GT(partial, 30 - 8 * serverRedraws_);
    FramePixels inPart, whole;
    ASSERT_TRUE(backend_->ReadWindowBuffer(inPart));
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    Frames(1);
    ASSERT_TRUE(backend_->LastFrameStats().presented) << "an expose has the same frame drawn again";
    EXPECT_FALSE(backend_->LastFrameStats().partial) << "and whole";
    ASSERT_TRUE(backend_->ReadWindowBuffer(whole));
    EXPECT_EQ(DifferentPixels(inPart, whole, 0), 0u);
    // after the expose the buffer is looked at again before a frame is drawn in part
    EXPECT_EQ(SmallChanges(3), 0);
}

// A buffer that keeps nothing is never drawn over in part; one that stops keeping its frame is
// caught at the next check of a sample, and from then on every frame is drawn whole.
TEST_F(WindowTest, ABackBufferThatDoesNotKeepItsFrameIsNotDrawnOverInPart) {
    Frames(3);
    backend_->WipeBackBufferAfterPresents(true);
    EXPECT_EQ(SmallChanges(40), 0);
    FramePixels shown;
    ASSERT_TRUE(backend_->ReadLastFrame(shown));
    EXPECT_TRUE(Near(Unpack(backend_->ReadPixel(100, 660)), kPanel)) << "the frame shown is the scene's";
}

TEST_F(WindowTest, ABackBufferThatStopsKeepingItsFrameIsCaughtAtTheNextCheck) {
    Frames(3);
    int inPart = 0;
    for (int i = 0; i < 200 && inPart < 10; ++i) inPart += SmallChanges(1);
    ASSERT_EQ(inPart, 10) << "the buffer was seen to keep its frame";
    backend_->WipeBackBufferAfterPresents(true);
    int lastPartial = -1;
    for (int i = 0; i < 200; ++i)
        if (SmallChanges(1) > 0) lastPartial = i;
    EXPECT_LT(lastPartial, 62) << "a sample is checked at least every 60 frames drawn in part";
    // the buffer wiped no more: the frames are whole again (on the canvas), and the window holds them
    backend_->WipeBackBufferAfterPresents(false);
    EXPECT_EQ(SmallChanges(5), 0);
    FramePixels window, shown;
    ASSERT_TRUE(backend_->ReadWindowBuffer(window));
    ASSERT_TRUE(backend_->ReadLastFrame(shown));
    EXPECT_EQ(DifferentPixels(window, shown, 2), 0u);
}

// More text runs than the page of texts holds: those that find no room get textures of their own,
// and none is rendered again while the texts stay as they are (the page is not started anew and
// refilled in every frame).
TEST_F(WindowTest, TextsThatDoNotAllFitOnTheirPageAreNotRenderedAgainEachFrame) {
    const Text* status = GameObject::Find("Canvas/Panel/Status")->GetComponent<Text>();
    for (int i = 0; i < 60; ++i) Instantiate(status, status->transform()->parent())->text = "Label " + std::to_string(i);
    int rendered = 0;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        rendered += backend_->LastFrameStats().textsRendered;
    }
    ASSERT_GE(rendered, 60);
    rendered = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        rendered += backend_->LastFrameStats().textsRendered;
    }
    EXPECT_EQ(rendered, 0);
    EXPECT_TRUE(Near(Unpack(backend_->ReadPixel(100, 660)), kPanel)) << "the scene is drawn";
}

namespace {
// Windows wider than the game's own shape: 4:3, and one near the whole display.
class WideWindowTest : public testsupport::WindowFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    engine::SdlOptions WindowOptions() const override {
        engine::SdlOptions o;
        o.width = GetParam().first;
        o.height = GetParam().second;
        return o;
    }
};
} // namespace

// A tall picture stretched over the whole of a wide window (the tests' software renderer once
// read its large triangles' texels far outside the picture, and could crash): every part of the
// window shows the picture's own two halves.
TEST_P(WideWindowTest, APictureOverTheWholeWindowIsDrawnFromItsOwnPixels) {
    LoadDemoScene();
    constexpr Rgb kTop{0xd0, 0x30, 0x30}, kBottom{0x30, 0x30, 0xd0};
    const std::filesystem::path png = data_->path() / "tall.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    const SDL_Rect top{0, 0, 540, 480}, bottom{0, 480, 540, 480};
    SDL_FillRect(s, &top, SDL_MapRGBA(s->format, kTop.r, kTop.g, kTop.b, 255));
    SDL_FillRect(s, &bottom, SDL_MapRGBA(s->format, kBottom.r, kBottom.g, kBottom.b, 255));
    const int saved = IMG_SavePNG(s, png.c_str());
    SDL_FreeSurface(s);
    ASSERT_EQ(saved, 0) << IMG_GetError();
    auto texture = Texture::FromFile(png);
    ASSERT_TRUE(texture);
    GameObject* cover = GameObject::Create("Cover", GameObject::Find("Canvas")->transform());
    auto* rect = cover->UseTransform<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsets({0, 0}, {0, 0});
    cover->AddComponent<Image>()->sprite = Sprite::Create(texture, Rect(0, 0, 540, 960));
    Frames(3);
    const int W = GetParam().first, H = GetParam().second;
    ASSERT_EQ(Screen::width(), W);
    ASSERT_EQ(Screen::height(), H);
    int wrong = 0;
    for (int y = 2; y < H; y += 24)
        for (int x = 2; x < W; x += 24) {
            if (std::abs(y - H / 2) < 20) continue;  // where the halves meet
            wrong += !Near(Unpack(backend_->ReadPixel(x, y)), y < H / 2 ? kTop : kBottom);
        }
    EXPECT_EQ(wrong, 0) << "window pixels not from the picture";
}
INSTANTIATE_TEST_SUITE_P(Shapes, WideWindowTest, ::testing::Values(std::pair{960, 720}, std::pair{1240, 1000}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

namespace {
// The demo scene in windows that keep their pictures in a cache folder of the test's own.
class WindowCacheTest : public WindowTest {
protected:
    void SetUp() override {
        cache_ = std::make_unique<testsupport::TempFolder>();
        engine::SdlOptions o;
        o.cacheFolder = cache_->path() / "cookie-cascade";
        OpenWindow(o);
        if (!IsSkipped()) LoadDemoScene();
    }
    // The window closed and opened again on the same cache folder: a later start of the game.
    void Restart() {
        engine_.reset();
        backend_ = nullptr;
        engine::SdlOptions o;
        o.cacheFolder = cache_->path() / "cookie-cascade";
        o.audio = false;
        auto b = std::make_unique<SdlBackend>(o);
        ASSERT_TRUE(b->ok());
        backend_ = b.get();
        engine_ = std::make_unique<Engine>(std::move(b));
        LoadDemoScene();
    }
    std::vector<std::filesystem::path> Entries() const {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(cache_->path() / "cookie-cascade", ec))
            if (e.path().extension() == ".raster") out.push_back(e.path());
        return out;
    }
    // The entry of the picture a frame shows for a sprite, at its size on the GPU now (the folder
    // may also hold the same art at a size no frame shows any more).
    std::filesystem::path EntryOf(const std::shared_ptr<Sprite>& sprite) const {
        int w = 0, h = 0;
        if (!sprite || !sprite->texture || !sprite->texture->svgText || !backend_->RasterSize(*sprite->texture, w, h)) return {};
        return RasterCache(cache_->path() / "cookie-cascade").EntryPath(*sprite->texture->svgText, w, h);
    }
    std::unique_ptr<testsupport::TempFolder> cache_;
};
} // namespace

// The first start rasterises what its first frame shows and keeps it; the second rasterises
// nothing and shows the same picture; an entry damaged in between is not used but made again.
TEST_F(WindowCacheTest, ASecondStartRasterisesNothingAndADamagedEntryIsMadeAgain) {
    Frames(2);
    const long first = backend_->PicturesRasterised();
    EXPECT_GT(first, 0);
    const Rgb panel = Unpack(backend_->ReadPixel(100, 660)), cookie = Unpack(backend_->ReadPixel(235, 260));
    Restart();
    ASSERT_FALSE(IsSkipped());
    EXPECT_GE(Entries().size(), static_cast<size_t>(first));
    Frames(2);
    EXPECT_EQ(backend_->PicturesRasterised(), 0);
    EXPECT_TRUE(Near(Unpack(backend_->ReadPixel(100, 660)), panel, 2));
    EXPECT_TRUE(Near(Unpack(backend_->ReadPixel(235, 260)), cookie, 2));
    // one shown picture's entry damaged (a pixel flipped), another's cut short
    const std::vector<std::filesystem::path> entries{
        EntryOf(GameObject::Find("Cookie")->GetComponent<SpriteRenderer>()->sprite),
        EntryOf(GameObject::Find("Canvas/Panel")->GetComponent<Image>()->sprite)};
    for (const auto& e : entries) ASSERT_TRUE(std::filesystem::is_regular_file(e)) << e;
    {
        // its last byte flipped (not set: it may hold that value already)
        std::fstream f(entries[0], std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(-1, std::ios::end);
        const char last = static_cast<char>(f.get());
        f.seekp(-1, std::ios::end);
        f.put(static_cast<char>(last ^ 0x5a));
    }
    std::filesystem::resize_file(entries[1], std::filesystem::file_size(entries[1]) / 2);
    Restart();
    Frames(2);
    EXPECT_EQ(backend_->PicturesRasterised(), 2) << "the two bad entries were made again, the rest read";
    EXPECT_TRUE(Near(Unpack(backend_->ReadPixel(100, 660)), panel, 2));
    EXPECT_TRUE(Near(Unpack(backend_->ReadPixel(235, 260)), cookie, 2));
    Restart();
    Frames(2);
    EXPECT_EQ(backend_->PicturesRasterised(), 0) << "and kept again";
}

// A picture a scene prepares and no frame shows is not made on the way to the first frame; it is
// rasterised into the cache folder afterwards, so the frame that first shows it finds it there.
TEST_F(WindowCacheTest, APicturePreparedAndNotShownGoesToTheCacheAfterTheFirstFrame) {
    Frames(1);
    backend_->FinishCacheWork();
    const size_t before = Entries().size();
    const long made = backend_->PicturesRasterised();
    auto sprite = Sprite::LoadForInterface("Textures/map/map_exit");
    ASSERT_TRUE(sprite);
    int w = 0, h = 0;
    EXPECT_FALSE(backend_->RasterSize(*sprite->texture, w, h)) << "not made while nothing shows it";
    Frames(1);
    backend_->FinishCacheWork();
    EXPECT_EQ(Entries().size(), before + 1);
    EXPECT_FALSE(backend_->RasterSize(*sprite->texture, w, h)) << "nor uploaded";
    EXPECT_EQ(backend_->PicturesRasterised(), made) << "rasterised beside the window, not for a frame";
}

// The display's libraries (X11 extensions, D-Bus, fontconfig) that SDL loads and unloads keep a
// few one-time allocations LeakSanitizer cannot even name; leaks of our own code are checked by
// the headless test programs, so this program checks memory errors only.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
