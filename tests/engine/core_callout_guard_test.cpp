// An exception that leaves a call into the game's code in a frame is logged with what ran, and
// the game goes on: the other behaviours, the next frames, the other calls.
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "support/EngineFixture.h"

#include <stdexcept>

using namespace engine;
using testsupport::EngineFixture;

namespace {

// Throws from whichever callback is switched on. The counters go up before the throw, so they
// count calls made and not calls that finished.
struct Thrower : Behaviour {
    bool throwInStart = false, throwInUpdate = false, throwInLateUpdate = false;
    int updates = 0, lateUpdates = 0, invokes = 0;
    void Awake() override {
        // Registered in Awake, so the name is known by the time the test asks for a repeating
        // invoke of "Tick".
        RegisterInvokable("Tick", [this] {
            ++invokes;
            throw std::runtime_error("invoke failed");
        });
    }
    void Start() override {
        if (throwInStart) throw std::runtime_error("start failed");
    }
    void Update() override {
        ++updates;
        if (throwInUpdate) throw std::runtime_error("[json.exception.type_error.302] type must be string, but is number");
    }
    void LateUpdate() override {
        ++lateUpdates;
        // An int has no what(), so the log can only say that the type is unknown.
        if (throwInLateUpdate) throw 42;
    }
    Routine WaitOnAThrowingCondition() {
        // The condition throws instead of answering, so the failure comes out of the wait and the
        // routine never gets past it.
        co_await WaitUntil([] () -> bool { throw std::out_of_range("condition failed"); });
    }
};

struct Counter : Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
};

class CallOutGuardTest : public EngineFixture {};

TEST_F(CallOutGuardTest, EachThrowingCallIsLoggedWithWhatRanAndTheFrameGoesOn) {
    auto* t = GameObject::Create("Thrower")->AddComponent<Thrower>();
    t->throwInStart = t->throwInUpdate = t->throwInLateUpdate = true;
    // Added after the thrower, so its Update comes later in the same pass; a pass cut short by the
    // exception would leave its count at 0.
    auto* after = GameObject::Create("After")->AddComponent<Counter>();
    testsupport::LogCapture log;
    Step(3);
    EXPECT_EQ(after->updates, 3) << "a behaviour after the throwing one still runs";
    EXPECT_EQ(t->updates, 3);
    EXPECT_EQ(t->lateUpdates, 3);
    EXPECT_TRUE(log.Contains("An exception left Start on \"Thrower\": start failed; the game goes on"));
    EXPECT_TRUE(log.Contains("An exception left Update on \"Thrower\": [json.exception.type_error.302]"));
    EXPECT_TRUE(log.Contains("An exception of unknown type left LateUpdate on \"Thrower\""));
    // A Start that threw is not tried again: with one on each of the three frames there would be
    // nine errors.
    EXPECT_EQ(log.errors().size(), 7u) << "one Start, three Update, three LateUpdate";
}

TEST_F(CallOutGuardTest, AThrowingInvokeRoutineConditionOrPostedResultEndsOnlyItself) {
    auto* t = GameObject::Create("Thrower")->AddComponent<Thrower>();
    auto* after = GameObject::Create("After")->AddComponent<Counter>();
    testsupport::LogCapture log;
    t->InvokeRepeating("Tick", 0.1f, 0.1f);
    t->StartCoroutine(t->WaitOnAThrowingCondition());
    bool laterPostRan = false;
    // The failing result is posted first, so the second one runs only if the rest of the queue
    // survives it.
    engine().PostToNextFrame([] { throw std::runtime_error("a games-services result failed"); });
    engine().PostToNextFrame([&] { laterPostRan = true; });
    StepSeconds(0.35f);
    EXPECT_TRUE(laterPostRan);
    // In 0.35 seconds the invoke is due at 0.1, 0.2 and 0.3, so three calls show that a throw
    // neither stops nor delays the next.
    EXPECT_EQ(t->invokes, 3) << "a repeating invoke keeps its rate";
    EXPECT_GT(after->updates, 15);
    EXPECT_TRUE(log.Contains("An exception left a result posted to this frame: a games-services result failed"));
    EXPECT_TRUE(log.Contains("An exception left the invoke of Tick on \"Thrower\": invoke failed"));
    EXPECT_TRUE(log.Contains("An exception left a timed sequence on \"Thrower\": condition failed"));
    int routineLines = 0;
    // Each match adds 1. A routine left waiting after its failure would throw again on later
    // frames and give more than one line.
    for (auto& line : log.errors()) routineLines += line.find("timed sequence") != std::string::npos;
    EXPECT_EQ(routineLines, 1) << "the routine ended with its failure";
}

} // namespace
