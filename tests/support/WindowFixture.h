#pragma once
// A test in the real window (Xvfb in CI): a fresh user data folder, an SDL window without sound
// and an engine on it; skipped where no display is. Screenshots go to the build folder's
// "screenshots".
#include "support/EngineFixture.h"
#include "support/PixelCheck.h"

#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

namespace testsupport {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override { OpenWindow({}); }
    // Derived set-ups call this (then return when IsSkipped()).
    void OpenWindow(engine::SdlOptions options) {
        if (!HaveDisplay()) GTEST_SKIP() << "no display";
        data_ = std::make_unique<TempFolder>();
        engine::Paths::SetUserDataFolder(data_->path());
        options.audio = false;
        auto b = std::make_unique<engine::SdlBackend>(options);
        if (!b->ok()) GTEST_SKIP() << "the window could not open";
        backend_ = b.get();
        engine_ = std::make_unique<engine::Engine>(std::move(b));
        shots_ = std::filesystem::path(TEST_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(shots_);
    }
    void TearDown() override {
        engine_.reset();
        engine::Paths::SetUserDataFolder({});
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
