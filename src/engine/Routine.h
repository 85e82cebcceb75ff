#pragma once
// Timed sequences as C++20 coroutines. A routine started with Behaviour::StartCoroutine runs at
// once up to its first wait and is then resumed by the engine each frame:
//
//   engine::Routine Board::IEShowHint() {
//       co_await engine::WaitForSeconds(0.5f);
//       co_await IEPulse();            // a child routine, awaited to its end
//       co_await engine::NextFrame();
//   }
//
// It stops when its host object is destroyed or deactivated, or by StopCoroutine.
//
// Hosts. A routine belongs to its host: the engine object whose member it is (for a free function,
// the engine object it takes by reference first; a lambda has none), and, when started with
// StartCoroutine, also to the behaviour that started it. The rule holds at every level of a chain of
// awaited children:
//   - A routine ends when one of its hosts is destroyed or deactivated. It is never resumed again
//     and its wait (a predicate included) is not looked at again. Its frame is freed without being
//     resumed (a child's when its parent goes on, the outermost one's after the engine's pass), so
//     the destructors of its locals must not reach the host.
//   - A parent awaiting a child that ends this way goes on at once from its `co_await`, in the frame
//     in which the engine finds the child's host gone, as if the child had finished: a cascade that
//     awaits the routines of pieces that blasts destroy goes on. The parent tells the two apart, when
//     it must, by a Ref to the child's object.
//   - A child whose host is already inactive when it is awaited does not start (logged, as for
//     StartCoroutine); the parent goes straight on.
// Children of a routine that ends go with it.
#include "engine/Object.h"

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class GameObject;

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, While, Child };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;      // game or real time to resume at
    int afterFrame = 0;    // never resumes within this frame number or before
    std::function<bool()> pred;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;  // awaited child, owned by the awaiting frame
        bool finished = false;
        const Object* host = nullptr;  // see "Hosts" above; none for lambdas and plain functions
        std::weak_ptr<int> hostToken;
        // The host as a component or an object, found once: every step asks whether it went.
        const Component* hostComponent = nullptr;
        const GameObject* hostObject = nullptr;

        promise_type() = default;
        // A member of an engine object (the object comes first), or a function taking one first.
        template <class Self, class... Args>
            requires std::derived_from<std::remove_cvref_t<Self>, Object>
        explicit promise_type(Self& self, Args&...) : host(&self), hostToken(self.LifetimeToken()) {
            ResolveHost();
        }
        void ResolveHost();
        // Destroyed or inactive.
        bool HostGone() const;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.promise().finished; }
    Handle handle() const { return h_; }

    // Runs the routine until it waits or ends (first start, or resumption by the scheduler).
    void Resume();
    // Resumes the innermost waiting routine when its wait is over; returns false once finished, or
    // when the routine's own host is gone.
    bool Step(int frame, double gameTime, double realTime, bool endOfFramePhase);
    // The routine's own host is destroyed or inactive.
    bool HostGone() const { return h_ && h_.promise().HostGone(); }

    // Awaiting a routine runs it at once as a child; the parent goes on when the child has ended
    // (or when its host went).
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// --- wait objects ---

// Seconds of game time (scaled).
struct WaitForSeconds {
    float seconds = 0;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds = 0;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after this frame has been drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits on a predicate: WaitUntil resumes in the first frame in which it holds, WaitWhile in the
// first frame in which it no longer holds (both checked from the next frame on).
//
//   co_await engine::WaitUntil([this] { return ready; });
//   engine::WaitUntil done([request] { return request->done; });   // request: a shared_ptr
//   co_await done;
//
// g++ 12 destroys a second time the captures of a lambda (and the members of any object) built
// inside a co_await expression: a capture with a destructor (a shared_ptr, a string, a Ref, a
// std::function, a container) written in the co_await line is released twice. Captures without one
// (`this`, pointers, references, numbers) are safe there, however many. So a wait built in place
// takes only such a predicate; one whose predicate holds anything else is named first and awaited
// by name, as above (awaiting it as a temporary does not compile). The predicate is taken by
// forwarding reference, so no std::function is made inside the expression either.

// What a predicate wait hands the scheduler.
struct PredicateAwaiter {
    WaitKind kind;
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

template <class F, WaitKind K> class PredicateWait {
public:
    template <class G>
        requires std::constructible_from<F, G&&>
    explicit PredicateWait(G&& pred) : pred_(std::forward<G>(pred)) {}

    PredicateAwaiter operator co_await() & { return {K, std::function<bool()>(pred_)}; }
    PredicateAwaiter operator co_await() &&
        requires std::is_trivially_destructible_v<F>
    {
        return {K, std::function<bool()>(std::move(pred_))};
    }
    // A predicate with a destructor in a temporary wait: see above; name the wait first.
    PredicateAwaiter operator co_await() &&
        requires(!std::is_trivially_destructible_v<F>)
    = delete;

private:
    F pred_;
};

template <class F>
    requires std::is_invocable_r_v<bool, F&>
class WaitUntil : public PredicateWait<F, WaitKind::Until> {
public:
    using PredicateWait<F, WaitKind::Until>::PredicateWait;
};
template <class G> WaitUntil(G&&) -> WaitUntil<std::decay_t<G>>;

template <class F>
    requires std::is_invocable_r_v<bool, F&>
class WaitWhile : public PredicateWait<F, WaitKind::While> {
public:
    using PredicateWait<F, WaitKind::While>::PredicateWait;
};
template <class G> WaitWhile(G&&) -> WaitWhile<std::decay_t<G>>;

} // namespace engine
