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
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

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
    // Resumes the innermost waiting routine when its wait is over; returns false once finished.
    bool Step(int frame, double gameTime, double realTime, bool endOfFramePhase);

    // Awaiting a routine runs it at once as a child; the parent goes on when the child has ended.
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

// Resumes in the first frame in which the predicate holds (checked from the next frame on).
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame in which the predicate no longer holds.
struct WaitWhile {
    std::function<bool()> pred;
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

} // namespace engine
