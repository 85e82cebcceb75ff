// The bot playing shipped levels headless at the fixed step, as fast as it computes (what botplay
// does per level): game seconds simulated per wall second over a level that uses every part of the
// board that is built, and the whole-level wall time of the largest shipped level (the most cells
// holding a piece at the start, then the most moves).
#include "support/BotLevel.h"

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"

#include <benchmark/benchmark.h>

#include "Smoke.h"

#include <filesystem>
#include <string>

namespace {

// Level 27: oil, breakers and a rainbow on a 9 x 9 board.
constexpr int kMixedLevel = 27;

void Scratch() {
    static const bool done = [] {
        const auto folder = std::filesystem::temp_directory_path() / "bot_bench";
        std::filesystem::create_directories(folder);
        engine::Paths::SetUserDataFolder(folder);
        engine::Log::SetEnabled(false);
        // Scratch saves, as botplay's: the plays measure the game, not the disk.
        engine::SetFlushWritesToDisk(false);
        return true;
    }();
    (void)done;
}

void Play(benchmark::State& state, int level) {
    Scratch();
    double game = 0, wall = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        const testsupport::BotLevelRun r = testsupport::PlayShippedLevel(level, seed++);
        if (const std::string why = testsupport::RunFailure(r); !why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
        game += r.run.gameSeconds;
        wall += static_cast<double>(r.wallMs) / 1000;
    }
    state.counters["level"] = level;
    state.counters["game_s"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
}

void BM_BotPlaysMixedLevel(benchmark::State& state) { Play(state, kMixedLevel); }
void BM_BotPlaysLargestLevel(benchmark::State& state) {
    Scratch();
    Play(state, testsupport::LargestShippedLevel());
}

} // namespace

BENCHMARK(BM_BotPlaysMixedLevel)->Unit(benchmark::kMillisecond)->Iterations(FixedIterations(5));
BENCHMARK(BM_BotPlaysLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(FixedIterations(5));
