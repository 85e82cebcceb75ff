/*
 * Runs tweens as positions in seconds on a timeline. Once a frame the engine hook calls
 * DOTween::Update, which steps the listed tweens; Step settles pause, time scale and delay, then
 * MoveTo turns the new absolute position into loops, a Render call and callbacks. A sequence is
 * itself a tween whose Render passes its position on to its items through RenderNested, so a tween
 * that joins one leaves the manager's list. Callbacks may kill, add or remove tweens at nearly any
 * point, which is why killed_ is checked again after them and list slots are nulled first and
 * erased later.
 */
#include "engine/tween/Tween.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// The running tweens of an engine, stepped once per frame by its tween hook.
struct TweenState {
    explicit TweenState(Engine* e) : engine(e) {
        if (engine) hook = engine->AddFrameHook(Engine::Phase::Tweens, [] { DOTween::Update(); });
    }
    ~TweenState() {
        if (engine) engine->RemoveFrameHook(hook);
    }
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;
    Engine* engine;
    int hook = 0;
    std::vector<TweenPtr> active;
};
std::vector<TweenPtr>& Active() { return CurrentState<TweenState>().active; }
} // namespace

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

TweenPtr Tween::SetEase(Ease ease, float overshoot) {
    ease_ = ease;
    overshoot_ = overshoot;
    // EaseAt prefers curve_ over ease_, so an earlier custom curve has to go or this ease would
    // have no effect.
    curve_ = nullptr;
    return shared_from_this();
}
TweenPtr Tween::SetEase(std::function<float(float)> curve) {
    curve_ = std::move(curve);
    return shared_from_this();
}
TweenPtr Tween::SetDelay(float s) {
    delay_ = std::max(0.0f, s);
    return shared_from_this();
}
TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Negative counts become -1, the endless marker tested elsewhere as loops_ < 0; 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return shared_from_this();
}
TweenPtr Tween::SetUpdate(bool ignoreTimeScale) {
    ignoreTimeScale_ = ignoreTimeScale;
    return shared_from_this();
}
TweenPtr Tween::SetTarget(const Object* target) {
    target_ = target;
    // The raw pointer serves for comparison; whether the object still exists is told by the token,
    // so target_ may dangle without being dereferenced here.
    targetToken_ = target ? target->LifetimeToken() : std::weak_ptr<int>();
    return shared_from_this();
}
TweenPtr Tween::SetRelative(bool relative) {
    relative_ = relative;
    return shared_from_this();
}
TweenPtr Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return shared_from_this();
}
TweenPtr Tween::SetId(std::string id) {
    id_ = std::move(id);
    return shared_from_this();
}
TweenPtr Tween::OnStart(std::function<void()> fn) {
    onStart_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnStepComplete(std::function<void()> fn) {
    onStepComplete_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnKill(std::function<void()> fn) {
    onKill_ = std::move(fn);
    return shared_from_this();
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    return duration_ * static_cast<float>(loops_);
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops) return full_;
    // The last loop is not subtracted, so a finished tween reports a full loop and not 0: with
    // duration 2 and 3 loops, full_ is 6 and the result is 6 - 2 * 2 = 2.
    return full_ - static_cast<float>(std::min(completedLoops_, loops_ < 0 ? INT_MAX : loops_ - 1)) * duration_;
}

float Tween::EaseAt(float t) const {
    if (curve_) return curve_(t);
    return EaseValue(ease_, t, overshoot_);
}

void Tween::RenderLoopPos(int loop, float pos) {
    // A zero-length loop counts as finished, which also avoids the division by zero.
    float t = duration_ > 0 ? std::clamp(pos / duration_, 0.0f, 1.0f) : 1.0f;
    // Odd yoyo loops flip t before easing, so the way back retraces the same curve: a quarter into
    // loop 1 shows the value of t = 0.75.
    if (loopType_ == LoopType::Yoyo && (loop % 2) == 1) t = 1 - t;
    Render(EaseAt(t), t, t * duration_);
}

// Takes an absolute position, loops included and delay excluded. Step, Goto, Restart, Complete,
// Kill and RenderNested all move the tween through here, so start, loop and end handling stay in
// one place.
void Tween::MoveTo(float target, bool fire) {
    if (killed_) return;
    // keep this tween alive through its own callbacks, which may drop the last handle
    TweenPtr keep = shared_from_this();
    if (!started_) {
        started_ = true;
        Begin();
        if (fire && onStart_) onStart_();
        if (killed_) return;
    }
    const int loops = loops_ < 0 ? INT_MAX : loops_;
    float total = Duration(true);
    target = std::clamp(target, 0.0f, total);
    if (target < full_) {
        // backwards (a sequence rewinding, Goto, Restart): no callbacks
        int loop = duration_ > 0 ? static_cast<int>(target / duration_) : 0;
        // A position on the very end would give an index one past the last loop. Otherwise, with
        // duration 2, a target of 3 gives loop 1 at 1 second.
        loop = std::min(loop, loops - 1);
        completedLoops_ = loop;
        complete_ = false;
        full_ = target;
        RenderLoopPos(loop, target - static_cast<float>(loop) * duration_);
        return;
    }
    // One long frame can cross several loops, and each is shown at its end and reported. With
    // duration 0.5 and 3 loops, going from 0.4 to 1.2 ends loops 0 and 1, then the render below
    // shows loop 2 at 0.2.
    while (completedLoops_ < loops && target >= static_cast<float>(completedLoops_ + 1) * duration_) {
        full_ = static_cast<float>(completedLoops_ + 1) * duration_;
        RenderLoopPos(completedLoops_, duration_);
        ++completedLoops_;
        if (fire && onStepComplete_) onStepComplete_();
        if (killed_) return;
        // Leaves before the increment or rewind, so the final loop keeps its end values on show.
        if (completedLoops_ >= loops) break;
        if (loopType_ == LoopType::Incremental) NextIncrement();
        if (loopType_ == LoopType::Restart) Rewind();
        if (duration_ <= 0) break;  // an instant endless tween renders once a frame
    }
    full_ = target;
    if (completedLoops_ < loops) RenderLoopPos(completedLoops_, target - static_cast<float>(completedLoops_) * duration_);
    if (fire && onUpdate_) onUpdate_();
    if (killed_) return;
    if (completedLoops_ >= loops && !complete_) {
        complete_ = true;
        if (fire && onComplete_) onComplete_();
        // A nested tween stays alive after its end because its sequence may rewind it and play it
        // again.
        if (autoKill_ && !inSequence_) DoKill();
    }
}

void Tween::DoKill() {
    if (killed_) return;
    killed_ = true;
    if (onKill_) {
        // Moved out first so that the callback runs once and its captures are released afterwards.
        // killed_ is already set, so a Kill from inside it returns at once.
        auto fn = std::move(onKill_);
        onKill_ = nullptr;
        fn();
    }
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    // Reaching the end may already kill the tween through autoKill_; the DoKill below then does
    // nothing.
    if (complete && loops_ >= 0 && !complete_) MoveTo(Duration(true), true);
    DoKill();
}

void Tween::Complete() {
    if (killed_ || loops_ < 0 || complete_) return;
    MoveTo(Duration(true), true);
}

void Tween::Restart() {
    if (killed_) return;
    delayElapsed_ = 0;
    complete_ = false;
    playing_ = true;
    // A tween that has not started is left alone: moving it would call Begin and take its start
    // values before the delay has run.
    if (started_) MoveTo(0, false);
    completedLoops_ = 0;
    full_ = 0;
}

void Tween::Goto(float seconds, bool andPlay) {
    if (killed_) return;
    // Marks the delay as served, so the next Step continues from the new position without waiting.
    delayElapsed_ = delay_;
    MoveTo(seconds, true);
    if (andPlay) playing_ = true;
}

// False makes Update drop the tween from its list. Paused and completed tweens return true and
// stay, so they can be resumed or restarted.
bool Tween::Step(float scaledDt, float realDt) {
    if (killed_) return false;
    if (!TargetAlive()) {
        // Set directly and not through DoKill, so onKill_ is not called.
        killed_ = true;  // its target has gone: the tween goes too, silently
        return false;
    }
    if (!playing_ || complete_) return true;
    float dt = ignoreTimeScale_ ? realDt : scaledDt;
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return true;
        // The part of the frame beyond the delay is played: delay 0.5, 0.4 already waited and a
        // step of 0.2 leave 0.1 to move.
        dt = delayElapsed_ - delay_;
        delayElapsed_ = delay_;
    }
    MoveTo(full_ + dt, true);
    return !killed_;
}

void Tween::RenderNested(float seconds) {
    if (killed_ || !TargetAlive()) return;
    // `seconds` includes the tween's own delay. Inside the delay a started tween is held at its
    // start, while an unstarted one is not touched, so Begin reads its start values only when its
    // turn comes.
    if (seconds < delay_) {
        if (started_) MoveTo(0, false);
        return;
    }
    MoveTo(seconds - delay_, true);
}

// --- Sequence ---

float Sequence::Item::length() const {
    if (!tween) return 0;
    float d = tween->Duration(true);
    if (!std::isfinite(d)) d = tween->Duration(false);  // endless loops play once inside a sequence
    return tween->delay() + d;
}

bool Sequence::Adopt(const TweenPtr& t) {
    if (!t) return false;
    if (t.get() == this || t->inSequence() || t->started_ || t->killed_) {
        Log::Error("A tween can join only one sequence, before it has started");
        return false;
    }
    if (started_) {
        Log::Error("A sequence cannot change once it has started");
        return false;
    }
    // From here the sequence drives the tween; if it stayed listed, Update would advance it as
    // well.
    DOTween::Remove(t);
    t->SetInSequence();
    return true;
}

SequencePtr Sequence::Append(TweenPtr t) {
    if (Adopt(t)) {
        Item it{duration_, t, nullptr};
        // Remembers where this tween starts so that Join can run beside it. Appending a length of
        // 0.5 to a sequence of 1.0 starts it at 1.0 and makes the duration 1.5.
        lastJoinStart_ = duration_;
        duration_ += it.length();
        items_.push_back(it);
    }
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

SequencePtr Sequence::Join(TweenPtr t) {
    if (Adopt(t)) {
        Item it{lastJoinStart_, t, nullptr};
        duration_ = std::max(duration_, lastJoinStart_ + it.length());
        items_.push_back(it);
    }
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

SequencePtr Sequence::Insert(float at, TweenPtr t) {
    if (Adopt(t)) {
        Item it{std::max(0.0f, at), t, nullptr};
        lastJoinStart_ = it.start;
        duration_ = std::max(duration_, it.start + it.length());
        items_.push_back(it);
    }
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

void Sequence::Shift(float by) {
    for (auto& it : items_) it.start += by;
    duration_ += by;
    lastJoinStart_ += by;
}

SequencePtr Sequence::Prepend(TweenPtr t) {
    if (Adopt(t)) {
        Item it{0, t, nullptr};
        Shift(it.length());
        items_.insert(items_.begin(), it);
        lastJoinStart_ = 0;
    }
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

SequencePtr Sequence::AppendInterval(float s) {
    // An interval is just added length, with no item. lastJoinStart_ stays, so a following Join
    // still lines up with the last placed tween.
    if (!started_) duration_ += std::max(0.0f, s);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

SequencePtr Sequence::PrependInterval(float s) {
    if (!started_) Shift(std::max(0.0f, s));
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

SequencePtr Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(duration_, std::move(fn)); }

SequencePtr Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (!started_) {
        items_.push_back({std::max(0.0f, at), nullptr, std::move(fn)});
        duration_ = std::max(duration_, at);
    }
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

SequencePtr Sequence::PrependCallback(std::function<void()> fn) {
    if (!started_) items_.insert(items_.begin(), Item{0, nullptr, std::move(fn)});
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

void Sequence::Rewind() {
    // Goes from last to first so that, where several items move the same value, the earliest one's
    // start value is written last and remains.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->tween && it->lastLocal >= 0) {
            it->tween->RenderNested(0);
            it->lastLocal = 0;
        }
    }
    // Below any start time, so a callback at 0 counts as crossed again on the next loop.
    lastPos_ = -1;
}

void Sequence::Render(float e, float, float) {
    float p = e * duration_;
    float prev = lastPos_;
    lastPos_ = p;
    // Position can fall during a yoyo loop, a rewind or an ease that swings back; items are then
    // visited in reverse order.
    bool forward = p >= prev;
    auto visit = [&](Item& it) {
        if (it.callback) {
            // One side of the test is strict so that stopping exactly on a callback fires it once:
            // with start 1.0, moving 0.9 to 1.0 fires, and 1.0 to 1.1 does not.
            bool crossed = forward ? (prev < it.start && p >= it.start) : (p <= it.start && prev > it.start);
            if (crossed) it.callback();
            return;
        }
        if (p < it.start && it.lastLocal < 0) return;  // not reached yet
        float local = std::clamp(p - it.start, 0.0f, it.length());
        // An item already at this position is not drawn again, so a finished tween does not
        // overwrite a later one on the same value.
        if (local == it.lastLocal) return;
        it.lastLocal = local;
        it.tween->RenderNested(local);
    };
    // callbacks may kill the sequence: the loop works on its own copy of the handles
    TweenPtr keep = shared_from_this();
    if (forward) {
        for (size_t i = 0; i < items_.size() && !killed_; ++i) visit(items_[i]);
    } else {
        for (size_t i = items_.size(); i-- > 0 && !killed_;) visit(items_[i]);
    }
}

// --- manager ---

SequencePtr DOTween::Sequence() {
    // Qualified because inside DOTween the plain name Sequence means this function.
    auto s = std::make_shared<engine::Sequence>();
    Add(s);
    return s;
}

void DOTween::Add(const TweenPtr& t) { Active().push_back(t); }

void DOTween::Remove(const TweenPtr& t) {
    // Slots are nulled, not erased, so the indices of an Update in progress stay valid.
    for (auto& a : Active())
        if (a == t) a = nullptr;
}

void DOTween::Update() {
    auto& active = Active();
    float dt = Time::deltaTime(), real = Time::unscaledDeltaTime();
    // Tweens added by callbacks during this pass lie past n and wait for the next frame.
    size_t n = active.size();
    for (size_t i = 0; i < n && i < active.size(); ++i) {
        TweenPtr t = active[i];
        if (t && !t->Step(dt, real)) {
            if (i < active.size() && active[i] == t) active[i] = nullptr;
        }
    }
    active.erase(std::remove(active.begin(), active.end(), nullptr), active.end());
}

int DOTween::Kill(const Object* target, bool complete) {
    // Without this, null would match the tweens that have no target.
    if (!target) return 0;
    int n = 0;
    // Works on a copy because kill callbacks may add tweens and reallocate the list. Killed
    // entries leave it at the next Update.
    auto copy = Active();
    for (auto& t : copy)
        if (t && t->IsActive() && t->target() == target) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int DOTween::Kill(const std::string& id, bool complete) {
    int n = 0;
    auto copy = Active();
    for (auto& t : copy)
        if (t && t->IsActive() && t->id() == id) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int DOTween::KillAll(bool complete) {
    int n = 0;
    auto copy = Active();
    for (auto& t : copy)
        if (t && t->IsActive()) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

bool DOTween::IsTweening(const Object* target) {
    for (auto& t : Active())
        if (t && t->IsPlaying() && t->target() == target && t->TargetAlive()) return true;
    return false;
}

int DOTween::TotalPlayingTweens() {
    int n = 0;
    for (auto& t : Active())
        if (t && t->IsPlaying()) ++n;
    return n;
}

namespace {
// An empty tween of a given length: intervals and delayed calls.
class Interval : public Tween {
public:
    explicit Interval(float d) : Tween(d) {}
    void Render(float, float, float) override {}
};
} // namespace

TweenPtr DOVirtual::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    // The wait is the tween's duration, not its delay, so fn runs as the end callback: Kill(true)
    // calls it early, and a plain Kill drops it.
    auto t = std::make_shared<Interval>(delay);
    t->SetEase(Ease::Linear);
    t->SetUpdate(ignoreTimeScale);
    t->OnComplete(std::move(fn));
    DOTween::Add(t);
    return t;
}

} // namespace engine
