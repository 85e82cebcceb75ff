#include "engine/Routine.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A failing sequence ends; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("A timed sequence failed: ", e.what());
    } catch (...) {
        Log::Error("A timed sequence failed with an unknown error");
    }
    finished = true;
}

void Routine::Resume() {
    if (h_ && !h_.promise().finished) {
        h_.promise().wait = WaitState{};
        h_.resume();
    }
}

namespace {
bool WaitOver(const WaitState& w, int frame, double gameTime, double realTime, bool endPhase) {
    switch (w.kind) {
    case WaitKind::None: return true;
    case WaitKind::EndOfFrame: return endPhase && frame >= w.afterFrame;
    default: break;
    }
    if (endPhase || frame <= w.afterFrame) return false;
    switch (w.kind) {
    case WaitKind::Seconds: return gameTime >= w.until;
    case WaitKind::Realtime: return realTime >= w.until;
    case WaitKind::NextFrame: return true;
    case WaitKind::Until: return w.pred && w.pred();
    case WaitKind::While: return !w.pred || !w.pred();
    default: return false;
    }
}
} // namespace

void Routine::promise_type::ResolveHost() {
    hostComponent = dynamic_cast<const Component*>(host);
    if (!hostComponent) hostObject = dynamic_cast<const GameObject*>(host);
}

bool Routine::promise_type::HostGone() const {
    if (!host) return false;
    if (hostToken.expired()) return true;
    if (const Component* c = hostComponent) return !c->gameObject() || !c->gameObject()->activeInHierarchy();
    if (hostObject) return !hostObject->activeInHierarchy();
    return false;
}

namespace {
using Handle = Routine::Handle;

// The awaited child of `h` is over: finished, or its host went.
bool ChildOver(Handle h) {
    Handle c = h.promise().child;
    return c && (c.promise().finished || c.promise().HostGone());
}

// From the outermost routine down to the innermost one that still waits. A level whose child is
// over stops the walk: that level goes on next. Never looks below a child whose host went.
Handle Innermost(Handle h) {
    while (h.promise().child && !ChildOver(h)) h = h.promise().child;
    return h;
}

bool AnyChildOver(Handle h) {
    for (; h.promise().child; h = h.promise().child)
        if (ChildOver(h)) return true;
    return false;
}
} // namespace

bool Routine::Step(int frame, double gameTime, double realTime, bool endPhase) {
    if (done() || HostGone()) return false;
    for (;;) {
        Handle h = Innermost(h_);
        auto& p = h.promise();
        if (ChildOver(h)) {
            // The parent goes on after its co_await; the child's frame goes with the awaiter.
            p.child = {};
            p.wait = WaitState{};
        } else {
            if (!WaitOver(p.wait, frame, gameTime, realTime, endPhase)) return true;
            p.wait = WaitState{};
        }
        h.resume();
        if (done() || HostGone()) return false;
        // A child that ended (or lost its host) while a parent waits on it: the parent goes on at once.
        if (!AnyChildOver(h_)) return true;
    }
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    if (child.HostGone()) {
        // As StartCoroutine on an inactive object: nothing runs, and the parent goes straight on.
        auto& cp = child.handle().promise();
        if (const Component* c = cp.hostToken.expired() ? nullptr : cp.hostComponent)
            Log::Error("Coroutine couldn't be started because the game object '", c->name(), "' is inactive!");
        child = Routine();
        return false;
    }
    child.Resume();
    if (child.done()) return false;  // ended without waiting: the parent goes straight on
    parent.promise().child = child.handle();
    parent.promise().wait = WaitState{WaitKind::Child, 0, 0, {}};
    return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitState{WaitKind::Seconds, Time::time() + static_cast<double>(seconds), Time::frameCount(), {}};
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitState{WaitKind::Realtime, Time::realtimeSinceStartup() + static_cast<double>(seconds),
                                 Time::frameCount(), {}};
}
void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitState{WaitKind::NextFrame, 0, Time::frameCount(), {}};
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitState{WaitKind::EndOfFrame, 0, Time::frameCount(), {}};
}
void PredicateAwaiter::await_suspend(Routine::Handle h) {
    h.promise().wait = WaitState{kind, 0, Time::frameCount(), std::move(pred)};
}

} // namespace engine
