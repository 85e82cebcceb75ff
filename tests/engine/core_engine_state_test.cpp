// The current engine and the state that lives with an engine: replacing or nesting engines in any
// order leaves the right one current, and nothing one engine cached or defined reaches the next.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"
#include "support/TestMedia.h"

#include <functional>
#include <memory>

using namespace engine;
using testsupport::EngineFixture;

namespace {
std::unique_ptr<Engine> NewEngine() { return std::make_unique<Engine>(std::make_unique<HeadlessBackend>()); }
} // namespace

class EngineCurrentTest : public EngineFixture {};

TEST_F(EngineCurrentTest, AReplacedEngineLeavesItsReplacementCurrent) {
    Engine* fixture = &engine();
    auto e = NewEngine();
    Engine* first = e.get();
    EXPECT_EQ(Engine::Current(), first);
    e = NewEngine();  // the new one is made before the old one goes
    EXPECT_EQ(Engine::Current(), e.get());
    EXPECT_NE(e.get(), first);
    e.reset();
    EXPECT_EQ(Engine::Current(), fixture);
}

TEST_F(EngineCurrentTest, TheNewestLiveEngineIsCurrentWhateverTheOrderTheyGoIn) {
    Engine* fixture = &engine();
    auto a = NewEngine();
    auto b = NewEngine();
    auto c = NewEngine();
    EXPECT_EQ(Engine::Current(), c.get());
    b.reset();
    EXPECT_EQ(Engine::Current(), c.get());
    c.reset();
    EXPECT_EQ(Engine::Current(), a.get());
    auto d = NewEngine();
    a.reset();
    EXPECT_EQ(Engine::Current(), d.get());
    d.reset();
    EXPECT_EQ(Engine::Current(), fixture);
}

TEST_F(EngineCurrentTest, AnEngineIsCurrentWhileItRunsAFrame) {
    struct Probe : Behaviour {
        Engine* seen = nullptr;
        void Update() override { seen = Engine::Current(); }
    };
    auto* p = GameObject::Create("Probe")->AddComponent<Probe>();
    auto inner = NewEngine();
    Step(1);  // the fixture's engine, with a newer one alive
    EXPECT_EQ(p->seen, &engine());
    EXPECT_EQ(Engine::Current(), inner.get());
}

TEST_F(EngineCurrentTest, ANestedEngineNeitherClearsNorDoublesTheOuterEnginesTweens) {
    float outer = 0;
    auto t = DOTween::To<float>([&] { return outer; }, [&](float v) { outer = v; }, 60.0f, 1.0f);
    t->SetEase(Ease::Linear);
    Step(1);
    float afterOne = outer;
    EXPECT_NEAR(afterOne, 1.0f, 1e-3f);

    auto inner = NewEngine();
    float nested = 0;
    DOTween::To<float>([&] { return nested; }, [&](float v) { nested = v; }, 60.0f, 1.0f)->SetEase(Ease::Linear);
    EXPECT_TRUE(t->IsActive());
    Step(1);  // the outer engine's frame steps its own tween once, and not the inner one's
    EXPECT_NEAR(outer, 2.0f, 1e-3f);
    EXPECT_EQ(nested, 0.0f);
    inner->Frame(kStep);
    EXPECT_NEAR(outer, 2.0f, 1e-3f);
    EXPECT_NEAR(nested, 1.0f, 1e-3f);
    inner.reset();
    Step(1);
    EXPECT_NEAR(outer, 3.0f, 1e-3f);
}

TEST_F(EngineCurrentTest, ANestedEngineKeepsItsOwnClock) {
    Step(10);
    EXPECT_EQ(Time::frameCount(), 10);
    {
        auto inner = NewEngine();
        EXPECT_EQ(Time::frameCount(), 0);
        inner->Frame(kStep);
        EXPECT_EQ(Time::frameCount(), 1);
    }
    EXPECT_EQ(Time::frameCount(), 10);
    Step(1);
    EXPECT_EQ(Time::frameCount(), 11);
}

// What one engine cached or defined is gone with it: the next engine (the next test, or a restart)
// starts clean.
class EngineStateTest : public EngineFixture {};

TEST_F(EngineStateTest, ACachedMissDoesNotOutliveItsEngine) {
    struct Case {
        const char* name;
        const char* file;
        std::string content;
        std::function<bool()> load;  // true when found
    } cases[] = {
        {"sprite", "Late/Picture.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"></svg>)",
         [] { return Sprite::Load("Late/Picture") != nullptr; }},
        {"clip", "Late/Clip.wav", testsupport::SilentWav(0.1f),
         [] { return AudioClip::Load("Late/Clip") != nullptr; }},
        {"skeleton", "Late/Skeleton.json", R"({"animations": {"idle": {"duration": 1}}})",
         [] { return SkeletonData::Load("Late/Skeleton") != nullptr; }},
        {"animator", "Late/Animator.json", R"({"states": {"Idle": {"duration": 1}}})",
         [] { return AnimatorController::Load("Late/Animator") != nullptr; }},
        {"template", "Late/Template.json", R"({"name": "Late"})",
         [] { return SceneBuilder::LoadTemplate("Late/Template") != nullptr; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture quiet;
        EXPECT_FALSE(c.load());  // missing: the miss is cached
        WriteResource(c.file, c.content);
        EXPECT_FALSE(c.load());
        Restart();
        EXPECT_TRUE(c.load());
    }
}

TEST_F(EngineStateTest, LayersAndSortingLayersAreTheEnginesOwn) {
    LayerMask::Define(20, "Temporary");
    SortingLayer::Define("Temporary", 7);
    EXPECT_EQ(LayerMask::NameToLayer("Temporary"), 20);
    EXPECT_EQ(SortingLayer::ValueOf("Temporary"), 7);
    Restart();
    testsupport::LogCapture quiet;
    EXPECT_EQ(LayerMask::NameToLayer("Temporary"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);  // the built-in ones are there from the start
    EXPECT_EQ(SortingLayer::ValueOf("Temporary"), 0);
}

TEST_F(EngineStateTest, PreDrawHooksAndTweensGoWithTheirEngine) {
    int calls = 0;
    RenderSystem::AddPreDraw([&calls] { ++calls; });
    float v = 0;
    DOTween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 10.0f);
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 1);
    RenderFrame frame;
    RenderSystem::BuildFrame(frame);
    EXPECT_EQ(calls, 1);
    Restart();
    RenderSystem::BuildFrame(frame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
    // The new engine steps its own tweens, once per frame.
    float w = 0;
    DOTween::To<float>([&] { return w; }, [&](float x) { w = x; }, 60.0f, 1.0f)->SetEase(Ease::Linear);
    Step(1);
    EXPECT_NEAR(w, 1.0f, 1e-3f);
}
