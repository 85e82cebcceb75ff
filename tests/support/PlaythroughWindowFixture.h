#pragma once
// The play-throughs in the real window (Xvfb in CI): the game's layers and scenes on the SDL
// backend, the player's taps and keys pushed as the window's own events, a fixed calendar day and
// random generator, an ad network of the test's own (no banner over the pictures). Unlike
// GameWindowFixture nothing of the first launch is passed: a test that wants a later launch says
// so in the data folder, as the play-throughs do.
#include "support/FakeAds.h"
#include "support/Playthroughs.h"
#include "support/WindowFixture.h"

#include "data/player/GameClock.h"
#include "data/player/GameDataManager.h"
#include "engine/AtomicFile.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneBuilder.h"
#include "foundation/scenes/GameScenes.h"

#include <SDL.h>

namespace testsupport {

// Through the window: the backend turns these into the engine's input as it does the desktop's.
class WindowHands : public PlayerHands {
public:
    void Pointer(engine::Input::PointerEvent::Kind kind, WindowPoint at) override {
        using Kind = engine::Input::PointerEvent::Kind;
        SDL_Event e{};
        if (kind == Kind::Move) {
            e.type = SDL_MOUSEMOTION;
            e.motion.x = at.x;
            e.motion.y = at.y;
        } else {
            e.type = kind == Kind::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = kind == Kind::Down ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = at.x;
            e.button.y = at.y;
        }
        SDL_PushEvent(&e);
    }
    void Key(engine::KeyCode key, bool down) override {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key == engine::KeyCode::Escape   ? SDLK_ESCAPE
                           : key == engine::KeyCode::Alpha1 ? SDLK_1
                           : key == engine::KeyCode::Alpha2 ? SDLK_2
                           : key == engine::KeyCode::Alpha3 ? SDLK_3
                                                            : SDLK_UNKNOWN;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
};

class PlaythroughWindowFixture : public WindowFixture, public GameRun {
protected:
    // Each frame is drawn, in software: a slow phone's frame rate keeps the runs short (the
    // board's rules go by game time, not by frames).
    static constexpr float kFrame = 1.0f / 15;

    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        engine::Prefs::Reload();
        Playthrough::ForgetTheRun();
        GameClock::SetNow(GameClock::MakeDateTime(2026, 12, 26, 9));
        engine::Random::InitState(7);
        DefineGameLayers();
        RegisterGameScenes(*engine_);
        play_ = std::make_unique<Playthrough>(hands_, [this] { engine_->Frame(kFrame); }, kFrame);
    }
    void TearDown() override {
        play_.reset();
        WindowFixture::TearDown();
        if (resources_) {
            engine::Resources::ClearSearchFolders();
            engine::SceneBuilder::ClearTemplateCache();
            resources_.reset();
        }
        GameClock::SetNow(std::nullopt);
        Playthrough::ForgetTheRun();
        engine::Prefs::Reload();
    }

    Playthrough& play() override { return *play_; }
    const std::filesystem::path& data() override { return data_->path(); }
    void Launch() override { engine::SceneManager::LoadScene("Splash"); }
    void Relaunch() override {
        engine_.reset();
        engine::Prefs::Reload();
        Playthrough::ForgetTheRun();
        engine::SdlOptions options;
        options.audio = false;
        options.cacheFolder = CacheFolder();
        auto b = std::make_unique<engine::SdlBackend>(options);
        ASSERT_TRUE(b->ok());
        backend_ = b.get();
        engine_ = std::make_unique<engine::Engine>(std::move(b));
        OnlyTheTestsPointer();
        DefineGameLayers();
        RegisterGameScenes(*engine_);
    }
    void WriteResource(const std::string& path, const std::string& bytes) override {
        if (!resources_) {
            resources_ = std::make_unique<TempFolder>();
            engine::Resources::AddSearchFolder(resources_->path());
        }
        std::filesystem::path file = resources_->path() / path;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(engine::WriteFileAtomically(file, bytes)) << file;
    }
    std::vector<std::string> GameProgramArgs() override {
        return {"--hidden", "--frames", "90", "--screenshot", (shots_ / "playthrough_restarted_game.png").string()};
    }
    Rgb At(int x, int y) { return Unpack(backend_->ReadPixel(x, y)); }

    FakeAdsInstalled ads_;
    WindowHands hands_;
    std::unique_ptr<Playthrough> play_;
    std::unique_ptr<TempFolder> resources_;
};

} // namespace testsupport
