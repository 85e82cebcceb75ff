// Starts the game: the engine with a backend (the SDL window, or none with --headless), the game's
// scenes, then the first scene, the start screen. The long-lived managers (the player record from
// the save file, app settings, level holder, resource cache, sound player, effect pools, panel
// registry, the service layers, the developer panel and the frame-rate label) are scene objects
// of the game's scenes (resources/Prefabs/Managers, listed by every scene file): the first copy of
// each survives the scene switches and a later copy removes itself, so whichever scene the game
// opens on has them.
#include "board/controller/PlayLauncher.h"
#include "engine/Engine.h"
#include "foundation/scenes/GameScenes.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#ifdef GAME_HAS_SDL
#include "engine/platform/sdl/SdlBackend.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
struct Options {
    int frames = -1;
    bool headless = false;
    bool hidden = false;
    std::string screenshot;
    std::string scene = "Splash";
    int level = 0;
};

[[noreturn]] void Usage(int code) {
    std::printf(
        "usage: cookie_cascade [--headless] [--frames N] [--screenshot PATH] [--scene NAME] [--level N] [--hidden]\n"
        "  --frames N         quit after N frames\n"
        "  --screenshot PATH  write the last frame as PNG (needs the window)\n"
        "  --scene NAME       start in another scene (LevelSelect is the map; Demo shows the engine's widgets)\n"
        "  --level N          open level N on the board (a developer switch)\n"
        "  --hidden           draw without showing the window (checks)\n");
    std::exit(code);
}

Options ParseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                Usage(2);
            }
            return argv[++i];
        };
        if (a == "--frames") {
            std::string v = value();
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || n < 0) {
                std::fprintf(stderr, "--frames wants a whole number, not %s\n", v.c_str());
                Usage(2);
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--level") {
            std::string v = value();
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || n < 1 || n > 9999) {
                std::fprintf(stderr, "--level wants a level number, not %s\n", v.c_str());
                Usage(2);
            }
            o.level = static_cast<int>(n);
        } else if (a == "--screenshot") {
            o.screenshot = value();
        } else if (a == "--scene") {
            o.scene = value();
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--hidden") {
            o.hidden = true;
        } else if (a == "--help") {
            Usage(0);
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            Usage(2);
        }
    }
    return o;
}

// The demo scene's play button counts its clicks; the cookie above it spins and pulses.
class DemoScreen : public engine::Behaviour {
public:
    void Start() override {
        engine::GameObject* status = engine::GameObject::Find("Canvas/Panel/Status");
        engine::GameObject* button = engine::GameObject::Find("Canvas/Panel/PlayButton");
        status_ = engine::Ref<engine::Text>(status ? status->GetComponent<engine::Text>() : nullptr);
        if (auto* b = button ? button->GetComponent<engine::Button>() : nullptr) {
            b->onClick.AddListener([this] {
                ++clicks_;
                engine::Log::Info("Demo button clicked (", clicks_, ")");
                if (status_) status_->text = "Clicked " + std::to_string(clicks_) + (clicks_ == 1 ? " time" : " times");
                if (auto* t = engine::GameObject::Find("Canvas/Panel/PlayButton"))
                    engine::DOPunchScale(t->transform(), {0.15f, 0.15f, 0}, 0.3f, 6);
            });
        }
        if (auto* cookie = engine::GameObject::Find("Cookie")) {
            engine::DORotate(cookie->transform(), -360, 6)->SetEase(engine::Ease::Linear)->SetLoops(-1);
            engine::DOScale(cookie->transform(), 1.75f, 0.8f)->SetEase(engine::Ease::InOutSine)->SetLoops(-1, engine::LoopType::Yoyo);
        }
    }

private:
    engine::Ref<engine::Text> status_;
    int clicks_ = 0;
};
} // namespace

// GCC names the sanitizer build with a macro, clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
#define GAME_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(GAME_ADDRESS_SANITIZER)
// Under the sanitizers: the window's system libraries keep one-time allocations that SDL unloads
// before LeakSanitizer can name them; memory errors are still caught.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv) {
    Options opt = ParseArgs(argc, argv);
    std::unique_ptr<engine::Backend> backend;
#ifdef GAME_HAS_SDL
    engine::SdlBackend* window = nullptr;
    if (!opt.headless) {
        engine::SdlOptions so;
        so.hidden = opt.hidden;
        auto sdl = std::make_unique<engine::SdlBackend>(so);
        if (sdl->ok()) {
            window = sdl.get();
            backend = std::move(sdl);
        } else if (!opt.screenshot.empty()) {
            std::fprintf(stderr, "no window, so no screenshot\n");
            return 1;
        } else {
            engine::Log::Warning("No window could be opened; running headless");
        }
    }
#else
    if (!opt.screenshot.empty()) {
        std::fprintf(stderr, "this build has no window, so no screenshot\n");
        return 1;
    }
#endif
    bool headless = !backend;
    if (!backend) backend = std::make_unique<engine::HeadlessBackend>();
    engine::Engine engine(std::move(backend));
    DefineGameLayers();
    RegisterGameScenes(engine);
    engine.RegisterScene("Demo");
    engine.AddSceneLoadedListener([](const std::string& name) {
        if (name != "Demo") return;
        if (auto* canvas = engine::GameObject::Find("Canvas")) canvas->AddComponent<DemoScreen>();
    });
    if (!engine.IsSceneRegistered(opt.scene)) {
        std::fprintf(stderr, "unknown scene %s\n", opt.scene.c_str());
        return 2;
    }
    if (opt.level > 0) {
        if (!OpenPlayLevel(opt.level)) return 1;
    } else {
        engine::SceneManager::LoadScene(opt.scene);
    }
    int frames = opt.frames;
    if (headless && frames < 0) frames = 120;  // a headless run ends by itself
    engine.Run(frames);
    int rc = 0;
#ifdef GAME_HAS_SDL
    if (window && !opt.screenshot.empty()) rc = window->SaveScreenshot(opt.screenshot) ? 0 : 1;
#endif
    if (headless)
        std::printf("Ran %d frames headless in scene \"%s\"; %zu root objects.\n", frames, engine.activeSceneName().c_str(),
                    engine.roots().size());
    return rc;
}
