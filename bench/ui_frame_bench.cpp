// The interface's share of a frame on the game's own canvas-heavy scenes: the start screen and the
// map with their real managers, and the largest level standing idle on its board, on the headless
// engine, past their first seconds. One frame is the
// engine's step (its layout pass before drawing included) and the draw list built as the window
// builds it; the figures are its time and its C++ allocations.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/Renderer.h"
#include "board/controller/PlayLauncher.h"
#include "foundation/scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "ScratchFolder.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// `scene` is a scene's name, or "level N" for level N on its board.
void SceneFrame(benchmark::State& state, const std::string& scene) {
    engine::Log::SetEnabled(false);
    ScratchFolder data("ui_frame_bench");  // a returning player's own folder
    long allocs = 0;
    {
        engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
        engine::Prefs::SetInt("FIRST_TIME_OPEN", 0);
        DefineGameLayers();
        RegisterGameScenes(engine);
        if (scene.rfind("level ", 0) == 0) {
            if (!OpenPlayLevel(std::stoi(scene.substr(6)))) {
                state.SkipWithError("the level cannot be opened");
                return;
            }
        } else {
            engine::SceneManager::LoadScene(scene);
        }
        engine::RenderFrame frame;
        // past the scene's opening tweens and the loading screen
        for (int i = 0; i < 240; ++i) {
            engine.Frame(kFrame);
            engine::RenderSystem::BuildFrame(frame);
        }
        const long before = g_allocations.load();
        for (auto _ : state) {
            engine.Frame(kFrame);
            engine::RenderSystem::BuildFrame(frame);
            benchmark::DoNotOptimize(frame.commands.data());
        }
        allocs = g_allocations.load() - before;
        state.counters["commands"] = static_cast<double>(frame.commands.size());
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    engine::Log::SetEnabled(true);
}

void BM_StartScreenFrame(benchmark::State& state) { SceneFrame(state, "Splash"); }
BENCHMARK(BM_StartScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_MapFrame(benchmark::State& state) { SceneFrame(state, "LevelSelect"); }
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleLevelFrame(benchmark::State& state) { SceneFrame(state, "level 33"); }
BENCHMARK(BM_IdleLevelFrame)->Unit(benchmark::kMicrosecond);
} // namespace
