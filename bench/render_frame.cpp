// Cost of turning a busy scene into one frame of draw commands: a 9 x 9 board of sprites under a
// camera, and an interface canvas with a top bar of images and texts.
#include "engine/Engine.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "AllocationCounter.h"

using namespace engine;

namespace {
// Needs a live Engine, so the caller constructs one first; the objects are left for that engine to
// hold.
void BuildScene() {
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    auto sprite = Sprite::Create(Texture::White(), Rect(0, 0, 100, 100));
    for (int i = 0; i < 81; ++i) {
        auto* g = GameObject::Create("Piece");
        // Column i % 9 and row i / 9, less 4, centre the grid on the origin: i = 0 lands at (-4,
        // -4) and i = 80 at (4, 4).
        g->transform()->SetPosition({static_cast<float>(i % 9) - 4, static_cast<float>(i / 9) - 4, 0});
        auto* sr = g->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        // Nine is a multiple of three, so a whole column shares one order: i = 1 and i = 10 both
        // get 1.
        sr->sortingOrder = i % 3;
    }
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 20; ++i) {
        auto* g = GameObject::Create("Item", canvas->transform());
        auto* rt = g->UseTransform<RectTransform>();
        rt->SetSizeDelta({80, 40});
        // Four rows of five: i = 7 gives x = 2 * 90 - 180 = 0 and y = 400 - 50 = 350.
        rt->SetAnchoredPosition({static_cast<float>(i % 5) * 90 - 180, 400 - static_cast<float>(i / 5) * 50});
        g->AddComponent<Image>();
        auto* t = GameObject::Create("Label", g->transform());
        t->UseTransform<RectTransform>()->SetSizeDelta({80, 40});
        t->AddComponent<Text>()->text = "Moves " + std::to_string(i);
    }
}
} // namespace

static void BM_BuildFrame(benchmark::State& state) {
    Engine engine(std::make_unique<HeadlessBackend>());
    BuildScene();
    engine.Frame(1.0f / 60);
    RenderFrame frame;
    RenderSystem::BuildFrame(frame);  // the first frame sizes the buffers
    // Read after the warm-up, so building the scene and sizing the buffers stay out of the
    // per-frame average.
    long before = g_allocations.load();
    for (auto _ : state) {
        // Inside the timed loop, so the canvas update counts towards the frame's cost.
        Canvas::ForceUpdateCanvases();
        RenderSystem::BuildFrame(frame);
        benchmark::DoNotOptimize(frame.commands.data());
    }
    state.counters["commands"] = static_cast<double>(frame.commands.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildFrame);

static void BM_TweenFrame(benchmark::State& state) {
    Engine engine(std::make_unique<HeadlessBackend>());
    std::vector<GameObject*> objs;
    for (int i = 0; i < 200; ++i) objs.push_back(GameObject::Create("t"));
    // Endless loops keep all 200 tweens running however many iterations the benchmark picks; one
    // leg alone lasts 1000 s, or 60,000 frames.
    for (auto* g : objs) DOLocalMoveX(g->transform(), 10, 1000)->SetLoops(-1, LoopType::Yoyo);
    for (auto _ : state) engine.Frame(1.0f / 60);
}
BENCHMARK(BM_TweenFrame);
