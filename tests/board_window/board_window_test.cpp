// The board drawn in the real window (under Xvfb in CI) with the board's art: tiles, pieces and
// overlays land on their cells. Screenshots of two shipped levels are kept in the build folder.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "data/level/LevelLoader.h"
#include "support/EngineFixture.h"
#include "support/FakeAds.h"
#include "support/PixelCheck.h"
#include "support/WindowFixture.h"

#include "engine/Paths.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace engine;

namespace {
using testsupport::HaveDisplay;
using testsupport::Rgb;
using testsupport::Unpack;
::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 14) {
    return testsupport::NearColour(got, want, tolerance);
}

constexpr Rgb kDarkTile{0x2f, 0x47, 0x6b};
constexpr Rgb kLightTile{0x3d, 0x5a, 0x80};
// The light centre of each colour's piece.
constexpr Rgb kPieceCentre[6] = {{0xf5, 0x9a, 0x55}, {0x4f, 0xa3, 0xdc}, {0x4c, 0xc9, 0xa2},
                                 {0xff, 0xf7, 0xa0}, {0xe7, 0xab, 0xc9}, {0xa5, 0xdc, 0xf7}};
constexpr Rgb kLock1{0xc0, 0xc0, 0xc0};
constexpr Rgb kLock2{0xff, 0xd1, 0x66};

class BoardWindowTest : public testsupport::WindowFixture {
protected:
    // The simulated network loads the banner after a delay in wall-clock time and draws it over
    // the board; pictures of the board must not depend on how busy the machine is.
    testsupport::FakeAdsInstalled ads_;
    void SetUp() override {
        Sprite::ClearCache();
        SdlOptions o;
        o.hidden = true;
        OpenWindow(o);
        if (IsSkipped()) return;
        engine_->RegisterScene("Play");
        BoardAlone();
        GameObject* holder = GameObject::Create("LevelLoader");
        holder->AddComponent<LevelLoader>();
        DontDestroyOnLoad(holder);
    }
    void TearDown() override {
        WindowFixture::TearDown();
        Sprite::ClearCache();
        Resources::ClearSearchFolders();
    }
    // The pictures here are the board's: the play scene's in-level interface (the bars, the target
    // list, the popups) is read from empty templates of the test's own.
    void BoardAlone() {
        const std::filesystem::path folder = data_->path() / "board_alone";
        for (const char* name : {"UITop", "UITarget", "UIBottom", "UIPopupTarget", "UITipWord", "UICombo", "UINewbieHelp"}) {
            std::filesystem::create_directories(folder / "Prefabs/PlayScene");
            std::ofstream(folder / "Prefabs/PlayScene" / (std::string(name) + ".json")) << "{\"name\": \"" << name << "\"}\n";
        }
        Resources::AddSearchFolder(folder);
    }
    void Play(int level) {
        ASSERT_TRUE(LevelLoader::Instance->LoadLevel(level, false));
        SceneManager::LoadScene("Play");
        Frames(3);
        ASSERT_TRUE(Board::Instance);
    }
    // The last frame's pixel at a point given relative to a cell's centre, in world units.
    Rgb At(const Node* cell, float dx = 0, float dy = 0) {
        Vector3 w = cell->transform()->position() + Vector3(dx, dy, 0);
        CameraView view = Camera::MainView();
        Vector3 s = view.WorldToScreen(w);
        return Unpack(backend_->ReadPixel(static_cast<int>(s.x), static_cast<int>(view.screenHeight - s.y)));
    }
    void Keep(const std::string& name) { backend_->SaveScreenshot(std::string(TEST_BINARY_DIR) + "/" + name); }

    // The last frame against a reference picture. Art rasterised at another size lands its edges
    // up to a pixel away and draws its thin outlines a little lighter or darker, so each pixel is
    // held against its nearest match among the reference's pixel and its eight neighbours, and only
    // far-off pixels whose four neighbours are far off too (an area, not an outline) count as
    // wrong: at most 0.05% of the frame (a single missing piece is four times that). On average a
    // pixel is within 1.5 levels of 255. The frame is kept in the build folder as `keep`.
    void ExpectLooksAs(const std::string& reference, const std::string& keep) {
        const std::string shot = std::string(TEST_BINARY_DIR) + "/" + keep;
        ASSERT_TRUE(backend_->SaveScreenshot(shot));
        SDL_Surface* got = IMG_Load(shot.c_str());
        SDL_Surface* want = IMG_Load(reference.c_str());
        ASSERT_TRUE(got && want) << IMG_GetError();
        SDL_Surface* a = SDL_ConvertSurfaceFormat(got, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_Surface* b = SDL_ConvertSurfaceFormat(want, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(got);
        SDL_FreeSurface(want);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        const int w = a->w, h = a->h;
        auto px = [](SDL_Surface* s, int x, int y) { return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; };
        std::vector<uint8_t> far(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        long total = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* pa = px(a, x, y);
                int best = 255;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int bx = x + dx, by = y + dy;
                        if (bx < 0 || by < 0 || bx >= w || by >= h) continue;
                        const uint8_t* pb = px(b, bx, by);
                        int d = 0;
                        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(pa[c] - pb[c]));
                        best = std::min(best, d);
                    }
                total += best;
                far[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = best > 48;
            }
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        auto farAt = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < w && y < h && far[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        };
        long wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (farAt(x, y) && farAt(x - 1, y) && farAt(x + 1, y) && farAt(x, y - 1) && farAt(x, y + 1)) ++wrong;
        double pixels = static_cast<double>(w) * h;
        EXPECT_LE(static_cast<double>(total) / pixels, 1.5);
        EXPECT_LE(static_cast<double>(wrong) / pixels, 0.0005) << wrong << " pixels in areas far off";
        std::printf("%s: mean difference %.3f, %ld pixels in areas far off\n", keep.c_str(), static_cast<double>(total) / pixels, wrong);
    }

};
} // namespace

TEST_F(BoardWindowTest, PlainLevelShowsItsTilesAndPieces) {
    Play(2);
    Board* board = Board::Instance.get();
    Keep("board_level_002.png");
    int checked = 0;
    for (auto& ref : board->nodes) {
        Node* cell = ref.get();
        Item* p = cell->item();
        if (!cell->CanStoreItem() || !p || !p->IsCookie()) continue;
        SCOPED_TRACE(testing::Message() << "cell " << cell->i << "," << cell->j);
        EXPECT_TRUE(Near(At(cell), kPieceCentre[p->color - 1]));
        EXPECT_TRUE(Near(At(cell, 0.48f, -0.48f), cell->type == TileType::LightTile ? kLightTile : kDarkTile));
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

TEST_F(BoardWindowTest, LayeredLevelShowsItsLocksOverThePieces) {
    Play(33);
    Board* board = Board::Instance.get();
    Keep("board_level_033.png");
    int locks = 0;
    for (auto& ref : board->nodes) {
        Node* cell = ref.get();
        if (!cell->lockScript) continue;
        SCOPED_TRACE(testing::Message() << "cell " << cell->i << "," << cell->j);
        EXPECT_TRUE(Near(At(cell), cell->lockScript->type == LockType::Lock1 ? kLock1 : kLock2));
        ++locks;
    }
    EXPECT_GT(locks, 0);
}

// A fixed level (no random pieces: every colour, tiles, jelly, chocolate and locks) against the
// picture the window showed of it before the renderer drew straight to the window, batched by
// texture and rasterised the art at its shown size. Art may be rasterised at another size now, so
// edges may differ a little; the picture as a whole must not. GAME_UPDATE_PICTURES=1 writes the
// reference anew (after a deliberate change of the art).
TEST_F(BoardWindowTest, FixedLevelLooksAsItsReferencePicture) {
    const std::string fixtures = std::string(TEST_FIXTURES_DIR) + "/window_picture";
    Resources::AddSearchFolder(fixtures);
    Play(950);
    const std::string reference = fixtures + "/level_950.png";
    if (const char* u = std::getenv("GAME_UPDATE_PICTURES"); u && std::string(u) == "1") {
        ASSERT_TRUE(backend_->SaveScreenshot(reference));
        GTEST_SKIP() << "reference written: " << reference;
    }
    {
        SCOPED_TRACE("the first frames, with the art made ready when the level loaded");
        ExpectLooksAs(reference, "board_level_950.png");
    }
    // once the window has seen the sizes the art is shown at, it makes it again at those
    Frames(12);
    backend_->WaitForNextFrame(backend_->Now(), 0);
    Frames(1);
    {
        SCOPED_TRACE("with the art rasterised at the size it is shown");
        ExpectLooksAs(reference, "board_level_950_shown_size.png");
    }
}

// Level 33 (the largest shipped board) costs the renderer one draw per texture, and no frame after
// the first makes a picture; once its sizes settled, each picture is rasterised at about the size
// it is shown (never smaller, at most twice).
TEST_F(BoardWindowTest, TheLargestLevelDrawsInFewBatchesAndItsArtAtItsShownSize) {
    ASSERT_TRUE(LevelLoader::Instance->LoadLevel(33, false));
    SceneManager::LoadScene("Play");
    Frames(1);
    EXPECT_GT(backend_->LastFrameStats().madeInFrame, 0) << "the first frame makes the art it shows";
    Frames(2);
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        const SdlBackend::Stats& st = backend_->LastFrameStats();
        SCOPED_TRACE(testing::Message() << "frame " << i);
        EXPECT_LT(st.textureChanges, 20);
        EXPECT_EQ(st.draws, st.textureChanges);  // no clip on the board, no full-frame effect
        EXPECT_EQ(st.madeInFrame, 0);
        EXPECT_EQ(st.rasterised, 0);
    }
    // the specials of the level's five colours, none on the board yet, were made ready with it
    // (beside the frames, in the cache folder)
    long made = backend_->PicturesRasterised();
    backend_->FinishCacheWork();
    for (const char* skin : {"row0", "col2", "bomb4", "same"}) {
        auto sprite = Sprite::Load(std::string("Prefabs/SpineAnim/SpineSymbol/") + skin);
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(backend_->PictureReady(*sprite->texture)) << skin;
    }
    EXPECT_EQ(backend_->PicturesRasterised(), made);
    backend_->WaitForNextFrame(backend_->Now(), 0);
    Frames(1);
    EXPECT_EQ(backend_->LastFrameStats().rasterised, 0);
    RenderFrame f;
    RenderSystem::BuildFrame(f);
    std::map<const Texture*, float> shown;  // the widest each picture is drawn, in pixels per its pixel
    for (auto& c : f.commands) {
        if (!c.texture || !c.texture->svg || c.vertices.size() != 4) continue;
        float w = std::fabs(c.vertices[3].pos.x - c.vertices[0].pos.x);
        float uw = std::fabs(c.vertices[3].uv.x - c.vertices[0].uv.x) * static_cast<float>(c.texture->width);
        if (uw > 0) shown[c.texture.get()] = std::max(shown[c.texture.get()], w / uw);
    }
    ASSERT_GT(shown.size(), 10u);
    for (auto& [tex, scale] : shown) {
        SCOPED_TRACE(tex->file.filename().string());
        int w = 0, h = 0;
        ASSERT_TRUE(backend_->RasterSize(*tex, w, h));
        float need = scale * static_cast<float>(tex->width);
        EXPECT_GE(static_cast<float>(w), need - 1);
        EXPECT_LE(static_cast<float>(w), 2 * need + 1);
    }
}

// A press and drag delivered to the window swaps two pieces; the run they make is destroyed, the
// board refills and settles, and the picture changes where the run was.
TEST_F(BoardWindowTest, APressAndDragInTheWindowSwapsAndTheBoardSettles) {
    Random::InitState(11);
    Play(2);
    Board* board = Board::Instance.get();
    board->CancelInvoke("StartGame");
    Node* mover = LineUpThreeForAnUpwardSwap(*board);
    ASSERT_NE(mover, nullptr);
    Node* a = board->GetNode(4, 2);
    Node* b = board->GetNode(4, 3);
    Node* target = board->GetNode(4, 4);
    Frames(3);
    const Item* before[3] = {a->item(), b->item(), target->item()};
    const Rgb pixels[3] = {At(a), At(b), At(target)};
    DragOntoUpperNeighbour(*board, *mover);
    int frames = 0;
    while (!board->IsBoardStill() && frames < 60 * 20) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(board->IsBoardStill());
    EXPECT_EQ(board->MoveLeft(), LevelLoader::Instance->moves - 1);
    Frames(2);
    Keep("board_level_002_after_swap.png");
    int changed = 0;
    const Node* cells[3] = {a, b, target};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NE(cells[k]->item(), before[k]) << "the run's pieces were replaced";
        if (!Near(At(cells[k]), pixels[k])) ++changed;
    }
    EXPECT_GT(changed, 0) << "the picture changes where the run was";
}

// The display's libraries that SDL loads and unloads keep a few one-time allocations that
// LeakSanitizer cannot name; the board's own leaks are checked by the headless board tests.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
