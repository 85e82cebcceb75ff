#pragma once
// Scripts attached to scene objects. The engine calls Awake when the object first becomes active,
// OnEnable/OnDisable as it turns on and off, Start before its first Update, Update and LateUpdate
// every frame, and OnDestroy when it goes.
#include "engine/GameObject.h"
#include "engine/Routine.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

// Identifies a running routine for StopCoroutine.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Behaviour : public Component {
public:
    Behaviour() { kinds_ |= kBehaviourKind; }
    Behaviour(const Behaviour& o);
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Runs the routine at once up to its first wait. Not started (and logged) when the object is
    // inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();

    // Operations run by name after a delay or repeatedly.
    void RegisterInvokable(const std::string& name, std::function<void()> fn);
    void Invoke(const std::string& name, float delay);
    void InvokeRepeating(const std::string& name, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& name) const;

    // Engine internals.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool enableCalled() const { return enableCalled_; }
    void CallByName(const std::string& name);
    bool HasInvokable(const std::string& name) const { return invokables_.count(name) > 0; }

private:
    friend class Engine;
    // Called each frame while overridden. The base versions take the behaviour off the engine's
    // per-frame list at their first call, so a frame walks only behaviours that have one of their
    // own; private, so that no override can call them.
    virtual void Update();
    virtual void LateUpdate();

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    // this behaviour's place in each of the engine's per-frame lists (-1: not in it), and the
    // engine whose lists those are (null once that engine is gone)
    int32_t slots_[3] = {-1, -1, -1};
    Engine* listedBy_ = nullptr;
    std::map<std::string, std::function<void()>> invokables_;
};

// A behaviour whose copies are made with its copy constructor.
template <class Derived> using CloneableBehaviour = Cloneable<Derived, Behaviour>;

} // namespace engine
