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
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"

#include <SDL.h>

#include <cstdlib>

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
    // A mouse event at a world point.
    void PushMouseAt(Uint32 type, Vector3 world) {
        CameraView view = Camera::MainView();
        Vector3 s = view.WorldToScreen(world);
        PushMouse(type, static_cast<int>(s.x), static_cast<int>(view.screenHeight - s.y));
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

// A press and drag delivered to the window swaps two pieces; the run they make is destroyed, the
// board refills and settles, and the picture changes where the run was.
TEST_F(BoardWindowTest, APressAndDragInTheWindowSwapsAndTheBoardSettles) {
    Random::InitState(11);
    Play(2);
    Board* board = Board::Instance.get();
    board->CancelInvoke("StartGame");
    // Row 4: two pieces of one colour, then a third of it just below the next cell.
    Node* a = board->GetNode(4, 2);
    Node* b = board->GetNode(4, 3);
    Node* mover = board->GetNode(5, 4);
    Node* target = board->GetNode(4, 4);
    ASSERT_TRUE(a && b && mover && target && a->item() && b->item() && mover->item() && target->item());
    const int c = target->item()->color == 1 ? 2 : 1;
    a->item()->ChangeColor(c);
    b->item()->ChangeColor(c);
    mover->item()->ChangeColor(c);
    Frames(3);
    const Item* before[3] = {a->item(), b->item(), target->item()};
    const Rgb pixels[3] = {At(a), At(b), At(target)};
    const float pitch = board->nodeSize * board->transform()->lossyScale().y;
    const Vector3 from = mover->transform()->position();
    PushMouseAt(SDL_MOUSEMOTION, from);
    PushMouseAt(SDL_MOUSEBUTTONDOWN, from);
    Frames(1);
    PushMouseAt(SDL_MOUSEMOTION, from + Vector3(0, pitch * 0.6f, 0));
    Frames(2);
    PushMouseAt(SDL_MOUSEBUTTONUP, from + Vector3(0, pitch * 0.6f, 0));
    Frames(1);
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
