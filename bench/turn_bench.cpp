// The turn's cost: one frame in the busiest part of a long cascade on a 9 x 9 board (many pieces
// falling, blasts, particles and tweens live), headless and with the window's draw list built; a
// warm idle frame after that cascade; the wall time of one whole turn played headless at the
// fixed step, from a swap to a still board; and the dearest frame of a board of any size full of
// bombs set off at once, against a budget proportional to its cells.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "AllocationCounter.h"
#include "Smoke.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLevel = 19;  // a full 9 x 9 board of plain pieces

// A play world: the level, a camera as in the Play scene, and the board past its first cascade.
struct World {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>());
    Board* board = nullptr;
    explicit World(int level = kLevel) {
        engine::Log::SetEnabled(false);
        engine::Random::InitState(1);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->orthographicSize = 11;
        engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>()->LoadLevel(level, false);
        engine::GameObject* b = engine::GameObject::Create("Board");
        b->transform()->SetLocalScale({0.64f, 0.64f, 1});
        board = b->AddComponent<Board>();
        Frames(200);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    void Replace(int i, int j, ItemType kind) {
        Node* cell = board->GetNode(i, j);
        if (Item* p = cell->item()) {
            engine::Destroy(p->gameObject());
            cell->SetItem(nullptr);
        }
        cell->GenerateItem(kind);
    }
    // Three row and three column breakers go off at once: most of the board is destroyed, falls
    // and refills over the next seconds.
    void StartLongCascade() {
        for (int k : {1, 4, 7}) {
            Replace(k, k, ItemType::Cookie1RowBreaker);
            Replace(k, 8 - k, ItemType::Cookie2ColumnBreaker);
        }
        Frames(1);
        for (int k : {1, 4, 7}) {
            board->GetNode(k, k)->item()->Destroy(false, true);
            board->GetNode(k, 8 - k)->item()->Destroy(false, true);
        }
        board->FindMatches();
    }
    int Load() {
        int n = engine::DOTween::TotalPlayingTweens();
        for (auto& c : board->nodes)
            if (Item* p = c->item()) n += p->dropping + p->destroying;
        return n;
    }
    // A move that lines up three: two pieces of one colour in row 4 and a third below the next cell.
    Item* PrepareMove() {
        Node* a = board->GetNode(4, 2);
        Node* b = board->GetNode(4, 3);
        Node* target = board->GetNode(4, 4);
        Node* mover = board->GetNode(5, 4);
        const int c = target->item()->color == 1 ? 2 : 1;
        a->item()->ChangeColor(c);
        b->item()->ChangeColor(c);
        mover->item()->ChangeColor(c);
        Item* p = mover->item();
        p->neighborNode = target;
        p->swapItem = target->item();
        return p;
    }
};

// The frame, counted from the start of the long cascade, with the most tweens, falling and
// destroyed pieces.
int BusiestFrame() {
    static int busiest = -1;
    if (busiest >= 0) return busiest;
    World w;
    w.StartLongCascade();
    int best = 0;
    for (int f = 1; f < 300; ++f) {
        w.Frames(1);
        if (int load = w.Load(); load > best) {
            best = load;
            busiest = f;
        }
    }
    return busiest;
}

void BusiestCascadeFrame(benchmark::State& state, bool drawList) {
    const int busiest = BusiestFrame();
    long allocs = 0;
    int load = 0;
    engine::RenderFrame frame;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<World>();
        w->StartLongCascade();
        w->Frames(busiest - 1);
        if (drawList) engine::RenderSystem::BuildFrame(frame);
        load = w->Load();
        const long before = g_allocations.load();
        state.ResumeTiming();
        w->engine->Frame(kFrame);
        if (drawList) engine::RenderSystem::BuildFrame(frame);
        state.PauseTiming();
        allocs += g_allocations.load() - before;
        w.reset();
        state.ResumeTiming();
    }
    state.counters["busy_frame"] = busiest;
    state.counters["tweens_falls_destroys"] = load;
    state.counters["allocs_in_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    if (drawList) state.counters["draw_commands"] = static_cast<double>(frame.commands.size());
}

void BM_BusiestCascadeFrameHeadless(benchmark::State& state) { BusiestCascadeFrame(state, false); }
BENCHMARK(BM_BusiestCascadeFrameHeadless)->Unit(benchmark::kMicrosecond)->Iterations(FixedIterations(200));

void BM_BusiestCascadeFrameWithDrawList(benchmark::State& state) { BusiestCascadeFrame(state, true); }
BENCHMARK(BM_BusiestCascadeFrameWithDrawList)->Unit(benchmark::kMicrosecond)->Iterations(FixedIterations(200));

// A still board after a long cascade: pools, buffers and caches are warm.
void BM_WarmIdleFrameAfterACascade(benchmark::State& state) {
    World w;
    w.StartLongCascade();
    int guard = 0;
    while (!w.board->IsBoardStill() && guard++ < 60 * 30) w.Frames(1);
    w.Frames(120);
    const long before = g_allocations.load();
    for (auto _ : state) w.engine->Frame(kFrame);
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WarmIdleFrameAfterACascade)->Unit(benchmark::kMicrosecond);

// One whole turn, headless at the fixed step: the swap, its run, falls, refills, the landing
// re-scans and the end of the turn, until the board is still.
void BM_WholeTurnHeadless(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<World>();
        Item* mover = w->PrepareMove();
        w->Frames(1);
        state.ResumeTiming();
        mover->Swap();
        frames = 0;
        do {
            w->engine->Frame(kFrame);
            ++frames;
        } while (!w->board->IsBoardStill() && frames < 60 * 30);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["game_seconds"] = frames * kFrame;
}
BENCHMARK(BM_WholeTurnHeadless)->Unit(benchmark::kMillisecond)->Iterations(FixedIterations(20));

// A square level of `side` x `side` plain cells with random pieces, refilled from its top row, as
// level kBombLevel in a resource folder of the run's own.
constexpr int kBombLevel = 990;
struct SquareLevel {
    std::filesystem::path folder;
    explicit SquareLevel(int side) : folder(std::filesystem::temp_directory_path() / ("turn_bench_" + std::to_string(side))) {
        std::ostringstream map, sym;
        for (int i = 0; i < side; ++i) {
            for (int j = 0; j < side; ++j) {
                map << (j ? "," : "") << 1;
                sym << (j ? "," : "") << "*";
            }
            map << "\n";
            sym << "\n";
        }
        std::filesystem::create_directories(folder / "Levels/Screens");
        std::ofstream(folder / "Levels/Screens/level_001_990.txt")
            << "[screen]\n[map]\n" << map.str() << "[map]\n[symbol]\n" << sym.str() << "[symbol]\n[screen]\n"
            << "[config]\n[row_count]" << side << "[row_count]\n[column_count]" << side << "[column_count]\n"
            << "[color_count]5[color_count]\n[moves_total]30[moves_total]\n[config]\n"
            << "[target]\n[target_s0]100000[target_s0]\n[target_score_star1]100[target_score_star1]\n"
            << "[target_score_star2]200[target_score_star2]\n[target_score_star3]300[target_score_star3]\n[target]\n";
        engine::Resources::AddSearchFolder(folder);
    }
    ~SquareLevel() {
        engine::Resources::ClearSearchFolders();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// Every piece of a side x side board turned into a bomb, one set off in the middle: the chain
// runs through the whole board, which refills and cascades until it is still (or 60 s of game
// time). Timed frame by frame: the dearest frame, and that frame per cell against the 20 x 20
// board's budget of 16 ms (40 us a cell).
void BM_BombBoardWorstFrame(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const SquareLevel level(side);
    // The smoke run only checks that the large boards run: a few frames of their chain are enough.
    const int frameCap = SmokeRun() && side > 20 ? 10 : 60 * 60;
    double worst = 0, total = 0;
    int frames = 0, still = 0, cascades = 0, worstAt = 0, cascadesAtWorst = 0;
    for (auto _ : state) {
        World w(kBombLevel);
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) w.Replace(i, j, ItemKinds::BombBreakerOf(engine::Random::Range(1, 6)));
        w.Frames(1);
        Node* middle = w.board->GetNode(side / 2, side / 2);
        if (!middle || !middle->item()) {
            state.SkipWithError("the board was not built");
            break;
        }
        middle->item()->Destroy(false, true);
        w.board->FindMatches();
        double runWorst = 0, run = 0;
        frames = 0;
        do {
            const auto t0 = std::chrono::steady_clock::now();
            w.engine->Frame(kFrame);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            ++frames;
            if (ms > runWorst) {
                worstAt = frames;
                cascadesAtWorst = w.board->liveSequences().cascades;
            }
            runWorst = std::max(runWorst, ms);
            run += ms;
            cascades = std::max(cascades, w.board->liveSequences().cascades);
        } while (!w.board->IsBoardStill() && frames < frameCap);
        still = w.board->IsBoardStill();
        worst = std::max(worst, runWorst);
        total += run;
        state.SetIterationTime(runWorst / 1000);
    }
    const double cells = static_cast<double>(side) * side;
    state.counters["cells"] = cells;
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_us_per_cell"] = worst * 1000 / cells;
    state.counters["budget_ms"] = 16.0 * cells / 400;
    state.counters["mean_frame_ms"] = frames > 0 ? total / static_cast<double>(state.iterations()) / frames : 0;
    state.counters["frames"] = frames;
    state.counters["still"] = still;
    state.counters["most_cascades"] = cascades;
    // Which frame of the last run was the dearest, and the cascade copies alive after it.
    state.counters["worst_frame_at"] = worstAt;
    state.counters["cascades_at_worst"] = cascadesAtWorst;
}
BENCHMARK(BM_BombBoardWorstFrame)
    ->Arg(9)
    ->Arg(20)
    ->Arg(40)
    ->Arg(99)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FixedIterations(3));
} // namespace
