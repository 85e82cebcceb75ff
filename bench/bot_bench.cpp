// The bot playing shipped levels headless at the fixed step, as fast as it computes (what botplay
// does per level): game seconds simulated per wall second over a level that uses every part of the
// board that is built, and the whole-level wall time of the largest shipped level (the most cells
// holding a piece at the start, then the most moves).
#include "support/BotLevel.h"

#include "data/level/ConfigReader.h"
#include "data/level/LevelLoader.h"

#include "engine/Log.h"
#include "engine/Paths.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Level 27: oil, breakers and a rainbow on a 9 x 9 board.
constexpr int kMixedLevel = 27;

int LargestLevel() {
    static const int largest = [] {
        engine::Log::SetEnabled(false);
        LevelLoader loader;
        int best = 0, bestCells = -1, bestMoves = -1;
        for (int n : ConfigReader::LevelNumbers()) {
            if (!loader.LoadLevel(n, false)) continue;
            int cells = 0;
            for (ItemType t : loader.itemLayerData) cells += t != ItemType::None;
            if (cells > bestCells || (cells == bestCells && loader.moves > bestMoves)) {
                best = n;
                bestCells = cells;
                bestMoves = loader.moves;
            }
        }
        return best;
    }();
    return largest;
}

void Scratch() {
    static const bool done = [] {
        const auto folder = std::filesystem::temp_directory_path() / "bot_bench";
        std::filesystem::create_directories(folder);
        engine::Paths::SetUserDataFolder(folder);
        engine::Log::SetEnabled(false);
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
        if (!r.opened || r.run.end == testsupport::BotRun::End::Watchdog) {
            state.SkipWithError(r.opened ? r.run.failure.c_str() : r.openError.c_str());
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
void BM_BotPlaysLargestLevel(benchmark::State& state) { Play(state, LargestLevel()); }

} // namespace

BENCHMARK(BM_BotPlaysMixedLevel)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BotPlaysLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(5);
