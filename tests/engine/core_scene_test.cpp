// Scene loads: objects built from the scene file, the loaded event before their first frame,
// survivors kept, asynchronous loads.
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

using namespace engine;
using testsupport::EngineFixture;

namespace {
// Checks scene loading through the order of recorded events, the objects that can be found and the
// name of the active scene. The fixture registers two small scenes, One and Two, and points
// g_order at its own vector, so components built from scene JSON can report to the running test.
// Subscriber covers creation order, while LoadFrom asks for a load from inside different engine
// callbacks. Outside such callbacks LoadScene has finished by the time it returns, but inside one
// it is put off until the callback is over.
std::vector<std::string>* g_order = nullptr;

// Records when it is created and before its first frame.
struct Subscriber : Behaviour {
    // The null check lets a Subscriber be created while no fixture vector is attached; it then
    // records nothing.
    void Awake() override {
        if (g_order) g_order->push_back("Awake");
    }
    void Start() override {
        if (g_order) g_order->push_back("Start");
    }
};
} // namespace
ENGINE_REGISTER_COMPONENT(Subscriber)

class SceneTest : public EngineFixture {
protected:
    std::vector<std::string> order;
    void SetUp() override {
        EngineFixture::SetUp();
        g_order = &order;
        WriteScene("One", R"({"objects": [ {"name": "Sub", "components": [{"type": "Subscriber"}]},
                                             {"name": "Other", "children": [{"name": "Leaf"}]} ]})");
        WriteScene("Two", R"({"objects": [ {"name": "Second"} ]})");
    }
    void TearDown() override {
        // The base teardown runs before the pointer is cleared, so g_order still refers to a live
        // vector if anything is recorded during it.
        EngineFixture::TearDown();
        g_order = nullptr;
    }
    void WriteScene(const std::string& name, const std::string& text) {
        WriteResource("Scenes/" + name + ".json", text);
        engine().RegisterScene(name);
    }
};

TEST_F(SceneTest, LoadedEventComesAfterCreationAndBeforeTheFirstFrame) {
    SceneManager::AddSceneLoaded([this](const std::string& name) { order.push_back("loaded:" + name); });
    SceneManager::LoadScene("One");
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "One");
    EXPECT_NE(GameObject::Find("Other/Leaf"), nullptr);
    Step(1);
    // Awake and the loaded event both happen inside LoadScene, Awake first; Start waits for the
    // frame run by Step.
    EXPECT_EQ(order, (std::vector<std::string>{"Awake", "loaded:One", "Start"}));
}

TEST_F(SceneTest, ALoadReplacesTheSceneAndKeepsSurvivors) {
    SceneManager::LoadScene("One");
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, so it can be tested after the load, when a
    // raw pointer would dangle.
    Ref<GameObject> sub(GameObject::Find("Sub"));
    Step(1);
    // A load asked for during a frame happens at its end.
    struct Loader : Behaviour {
        void Update() override {
            SceneManager::LoadScene("Two");
            stillThere = GameObject::Find("Sub") != nullptr;
        }
        bool stillThere = false;
    };
    auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    Ref<Loader> rl(loader);
    Step(1);
    EXPECT_FALSE(sub);
    EXPECT_FALSE(rl);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("Second"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Two");
}

TEST_F(SceneTest, AsyncLoadFinishesAtTheEndOfTheNextFrame) {
    SceneManager::LoadScene("One");
    auto op = SceneManager::LoadSceneAsync("Two");
    EXPECT_FALSE(op->isDone);
    Step(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("Second"), nullptr);

    auto held = SceneManager::LoadSceneAsync("One");
    // With activation withheld, progress stays at 0.9 and isDone stays false however many frames
    // pass; once it is allowed, one more frame completes the load.
    held->allowSceneActivation = false;
    Step(5);
    EXPECT_FALSE(held->isDone);
    EXPECT_FLOAT_EQ(held->progress, 0.9f);
    held->allowSceneActivation = true;
    Step(1);
    EXPECT_TRUE(held->isDone);
}

TEST_F(SceneTest, UnknownOrBrokenScenesAreLoggedAndTheGameGoesOn) {
    testsupport::LogCapture log;
    SceneManager::LoadScene("NotRegistered");
    EXPECT_EQ(log.errors().size(), 1u);
    WriteScene("Broken", "{ not json");
    SceneManager::LoadScene("Broken");
    EXPECT_EQ(log.errors().size(), 2u);
    // A registered scene that fails to parse still becomes the active one, with one error logged
    // for it. The count of 2 includes the error from the unregistered name.
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Broken");
    Step(2);
}

// A load asked for while the engine is inside a call into the game's code waits until that call
// has come back, even outside a frame: the caller's object and the running routine frame must
// outlive the call.
namespace {
struct LoadFrom : Behaviour {
    // Only Awake, OnEnable, OnDisable and RoutineResume are compared in the hooks below.
    // RoutineFirstRun and Invoke just keep those hooks quiet, so that the case's trigger makes the
    // one request.
    enum class When { Awake, OnEnable, OnDisable, RoutineFirstRun, RoutineResume, Invoke } when = When::Awake;
    // Static because the load destroys the component, and the results are read after that.
    static inline bool survivedTheRequest = false;
    static inline int requests = 0;
    void Request() {
        Ref<LoadFrom> self(this);
        ++requests;
        SceneManager::LoadScene("Two");
        // True only if the load was put off: this component is still alive and nothing from Two
        // exists yet.
        survivedTheRequest = static_cast<bool>(self) && GameObject::Find("Second") == nullptr;
    }
    void Awake() override {
        if (when == When::Awake) Request();
        RegisterInvokable("Load", [this] { Request(); });
    }
    void OnEnable() override {
        if (when == When::OnEnable) Request();
    }
    void OnDisable() override {
        if (when == When::OnDisable) Request();
    }
    Routine LoadInRoutine() {
        // Without this wait the request runs inside StartCoroutine itself; with it, the request
        // runs when a later frame resumes the routine.
        if (when == When::RoutineResume) co_await NextFrame();
        Request();
        // The routine suspends once more after asking, so its frame is still in use after
        // LoadScene returns and must not have been freed by then.
        co_await NextFrame();
    }
};

// Made inactive, so that its Awake waits until the case has set `when`.
LoadFrom* MakeLoader(LoadFrom::When when) {
    GameObject* go = GameObject::Create("Loader");
    go->SetActive(false);
    auto* l = go->AddComponent<LoadFrom>();
    l->when = when;
    return l;
}

// Kept at namespace scope because a local class such as Again cannot have static data members.
int g_loadAgainAwakes = 0;
} // namespace

TEST_F(SceneTest, ALoadAskedForInsideACallIntoTheGameWaitsUntilTheCallReturns) {
    using When = LoadFrom::When;
    struct Case {
        const char* name;
        When when;
        // The triggers capture nothing, so the fixture's Step(1) is handed to them as stepOne.
        std::function<void(LoadFrom*, const std::function<void()>& stepOne)> trigger;
    } cases[] = {
        {"Awake", When::Awake, [](LoadFrom* l, auto&) { l->gameObject()->SetActive(true); }},
        {"OnEnable", When::OnEnable, [](LoadFrom* l, auto&) { l->gameObject()->SetActive(true); }},
        {"OnDisable", When::OnDisable,
         [](LoadFrom* l, auto&) {
             // Activation runs Awake and OnEnable without a request, since `when` matches neither;
             // switching off again then runs OnDisable, which asks.
             l->gameObject()->SetActive(true);
             l->gameObject()->SetActive(false);
         }},
        {"first run of a routine", When::RoutineFirstRun,
         [](LoadFrom* l, auto&) {
             l->gameObject()->SetActive(true);
             l->StartCoroutine(l->LoadInRoutine());
         }},
        {"routine resumed in a frame", When::RoutineResume,
         [](LoadFrom* l, auto& stepOne) {
             l->gameObject()->SetActive(true);
             l->StartCoroutine(l->LoadInRoutine());
             stepOne();
         }},
        {"timer", When::Invoke,
         [](LoadFrom* l, auto& stepOne) {
             l->gameObject()->SetActive(true);
             l->Invoke("Load", 0);
             stepOne();
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends in Two, so One is loaded again; otherwise an old Second object would make
        // the check in Request fail.
        SceneManager::LoadScene("One");
        LoadFrom::survivedTheRequest = false;
        LoadFrom::requests = 0;
        LoadFrom* l = MakeLoader(c.when);
        Ref<LoadFrom> ref(l);
        c.trigger(l, [this] { Step(1); });
        // Exactly one request shows that the intended hook ran and that no other hook asked as
        // well.
        EXPECT_EQ(LoadFrom::requests, 1);
        EXPECT_TRUE(LoadFrom::survivedTheRequest);
        // Once the call has come back the load has happened.
        EXPECT_EQ(SceneManager::GetActiveSceneName(), "Two");
        EXPECT_NE(GameObject::Find("Second"), nullptr);
        EXPECT_FALSE(ref);
        // Two more frames run after the component is gone, giving any routine or timer left from
        // it the chance to show up.
        Step(2);
    }
}

TEST_F(SceneTest, ALoadAskedForByTheObjectsOfALoadingSceneFollowsIt) {
    struct Chain : Behaviour {
        void Awake() override { SceneManager::LoadScene("Two"); }
    };
    // Scene JSON names components by type string, so the local class needs a registered factory
    // before its scene is loaded.
    ComponentRegistry::Register("ChainLoad", [] { return std::make_unique<Chain>(); });
    WriteScene("Chained", R"({"objects": [ {"name": "Chain", "components": [{"type": "ChainLoad"}]} ]})");
    SceneManager::LoadScene("Chained");
    // Chain asks for Two while Chained is still being built. Chained is finished first, then Two
    // replaces it, all before the outer LoadScene returns.
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Two");
    EXPECT_EQ(GameObject::Find("Chain"), nullptr);

    // A scene that loads itself on creation does not hang the game: one load per call.
    struct Again : Behaviour {
        void Awake() override {
            ++g_loadAgainAwakes;
            SceneManager::LoadScene("Again");
        }
    };
    ComponentRegistry::Register("LoadAgain", [] { return std::make_unique<Again>(); });
    WriteScene("Again", R"({"objects": [ {"name": "Again", "components": [{"type": "LoadAgain"}]} ]})");
    testsupport::LogCapture log;
    g_loadAgainAwakes = 0;
    SceneManager::LoadScene("Again");
    Step(3);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Again");
    // The bound covers the LoadScene call and the three frames after it; an endless chain would
    // never reach this line.
    EXPECT_LT(g_loadAgainAwakes, 100);
    EXPECT_TRUE(log.Contains("Scene loads keep asking for scene loads"));
}
