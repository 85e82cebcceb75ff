// The event bus: order, duplicates, removal rules, messages and cleaning at scene loads.
#include "engine/ComponentRegistry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "foundation/events/Messenger.h"
#include "support/EngineFixture.h"

#include <fstream>

using testsupport::EngineFixture;

namespace {
// Order and number of calls are read from this list. It is global because plain functions such as
// A and B have no object to keep state in, and SetUp empties it for each test.
std::vector<std::string> g_calls;
void A() { g_calls.push_back("A"); }
void B() { g_calls.push_back("B"); }

struct SelfRemover {
    void OnRefresh() {
        g_calls.push_back("self");
        // Builds a new callback for the removal instead of keeping the one added. The two must
        // compare equal, which they do by having the same object and method.
        Messenger::RemoveListener("UI_Refresh", Callback::Of(this, &SelfRemover::OnRefresh));
    }
};

// Turns the outcome of a call into text: "L:" for a listener error, "B:" for a broadcast error,
// empty when nothing was thrown. Any other exception passes through and fails the test.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Messenger::ListenerException& e) {
        return std::string("L:") + e.what();
    } catch (const Messenger::BroadcastException& e) {
        return std::string("B:") + e.what();
    }
    return "";
}
} // namespace

class MessengerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The table is static, so listeners left by an earlier test would otherwise be called in
        // this one.
        Messenger::Cleanup();
        g_calls.clear();
    }
    void TearDown() override {
        Messenger::Cleanup();
        // Also static. Resetting it here rather than in the test that sets it keeps later tests
        // right even if that test stops early.
        Messenger::REQUIRE_LISTENER = false;
        EngineFixture::TearDown();
    }
};

TEST_F(MessengerTest, CallsInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    Messenger::AddListener("UI_Refresh", A);
    Messenger::AddListener("UI_Refresh", B);
    Messenger::AddListener("UI_Refresh", A);
    Messenger::Broadcast("UI_Refresh");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B", "A"}));
    g_calls.clear();
    // The position matters: from A, B, A the last A goes and leaves A, B, whereas removing the
    // first would leave B, A.
    Messenger::RemoveListener("UI_Refresh", A);  // the last occurrence goes
    Messenger::Broadcast("UI_Refresh");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B"}));
}

TEST_F(MessengerTest, RemovalRulesAndTheirMessages) {
    Messenger::AddListener("UI_Refresh", A);
    // Not subscribed, but the name is known: nothing happens.
    EXPECT_EQ(MessageOf([] { Messenger::RemoveListener("UI_Refresh", B); }), "");
    // Removing the last listener makes the bus forget the name as well, which is why the same
    // removal a few lines below is logged as an unknown event type.
    Messenger::RemoveListener("UI_Refresh", A);
    EXPECT_EQ(Messenger::ListenerCount("UI_Refresh"), 0u);
    // Removing from a name the bus no longer knows is no error a caller must catch: it is logged.
    testsupport::LogCapture log;
    EXPECT_EQ(MessageOf([] { Messenger::RemoveListener("UI_Refresh", A); }), "");
    EXPECT_TRUE(log.Contains("Attempting to remove listener for type \"UI_Refresh\" but Messenger doesn't know about this event type."));
    EXPECT_EQ(Messenger::ListenerCount("UI_Refresh"), 0u);
    // Broadcasting a name nobody listens to is no error, unless listeners are required.
    EXPECT_EQ(MessageOf([] { Messenger::Broadcast("Nobody"); }), "");
    Messenger::REQUIRE_LISTENER = true;
    EXPECT_EQ(MessageOf([] { Messenger::Broadcast("Nobody"); }),
              "B:Broadcasting message \"Nobody\" but no listener found. Try marking the message with "
              "Messenger.MarkAsPermanent.");
}

// The first broadcast gives self and B, the second only B. So a removal made during a broadcast
// neither skips the listener after it nor lasts less than until the next broadcast.
TEST_F(MessengerTest, ACallbackThatRemovesItselfIsStillCalledByThatBroadcast) {
    SelfRemover s;
    Messenger::AddListener("UI_Refresh", Callback::Of(&s, &SelfRemover::OnRefresh));
    Messenger::AddListener("UI_Refresh", B);
    Messenger::Broadcast("UI_Refresh");
    Messenger::Broadcast("UI_Refresh");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"self", "B", "B"}));
}

// A callback is identified by its object together with its method, so taking y's away leaves one
// entry in place.
TEST_F(MessengerTest, MethodsOfDifferentObjectsAreDifferentCallbacks) {
    SelfRemover x, y;
    Messenger::AddListener("E", Callback::Of(&x, &SelfRemover::OnRefresh));
    Messenger::AddListener("E", Callback::Of(&y, &SelfRemover::OnRefresh));
    Messenger::RemoveListener("E", Callback::Of(&y, &SelfRemover::OnRefresh));
    EXPECT_EQ(Messenger::ListenerCount("E"), 1u);
}

TEST_F(MessengerTest, ASceneLoadEmptiesTheTableButKeepsPermanentNames) {
    // The scene has no objects, so nothing subscribes again during the load, and what is heard
    // afterwards was kept by the table.
    WriteResource("Scenes/Empty.json", R"({"objects": []})");
    Messenger::AddListener("UI_Refresh", A);
    Messenger::AddListener("Kept", B);
    Messenger::MarkAsPermanent("Kept");
    LoadScene("Empty");
    Messenger::Broadcast("UI_Refresh");
    Messenger::Broadcast("Kept");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B"}));
}

namespace {
// Subscribes once when created and once before its first frame.
struct EarlySubscriber : engine::Behaviour {
    void Awake() override { Messenger::AddListener("UI_Refresh", Callback::Of(this, &EarlySubscriber::FromAwake)); }
    void Start() override { Messenger::AddListener("UI_Refresh", Callback::Of(this, &EarlySubscriber::FromStart)); }
    void FromAwake() { g_calls.push_back("from-awake"); }
    void FromStart() { g_calls.push_back("from-start"); }
};
} // namespace
// The scene file names the component as text, so the type has to be registered before a load can
// create it.
ENGINE_REGISTER_COMPONENT(EarlySubscriber)

// Objects of a scene are made before the load cleans the table: only what they subscribe from
// their first frame on is heard.
TEST_F(MessengerTest, ASubscriptionFromCreationIsCleanedByItsOwnSceneLoad) {
    WriteResource("Scenes/WithSubscriber.json", R"({"objects": [{"name": "Sub", "components": [{"type": "EarlySubscriber"}]}]})");
    LoadScene("WithSubscriber");
    // Runs the first frame, and with it Start. By then the load has cleaned the table, so this
    // subscription stays while the one from Awake is gone.
    Step(1);
    Messenger::Broadcast("UI_Refresh");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"from-start"}));
}

namespace {
int g_panelRefreshes = 0;
struct Panel : engine::Behaviour {
    void RefreshView() { ++g_panelRefreshes; }
};
} // namespace

TEST_F(MessengerTest, AListenerWhoseObjectIsGoneIsSkippedAndDropped) {
    g_panelRefreshes = 0;
    auto* kept = engine::GameObject::Create("Kept")->AddComponent<Panel>();
    auto* gone = engine::GameObject::Create("Gone")->AddComponent<Panel>();
    auto* keyed = engine::GameObject::Create("Keyed")->AddComponent<Panel>();
    Messenger::AddListener("UI_Refresh", Callback::Of(gone, &Panel::RefreshView));
    Messenger::AddListener("UI_Refresh", Callback::Of(kept, &Panel::RefreshView));
    // The lambda holds a bare pointer, so it must not run once the panel is destroyed. The first
    // argument tells the bus whose lifetime to check before calling.
    Messenger::AddListener("UI_Refresh", Callback::Keyed(keyed, "refresh", [keyed] { keyed->RefreshView(); }));
    engine::Destroy(gone->gameObject());
    engine::Destroy(keyed->gameObject());
    // Lets the destruction take effect. The broadcast then calls one of three listeners and drops
    // the other two, which brings the count down to 1.
    Step(1);
    Messenger::Broadcast("UI_Refresh");
    EXPECT_EQ(g_panelRefreshes, 1);
    EXPECT_EQ(Messenger::ListenerCount("UI_Refresh"), 1u);
    engine::Destroy(kept->gameObject());
    Step(1);
    Messenger::Broadcast("UI_Refresh");
    EXPECT_EQ(g_panelRefreshes, 1);
    EXPECT_EQ(Messenger::ListenerCount("UI_Refresh"), 0u);
}

TEST_F(MessengerTest, TheTableAndThePermanentNamesGoWithTheirEngine) {
    Messenger::AddListener("UI_Refresh", A);
    Messenger::MarkAsPermanent("Kept");
    Messenger::AddListener("Kept", B);
    // Replaces the engine, and both names must be empty afterwards, although "Kept" would have
    // survived a mere scene load.
    Restart();
    EXPECT_EQ(Messenger::ListenerCount("UI_Refresh"), 0u);
    EXPECT_EQ(Messenger::ListenerCount("Kept"), 0u);
    Messenger::AddListener("Kept", B);
    Messenger::Cleanup();  // "Kept" was permanent for the engine that went, not for this one
    EXPECT_EQ(Messenger::ListenerCount("Kept"), 0u);
}
