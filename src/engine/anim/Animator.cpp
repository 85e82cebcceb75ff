/*
 * Loads state machines of clips from JSON and plays them, and also plays single named clips
 * without a state machine. Animator takes its states and transitions from a controller that
 * several animators may share, and keeps its own clock, parameters and fade. Each Step advances
 * time, sends events, takes at most one transition and then writes the resulting pose. Every
 * change of state goes through Enter, whether it comes from a caller or a transition. Animation is
 * the simpler player: one clip at a time, with no blending.
 */
#include "engine/anim/Animator.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

// Builds the whole controller or nothing: one bad state, transition target or condition rejects
// it, with the reason in error. States are read first because the default state and the
// transitions are checked against them.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const std::string& name, const nlohmann::json& j, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AnimatorController> {
        if (error) *error = why;
        return nullptr;
    };
    if (!j.is_object() || !j.contains("states") || !j["states"].is_object()) return fail("an animator needs \"states\"");
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    for (auto& [state, desc] : j["states"].items()) {
        std::string why;
        auto clip = AnimationClip::FromJson(state, desc, &why);
        if (!clip) return fail("state " + state + ": " + why);
        c->states[state] = clip;
    }
    // Without a "defaultState" the first name in the map's order is used, not the first one
    // written: of "Idle" and "ButtonDown" that is "ButtonDown".
    c->defaultState = j.value("defaultState", c->states.begin()->first);
    if (!c->states.count(c->defaultState)) return fail("no default state " + c->defaultState);
    if (j.contains("parameters")) {
        for (auto& [p, type] : j["parameters"].items()) {
            std::string t = type.is_string() ? type.get<std::string>() : "";
            // A type that is missing or not recognised counts as a float.
            ParamType pt = t == "trigger" ? ParamType::Trigger : t == "bool" ? ParamType::Bool : t == "int" ? ParamType::Int : ParamType::Float;
            c->parameters[p] = pt;
        }
    }
    if (j.contains("transitions")) {
        for (auto& t : j["transitions"]) {
            Transition tr;
            tr.from = t.value("from", std::string("Any"));
            tr.to = t.value("to", std::string());
            if (!c->states.count(tr.to)) return fail("a transition goes to the unknown state \"" + tr.to + "\"");
            tr.exitTime = t.value("exitTime", -1.0f);
            tr.duration = std::max(0.0f, t.value("duration", 0.0f));
            // The "trigger" shorthand becomes an ordinary condition, so it can be combined with a
            // "conditions" list, and all of them must hold.
            if (t.contains("trigger")) tr.conditions.push_back({t["trigger"].get<std::string>(), "trigger", 0});
            if (t.contains("conditions")) {
                for (auto& cond : t["conditions"]) {
                    if (!cond.is_array() || cond.size() < 2) return fail("a condition is [param, op, value]");
                    Condition cd{cond[0].get<std::string>(), cond[1].get<std::string>(), 0};
                    if (cond.size() > 2) cd.value = cond[2].get<float>();
                    tr.conditions.push_back(cd);
                }
            }
            c->transitions.push_back(tr);
        }
    }
    return c;
}

namespace {
// The engine's animator controllers by path, misses included.
struct AnimatorCache {
    std::map<std::string, std::shared_ptr<AnimatorController>> byPath;
};
} // namespace

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
    auto& cache = CurrentState<AnimatorCache>().byPath;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<AnimatorController> c;
    if (auto text = Resources::LoadText(path)) {
        // Malformed text makes the parser throw, and so does a field of the wrong type inside
        // FromJson. Both end up as a logged miss.
        try {
            std::string why;
            c = FromJson(path, nlohmann::json::parse(*text), &why);
            if (!c) Log::Error("Animator ", path, ": ", why);
        } catch (const std::exception& e) {
            Log::Error("Animator ", path, " is not valid JSON: ", e.what());
        }
    } else {
        Log::Error("No animator at ", path);
    }
    // Failures are stored as null too, so a missing or broken controller is read and logged once,
    // not for every animator that asks for it.
    cache[path] = c;
    return c;
}

// A string names a cached controller shared by path; anything else is parsed as a controller of
// this animator's own. A missing "speed" keeps the present value, while a missing "updateMode"
// goes back to scaled time.
void Animator::Configure(const nlohmann::json& s) {
    if (s.contains("controller")) {
        auto& c = s["controller"];
        if (c.is_string()) {
            runtimeAnimatorController = AnimatorController::Load(c.get<std::string>());
        } else {
            std::string why;
            runtimeAnimatorController = AnimatorController::FromJson(name() + " animator", c, &why);
            if (!runtimeAnimatorController) Log::Error("Animator of ", name(), ": ", why);
        }
    }
    speed = s.value("speed", speed);
    updateUnscaled = s.value("updateMode", std::string("Normal")) == "UnscaledTime";
}

const AnimationClip* Animator::Clip(const std::string& state) const {
    if (!runtimeAnimatorController) return nullptr;
    auto it = runtimeAnimatorController->states.find(state);
    return it == runtimeAnimatorController->states.end() ? nullptr : it->second.get();
}

bool Animator::HasState(const std::string& state) const { return Clip(state) != nullptr; }

// A state entered by Play before this call is kept. Without a controller nothing happens here, and
// Step enters the default state once there is one.
void Animator::OnEnable() {
    // an animator starts over in its default state each time it is enabled
    if (runtimeAnimatorController && (!entered_ || state_.empty())) Enter(runtimeAnimatorController->defaultState, 0, 0);
}

// So that the next enable starts over.
void Animator::OnDisable() { entered_ = false; }

// Makes a state current at a normalized time, fading from the old one over fade seconds. An
// unknown state only logs a warning and leaves the current one playing.
void Animator::Enter(const std::string& state, float normalizedTime, float fade) {
    const AnimationClip* clip = Clip(state);
    if (!clip) {
        Log::Warning("Animator on ", name(), ": no state \"", state, "\"");
        return;
    }
    // After a disable or before the first state there is nothing to fade from, so the empty name
    // also cancels the fade below.
    previous_ = entered_ ? state_ : "";
    prevTime_ = time_;
    state_ = state;
    time_ = normalizedTime * clip->duration;
    fadeDuration_ = previous_.empty() ? 0 : fade;
    fadeElapsed_ = 0;
    entered_ = true;
    // Without a fade the first pose shows at once. With one, writing it here would make the object
    // jump, so Step blends it in.
    if (fadeDuration_ <= 0) ApplyClip(gameObject(), *clip, time_);
}

void Animator::Play(const std::string& state, int, float normalizedTime) {
    // NaN is taken as the start of the clip.
    Enter(state, std::isnan(normalizedTime) ? 0 : normalizedTime, 0);
}

// The fade length is a share of the current clip, not of the target: 0.25 of a 0.4 second clip
// fades for 0.1 seconds. Without a current clip the switch is immediate.
void Animator::CrossFade(const std::string& state, float normalizedDuration, int, float offset) {
    const AnimationClip* cur = Clip(state_);
    float seconds = normalizedDuration * (cur ? cur->duration : 0);
    Enter(state, offset, seconds);
}

void Animator::CrossFadeInFixedTime(const std::string& state, float seconds) { Enter(state, 0, seconds); }

void Animator::SetTrigger(const std::string& n) { triggers_[n] = true; }
void Animator::ResetTrigger(const std::string& n) { triggers_.erase(n); }
void Animator::SetBool(const std::string& n, bool v) { values_[n] = v ? 1.0f : 0.0f; }
bool Animator::GetBool(const std::string& n) const {
    auto it = values_.find(n);
    return it != values_.end() && it->second != 0;
}
void Animator::SetFloat(const std::string& n, float v) { values_[n] = v; }
float Animator::GetFloat(const std::string& n) const {
    auto it = values_.find(n);
    return it == values_.end() ? 0 : it->second;
}
// Bools, floats and integers share one map of floats, so a name holds a single value whichever
// setter wrote it. Reading an integer rounds: 2.6 set as a float comes back as 3.
void Animator::SetInteger(const std::string& n, int v) { values_[n] = static_cast<float>(v); }
int Animator::GetInteger(const std::string& n) const { return static_cast<int>(std::lround(GetFloat(n))); }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    info.name = state_;
    if (const AnimationClip* c = Clip(state_)) {
        info.length = c->duration;
        info.loop = c->loop;
        // The clock is not wrapped, so 0.75 seconds into a 0.3 second clip gives 2.5.
        info.normalizedTime = c->duration > 0 ? time_ / c->duration : 1;
    }
    return info;
}

// Tells whether a transition may be taken now, without changing anything; Step uses up the
// triggers.
bool Animator::Satisfied(const AnimatorController::Transition& t) const {
    if (t.from != "Any" && t.from != state_) return false;
    // Such a transition would otherwise restart its own target again and again once the exit time
    // had passed.
    if (t.from == "Any" && t.to == state_ && t.conditions.empty()) return false;
    const AnimationClip* c = Clip(state_);
    if (t.exitTime >= 0) {
        if (!c) return false;
        if (time_ / c->duration < t.exitTime) return false;
    }
    // With neither a condition nor an exit time, nothing would ever hold the transition back, so
    // it is never taken.
    if (t.conditions.empty() && t.exitTime < 0) return false;
    for (auto& cd : t.conditions) {
        if (cd.op == "trigger") {
            auto it = triggers_.find(cd.param);
            if (it == triggers_.end() || !it->second) return false;
            continue;
        }
        float v = GetFloat(cd.param);
        // An unknown operator counts as not satisfied.
        bool ok = cd.op == "true" ? v != 0 : cd.op == "false" ? v == 0 : cd.op == ">" ? v > cd.value : cd.op == "<" ? v < cd.value
                  : cd.op == "==" ? v == cd.value : cd.op == "!=" ? v != cd.value : false;
        if (!ok) return false;
    }
    return true;
}

void Animator::Update() { Step((updateUnscaled ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed); }

void Animator::Step(float dt) {
    if (!runtimeAnimatorController) return;
    if (!entered_) Enter(runtimeAnimatorController->defaultState, 0, 0);
    const AnimationClip* clip = Clip(state_);
    if (!clip) return;
    // A receiver of an event may destroy this object, so the loop checks this reference before it
    // touches any member again.
    Ref<GameObject> self(gameObject());
    float before = time_;
    time_ += dt;
    // events whose time was crossed, once per loop for looping clips
    float d = clip->duration;
    for (auto& ev : clip->events) {
        float at = ev.time * d;
        bool crossed = false;
        if (clip->loop) {
            // Counts how often the event's time has been passed before and after the step. In a 1
            // second clip with an event at 0.5, going from 1.4 to 1.6 raises the count from 0 to
            // 1. A step across several loops still sends it once.
            float k0 = std::floor((before - at) / d), k1 = std::floor((time_ - at) / d);
            crossed = k1 > k0 && time_ >= at;
        } else {
            // The strict comparison on one side stops a repeat: a step that ends exactly on the
            // event sends it, and the next one, starting there, does not.
            crossed = before < at && time_ >= at;
        }
        if (crossed) {
            SendAnimationEvent(gameObject(), ev.method);
            // Comparing with the clip's name works because FromJson names each clip after its
            // state.
            if (!self || state_ != clip->name) return;  // the receiver moved us on
        }
    }
    // The first satisfied transition in the controller's order wins, and the rest wait for the
    // next step.
    for (auto& tr : runtimeAnimatorController->transitions) {
        if (!Satisfied(tr)) continue;
        // Triggers are used up here; left set, they could fire the same transition again in the
        // next step.
        for (auto& cd : tr.conditions)
            if (cd.op == "trigger") triggers_.erase(cd.param);
        Enter(tr.to, 0, tr.duration);
        // The pose below must come from the state just entered.
        clip = Clip(state_);
        break;
    }
    // unused triggers stay set until a transition takes them, as they do in the editor's animators
    float local = clip->loop ? std::fmod(time_, clip->duration) : std::min(time_, clip->duration);
    if (fadeDuration_ <= 0 || previous_.empty()) {
        ApplyClip(gameObject(), *clip, local);
        return;
    }
    // a cross-fade blends the two clips' poses
    Pose pose;
    fadeElapsed_ += dt;
    // The weight of the new state, from 0 to 1: 0.025 seconds into a 0.1 second fade gives 0.25.
    float w = std::min(1.0f, fadeElapsed_ / fadeDuration_);
    if (const AnimationClip* prev = Clip(previous_)) {
        // The old clip keeps moving while it fades out.
        prevTime_ += dt;
        float pl = prev->loop ? std::fmod(prevTime_, prev->duration) : std::min(prevTime_, prev->duration);
        SamplePose(*prev, pl, pose);
    }
    Pose next;
    SamplePose(*clip, local, next);
    for (auto& [k, v] : next) {
        auto it = pose.find(k);
        // A property that only the new clip has takes its full value at once. One that only the
        // old clip has stays in the pose at the old clip's value until the fade ends.
        if (it == pose.end()) {
            pose[k] = v;
        } else {
            for (size_t i = 0; i < v.size(); ++i) it->second[i] += (v[i] - it->second[i]) * w;
        }
    }
    if (w >= 1) {
        fadeDuration_ = 0;
        previous_.clear();
    }
    ApplyPose(gameObject(), pose);
}

void Animation::Configure(const nlohmann::json& s) {
    playAutomatically = s.value("playAutomatically", playAutomatically);
    if (s.contains("clips") && s["clips"].is_object()) {
        for (auto& [n, desc] : s["clips"].items()) {
            std::string why;
            auto clip = AnimationClip::FromJson(n, desc, &why);
            // Unlike a controller's states, a bad clip is logged and skipped and the others still
            // load.
            if (!clip) {
                Log::Error("Animation clip ", n, " of ", name(), ": ", why);
                continue;
            }
            clips[n] = clip;
            if (defaultClip.empty()) defaultClip = n;
        }
    }
    defaultClip = s.value("clip", defaultClip);
}

void Animation::Start() {
    if (playAutomatically) Play();
}

// Restarts the clip from 0 even if it is already playing. An unknown name returns false and leaves
// the current clip running.
bool Animation::Play(const std::string& clip) {
    auto it = clips.find(clip);
    if (it == clips.end()) return false;
    playing_ = clip;
    time_ = 0;
    ApplyClip(gameObject(), *it->second, 0);
    return true;
}

void Animation::Stop() { playing_.clear(); }

void Animation::Update() {
    if (playing_.empty()) return;
    auto it = clips.find(playing_);
    if (it == clips.end()) {
        playing_.clear();
        return;
    }
    const AnimationClip& c = *it->second;
    float before = time_;
    time_ += Time::deltaTime();
    for (auto& ev : c.events)
        if (before < ev.time * c.duration && time_ >= ev.time * c.duration) SendAnimationEvent(gameObject(), ev.method);
    ApplyClip(gameObject(), c, c.loop ? std::fmod(time_, c.duration) : std::min(time_, c.duration));
    // Cleared only after the end pose is written, so the object rests on the clip's last values.
    if (!c.loop && time_ >= c.duration) playing_.clear();
}

} // namespace engine
