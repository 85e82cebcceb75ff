// Start-up to the first frame of the start screen, headless, as a returning player starts the
// game: the engine made, the game's layers and scenes registered, the start scene "Splash" loaded
// and its first frame run with the draw list built as the window builds it. The first start of the
// program is reported on its own (cold_ms): the later ones find the files in the system's cache.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/Renderer.h"
#include "foundation/scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "ScratchFolder.h"
#include "Smoke.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_StartToFirstStartScreenFrame(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    ScratchFolder data("startup_bench");
    {
        // A player who has played before: the start screen stays, it does not open level 1.
        engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
        engine::Prefs::SetInt("FIRST_TIME_OPEN", 0);
        engine::Prefs::Save();
    }
    double made = 0, loaded = 0, framed = 0, cold = -1;
    size_t commands = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        auto engine = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>());
        DefineGameLayers();
        RegisterGameScenes(*engine);
        const Clock::time_point t1 = Clock::now();
        engine::SceneManager::LoadScene("Splash");
        const Clock::time_point t2 = Clock::now();
        engine->Frame(kFrame);
        engine::RenderFrame frame;
        engine::RenderSystem::BuildFrame(frame);
        const Clock::time_point t3 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t3 - t0).count());
        if (cold < 0) cold = Ms(t3 - t0);
        made += Ms(t1 - t0);
        loaded += Ms(t2 - t1);
        framed += Ms(t3 - t2);
        commands = frame.commands.size();
        if (engine->activeSceneName() != "Splash") {
            state.SkipWithError("the start scene did not open");
            break;
        }
        engine.reset();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cold_ms"] = cold;
    state.counters["engine_ms"] = made / n;
    state.counters["scene_ms"] = loaded / n;
    state.counters["first_frame_ms"] = framed / n;
    state.counters["commands"] = static_cast<double>(commands);
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_StartToFirstStartScreenFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(FixedIterations(10));
} // namespace
