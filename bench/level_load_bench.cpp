// Cost of reading levels: one large level (9 x 9, many layers) and every shipped level, and of
// the count of the shipped levels that every start of the game takes.
#include "data/level/ConfigReader.h"
#include "data/level/LevelLoader.h"

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Resources.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

void Quiet() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Log::SetConsole(false);
    fs::path scratch = fs::temp_directory_path() / "level_load_bench";
    fs::create_directories(scratch);
    engine::Paths::SetUserDataFolder(scratch);
}

std::vector<int> ShippedLevels() {
    std::set<int> numbers = ConfigReader::LevelNumbers();
    return {numbers.begin(), numbers.end()};
}

// The shipped level with the most layers: locks, jelly, chocolate on a full 9 x 9 board.
constexpr int kLargeLevel = 33;

void BM_LoadLargeLevel(benchmark::State& state) {
    Quiet();
    LevelLoader loader;
    for (auto _ : state) {
        bool ok = loader.LoadLevel(kLargeLevel, false);
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("the level did not load");
    }
}
BENCHMARK(BM_LoadLargeLevel)->Unit(benchmark::kMicrosecond);

// The same level from text already in memory: the reader alone, without the file.
void BM_ReadLargeLevelText(benchmark::State& state) {
    Quiet();
    std::string text = ConfigReader::ReadConfig(kLargeLevel);
    for (auto _ : state) {
        LevelModel m;
        m.level = kLargeLevel;
        m.ReadLevelText(text, std::nullopt);
        benchmark::DoNotOptimize(m.itemLayerData.data());
    }
}
BENCHMARK(BM_ReadLargeLevelText)->Unit(benchmark::kMicrosecond);

void BM_LoadAllShippedLevels(benchmark::State& state) {
    Quiet();
    LevelLoader loader;
    std::vector<int> levels = ShippedLevels();
    for (auto _ : state) {
        int loaded = 0;
        for (int n : levels) loaded += loader.LoadLevel(n, false) ? 1 : 0;
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["levels"] = static_cast<double>(levels.size());
}
BENCHMARK(BM_LoadAllShippedLevels)->Unit(benchmark::kMillisecond);

// The game's start counts its levels (the map offers that many) and reads none of them.
void BM_CountShippedLevels(benchmark::State& state) {
    Quiet();
    int count = 0;
    for (auto _ : state) benchmark::DoNotOptimize(count = ConfigReader::CountConsecutiveLevels(false, 3000));
    state.counters["levels"] = count;
}
BENCHMARK(BM_CountShippedLevels)->Unit(benchmark::kMicrosecond);

} // namespace
