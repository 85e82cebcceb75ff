// Timed sequences and named timers, stepped frame by frame on the headless engine.
#include "engine/Behaviour.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using testsupport::EngineFixture;

namespace {
// Host for the routines under test. Each step is recorded as "name@frame", so one comparison of
// the trace checks the order and the frame together.
struct Host : Behaviour {
    std::vector<std::string> trace;
    // The frame count is 0 until the first Step, so a mark made directly by the starting call ends
    // in "@0".
    void Mark(const std::string& s) { trace.push_back(s + "@" + std::to_string(Time::frameCount())); }

    Routine Seconds(float s) {
        Mark("start");
        co_await WaitForSeconds(s);
        Mark("after");
    }
    Routine Frames() {
        Mark("a");
        co_await NextFrame();
        Mark("b");
        co_await NextFrame();
        Mark("c");
    }
    Routine Child() {
        Mark("child-start");
        co_await WaitForSeconds(0.1f);
        Mark("child-end");
    }
    // Ends without suspending, so its whole body runs inside the call that starts or awaits it.
    Routine InstantChild() {
        Mark("instant");
        co_return;
    }
    // Awaits one child that ends at once and one that really waits, so a single trace shows both
    // ways back to the parent.
    Routine Parent() {
        Mark("parent-start");
        co_await InstantChild();
        Mark("parent-mid");
        co_await Child();
        Mark("parent-end");
    }
    // Read by the predicates of both waits below; the tests change it between frames.
    bool flag = false;
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        Mark("until");
    }
    Routine While() {
        // This wait goes on when its predicate turns false. With the negation it resumes on the
        // same change of the flag as Until().
        co_await WaitWhile([this] { return !flag; });
        Mark("while");
    }
    Routine EndFrame() {
        Mark("before-end");
        co_await EndOfFrame();
        Mark("end");
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime(0.5f);
        Mark("real");
    }
    Routine Throws() {
        // The wait moves the throw out of the starting call and into a later frame, where the
        // engine has to catch it.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

// The game object belongs to the engine. The tests borrow this pointer and must not use it after
// the object is destroyed.
Host* MakeHost(const char* name = "Host") { return GameObject::Create(name)->AddComponent<Host>(); }
} // namespace

class RoutineTest : public EngineFixture {};

TEST_F(RoutineTest, RunsToItsFirstWaitInsideTheCall) {
    Host* h = MakeHost();
    h->StartCoroutine(h->Seconds(0.5f));
    // No frame has been stepped, so the mark can only come from inside StartCoroutine.
    ASSERT_EQ(h->trace.size(), 1u);
    EXPECT_EQ(h->trace[0], "start@0");
}

TEST_F(RoutineTest, WaitForSecondsResumesInTheFirstFrameAtOrPastTheTime) {
    Host* h = MakeHost();
    // Quarter seconds are exact in binary, so 0.25 + 0.5 meets 0.75 without rounding and the test
    // really hits the moment the wait is due.
    Step(1, 0.25f);  // t = 0.25
    h->StartCoroutine(h->Seconds(0.5f));
    Step(1, 0.25f);
    EXPECT_EQ(h->trace.size(), 1u);
    Step(1, 0.25f);  // t = 0.75: due exactly now
    // Started in frame 1 at 0.25 s, still waiting in frame 2 at 0.5 s, due in frame 3 at 0.75 s.
    EXPECT_EQ(h->trace, (std::vector<std::string>{"start@1", "after@3"}));
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    Host* h = MakeHost();
    // At half speed one game second takes two real seconds, which separates the two equally long
    // waits.
    Time::SetTimeScale(0.5f);
    h->StartCoroutine(h->Seconds(0.5f));
    h->StartCoroutine(h->Realtime());
    // 0.6 real seconds are past the 0.5 s real-time wait, while 0.3 game seconds are short of the
    // scaled one. The next step brings game time to 0.55 s and ends that one too.
    StepSeconds(0.3f);  // game time 0.3 s = 0.6 real seconds
    // rfind(text, 0) == 0 tests for a prefix, which leaves the frame number after the mark open.
    EXPECT_NE(std::find_if(h->trace.begin(), h->trace.end(), [](auto& s) { return s.rfind("real", 0) == 0; }),
              h->trace.end());
    EXPECT_EQ(std::count_if(h->trace.begin(), h->trace.end(), [](auto& s) { return s.rfind("after", 0) == 0; }), 0);
    StepSeconds(0.25f);
    EXPECT_EQ(std::count_if(h->trace.begin(), h->trace.end(), [](auto& s) { return s.rfind("after", 0) == 0; }), 1);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    Host* h = MakeHost();
    h->StartCoroutine(h->Frames());
    Step(1);
    Step(1);
    EXPECT_EQ(h->trace, (std::vector<std::string>{"a@0", "b@1", "c@2"}));
}

TEST_F(RoutineTest, ChildRoutinesAreAwaitedToTheirEnd) {
    Host* h = MakeHost();
    h->StartCoroutine(h->Parent());
    // An instant child does not make the parent wait.
    EXPECT_EQ(h->trace, (std::vector<std::string>{"parent-start@0", "instant@0", "parent-mid@0", "child-start@0"}));
    StepSeconds(0.2f);
    ASSERT_EQ(h->trace.size(), 6u);
    // Compares just the name and the "@": what matters is that the parent resumes in the same
    // frame, not which frame that is.
    EXPECT_EQ(h->trace[4].substr(0, 10), "child-end@");
    // The parent goes on in the frame the child ended.
    EXPECT_EQ(h->trace[5].substr(h->trace[5].find('@')), h->trace[4].substr(h->trace[4].find('@')));
}

TEST_F(RoutineTest, PredicateWaitsAreCheckedFromTheNextFrame) {
    Host* h = MakeHost();
    h->flag = true;
    h->StartCoroutine(h->Until());
    // The predicate is already true at the start, yet the routine still waits until frame 1.
    EXPECT_TRUE(h->trace.empty());
    Step(1);
    EXPECT_EQ(h->trace, (std::vector<std::string>{"until@1"}));

    h->trace.clear();
    h->flag = false;
    h->StartCoroutine(h->While());
    Step(3);
    EXPECT_TRUE(h->trace.empty());
    h->flag = true;
    Step(1);
    // One frame was stepped before and three while the flag was false, so the change is seen in
    // frame 5.
    EXPECT_EQ(h->trace, (std::vector<std::string>{"while@5"}));
}

// g++ 12 releases twice the captures with destructors of a lambda built inside a co_await
// expression; such a wait must be named first. A wait built in place takes any number of captures
// without destructors (more than the std::function's own buffer holds), and a named wait holds a
// shared_ptr; under the sanitizers both run clean and the shared_ptr is released exactly once.
template <class W>
concept AwaitableAsTemporary = requires(W&& w) { std::move(w).operator co_await(); } || requires(W&& w) { std::move(w).await_ready(); };

TEST_F(RoutineTest, PredicateWaitsReleaseTheirCapturesOnce) {
    struct Waiter : Behaviour {
        // The predicate asks for a sum of 4 with each of these set to 1, so a captured pointer
        // that was damaged would very likely show.
        int a = 0, b = 0, c = 0, d = 0;
        bool flag = false;
        std::vector<std::string> trace;
        Routine InPlace() {
            int* pa = &a;
            int* pb = &b;
            int* pc = &c;
            int* pd = &d;
            co_await WaitUntil([this, pa, pb, pc, pd] { return flag && *pa + *pb + *pc + *pd == 4; });
            trace.push_back("in place");
        }
        // The pointer is taken by value and so lives in the routine's frame; the predicate holds a
        // further copy. Both must be released when the routine is done.
        Routine Named(std::shared_ptr<bool> ready) {
            WaitWhile notYet([ready] { return !*ready; });
            co_await notYet;
            trace.push_back("named");
        }
    };
    auto* w = GameObject::Create("Waiter")->AddComponent<Waiter>();
    auto ready = std::make_shared<bool>(false);
    w->StartCoroutine(w->InPlace());
    w->StartCoroutine(w->Named(ready));
    Step(2);
    // Both waits have been checked and found false here. Their captures must stay intact until the
    // later frame that lets them through.
    EXPECT_TRUE(w->trace.empty());
    w->a = w->b = w->c = w->d = 1;
    w->flag = true;
    *ready = true;
    Step(1);
    EXPECT_EQ(w->trace, (std::vector<std::string>{"in place", "named"}));
    Step(1);
    // Only the test's own pointer is left: the parameter and the captured copy have each been
    // released. A second release would bring the count too low.
    EXPECT_EQ(ready.use_count(), 1);

    // The first lambda holds a shared_ptr and so has a destructor that does work; the second holds
    // a plain pointer and has none. The concept must refuse a temporary wait for the first and
    // allow it for the second.
    auto held = std::make_shared<int>(1);
    auto holding = [held] { return *held > 0; };
    auto plain = [p = held.get()] { return *p > 0; };
    EXPECT_FALSE(AwaitableAsTemporary<decltype(WaitUntil(holding))>);
    EXPECT_FALSE(AwaitableAsTemporary<decltype(WaitWhile(holding))>);
    EXPECT_TRUE(AwaitableAsTemporary<decltype(WaitUntil(plain))>);
    // The two owners are this variable and the capture in the lambda. The decltype expressions are
    // not evaluated, so they make no copies.
    EXPECT_EQ(held.use_count(), 2);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    // Starts the routine from LateUpdate, so it begins to wait when the frame is already in that
    // phase. The end of that same frame must still resume it.
    struct Late : Behaviour {
        Host* host = nullptr;
        void LateUpdate() override {
            // Limits the start to frame 1; without it each further frame would add marks.
            if (Time::frameCount() == 1) host->StartCoroutine(host->EndFrame());
        }
    };
    Host* h = MakeHost();
    h->gameObject()->AddComponent<Late>()->host = h;
    Step(1);
    EXPECT_EQ(h->trace, (std::vector<std::string>{"before-end@1", "end@1"}));
}

TEST_F(RoutineTest, StopsWhenTheHostIsDestroyedOrDeactivated) {
    Host* a = MakeHost("A");
    Host* b = MakeHost("B");
    // Becomes false once the object is destroyed. The raw pointer would dangle by then, so the
    // last check asks this one instead.
    Ref<Host> ra(a);
    a->StartCoroutine(a->Frames());
    b->StartCoroutine(b->Frames());
    Destroy(a->gameObject());
    b->gameObject()->SetActive(false);
    Step(3);
    // The first mark was made by the starting call, before the deactivation; the marks after the
    // waits must not follow.
    EXPECT_EQ(b->trace, (std::vector<std::string>{"a@0"}));
    EXPECT_FALSE(ra);
}

TEST_F(RoutineTest, StopCoroutineAndStopAllCoroutines) {
    Host* h = MakeHost();
    Coroutine first = h->StartCoroutine(h->Frames());
    h->StartCoroutine(h->Seconds(0.1f));
    h->StopCoroutine(first);
    Step(10);
    // The stopped routine leaves its first mark only. At 60 frames a second, 0.1 s is 6 frames, so
    // the other one ends in frame 6.
    EXPECT_EQ(h->trace, (std::vector<std::string>{"a@0", "start@0", "after@6"}));

    h->trace.clear();
    h->StartCoroutine(h->Frames());
    h->StartCoroutine(h->Seconds(0.1f));
    h->StopAllCoroutines();
    Step(10);
    // The second round starts in frame 10. Both first marks are made by the starting calls, and
    // stopping them all prevents the rest.
    EXPECT_EQ(h->trace, (std::vector<std::string>{"a@10", "start@10"}));
}

TEST_F(RoutineTest, AStopTakesItsOwnRoutineOnlyAfterEndedOnesHaveLeft) {
    Host* a = MakeHost("A");
    Host* b = MakeHost("B");
    std::vector<Coroutine> instant;
    // These end inside their starting calls, but their handles are kept. A handle must go on
    // meaning its own routine after the ended ones leave the list; if it meant a position, the
    // stops below could hit a neighbour.
    for (int k = 0; k < 5; ++k) instant.push_back(a->StartCoroutine(a->InstantChild()));
    a->StartCoroutine(a->Frames());
    Coroutine bFrames = b->StartCoroutine(b->Frames());
    Coroutine bSeconds = b->StartCoroutine(b->Seconds(0.1f));
    Step(1);  // the instant ones have ended and left the list
    a->StopCoroutine(bSeconds);    // another host's routine: nothing stops
    a->StopCoroutine(instant[2]);  // ended and gone: nothing stops
    b->StopCoroutine(bFrames);
    Step(10);
    EXPECT_EQ(a->trace, (std::vector<std::string>{"instant@0", "instant@0", "instant@0", "instant@0", "instant@0", "a@0", "b@1",
                                                  "c@2"}));
    // The stopped routine had already resumed once in frame 1, so "b@1" is there and "c@2" is not.
    // The other host's attempt to stop the timed routine had no effect, so it ends in frame 6.
    EXPECT_EQ(b->trace, (std::vector<std::string>{"a@0", "start@0", "b@1", "after@6"}));
}

TEST_F(RoutineTest, AFailingRoutineEndsAndIsLogged) {
    testsupport::LogCapture log;
    Host* h = MakeHost();
    h->StartCoroutine(h->Throws());
    Step(2);
    EXPECT_TRUE(log.Contains("boom"));
    // The host must stay usable after the failure: a new routine on it makes all three of its
    // marks.
    h->StartCoroutine(h->Frames());
    Step(2);
    EXPECT_EQ(h->trace.size(), 3u);
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartARoutine) {
    testsupport::LogCapture log;
    Host* h = MakeHost();
    h->gameObject()->SetActive(false);
    // The argument creates the routine before StartCoroutine can refuse it. The empty trace shows
    // that creating a routine does not run its body; the handle returned tests as false.
    EXPECT_FALSE(h->StartCoroutine(h->Frames()));
    EXPECT_TRUE(h->trace.empty());
    EXPECT_EQ(log.errors().size(), 1u);
}

class InvokeTest : public EngineFixture {};

namespace {
// Kept outside the component so that it can still be read after the host is destroyed.
int g_calls = 0;
struct Timers : Behaviour {
    std::vector<float> calls;
    std::vector<float> ticks;
    // Names become callable here. The tests call Invoke right after AddComponent, so Awake has to
    // run within that call. The callbacks hold a plain pointer to the host and must not run once
    // it is gone.
    void Awake() override {
        RegisterInvokable("FindMatches", [this] {
            calls.push_back(Time::time());
            ++g_calls;
        });
        RegisterInvokable("TimeModeTimer", [this] { ticks.push_back(Time::time()); });
    }
};
} // namespace

TEST_F(InvokeTest, InvokeRunsOnceAfterItsDelay) {
    auto* t = GameObject::Create("T")->AddComponent<Timers>();
    t->Invoke("FindMatches", 0.5f);
    EXPECT_TRUE(t->IsInvoking("FindMatches"));
    StepSeconds(0.45f);
    EXPECT_TRUE(t->calls.empty());
    StepSeconds(0.1f);
    ASSERT_EQ(t->calls.size(), 1u);
    EXPECT_GE(t->calls[0], 0.5f);
    // Two steps of room allow for the first frame at or past the delay and for rounding in the
    // summed frame times.
    EXPECT_LT(t->calls[0], 0.5f + 2 * kStep);
    EXPECT_FALSE(t->IsInvoking("FindMatches"));
}

TEST_F(InvokeTest, RepeatingRunsAtItsRateUntilCancelled) {
    auto* t = GameObject::Create("T")->AddComponent<Timers>();
    t->InvokeRepeating("TimeModeTimer", 1.0f, 1.0f);
    StepSeconds(3.5f);
    // The calls fall at about 1, 2 and 3 seconds; the fourth would be due at 4, after the 3.5
    // stepped here.
    EXPECT_EQ(t->ticks.size(), 3u);
    t->CancelInvoke("TimeModeTimer");
    // Without a name the question covers the pending calls of the host under any name.
    EXPECT_FALSE(t->IsInvoking());
    StepSeconds(2.0f);
    EXPECT_EQ(t->ticks.size(), 3u);
}

TEST_F(InvokeTest, CancelByNameCancelsEveryPendingCallOfThatNameOnly) {
    auto* t = GameObject::Create("T")->AddComponent<Timers>();
    t->Invoke("FindMatches", 0.2f);
    // A second pending call under the same name: cancelling must remove both, not just the first
    // one found.
    t->Invoke("FindMatches", 0.4f);
    t->InvokeRepeating("TimeModeTimer", 0.1f, 0.1f);
    t->CancelInvoke("FindMatches");
    EXPECT_FALSE(t->IsInvoking("FindMatches"));
    EXPECT_TRUE(t->IsInvoking("TimeModeTimer"));
    StepSeconds(1.0f);
    EXPECT_TRUE(t->calls.empty());
    // Ten ticks are due by 1.0 s. Asking for nine allows rounding to push the last one into the
    // next frame.
    EXPECT_GE(t->ticks.size(), 9u);
}

TEST_F(InvokeTest, DestroyedHostsAreNotCalledAndUnknownNamesAreLogged) {
    testsupport::LogCapture log;
    auto* t = GameObject::Create("T")->AddComponent<Timers>();
    t->Invoke("NoSuchThing", 0);
    EXPECT_FALSE(t->IsInvoking("NoSuchThing"));
    EXPECT_TRUE(log.Contains("NoSuchThing"));
    // Other tests in the same process raise this count too, so it is reset before the calls that
    // matter here.
    g_calls = 0;
    t->Invoke("FindMatches", 0.1f);
    t->Invoke("FindMatches", 0.0f);
    Destroy(t->gameObject());
    StepSeconds(0.5f);
    // The zero-delay call is due in the frame the object is destroyed at its end; nothing after.
    EXPECT_EQ(g_calls, 1);
}

// Child routines hosted on other objects: the cascade awaits the routines of pieces that blasts
// destroy mid-wait.
namespace {
// Points to the running fixture's trace and is null outside of it, in which case Note() records
// nothing. A trace kept in a piece would be lost when the piece is destroyed.
std::vector<std::string>* g_trace = nullptr;
void Note(const std::string& s) {
    if (g_trace) g_trace->push_back(s + "@" + std::to_string(Time::frameCount()));
}

// Counts how often a frame's locals were destroyed, into a count that outlives the host (a local's
// destructor must never reach its host).
std::map<std::string, int> g_framesFreed;
// Holds a pointer into the map. Entries of a std::map keep their address when others are added, so
// it stays valid until the map is cleared.
struct FrameLocal {
    int* count;
    ~FrameLocal() { ++*count; }
};

struct Piece : Behaviour {
    std::string label = "piece";
    int value = 0;
    Piece* inner = nullptr;
    Routine Work(float seconds) {
        // Made when the body starts, so the count rises by one whether the routine ends normally
        // or its frame is destroyed during the wait. It stays 0 if the body never ran.
        FrameLocal local{&g_framesFreed[label]};
        Note(label + "-start");
        co_await WaitForSeconds(seconds);
        value += 1;  // reaches its host: must never run once the host is gone
        Note(label + "-end");
    }
    // This routine is hosted on one piece and awaits work hosted on another, so either host can go
    // while the other stays.
    Routine Nested() {
        Note(label + "-nested");
        co_await inner->Work(1.0f);
        value += 1;
        Note(label + "-after-inner");
    }
};

struct Cascade : Behaviour {
    Piece* piece = nullptr;
    Routine Run() {
        Note("cascade-start");
        // The routine is a member of the piece, so its host is the piece and not the cascade that
        // awaits it.
        co_await piece->Work(1.0f);
        Note("cascade-goes-on");
        co_await NextFrame();
        Note("cascade-end");
    }
    Routine RunNested() {
        co_await piece->Nested();
        Note("cascade-goes-on");
    }
};

Piece* MakePiece(const char* name) {
    Piece* p = GameObject::Create(name)->AddComponent<Piece>();
    p->label = name;
    return p;
}
} // namespace

class ChildRoutineTest : public EngineFixture {
protected:
    std::vector<std::string> trace;
    void SetUp() override {
        // The engine must be up before the board object can be created below.
        EngineFixture::SetUp();
        g_trace = &trace;
        // Safe counting needs the old frames to be gone before this, as they point into the map;
        // the previous test's teardown comes first.
        g_framesFreed.clear();
        cascade = GameObject::Create("Board")->AddComponent<Cascade>();
    }
    void TearDown() override {
        // The base goes first, so anything still noted during the engine's teardown lands in a
        // trace that exists. The pointer is cleared before that member is destroyed.
        EngineFixture::TearDown();
        g_trace = nullptr;
    }
    // The cascade awaits mid, which awaits leaf; three frames into the wait.
    std::pair<Piece*, Piece*> StartNested() {
        Piece* mid = MakePiece("mid");
        Piece* leaf = MakePiece("leaf");
        // Must be set before the start: the nested routine uses it within the starting call,
        // before any frame is stepped.
        mid->inner = leaf;
        cascade->piece = mid;
        cascade->StartCoroutine(cascade->RunNested());
        Step(3);
        return {mid, leaf};
    }
    Cascade* cascade = nullptr;
};

TEST_F(ChildRoutineTest, TheParentGoesOnWhenTheChildsHostIsDestroyedMidWait) {
    Piece* p = MakePiece("piece");
    cascade->piece = p;
    cascade->StartCoroutine(cascade->Run());
    Step(10);
    Destroy(p->gameObject());
    Step(1);  // the piece goes at the end of this frame
    StepSeconds(2);
    // The piece goes at the end of frame 11, so the cascade resumes in frame 12. There is no
    // "piece-end": the child is dropped, not finished early.
    EXPECT_EQ(trace, (std::vector<std::string>{"cascade-start@0", "piece-start@0", "cascade-goes-on@12", "cascade-end@13"}));
}

TEST_F(ChildRoutineTest, TheParentGoesOnWhenTheChildsHostIsDeactivated) {
    Piece* p = MakePiece("piece");
    cascade->piece = p;
    cascade->StartCoroutine(cascade->Run());
    Step(5);
    p->gameObject()->SetActive(false);
    Step(1);
    EXPECT_EQ(g_framesFreed["piece"], 1);  // the child's frame went without being resumed
    StepSeconds(2);
    // A deactivated piece still exists, so its value can be read directly; 0 shows that the code
    // after the wait did not run.
    EXPECT_EQ(p->value, 0);
    // Deactivation takes effect at once, so the parent resumes in the very next frame, 6, and does
    // not first wait for the end of a frame as after Destroy.
    EXPECT_EQ(trace, (std::vector<std::string>{"cascade-start@0", "piece-start@0", "cascade-goes-on@6", "cascade-end@7"}));
}

TEST_F(ChildRoutineTest, AChildOfAnInactiveHostDoesNotStartAndTheParentGoesStraightOn) {
    testsupport::LogCapture log;
    Piece* p = MakePiece("piece");
    p->gameObject()->SetActive(false);
    cascade->piece = p;
    cascade->StartCoroutine(cascade->Run());
    // No frame is stepped in this test: the refused child costs the parent no wait at all.
    EXPECT_EQ(trace, (std::vector<std::string>{"cascade-start@0", "cascade-goes-on@0"}));
    EXPECT_TRUE(log.Contains("is inactive"));
    EXPECT_EQ(g_framesFreed["piece"], 0);  // its body never ran
    EXPECT_EQ(p->value, 0);
}

TEST_F(ChildRoutineTest, AGrandchildGoesWithItsParentsHostAndTheCascadeGoesOn) {
    auto [mid, leaf] = StartNested();
    Destroy(mid->gameObject());
    Step(2);  // mid goes at the end of frame 4; the cascade goes on in frame 5
    EXPECT_EQ(g_framesFreed["leaf"], 1);  // its frame was owned by the one that went
    // Runs past the one second the leaf was waiting for. The leaf object is still alive, so a
    // routine left behind would have raised its value by now.
    StepSeconds(2);
    EXPECT_EQ(leaf->value, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"mid-nested@0", "leaf-start@0", "cascade-goes-on@5"}));
}

TEST_F(ChildRoutineTest, AGrandchildWhoseHostGoesLetsItsParentGoOn) {
    auto [mid, leaf] = StartNested();
    Destroy(leaf->gameObject());
    Step(2);
    EXPECT_EQ(mid->value, 1);
    // The leaf goes at the end of frame 4. In frame 5 mid runs to its end and the cascade follows
    // in that same frame, so ending a chain does not cost a frame per level.
    EXPECT_EQ(trace, (std::vector<std::string>{"mid-nested@0", "leaf-start@0", "mid-after-inner@5", "cascade-goes-on@5"}));
}

TEST_F(ChildRoutineTest, ARoutineOfAnotherObjectEndsWithThatObject) {
    Piece* p = MakePiece("piece");
    cascade->StartCoroutine(p->Work(1.0f));  // started on the board, hosted on the piece
    Step(5);
    Destroy(p->gameObject());
    StepSeconds(2);
    // The board that started the routine is still there, but the piece hosts it, so the mark after
    // the wait must not appear.
    EXPECT_EQ(trace, (std::vector<std::string>{"piece-start@0"}));
}

TEST_F(ChildRoutineTest, ManyPiecesDestroyedAtOnceWhileTheCascadeWaitsOnEach) {
    struct Sweep : Behaviour {
        // These references turn false when a piece is destroyed, which lets the loop skip the
        // pieces that went while it waited on another.
        std::vector<Ref<Piece>> pieces;
        int done = 0;
        Routine Run() {
            for (auto& p : pieces)
                if (p) co_await p->Work(0.5f);
            ++done;
        }
    };
    auto* sweep = GameObject::Create("Sweep")->AddComponent<Sweep>();
    std::vector<Piece*> raw;
    for (int i = 0; i < 6; ++i) {
        const char name[] = {'p', static_cast<char>('0' + i), '\0'};  // (g++ 12 -O2 warns wrongly on "p" + text)
        raw.push_back(MakePiece(name));
    }
    // Filled before the start and left alone afterwards, because the loop keeps an iterator into
    // this vector across its waits.
    sweep->pieces.assign(raw.begin(), raw.end());
    sweep->StartCoroutine(sweep->Run());
    Step(2);
    // A blast takes the piece being awaited and two further ones in one frame.
    for (size_t i = 0; i < raw.size(); i += 2) Destroy(raw[i]->gameObject());
    StepSeconds(3);
    EXPECT_EQ(sweep->done, 1);
    for (size_t i = 1; i < raw.size(); i += 2) EXPECT_EQ(raw[i]->value, 1) << i;
    // Pieces 0, 2 and 4 go at the end of frame 3, so the loop moves on to p1 in frame 4. Each 0.5
    // s wait is 30 frames, giving 34, 64 and 94, and each next piece starts in the frame the last
    // one ended.
    EXPECT_EQ(trace, (std::vector<std::string>{"p0-start@0", "p1-start@4", "p1-end@34", "p3-start@34", "p3-end@64",
                                               "p5-start@64", "p5-end@94"}));
}
