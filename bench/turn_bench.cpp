// The turn's cost: one frame in the busiest part of a long cascade on a 9 x 9 board (many pieces
// falling, blasts, particles and tweens live), headless and with the window's draw list built; a
// warm idle frame after that cascade; and the wall time of one whole turn played headless at the
// fixed step, from a swap to a still board.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "AllocationCounter.h"
#include "Smoke.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLevel = 19;  // a full 9 x 9 board of plain pieces

// A play world: the level, a camera as in the Play scene, and the board past its first cascade.
struct World {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>());
    Board* board = nullptr;
    World() {
        engine::Log::SetEnabled(false);
        engine::Random::InitState(1);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->orthographicSize = 11;
        engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>()->LoadLevel(kLevel, false);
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
} // namespace
