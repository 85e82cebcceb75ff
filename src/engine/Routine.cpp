#include "engine/Routine.h"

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

bool Routine::Step(int frame, double gameTime, double realTime, bool endPhase) {
    if (done()) return false;
    // Walk to the innermost routine that waits; a finished child hands control back to its parent.
    for (;;) {
        Handle h = h_;
        while (h.promise().child && !h.promise().child.promise().finished) h = h.promise().child;
        auto& p = h.promise();
        if (p.child && p.child.promise().finished) {
            p.child = {};
            h.resume();  // the parent goes on after its co_await
        } else {
            if (!WaitOver(p.wait, frame, gameTime, realTime, endPhase)) return !done();
            p.wait = WaitState{};
            h.resume();
        }
        if (done()) return false;
        // Did the resumed routine end while a parent is still waiting on it? Then go on at once.
        Handle inner = h_;
        bool childFinished = false;
        while (inner.promise().child) {
            if (inner.promise().child.promise().finished) {
                childFinished = true;
                break;
            }
            inner = inner.promise().child;
        }
        if (!childFinished) return true;
    }
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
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
void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitState{WaitKind::Until, 0, Time::frameCount(), pred};
}
void WaitWhile::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitState{WaitKind::While, 0, Time::frameCount(), pred};
}

} // namespace engine
