// The board drawn in the real window (under Xvfb in CI) with the board's art: tiles, pieces and
// overlays land on their cells. Screenshots of two shipped levels are kept in the build folder.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "data/level/LevelLoader.h"
#include "support/EngineFixture.h"
#include "support/PixelCheck.h"
#include "support/WindowFixture.h"

#include "engine/Paths.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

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
    void SetUp() override {
        Sprite::ClearCache();
        SdlOptions o;
        o.hidden = true;
        OpenWindow(o);
        if (IsSkipped()) return;
        engine_->RegisterScene("Play");
        GameObject* holder = GameObject::Create("LevelLoader");
        holder->AddComponent<LevelLoader>();
        DontDestroyOnLoad(holder);
    }
    void TearDown() override {
        WindowFixture::TearDown();
        Sprite::ClearCache();
        Resources::ClearSearchFolders();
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
    const std::string shot = std::string(TEST_BINARY_DIR) + "/board_level_950.png";
    const std::string reference = fixtures + "/level_950.png";
    ASSERT_TRUE(backend_->SaveScreenshot(shot));
    if (const char* u = std::getenv("GAME_UPDATE_PICTURES"); u && std::string(u) == "1") {
        std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference written: " << reference;
    }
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
    long total = 0, far = 0;
    int worst = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(ra[x * 4 + c] - rb[x * 4 + c]));
            total += d;
            worst = std::max(worst, d);
            if (d > 48) ++far;
        }
    }
    double pixels = static_cast<double>(a->w) * a->h;
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    // on average within 2 levels of 255, and at most 1% of the pixels (the art's edges) far off
    EXPECT_LE(static_cast<double>(total) / pixels, 2.0) << "worst " << worst;
    EXPECT_LE(static_cast<double>(far) / pixels, 0.01) << "worst " << worst;
}

// The display's libraries that SDL loads and unloads keep a few one-time allocations that
// LeakSanitizer cannot name; the board's own leaks are checked by the headless board tests.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
