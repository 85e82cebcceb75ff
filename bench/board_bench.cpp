// The cost of building a level's board (cells, every layer, pieces, removing ready-made lines), and
// of one frame of an idle board.
#include "board/controller/Board.h"
#include "data/level/LevelLoader.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/platform/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

namespace {
constexpr float kFrame = 1.0f / 60.0f;

struct PlayWorld {
    engine::Engine engine{std::make_unique<engine::HeadlessBackend>()};
    LevelLoader* level = nullptr;
    explicit PlayWorld(int levelNumber) {
        engine::Log::SetEnabled(false);
        engine::Random::InitState(1);
        level = engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
        level->LoadLevel(levelNumber, false);
    }
    Board* Build() {
        Board* b = engine::GameObject::Create("Board")->AddComponent<Board>();
        engine.Frame(kFrame);
        return b;
    }
};

// Level 33 is a full 9x9 board with locks, jelly and chocolate; level 7 adds bears.
void BM_BuildBoard(benchmark::State& state) {
    PlayWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Board* b = world.Build();
        benchmark::DoNotOptimize(b->nodes.data());
        state.PauseTiming();
        engine::Destroy(b->gameObject());
        world.engine.Frame(kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildBoard)->Arg(33)->Arg(7)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_IdleBoardFrame(benchmark::State& state) {
    PlayWorld world(static_cast<int>(state.range(0)));
    Board* b = world.Build();
    // Past the first cascade's start, so the frame is the steady state.
    for (int n = 0; n < 180; ++n) world.engine.Frame(kFrame);
    benchmark::DoNotOptimize(b);
    for (auto _ : state) world.engine.Frame(kFrame);
}
BENCHMARK(BM_IdleBoardFrame)->Arg(33)->Arg(19)->Unit(benchmark::kMicrosecond);
} // namespace
