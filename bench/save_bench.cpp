// Cost of one record setter (the coin count: every pick-up and purchase calls it), which writes the
// whole save file atomically and keeps the previous one as the backup, and of its parts.
#include "data/player/GameDataManager.h"
#include "data/player/IOHelper.h"
#include "data/player/SaveFile.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/platform/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fresh user data folder per run, removed afterwards. GAME_BENCH_DIR puts it on another disk
// (the fsync of each save costs what that disk charges).
struct Scratch {
    fs::path folder;
    Scratch() {
        engine::Log::SetEnabled(false);
        const char* base = std::getenv("GAME_BENCH_DIR");
        folder = fs::path(base && *base ? base : fs::temp_directory_path().string()) /
                 ("save_bench-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::Paths::SetUserDataFolder(folder);
    }
    ~Scratch() {
        engine::Paths::SetUserDataFolder({});
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// A played-in record: every one of the 3000 levels has its star entry, and the level chest its
// tasks through the fourth world.
GameData PlayedRecord(int won = 1199) {
    GameData d = GameData::NewRecord(won + 1);
    d.levelStarList.assign(3000, 0);
    for (int i = 0; i < won; ++i) d.levelStarList[static_cast<size_t>(i)] = 1 + i % 3;
    d.playerLevelTaskDatas.clear();
    for (int level = GameData::kLevelTaskStep; level <= std::min(3000, (won / 300 + 1) * 300); level += GameData::kLevelTaskStep)
        d.playerLevelTaskDatas.emplace_back(level, level <= won);
    return d;
}

void BM_SetCoinCount(benchmark::State& state) {
    Scratch scratch;
    engine::Engine engine{std::make_unique<engine::HeadlessBackend>()};
    auto* m = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    m->gameData = PlayedRecord();
    m->SaveData();
    int coins = 0;
    for (auto _ : state) m->SetCoinCount(++coins);
    benchmark::DoNotOptimize(m->CoinCount());
}
BENCHMARK(BM_SetCoinCount)->Unit(benchmark::kMicrosecond);

// The same setter on the record of a player who won the whole map: 3000 stars, 150 chest tasks.
void BM_SetCoinCountWholeMapWon(benchmark::State& state) {
    Scratch scratch;
    engine::Engine engine{std::make_unique<engine::HeadlessBackend>()};
    auto* m = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    m->gameData = PlayedRecord(3000);
    m->SaveData();
    int coins = 0;
    for (auto _ : state) m->SetCoinCount(++coins);
    state.counters["save_bytes"] = static_cast<double>(fs::file_size(m->SaveFileFullPath()));
}
BENCHMARK(BM_SetCoinCountWholeMapWon)->Unit(benchmark::kMicrosecond);

// The parts of a save: the text, the decision whether the current file may become the backup
// (reading and decrypting it), and the atomic write.
void BM_EncodeSaveText(benchmark::State& state) {
    GameData d = PlayedRecord();
    for (auto _ : state) benchmark::DoNotOptimize(IOHelper::EncodeSaveText(d));
}
BENCHMARK(BM_EncodeSaveText)->Unit(benchmark::kMicrosecond);

void BM_ReadAndDecodeSaveFile(benchmark::State& state) {
    Scratch scratch;
    fs::path file = scratch.folder / "GameData.sav";
    IOHelper::SetData(file, PlayedRecord());
    for (auto _ : state) benchmark::DoNotOptimize(IOHelper::GetData(file));
}
BENCHMARK(BM_ReadAndDecodeSaveFile)->Unit(benchmark::kMicrosecond);

// A text the writer knows nothing of: the file it replaces is decrypted to decide on the backup.
void BM_WriteUncheckedSaveText(benchmark::State& state) {
    Scratch scratch;
    fs::path file = scratch.folder / "GameData.sav";
    std::string text = IOHelper::EncodeSaveText(PlayedRecord());
    for (auto _ : state) benchmark::DoNotOptimize(SaveFile::Write(file, text));
}
BENCHMARK(BM_WriteUncheckedSaveText)->Unit(benchmark::kMicrosecond);

} // namespace
