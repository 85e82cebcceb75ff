// Objects, transforms, life-cycle calls, destroy at the end of the frame and Ref handles.
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <utility>

using namespace engine;
using testsupport::EngineFixture;

namespace {
// Where behaviours report their calls. They are made by the engine and know nothing of the
// fixture, hence a global. Recorder checks it for null; the small behaviours inside the tests do
// not, so they may run only between SetUp and TearDown.
std::vector<std::string>* g_events = nullptr;

// Writes each life-cycle call as "label:call". On an active object Awake and OnEnable run inside
// AddComponent, so a label set on the returned pointer is too late for them and they are written
// as "R"; on an inactive object it is in time.
struct Recorder : Behaviour {
    std::string label = "R";
    void Log(const char* what) {
        if (g_events) g_events->push_back(label + ":" + what);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    // Without a "label" setting the current one stays.
    void Configure(const nlohmann::json& s) override { label = s.value("label", label); }
};
} // namespace
// Lets a scene description ask for this behaviour by its type name, as the Instantiate test does.
ENGINE_REGISTER_COMPONENT(Recorder)

class ObjectsTest : public EngineFixture {
protected:
    std::vector<std::string> events;
    void SetUp() override {
        EngineFixture::SetUp();
        g_events = &events;
    }
    // The engine goes first, while g_events still points at a live list, so a Recorder called
    // during the teardown has somewhere to write. Clearing the pointer first would lose those
    // calls, and not clearing it would leave it dangling after the test.
    void TearDown() override {
        EngineFixture::TearDown();
        g_events = nullptr;
    }
};

TEST_F(ObjectsTest, LifeCycleOrderAcrossFrames) {
    GameObject::Create("A")->AddComponent<Recorder>();
    // No frame has run yet: these two calls belong to AddComponent, while Start waits for the
    // first frame and comes only once.
    EXPECT_EQ(events, (std::vector<std::string>{"R:Awake", "R:OnEnable"}));
    Step(1);
    Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"R:Awake", "R:OnEnable", "R:Start", "R:Update", "R:LateUpdate",
                                                "R:Update", "R:LateUpdate"}));
}

// A frame calls Update and LateUpdate only on behaviours that have their own; the rest leave the
// per-frame lists at once. Those that stay are called in the order they came, through a destroy
// in the middle, one added during the frame (it starts on the next) and many quiet ones.
TEST_F(ObjectsTest, UpdatesKeepTheirOrderWhileQuietBehavioursAndDestroysComeAndGo) {
    struct Quiet : Behaviour {};
    struct LateOnly : Behaviour {
        void LateUpdate() override { g_events->push_back("L:LateUpdate"); }
    };
    struct Spawner : Behaviour {
        bool done = false;
        // Adds one object in the middle of the first frame's updates. The flag keeps later frames
        // from adding more, which would change the expected lists.
        void Update() override {
            if (done) return;
            done = true;
            GameObject::Create("New")->AddComponent<Recorder>()->label = "N";
        }
    };
    auto recorder = [](const char* label) {
        GameObject* g = GameObject::Create(label);
        g->AddComponent<Quiet>();
        g->AddComponent<Recorder>()->label = label;
        return g;
    };
    recorder("A");
    GameObject* b = recorder("B");
    for (int i = 0; i < 50; ++i) GameObject::Create("Q")->AddComponent<Quiet>();
    GameObject::Create("L")->AddComponent<LateOnly>();
    recorder("C");
    GameObject::Create("S")->AddComponent<Spawner>();
    Step(1);
    // Returns the calls since the last time it was asked and empties the list. "LateUpdate" ends
    // with "Update" too, so both kinds pass, while Awake, Start and the others are dropped.
    auto frameCalls = [this] {
        std::vector<std::string> calls;
        for (const std::string& e : events)
            if (e.ends_with("Update")) calls.push_back(e);
        events.clear();
        return calls;
    };
    using Calls = std::vector<std::string>;
    // N is missing here: it was made during this frame's updates, so its first Update and
    // LateUpdate belong to the next frame.
    EXPECT_EQ(frameCalls(), (Calls{"A:Update", "B:Update", "C:Update", "A:LateUpdate", "B:LateUpdate", "L:LateUpdate",
                                   "C:LateUpdate"}));
    // Asked for between frames, so B gets no call at all in the next one. A destroy asked for
    // during an Update leaves its target alive until that frame ends.
    Destroy(b);
    Step(1);
    EXPECT_EQ(frameCalls(), (Calls{"A:Update", "C:Update", "N:Update", "A:LateUpdate", "L:LateUpdate", "C:LateUpdate",
                                   "N:LateUpdate"}));
    recorder("D");
    Step(1);
    EXPECT_EQ(frameCalls(), (Calls{"A:Update", "C:Update", "N:Update", "D:Update", "A:LateUpdate", "L:LateUpdate",
                                   "C:LateUpdate", "N:LateUpdate", "D:LateUpdate"}));
}

// A frame passes by what is disabled, inactive or not started without looking at it, yet what an
// earlier behaviour switches in the same pass counts at once: switched off, it is not called;
// switched back on (it had started), it is called later in that pass; an object woken then
// starts on the next frame, in its place in the order.
TEST_F(ObjectsTest, WhatAnEarlierBehaviourSwitchesInAFrameCountsInThatSamePass) {
    // Runs a given action once, from inside its own Update. The exchange empties next before the
    // call, so the action does not repeat on the following frame. It is added first, so everything
    // it switches comes later in the same pass.
    struct Switcher : Behaviour {
        std::function<void()> next;
        void Update() override {
            if (next) std::exchange(next, nullptr)();
        }
    };
    auto* sw = GameObject::Create("S")->AddComponent<Switcher>();
    auto* t = GameObject::Create("T")->AddComponent<Recorder>();
    t->label = "T";
    GameObject* sleeper = GameObject::Create("D");
    // Switched off before the Recorder is added, so Awake waits for activation and the label is
    // already "D" when it comes.
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>()->label = "D";
    auto* off = GameObject::Create("E")->AddComponent<Recorder>();
    off->label = "E";
    // E has had its Awake and OnEnable but is off before the first frame, so unlike T it has not
    // started when it is switched on again.
    off->SetEnabled(false);
    auto* last = GameObject::Create("Z")->AddComponent<Recorder>();
    last->label = "Z";
    Step(1);
    events.clear();
    using Calls = std::vector<std::string>;

    sw->next = [&] { t->SetEnabled(false); };
    Step(1);
    // T loses its LateUpdate as well as its Update, for it is still disabled when the late pass
    // comes.
    EXPECT_EQ(events, (Calls{"T:OnDisable", "Z:Update", "Z:LateUpdate"}));
    events.clear();

    sw->next = [&] {
        t->SetEnabled(true);
        off->SetEnabled(true);
        sleeper->SetActive(true);
    };
    Step(1);
    // T had started on the first frame, so it is updated in the pass that switches it on. D and E
    // have not started, so they get only their enabling calls here.
    EXPECT_EQ(events, (Calls{"T:OnEnable", "E:OnEnable", "D:Awake", "D:OnEnable", "T:Update", "Z:Update",
                             "T:LateUpdate", "Z:LateUpdate"}));
    events.clear();
    Step(1);
    // D starts before E although E was enabled first: the order is that in which the behaviours
    // were added, not that in which they woke. Both starts come before the first Update of the
    // frame.
    EXPECT_EQ(events, (Calls{"D:Start", "E:Start", "T:Update", "D:Update", "E:Update", "Z:Update", "T:LateUpdate",
                             "D:LateUpdate", "E:LateUpdate", "Z:LateUpdate"}));
}

// A behaviour added to an object while a newer engine is current is that engine's to call; when
// its object goes in the older engine's frame, it leaves the newer engine's lists too. One with
// no Update of its own, off every list, outlives that engine and still switches off.
TEST_F(ObjectsTest, ABehaviourAddedUnderANewerEngineLeavesItsListsWhenItsObjectGoes) {
    struct Killer : Behaviour {
        GameObject* target = nullptr;
        void Update() override {
            // The target is cleared as the destroy is asked for, since the pointer is no longer
            // valid once this frame has ended.
            if (target) Destroy(std::exchange(target, nullptr));
        }
    };
    struct QuietRecorder : Behaviour {
        void OnDisable() override { g_events->push_back("Q:OnDisable"); }
    };
    auto* killer = GameObject::Create("K")->AddComponent<Killer>();
    GameObject* x = GameObject::Create("X");
    GameObject* y = GameObject::Create("Y");
    // From here the inner engine is current, so the two behaviours below are its to call, although
    // their objects were made under the fixture's engine.
    auto inner = std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
    x->AddComponent<Recorder>()->label = "X";
    y->AddComponent<QuietRecorder>();
    events.clear();
    // X stays silent: the fixture's engine does not call a behaviour that was added under another
    // one.
    Step(1);  // the fixture's engine
    EXPECT_TRUE(events.empty());
    inner->Frame(kStep);
    EXPECT_EQ(events, (std::vector<std::string>{"X:Start", "X:Update", "X:LateUpdate"}));
    events.clear();
    killer->target = x;
    Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"X:OnDisable", "X:OnDestroy"}));
    events.clear();
    // X is gone by now. If the inner engine still listed it, this frame would call a destroyed
    // behaviour.
    inner->Frame(kStep);
    EXPECT_TRUE(events.empty());
    inner.reset();
    // The engine under which this behaviour was added no longer exists, so switching it off must
    // not reach back into that engine.
    y->SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"Q:OnDisable"}));
}

TEST_F(ObjectsTest, InactiveObjectsWaitForActivationAndDisableOnDeactivation) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    // The child is never switched off itself; its parent alone keeps it inactive and holds back
    // its Awake.
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>();
    Step(1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"R:Awake", "R:OnEnable"}));
    events.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake comes once in a behaviour's life, so the second activation brings only OnEnable.
    EXPECT_EQ(events, (std::vector<std::string>{"R:OnDisable", "R:OnEnable"}));
}

TEST_F(ObjectsTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsTestFalseAfter) {
    struct Killer : Behaviour {
        GameObject* target = nullptr;
        bool seenAlive = false;
        void Update() override {
            if (!target) return;
            Destroy(target);
            Destroy(target);  // twice is harmless
            // The handle is made after both destroys and still tests true, because the object
            // lives until the end of the frame.
            seenAlive = Ref<GameObject>(target) ? true : false;
            target = nullptr;
        }
    };
    GameObject* victim = GameObject::Create("Victim");
    victim->AddComponent<Recorder>();
    GameObject* child = GameObject::Create("Child", victim->transform());
    // Only the root is destroyed, yet the handles to its child and to its component must turn
    // false with it.
    Ref<GameObject> rv(victim), rc(child);
    Ref<Recorder> rr(victim->GetComponent<Recorder>());
    auto* k = GameObject::Create("K")->AddComponent<Killer>();
    k->target = victim;
    Step(1);
    EXPECT_TRUE(k->seenAlive);
    EXPECT_FALSE(rv);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rr);
    // Stops the test on a short list, where size() - 2 would wrap round to a huge index.
    ASSERT_GE(events.size(), 2u);
    // Only the end of the list matters, after the calls of Awake, Start and the frame: OnDisable
    // comes before OnDestroy, once each.
    EXPECT_EQ(events[events.size() - 2], "R:OnDisable");
    EXPECT_EQ(events.back(), "R:OnDestroy");
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
}

TEST_F(ObjectsTest, TimedDestroy) {
    GameObject* g = GameObject::Create("Later");
    Ref<GameObject> r(g);
    Destroy(g, 1.0f);
    // 0.9 seconds is short of the delay; the further 0.2 make 1.1 and pass it, which leaves room
    // for the rounding of frame steps.
    StepSeconds(0.9f);
    EXPECT_TRUE(r);
    StepSeconds(0.2f);
    EXPECT_FALSE(r);
}

TEST_F(ObjectsTest, TransformsComposeAndSetParentKeepsWorldOrLocalPlacement) {
    GameObject* a = GameObject::Create("A");
    a->transform()->SetLocalPosition({10, 0, 0});
    a->transform()->SetLocalScale({2, 2, 1});
    a->transform()->SetLocalEulerZ(90);
    GameObject* b = GameObject::Create("B", a->transform());
    b->transform()->SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and moves by 10 to (10, 2).
    Vector3 w = b->transform()->position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);

    GameObject* c = GameObject::Create("C");
    c->transform()->SetLocalPosition({5, 5, 0});
    // To stay at (5, 5) in the world, C must take a new local position: its offset from A is (-5,
    // 5), which turned back by 90 degrees is (5, 5) and halved is (2.5, 2.5).
    c->transform()->SetParent(a->transform());  // keeps world placement
    Vector3 cw = c->transform()->position();
    EXPECT_NEAR(cw.x, 5, 1e-4);
    EXPECT_NEAR(cw.y, 5, 1e-4);

    GameObject* d = GameObject::Create("D");
    d->transform()->SetLocalPosition({1, 0, 0});
    d->transform()->SetParent(a->transform(), false);  // keeps local placement
    // D now stands where B does, at a height of 2; had it kept its world placement, y would be 0.
    EXPECT_NEAR(d->transform()->position().y, 2, 1e-4);
    EXPECT_EQ(a->transform()->childCount(), 3);
    // New children go to the end, so after B and C the third one has index 2.
    EXPECT_EQ(d->transform()->GetSiblingIndex(), 2);
    d->transform()->SetAsFirstSibling();
    EXPECT_EQ(a->transform()->GetChild(0), d->transform());
}

TEST_F(ObjectsTest, FindByChildPathAndByName) {
    GameObject* panel = GameObject::Create("PanelPause");
    GameObject* content = GameObject::Create("Content", panel->transform());
    GameObject* button = GameObject::Create("ButtonClose", content->transform());
    EXPECT_EQ(panel->transform()->Find("Content/ButtonClose"), button->transform());
    EXPECT_EQ(panel->transform()->Find("Content/Nope"), nullptr);
    // A bare name is found at any depth, and a path with slashes starts from a root object.
    EXPECT_EQ(GameObject::Find("ButtonClose"), button);
    EXPECT_EQ(GameObject::Find("PanelPause/Content/ButtonClose"), button);
    // The button's own switch stays on, but under an inactive parent the search through the scene
    // passes it by.
    content->SetActive(false);
    EXPECT_EQ(GameObject::Find("ButtonClose"), nullptr);
    EXPECT_EQ(panel->transform()->Find("Content/ButtonClose"), button->transform());  // inactive ones too
}

TEST_F(ObjectsTest, InstantiateCopiesTheTreeThroughSettings) {
    // In a braced list, pairs that begin with a text become an object. The extra braces around the
    // component and the child make each a list of one object.
    nlohmann::json desc = {{"name", "Card"},
                           {"position", {1, 2, 0}},
                           {"components", {{{"type", "Recorder"}, {"label", "card"}}}},
                           {"children", {{{"name", "Icon"}, {"active", false}}}}};
    GameObject* card = SceneBuilder::Build(desc, nullptr, "test");
    ASSERT_NE(card, nullptr);
    // The label is already "card" in Awake, so the settings are applied before the first
    // life-cycle call.
    EXPECT_EQ(events, (std::vector<std::string>{"card:Awake", "card:OnEnable"}));
    GameObject* copy = Instantiate(card);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Card(Clone)");
    EXPECT_EQ(copy->transform()->position(), (Vector3{1, 2, 0}));
    ASSERT_NE(copy->GetComponent<Recorder>(), nullptr);
    // A copy made without the settings would have the default "R".
    EXPECT_EQ(copy->GetComponent<Recorder>()->label, "card");
    Transform* icon = copy->transform()->Find("Icon");
    ASSERT_NE(icon, nullptr);
    // Checks the icon's own switch, which must come from the description, as the copy's root is
    // active.
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
}

TEST_F(ObjectsTest, LayersByName) {
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // An unknown name gives -1, which cannot be mistaken for a layer.
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    // One definition serves both directions, name to number and number to name.
    LayerMask::Define(8, "FX");
    EXPECT_EQ(LayerMask::NameToLayer("FX"), 8);
    EXPECT_EQ(LayerMask::LayerToName(8), "FX");
}
