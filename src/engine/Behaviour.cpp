/*
 * Passes a script's requests for routines, delayed calls and enabling on to the current Engine,
 * which keeps the running routines and pending invokes. The behaviour itself holds its flags and a
 * table from names to functions; an invoke carries only the name, and CallByName turns it into a
 * function. With no current engine, requests are dropped and queries answer false.
 */
#include "engine/Behaviour.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

// The awoken, started and list-slot fields are left at their defaults, so a copy starts its life
// unawoken and in no per-frame list, whatever the original has been through.
Behaviour::Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_), invokables_(o.invokables_) {}

Behaviour::~Behaviour() = default;

void Behaviour::Update() {
    if (Engine* e = Engine::Current()) e->LeaveFrameList(this, Engine::kUpdating);
}

void Behaviour::LateUpdate() {
    if (Engine* e = Engine::Current()) e->LeaveFrameList(this, Engine::kLateUpdating);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && go_ && go_->activeInHierarchy(); }

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the engine is told, so that code it runs in response already sees the new value.
    enabled_ = on;
    NoteHierarchyChanged(go_);
    if (Engine* e = Engine::Current()) e->OnBehaviourEnabledChanged(this);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    Engine* e = Engine::Current();
    if (!e) return {};
    return e->StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine c) {
    if (Engine* e = Engine::Current()) e->StopRoutine(this, c);
}

void Behaviour::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->StopRoutines(this);
}

void Behaviour::RegisterInvokable(const std::string& name, std::function<void()> fn) {
    invokables_[name] = std::move(fn);
}

void Behaviour::Invoke(const std::string& name, float delay) {
    // A rate of -1 marks a single call; InvokeRepeating refuses rates of 0 or below, so the two
    // cannot be confused.
    if (Engine* e = Engine::Current()) e->AddInvoke(this, name, delay, -1);
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float rate) {
    if (rate <= 0) {
        Log::Error("InvokeRepeating of ", name, " on ", this->name(), ": the repeat rate must be above 0");
        return;
    }
    if (Engine* e = Engine::Current()) e->AddInvoke(this, name, delay, rate);
}

void Behaviour::CancelInvoke() {
    // A null name stands for all of this behaviour's invokes; the overload below passes one name.
    if (Engine* e = Engine::Current()) e->CancelInvokes(this, nullptr);
}

void Behaviour::CancelInvoke(const std::string& name) {
    if (Engine* e = Engine::Current()) e->CancelInvokes(this, &name);
}

bool Behaviour::IsInvoking() const {
    Engine* e = Engine::Current();
    return e && e->HasInvoke(this, nullptr);
}

bool Behaviour::IsInvoking(const std::string& name) const {
    Engine* e = Engine::Current();
    return e && e->HasInvoke(this, &name);
}

void Behaviour::CallByName(const std::string& name) {
    auto it = invokables_.find(name);
    if (it == invokables_.end()) {
        Log::Error("Trying to Invoke method: ", this->name(), ".", name, " couldn't be called.");
        return;
    }
    auto fn = it->second;  // the call may register or replace names
    fn();
}

} // namespace engine
