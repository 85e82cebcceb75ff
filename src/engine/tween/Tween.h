#pragma once
// Tweens: values moved over time with an easing curve, run by one manager in the engine's tween
// step. A tween may wait (delay), repeat (restart, yoyo, incremental), call back at its start,
// each update, each loop and its end, and belongs to a target: when the target object is
// destroyed the tween dies with it, silently. Sequences place tweens, intervals and callbacks on
// one timeline (append, join, insert).
//
//   DOMove(t, {0, 2, 0}, 0.3f)->SetEase(Ease::OutBack)->OnComplete([] { ... });
//   auto s = DOTween::Sequence();
//   s->Append(DOScale(t, 1.2f, 0.1f))->AppendInterval(0.2f)->AppendCallback([] { ... });
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Colours tween channel by channel.
inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color operator*(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

enum class LoopType { Restart, Yoyo, Incremental };

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    TweenPtr SetEase(Ease ease, float overshoot = 1.70158f);
    TweenPtr SetEase(std::function<float(float)> curve);
    TweenPtr SetDelay(float seconds);
    // -1 loops for ever.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: runs on real time, whatever the time scale.
    TweenPtr SetUpdate(bool ignoreTimeScale);
    // The tween dies when `target` is destroyed; Kill by target finds it.
    TweenPtr SetTarget(const Object* target);
    TweenPtr SetRelative(bool relative = true);
    TweenPtr SetAutoKill(bool autoKill);
    TweenPtr SetId(std::string id);
    TweenPtr OnStart(std::function<void()> fn);
    TweenPtr OnUpdate(std::function<void()> fn);
    TweenPtr OnStepComplete(std::function<void()> fn);
    TweenPtr OnComplete(std::function<void()> fn);
    TweenPtr OnKill(std::function<void()> fn);

    // Stops the tween; with `complete` it first jumps to its end (and calls its end callback).
    void Kill(bool complete = false);
    // Jumps to the end of the last loop (not for endless loops).
    void Complete();
    void Pause() { playing_ = false; }
    void Play() { playing_ = true; }
    void TogglePause() { playing_ = !playing_; }
    // Back to the start, playing.
    void Restart();
    // Moves to `seconds` into the whole tween (loops included, delay excluded).
    void Goto(float seconds, bool andPlay = false);

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && playing_ && !complete_; }
    bool IsComplete() const { return complete_; }
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const { return completedLoops_; }
    float delay() const { return delay_; }
    const Object* target() const { return target_; }
    const std::string& id() const { return id_; }
    bool TargetAlive() const { return !target_ || !targetToken_.expired(); }

    // Manager: advances by `dt` seconds (scaled or real as set); false once the tween is dead.
    bool Step(float scaledDt, float realDt);
    // Sequences: renders this nested tween at `seconds` of its own timeline.
    void RenderNested(float seconds);
    bool inSequence() const { return inSequence_; }
    void SetInSequence() { inSequence_ = true; }

protected:
    explicit Tween(float duration);
    // Start values are taken when the tween first starts.
    virtual void Begin() {}
    // One step of an incremental loop: the values shift by one whole change.
    virtual void NextIncrement() {}
    // A restarting loop jumps back to its start.
    virtual void Rewind() {}
    // Shows the tween at eased progress `e` (raw progress `t` of the loop, `pos` seconds into it).
    virtual void Render(float e, float t, float pos) = 0;
    float EaseAt(float t) const;
    void SetEaseQuiet(Ease e) { ease_ = e; }
    bool relative_ = false;
    float duration_;

private:
    void MoveTo(float full, bool fireCallbacks);
    void RenderLoopPos(int loop, float pos);
    void DoKill();

    float delay_ = 0;
    float delayElapsed_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    float overshoot_ = 1.70158f;
    std::function<float(float)> curve_;
    bool ignoreTimeScale_ = false;
    bool autoKill_ = true;
    const Object* target_ = nullptr;
    std::weak_ptr<int> targetToken_;
    std::string id_;
    std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

    float full_ = 0;  // seconds into the whole tween
    int completedLoops_ = 0;
    bool started_ = false, complete_ = false, killed_ = false, playing_ = true, inSequence_ = false;
    friend class Sequence;
};

// A value tween through a getter and a setter.
template <class T> class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    Tweener(Getter get, Setter set, T end, float duration) : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}
    // Plays from `value` to the current value instead.
    TweenPtr From(T value, bool relative = false) {
        from_ = true;
        fromValue_ = value;
        fromRelative_ = relative;
        return shared_from_this();
    }
    T startValue() const { return start_; }
    T endValue() const { return stop_; }

protected:
    void Begin() override {
        T cur = get_();
        if (from_) {
            start_ = fromRelative_ ? cur + fromValue_ : fromValue_;
            stop_ = cur;
            set_(start_);
        } else {
            start_ = cur;
            stop_ = relative_ ? cur + end_ : end_;
        }
    }
    void NextIncrement() override {
        T change = stop_ - start_;
        start_ = stop_;
        stop_ = stop_ + change;
    }
    void Render(float e, float, float) override { set_(start_ + (stop_ - start_) * e); }
    Getter get_;
    Setter set_;
    T end_;
    T start_{}, stop_{};
    bool from_ = false, fromRelative_ = false;
    T fromValue_{};
};

class Sequence : public Tween {
public:
    Sequence() : Tween(0) { SetEaseQuiet(Ease::Linear); }
    SequencePtr Append(TweenPtr t);
    SequencePtr Join(TweenPtr t);
    SequencePtr Insert(float at, TweenPtr t);
    SequencePtr Prepend(TweenPtr t);
    SequencePtr AppendInterval(float seconds);
    SequencePtr PrependInterval(float seconds);
    SequencePtr AppendCallback(std::function<void()> fn);
    SequencePtr InsertCallback(float at, std::function<void()> fn);
    SequencePtr PrependCallback(std::function<void()> fn);

protected:
    void Render(float e, float t, float pos) override;
    void Begin() override { lastPos_ = -1; }
    void Rewind() override;

private:
    struct Item {
        float start;
        TweenPtr tween;                 // or
        std::function<void()> callback; // at `start`
        float length() const;
        float lastLocal = -1;
    };
    bool Adopt(const TweenPtr& t);
    void Shift(float by);
    std::vector<Item> items_;
    float lastJoinStart_ = 0;
    float lastPos_ = -1;
};

class DOTween {
public:
    static SequencePtr Sequence();
    // A float, 2-, 3-vector or colour tween through a getter and a setter.
    template <class T> static std::shared_ptr<Tweener<T>> To(typename Tweener<T>::Getter get, typename Tweener<T>::Setter set,
                                                             T end, float duration) {
        auto t = std::make_shared<Tweener<T>>(std::move(get), std::move(set), end, duration);
        Add(t);
        return t;
    }
    // Kills the tweens of a target (or of an id); returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const std::string& id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static int TotalPlayingTweens();
    // Manager internals.
    static void Add(const TweenPtr& t);
    static void Remove(const TweenPtr& t);
    static void Update();
};

class DOVirtual {
public:
    // Calls `fn` after `delay` seconds.
    static TweenPtr DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);
};

} // namespace engine
