// The slot behind a manager's static Instance: the first live copy stays, later copies log and
// remove themselves or stay out, and the slot empties when its holder goes.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineFixture;
using testsupport::LogCapture;

namespace {
struct Manager : Behaviour {
    static inline SingleInstance<Manager> Instance;
    static inline int awakeBodies = 0;
    void Awake() override {
        if (!Instance.Claim(this)) return;
        ++awakeBodies;
    }
    void OnDestroy() override { Instance.Release(this); }
};

struct Registry : Behaviour {
    static inline SingleInstance<Registry> Instance;
    void Awake() override { Instance.Claim(this, DuplicateRule::StayOut); }
    void OnDestroy() override { Instance.Release(this); }
};

// Never releases the slot itself.
struct Forgetful : Behaviour {
    static inline SingleInstance<Forgetful> Instance;
    void Awake() override { Instance.Claim(this); }
};

struct MadeOnUse : Behaviour {
    static inline SingleInstance<MadeOnUse> instance;
    static MadeOnUse* Instance() { return instance.GetOrCreate("MadeOnUse"); }
    void Awake() override { instance.Claim(this); }
    void OnDestroy() override { instance.Release(this); }
};
} // namespace

class SingleInstanceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Manager::awakeBodies = 0;
    }
};

TEST_F(SingleInstanceTest, TheFirstStaysAndALaterCopyLogsAndRemovesItsObject) {
    Manager* first = GameObject::Create("First")->AddComponent<Manager>();
    LogCapture log;
    GameObject::Create("Second")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance.get(), first);
    EXPECT_EQ(Manager::awakeBodies, 1);
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.all()[0].find("'First' is the instance already"), std::string::npos) << log.all()[0];
    EXPECT_NE(log.all()[0].find("'Second' removes itself"), std::string::npos) << log.all()[0];
    Step(1);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
    EXPECT_EQ(Manager::Instance.get(), first);
}

TEST_F(SingleInstanceTest, StayOutKeepsTheLaterCopyAliveButOutOfTheSlot) {
    Registry* first = GameObject::Create("First")->AddComponent<Registry>();
    LogCapture log;
    Registry* second = GameObject::Create("Second")->AddComponent<Registry>();
    EXPECT_TRUE(log.Contains("'Second' stays out of it"));
    Step(1);
    EXPECT_NE(GameObject::Find("Second"), nullptr);
    EXPECT_EQ(Registry::Instance.get(), first);
    // When the first goes, the slot empties; the later copy does not step in by itself.
    Destroy(first->gameObject());
    Step(1);
    EXPECT_FALSE(Registry::Instance);
    (void)second;
}

TEST_F(SingleInstanceTest, AHolderOnItsWayOutLeavesTheSlotToItsReplacement) {
    Manager* first = GameObject::Create("First")->AddComponent<Manager>();
    Destroy(first->gameObject());
    Manager* second = GameObject::Create("Second")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance.get(), second);
    Step(1);  // the first's OnDestroy does not empty the slot it no longer holds
    EXPECT_EQ(Manager::Instance.get(), second);
}

TEST_F(SingleInstanceTest, TheSlotEmptiesWhenItsObjectGoesEvenWithoutARelease) {
    Forgetful* f = GameObject::Create("F")->AddComponent<Forgetful>();
    EXPECT_EQ(Forgetful::Instance.get(), f);
    Destroy(f->gameObject());
    Step(1);
    EXPECT_FALSE(Forgetful::Instance);
    EXPECT_EQ(Forgetful::Instance.get(), nullptr);
    // A copy made later takes the empty slot.
    Forgetful* g = GameObject::Create("G")->AddComponent<Forgetful>();
    EXPECT_EQ(Forgetful::Instance.get(), g);
}

TEST_F(SingleInstanceTest, MadeOnFirstUseOnceAndKeptAcrossSceneLoads) {
    MadeOnUse* m = MadeOnUse::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "MadeOnUse");
    EXPECT_TRUE(m->gameObject()->survivesSceneLoads());
    EXPECT_EQ(MadeOnUse::Instance(), m);
    WriteResource("Scenes/Empty.json", R"({"objects": []})");
    LoadScene("Empty");
    EXPECT_EQ(MadeOnUse::Instance(), m);
}

TEST_F(SingleInstanceTest, OldSpellingsOfTheSlotKeepWorking) {
    EXPECT_FALSE(Manager::Instance);
    Manager* first = GameObject::Create("First")->AddComponent<Manager>();
    Manager* raw = Manager::Instance;  // the raw-pointer managers' spelling
    Ref<Manager> ref = Manager::Instance.ref();
    EXPECT_EQ(raw, first);
    EXPECT_EQ(ref.get(), first);
    EXPECT_TRUE(Manager::Instance && Manager::Instance->awoken());
    EXPECT_EQ(Manager::Instance, first);
}
