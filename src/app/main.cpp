// Starts the game: the engine with a backend, the game's layers and scenes, then the first scene.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/platform/headless/HeadlessBackend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
struct Options {
    int frames = -1;
    bool headless = false;
};

Options ParseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            o.frames = std::atoi(argv[++i]);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help") {
            std::printf("usage: cookie_cascade [--headless] [--frames N]\n");
            std::exit(0);
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            std::exit(2);
        }
    }
    return o;
}
} // namespace

int main(int argc, char** argv) {
    Options opt = ParseArgs(argc, argv);
    // The window arrives with the SDL backend; until then the game runs headless.
    engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
    for (const char* scene : {"Splash", "LevelSelect", "Play", "EmptyScene"}) engine.RegisterScene(scene);
    engine::SceneManager::LoadScene("Splash");
    int frames = opt.frames < 0 ? 120 : opt.frames;
    engine::Log::Info("Running headless for ", frames, " frames (no window yet)");
    engine.Run(frames);
    std::printf("Ran %d frames headless in scene \"%s\"; %zu root objects.\n", frames,
                engine.activeSceneName().c_str(), engine.roots().size());
    return 0;
}
