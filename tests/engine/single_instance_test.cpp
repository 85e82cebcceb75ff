// The slot behind a manager's static Instance: the first live copy stays, later copies log and
// remove themselves or stay out, and the slot empties when its holder goes.
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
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

// A long-lived manager as the game's are: every scene lists it, the first copy survives loads.
struct KeptManager : Behaviour {
    static inline SingleInstance<KeptManager> Instance;
    void Awake() override {
        if (!Instance.Claim(this)) return;
        DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override { Instance.Release(this); }
};
ENGINE_REGISTER_COMPONENT_AS(KeptManager, "SingleInstanceTestKeptManager")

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

namespace {
// A scene that lists the kept manager `copies` times, and a plain object.
std::string SceneListing(int copies) {
    std::string objects;
    for (int i = 0; i < copies; ++i)
        objects += R"({"name": "Kept", "components": [{"type": "SingleInstanceTestKeptManager"}]}, )";
    return R"({"objects": [)" + objects + R"({"name": "Stage"}]})";
}
} // namespace

TEST_F(SingleInstanceTest, TheCopyEachSceneListsOfAKeptManagerGoesQuietlyAndOthersWarn) {
    WriteResource("Scenes/ListsOne.json", SceneListing(1));
    WriteResource("Scenes/ListsTwo.json", SceneListing(2));
    LogCapture log;
    // The first scene lists it twice: the second copy has no earlier scene's instance to give way to.
    LoadScene("ListsTwo");
    Step(1);
    KeptManager* kept = KeptManager::Instance.get();
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("'Kept' is the instance already; the later copy on 'Kept' removes itself"),
              std::string::npos)
        << log.warnings()[0];

    // Every later scene brings its own copies: expected, an info line each, and they go.
    for (const char* scene : {"ListsOne", "ListsOne", "ListsTwo"}) {
        SCOPED_TRACE(scene);
        log.Clear();
        LoadScene(scene);
        Step(1);
        EXPECT_EQ(KeptManager::Instance.get(), kept);
        EXPECT_TRUE(log.warnings().empty()) << log.warnings()[0];
        EXPECT_TRUE(log.Contains("the scene's copy on 'Kept' removes itself; 'Kept' is kept"));
        int copies = 0;
        engine().ForEachObject([&](GameObject* g) { copies += g->GetComponent<KeptManager>() != nullptr; });
        EXPECT_EQ(copies, 1);
    }

    // A copy made by code while the kept one lives warns.
    log.Clear();
    GameObject::Create("ByCode")->AddComponent<KeptManager>();
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("'Kept' is the instance already; the later copy on 'ByCode' removes itself"),
              std::string::npos)
        << log.warnings()[0];
}
