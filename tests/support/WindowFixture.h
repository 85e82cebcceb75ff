#pragma once
// A test in the real window (Xvfb in CI): a fresh user data folder, an SDL window without sound
// and an engine on it; skipped where no display is. Screenshots go to the build folder's
// "screenshots".
#include "support/EngineFixture.h"
#include "support/PixelCheck.h"

#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace testsupport {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override { OpenWindow(WindowOptions()); }
    // The window a test opens (540x960 unless a fixture asks for another shape).
    virtual engine::SdlOptions WindowOptions() const { return {}; }
    // Derived set-ups call this (then return when IsSkipped()).
    void OpenWindow(engine::SdlOptions options) {
        if (!HaveDisplay()) GTEST_SKIP() << "no display";
        data_ = std::make_unique<TempFolder>();
        engine::Paths::SetUserDataFolder(data_->path());
        options.audio = false;
        if (options.cacheFolder.empty()) options.cacheFolder = CacheFolder();
        auto b = std::make_unique<engine::SdlBackend>(options);
        if (!b->ok()) GTEST_SKIP() << "the window could not open";
        backend_ = b.get();
        engine_ = std::make_unique<engine::Engine>(std::move(b));
        OnlyTheTestsPointer();
        shots_ = std::filesystem::path(TEST_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(shots_);
    }
    // The test's own cache of rasterised pictures (never the user's), where the game's program
    // started with XDG_CACHE_HOME=DATA/cache keeps them too.
    std::filesystem::path CacheFolder() const { return data_->path() / "cache" / "cookie-cascade"; }
    void TearDown() override {
        engine_.reset();
        engine::Paths::SetUserDataFolder({});
    }
    // The window takes the pointer events the test pushes (they name no window) and none of the
    // display's own pointer: on one display shared by tests running side by side, every window
    // another test opens or closes over this one sends it an enter and a motion to where the
    // display's pointer rests (the middle of a centred window), at whatever moment the display
    // gets to it, in the middle of a test's click or drag. Set again for every new backend.
    static void OnlyTheTestsPointer() {
        SDL_SetEventFilter(
            [](void*, SDL_Event* e) -> int {
                switch (e->type) {
                case SDL_MOUSEMOTION: return e->motion.windowID == 0;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: return e->button.windowID == 0;
                case SDL_MOUSEWHEEL: return e->wheel.windowID == 0;
                default: return 1;
                }
            },
            nullptr);
    }
    // The engine's demo scene (a sky, a panel, a button).
    void LoadDemoScene() {
        engine_->RegisterScene("Demo");
        engine::SceneManager::LoadScene("Demo");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(1.0f / 60);
    }
    // An SDL mouse event at a window point (from the top left), taken at the next frame.
    static void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // A mouse event at a world point, taken at the next frame.
    static void PushMouseAt(Uint32 type, engine::Vector3 world) {
        engine::CameraView view = engine::Camera::MainView();
        engine::Vector3 s = view.WorldToScreen(world);
        PushMouse(type, static_cast<int>(s.x), static_cast<int>(view.screenHeight - s.y));
    }
    // Colours row 4's cells 2 and 3 and the piece below cell 4 like one another and unlike the
    // piece on cell 4, so that dragging that lower piece up lines up three. Returns the piece's
    // cell; null when one of the cells holds no piece.
    static Node* LineUpThreeForAnUpwardSwap(Board& board) {
        Node* a = board.GetNode(4, 2);
        Node* b = board.GetNode(4, 3);
        Node* mover = board.GetNode(5, 4);
        Node* target = board.GetNode(4, 4);
        if (!(a && b && mover && target && a->item() && b->item() && mover->item() && target->item())) return nullptr;
        const int c = target->item()->color == 1 ? 2 : 1;
        a->item()->ChangeColor(c);
        b->item()->ChangeColor(c);
        mover->item()->ChangeColor(c);
        return mover;
    }
    // A player's press on `piece`, a drag of a little over half a cell up and the release: the
    // swap with its upper neighbour. Returns on the frame after the release.
    void DragOntoUpperNeighbour(const Board& board, Node& piece) {
        const float pitch = board.nodeSize * board.transform()->lossyScale().y;
        const engine::Vector3 from = piece.transform()->position();
        const engine::Vector3 to = from + engine::Vector3(0, pitch * 0.6f, 0);
        PushMouseAt(SDL_MOUSEMOTION, from);
        PushMouseAt(SDL_MOUSEBUTTONDOWN, from);
        Frames(1);
        PushMouseAt(SDL_MOUSEMOTION, to);
        Frames(2);
        PushMouseAt(SDL_MOUSEBUTTONUP, to);
        Frames(1);
    }
    // Frames until `done` or `seconds` of game time.
    bool FramesUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // An SDL key event, taken at the next frame.
    static void PushKey(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    std::filesystem::path Save(const std::string& name) {
        auto p = shots_ / name;
        EXPECT_TRUE(backend_->SaveScreenshot(p.string()));
        return p;
    }

    std::unique_ptr<TempFolder> data_;
    std::unique_ptr<engine::Engine> engine_;
    engine::SdlBackend* backend_ = nullptr;
    std::filesystem::path shots_;
};

} // namespace testsupport
