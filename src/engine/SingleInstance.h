#pragma once
// The slot behind a manager's static `Instance`:
//
//   static inline engine::SingleInstance<AudioManager> Instance;
//   void AudioManager::Awake()     { if (!Instance.Claim(this)) return; ... }
//   void AudioManager::OnDestroy() { Instance.Release(this); }
//
// The first live copy stays. A later copy logs and removes its scene object, or, for the managers
// whose rules say so (DuplicateRule::StayOut), logs and merely stays out of the slot. Every game scene
// lists the long-lived managers so that any scene can start the game: the copy a newly loaded scene
// brings while the instance kept from an earlier scene lives is expected and logs only an info line;
// any other later copy (two in one scene, one made by code) warns. A copy whose
// destruction is already under way no longer counts as live, so a replacement made in the same frame
// takes the slot. The slot holds a Ref: it empties by itself when its object goes, even one that never
// woke.
//
// Reading it keeps the old spellings working: `X::Instance->Foo()`, `if (X::Instance)`,
// `X::Instance.get()`, `X* p = X::Instance;`.
#include "engine/GameObject.h"

#include <string>
#include <typeinfo>

namespace engine {

enum class DuplicateRule {
    Remove,   // the later copy destroys its scene object
    StayOut,  // the later copy lives on, but is not the instance
};

namespace single_instance {
// Scene loads the current engine has finished so far.
int ScenesLoaded();
// Whether `later` is the copy a newly loaded scene lists of a manager whose instance `first` was
// kept from an earlier scene (claimed before `firstClaimedAfter` loads had finished).
bool ExpectedCopy(const Component* first, int firstClaimedAfter, const Component* later);
// Logs the refused copy; kept out of the template so that each manager does not carry it.
void ReportDuplicate(const std::type_info& type, const Component* first, const Component* later, DuplicateRule rule,
                     bool expected);
} // namespace single_instance

template <class T> class SingleInstance {
public:
    T* get() const { return ref_.get(); }
    T* operator->() const { return ref_.operator->(); }
    T& operator*() const { return *ref_; }
    operator T*() const { return get(); }
    Ref<T> ref() const { return ref_; }

    // Makes `self` the instance when no live copy holds the slot; true when `self` holds it now.
    // Otherwise the refusal is logged and `rule` applies to `self`.
    bool Claim(T* self, DuplicateRule rule = DuplicateRule::Remove) {
        if (T* held = get(); held && held != self && !held->IsDestroyRequested() &&
                             !(held->gameObject() && held->gameObject()->IsDestroyRequested())) {
            single_instance::ReportDuplicate(typeid(T), held, self, rule,
                                             single_instance::ExpectedCopy(held, claimedAfter_, self));
            if (rule == DuplicateRule::Remove && self->gameObject()) Destroy(self->gameObject());
            return false;
        }
        if (get() != self) claimedAfter_ = single_instance::ScenesLoaded();
        ref_ = Ref<T>(self);
        return true;
    }

    // Empties the slot when `self` holds it (from the holder's OnDestroy).
    void Release(const T* self) {
        if (get() == self) ref_.reset();
    }

    // The instance; made on first use on a new scene object `objectName` that survives scene loads.
    // A holder on its way out is still returned until it is gone, so that the destroy calls of a
    // scene's last frame never make a new manager.
    T* GetOrCreate(const std::string& objectName) {
        if (T* held = get()) return held;
        GameObject* go = GameObject::Create(objectName);
        if (!go) return nullptr;  // no engine runs
        DontDestroyOnLoad(go);
        T* made = go->AddComponent<T>();
        if (!get()) {  // made while life-cycle calls wait: no Awake claimed it yet
            claimedAfter_ = single_instance::ScenesLoaded();
            ref_ = Ref<T>(made);
        }
        return get();
    }

private:
    Ref<T> ref_;
    int claimedAfter_ = 0;  // scene loads finished when the holder claimed the slot
};

} // namespace engine
