// Scene switches: behind the loading canvas (1.2 s, one load, one callback), through the
// transition object's waits, and the empty and older loading scenes' scripts.
#include "foundation/ui/UiTestSupport.h"

#include "data/level/LevelLoader.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "foundation/scenes/EmptyScene.h"
#include "foundation/scenes/GameScenes.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/scenes/LoadingScene.h"
#include "foundation/scenes/Transition.h"
#include "foundation/scenes/UICanvasLoading.h"

#include <map>

using namespace engine;

namespace {

// Counts each finished scene load by name, so a test can tell a single load from a repeated one
// even when the active scene is the same.
class SwitchTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (const char* name : {"Start", "LevelSelect", "Play", "Splash", "Home"})
            WriteScene(name, nlohmann::json::array({{{"name", std::string(name) + "Root"}}}));
        // Start is loaded before the listener is added, so it doesn't show up in the counts.
        LoadScene("Start");
        listener_ = SceneManager::AddSceneLoaded([this](const std::string& n) { ++loads[n]; });
    }
    void TearDown() override {
        // The listener holds this fixture, and the banner hook may hold a test's local counter.
        // Both are registered in places that outlive the test, so they have to be cleared here.
        SceneManager::RemoveSceneLoaded(listener_);
        UICanvasLoading::hideBannerAd = nullptr;
        UiFixture::TearDown();
    }
    // A canvas already asked to go may still be among the objects, so it is left out; otherwise a
    // finished switch could seem to have left its canvas up.
    static int Canvases() {
        int n = 0;
        Engine::Current()->ForEachObject([&](GameObject* g) { n += g->name() == "CanvasLoading(Clone)" && !g->IsDestroyRequested(); });
        return n;
    }
    static GameObject* Canvas() {
        GameObject* found = nullptr;
        Engine::Current()->ForEachObject([&](GameObject* g) {
            if (g->name() == "CanvasLoading(Clone)" && !g->IsDestroyRequested()) found = g;
        });
        return found;
    }
    static std::string Scene() { return SceneManager::GetActiveSceneName(); }
    std::map<std::string, int> loads;
    int listener_ = 0;
};

TEST_F(SwitchTest, TheCanvasShowsOneHelpCardWaitsThenTheSceneLoadsAndTheCanvasGoes) {
    int banners = 0;
    UICanvasLoading::hideBannerAd = [&] { ++banners; };
    LoadingManager::Instance()->LoadScene("LevelSelect");
    GameObject* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(banners, 1);
    auto* loading = canvas->GetComponent<UICanvasLoading>();
    ASSERT_EQ(loading->objHelp.size(), 3u);  // the shipped canvas has three cards
    int active = 0;
    for (auto& card : loading->objHelp) active += card->activeSelf();
    EXPECT_EQ(active, 1);
    // The two waits stand on either side of the 1.2 s delay: at 1.15 s nothing has been loaded,
    // and at 1.25 s the scene has changed and the canvas is gone.
    StepSeconds(1.15f);
    EXPECT_EQ(Scene(), "Start");
    EXPECT_EQ(Canvases(), 1);
    StepSeconds(0.1f);
    EXPECT_EQ(Scene(), "LevelSelect");
    EXPECT_EQ(loads["LevelSelect"], 1);
    EXPECT_EQ(Canvases(), 0);
    EXPECT_EQ(LoadingManager::Instance()->state(), LoadingManager::State::Idle);
}

TEST_F(SwitchTest, TheCallbackRunsOnceAfterTheLoadWhileTheCanvasIsStillUp) {
    int calls = 0;
    std::string sceneInCallback;
    bool canvasInCallback = false;
    LoadingManager::Instance()->LoadScene("Play", [&](const std::string& scene, LoadSceneMode) {
        ++calls;
        sceneInCallback = scene;
        // The canvas is looked up inside the callback, since that is the only moment that shows
        // the order: load first, then callback, then removal.
        canvasInCallback = Canvas() != nullptr && Canvas()->activeSelf();
    });
    StepSeconds(1.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sceneInCallback, "Play");
    EXPECT_TRUE(canvasInCallback);  // kept across the scene change
    EXPECT_EQ(Canvases(), 0);
    // The stored callback is cleared once used. If it stayed, the next switch, which passes none,
    // would run it again.
    EXPECT_FALSE(LoadingManager::Instance()->currentSceneLoadedCallback);
    // a later switch without a callback runs none
    LoadingManager::Instance()->LoadScene("LevelSelect");
    StepSeconds(1.3f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SwitchTest, ASecondRequestDuringTheWaitLoadsOnceWithTheNewerTargetAndCallback) {
    int first = 0, second = 0;
    LoadingManager* m = LoadingManager::Instance();
    m->LoadScene("Play", [&](const std::string&, LoadSceneMode) { ++first; });
    StepSeconds(0.5f);
    // The second request arrives 0.5 s into the wait. It takes over the target and the callback of
    // the running switch and shares its canvas, so Play is never loaded and its callback never
    // runs.
    m->LoadScene("LevelSelect", [&](const std::string&, LoadSceneMode) { ++second; });
    EXPECT_EQ(Canvases(), 1);
    // Two seconds are enough whether the delay runs on from the first request or begins again with
    // the second.
    StepSeconds(2);
    EXPECT_EQ(loads["Play"], 0);
    EXPECT_EQ(loads["LevelSelect"], 1);
    EXPECT_EQ(Scene(), "LevelSelect");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Canvases(), 0);
}

TEST_F(SwitchTest, ARequestWithoutCallbackKeepsTheRunningSwitchsCallback) {
    int calls = 0;
    LoadingManager* m = LoadingManager::Instance();
    m->LoadScene("Play", [&](const std::string&, LoadSceneMode) { ++calls; });
    StepSeconds(0.3f);
    // Leaving the callback out does not clear the one already stored, in contrast to passing a new
    // one, which replaces it.
    m->LoadScene("Play");
    StepSeconds(2);
    EXPECT_EQ(loads["Play"], 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SwitchTest, ASwitchStartedByTheCallbackKeepsItsOwnCanvas) {
    LoadingManager* m = LoadingManager::Instance();
    m->LoadScene("Play", [&](const std::string&, LoadSceneMode) { LoadingManager::Instance()->LoadScene("LevelSelect"); });
    StepSeconds(1.25f);
    EXPECT_EQ(Scene(), "Play");
    // The switch that is ending must not take down the canvas of the one its callback has just
    // begun. Exactly one canvas remains, and it goes after that switch's own 1.2 s.
    EXPECT_EQ(Canvases(), 1);
    StepSeconds(1.25f);
    EXPECT_EQ(Scene(), "LevelSelect");
    EXPECT_EQ(loads["Play"], 1);
    EXPECT_EQ(loads["LevelSelect"], 1);
    EXPECT_EQ(Canvases(), 0);
}

TEST_F(SwitchTest, AnotherSceneLoadDuringTheWaitDoesNotEndTheSwitch) {
    int calls = 0;
    LoadingManager::Instance()->LoadScene("Play", [&](const std::string&, LoadSceneMode) { ++calls; });
    StepSeconds(0.4f);
    // The manager must react to its own target only. If any finished load counted, Splash would
    // run the callback at 0.4 s and remove the canvas while Play was still to come.
    LoadScene("Splash");  // a direct load elsewhere in the game
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Canvases(), 1);
    StepSeconds(1);
    EXPECT_EQ(Scene(), "Play");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Canvases(), 0);
}

TEST_F(SwitchTest, ASceneTheGameDoesNotHaveEndsTheSwitchAndTheNextOneStillRuns) {
    testsupport::LogCapture log;
    int calls = 0;
    LoadingManager::Instance()->LoadScene("Nowhere", [&](const std::string&, LoadSceneMode) { ++calls; });
    StepSeconds(1.4f);
    EXPECT_TRUE(log.Contains("Nowhere"));
    // The failed switch drops its callback as well as its canvas. The last check repeats this
    // after Play has loaded, because a callback left behind would run then.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Canvases(), 0);
    EXPECT_EQ(Scene(), "Start");
    LoadingManager::Instance()->LoadScene("Play");
    StepSeconds(1.3f);
    EXPECT_EQ(Scene(), "Play");
    EXPECT_EQ(calls, 0);
}

TEST_F(SwitchTest, TheManagerIsMadeOnFirstUseAndLivesAcrossScenes) {
    LoadingManager* m = LoadingManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "LoadingManager");
    EXPECT_FLOAT_EQ(m->delayTime, 1.2f);
    // This load bypasses the manager, so it shows that the manager's object outlives a scene
    // change in which it took no part.
    LoadScene("Play");
    Step();
    EXPECT_EQ(LoadingManager::Instance(), m);
    EXPECT_TRUE(m->gameObject()->survivesSceneLoads());
}

TEST_F(SwitchTest, TheTransitionWaitsLoadsCallsBackClearsTheLoadingFlagAndGoes) {
    auto* loader = GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    loader->loading = true;
    float start = Time::time();
    // The value -1 means not called yet, and it can't pass for the 0.7 s expected below.
    float calledAt = -1;
    Transition::LoadLevel("Play", [&] { calledAt = Time::time() - start; });
    // The reference turns empty once its object is destroyed, so it can be tested at the end,
    // where a plain pointer would dangle.
    Ref<GameObject> t(GameObject::Find("Transition"));
    ASSERT_TRUE(t);
    // The checks run at about 0.45, 0.55, 0.75, 1.13 and 1.25 s. The scene loads between the first
    // two, the callback follows at about 0.7 s, and the loading flag falls between the last two.
    StepSeconds(0.45f);
    EXPECT_EQ(Scene(), "Start");
    StepSeconds(0.1f);
    EXPECT_EQ(Scene(), "Play");  // asynchronous: done at the end of the next frame
    EXPECT_TRUE(t);              // across the scene change
    StepSeconds(0.2f);
    EXPECT_NEAR(calledAt, 0.7f, 0.05f);
    // The callback does not end the transition: the flag stays set for nearly half a second more,
    // so code that waits on it is held back until then.
    EXPECT_TRUE(loader->loading);
    StepSeconds(0.38f);  // 1.13 s
    EXPECT_TRUE(loader->loading);
    StepSeconds(0.12f);
    EXPECT_FALSE(loader->loading);
    Step(2);
    EXPECT_FALSE(t);
    EXPECT_EQ(loads["Play"], 1);
}

TEST_F(SwitchTest, TheEmptySceneOpensTheStartScreenOnceAfterHalfASecond) {
    engine().RegisterScene("EmptyScene");  // the shipped scene file
    LoadScene("EmptyScene");
    ASSERT_NE(FindObjectOfType<EmptyScene>(), nullptr);
    StepSeconds(0.45f);
    EXPECT_EQ(loads["Splash"], 0);
    StepSeconds(0.1f);
    EXPECT_EQ(Scene(), "Splash");
    // The extra second gives a script that keeps asking the chance to load the scene again, which
    // the count would show.
    StepSeconds(1);
    EXPECT_EQ(loads["Splash"], 1);
}

TEST_F(SwitchTest, TheEmptySceneScriptAsksForOneLoadEvenWhenFramesKeepComing) {
    Ref<EmptyScene> script(GameObject::Create("Empty")->AddComponent<EmptyScene>());
    // frames go on while the load waits for the end of its frame
    int hook = engine().AddFrameHook(Engine::Phase::Tweens, [&] {
        if (script && script->end) script->Update();
    });
    StepSeconds(0.6f);
    // The hook holds local variables of this test by reference, so it must not outlast them.
    engine().RemoveFrameHook(hook);
    EXPECT_EQ(loads["Splash"], 1);
}

TEST_F(SwitchTest, TheOlderLoadingSceneFadesInAndOutThenOpensHome) {
    engine().RegisterScene("LoadingScene");
    LoadScene("LoadingScene");
    auto* script = FindObjectOfType<LoadingScene>();
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(script->imgFade && script->imgLoadingBar && script->imgSplash && script->imgBG && script->imgFrameLoading);
    Step();
    EXPECT_NEAR(script->imgFade->color.a, 1, 0.05f);
    // The alpha falls from 1 to 0 in about a second, so it is near 0.5 halfway, and a further
    // second later it rests at exactly 0.
    StepSeconds(0.5f);
    EXPECT_NEAR(script->imgFade->color.a, 0.5f, 0.05f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(script->imgFade->color.a, 0);
    // By now the alpha is rising again but the load has not come. The next wait reaches about 3.6
    // s, by which time Home must have been loaded, once.
    StepSeconds(1.2f);  // 2.7 s: fading out
    EXPECT_GT(script->imgFade->color.a, 0.05f);
    EXPECT_EQ(loads["Home"], 0);
    StepSeconds(0.9f);
    EXPECT_EQ(Scene(), "Home");
    EXPECT_EQ(loads["Home"], 1);
}

using GameScenesTest = testsupport::EngineFixture;

// Uses the bare engine fixture, because the scenes written by SwitchTest could hide a name that
// the registration misses. Home is not registered by the game; the tests above that open it write
// their own.
TEST_F(GameScenesTest, EveryScreenOfTheGameIsRegistered) {
    RegisterGameScenes(engine());
    for (const char* name : {"Splash", "LevelSelect", "Play", "EmptyScene", "LoadingScene"})
        EXPECT_TRUE(engine().IsSceneRegistered(name)) << name;
    EXPECT_FALSE(engine().IsSceneRegistered("Home"));
}

} // namespace
