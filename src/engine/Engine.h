#pragma once
// The runtime: owns the scene's objects and the survivors, and runs the frame in one fixed order
// in every backend:
//   input, Start of new behaviours, Update, due invokes, routines resumed by time or frame,
//   tweens, LateUpdate, draw, end-of-frame routines, deferred destroys, pending scene loads.
// Routines, named timers and scene loading have units of their own (RoutineScheduler,
// TimerScheduler, SceneLoader); this one holds the loop, the life cycle and destroys.
//
// The current engine. Engine::Current() is the engine running a frame, a load or a call into the
// game's code; outside those, the newest live engine. Engines may be made and destroyed in any
// order (a test replacing one by another makes the new one before the old one goes).
//
// What lives with an engine. Caches, tables and lists of the engine's subsystems (sprites, clips,
// templates, layers, tweens, the frame's hooks, the game's event bus...) are the engine's own state
// (State<T>): made on first use, destroyed with the engine after its objects. An engine made later,
// or nested inside another, starts with none of it and never touches another engine's.
#include "engine/Backend.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneLoader.h"
#include "engine/TimerScheduler.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class AsyncOperation;

class Engine {
public:
    explicit Engine(std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // One frame of `dt` real seconds.
    void Frame(float dt);
    // Runs frames until quit (or `maxFrames` frames when not negative), paced by the backend.
    void Run(int maxFrames = -1, double framesPerSecond = 60.0);
    void Quit() { quit_ = true; }
    bool quitting() const { return quit_; }
    Backend& backend() { return *backend_; }
    bool inFrame() const { return inFrame_; }

    enum class Phase { Input, Tweens, Draw };
    // Hook ids are unique in the process, so an id kept from another engine never removes a hook
    // of this one.
    int AddFrameHook(Phase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);
    // Runs on the main thread at the start of the next frame.
    void PostToNextFrame(std::function<void()> fn);

    // State of a subsystem that lives as long as this engine; see the top of this file. A T that
    // can be made from an Engine* is given this engine (to add its frame hooks).
    template <class T> T& State() {
        size_t slot = StateSlot<T>();
        if (slot < states_.size() && states_[slot]) return static_cast<StateOf<T>&>(*states_[slot]).value;
        return MakeState<T>(slot);
    }

    // Scene objects.
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    template <class F> void ForEachObject(F&& f, bool includeInactive = false) const {
        for (auto& r : roots_) VisitTree(r.get(), f, includeInactive);
    }

    // Scenes (see SceneLoader for when a load runs).
    void RegisterScene(const std::string& name) { scenes_.Register(name); }
    bool IsSceneRegistered(const std::string& name) const { return scenes_.IsRegistered(name); }
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const { return scenes_.activeSceneName(); }
    int AddSceneLoadedListener(std::function<void(const std::string&)> fn);
    void RemoveSceneLoadedListener(int id) { scenes_.RemoveLoadedListener(id); }

    // Internals used by objects, behaviours and the scene builder.
    void AdoptRoot(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject* obj);
    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject* obj, bool wasActive);
    void OnBehaviourEnabledChanged(Behaviour* b);
    enum FrameListKind { kStarting, kUpdating, kLateUpdating, kFrameLists };
    void LeaveFrameList(Behaviour* b, FrameListKind list);
    void ActivateTree(GameObject* obj);
    void HoldLifecycle(bool hold) { holdLifecycle_ += hold ? 1 : -1; }
    bool lifecycleHeld() const { return holdLifecycle_ > 0; }
    void RequestDestroy(GameObject* obj, float delay);
    void RequestDestroy(Component* c);
    Coroutine StartRoutine(Behaviour* host, Routine routine);
    void StopRoutine(Behaviour* host, Coroutine c) { routines_.Stop(host, c); }
    void StopRoutines(Behaviour* host) { routines_.StopAll(host); }
    void AddInvoke(Behaviour* host, const std::string& name, float delay, float rate) { timers_.Add(host, name, delay, rate); }
    void CancelInvokes(Behaviour* host, const std::string* name) { timers_.Cancel(host, name); }
    bool HasInvoke(const Behaviour* host, const std::string* name) const { return timers_.Has(host, name); }

private:
    friend class SceneLoader;
    // While it lives the engine is inside a call into the game's code (or a load): this engine is
    // current, and scene loads asked for meanwhile wait. When the outermost one ends outside a
    // frame, the loads that waited run.
    class CallOut {
    public:
        explicit CallOut(Engine& e);
        ~CallOut();
        CallOut(const CallOut&) = delete;
        CallOut& operator=(const CallOut&) = delete;

    private:
        Engine& e_;
    };

    struct StateBase {
        virtual ~StateBase() = default;
    };
    template <class T> struct StateOf : StateBase {
        template <class... A> explicit StateOf(A&&... a) : value(std::forward<A>(a)...) {}
        T value;
    };
    static size_t NewStateSlot();
    template <class T> static size_t StateSlot() {
        static const size_t slot = NewStateSlot();
        return slot;
    }
    template <class T> T& MakeState(size_t slot) {
        std::unique_ptr<StateOf<T>> made;
        if constexpr (std::is_constructible_v<T, Engine*>) {
            made = std::make_unique<StateOf<T>>(this);
        } else {
            made = std::make_unique<StateOf<T>>();
        }
        T& value = made->value;
        if (slot >= states_.size()) states_.resize(slot + 1);
        states_[slot] = std::move(made);
        stateOrder_.push_back(slot);
        return value;
    }
    void DestroyStates();

    template <class F> static void VisitTree(GameObject* g, F& f, bool includeInactive) {
        if (!includeInactive && !g->activeSelf()) return;
        f(g);
        for (size_t i = 0; i < g->children().size(); ++i) VisitTree(g->children()[i].get(), f, includeInactive);
    }
    struct PendingDestroy {
        Ref<GameObject> obj;
        double due;
    };

    void RunHooks(Phase phase);
    void CallForTree(GameObject* obj, const std::function<void(Behaviour*)>& f);
    void DisableTree(GameObject* obj);
    void RunDestroys(bool all);
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void CompactBehaviours();
    void LeaveFrameLists(Behaviour* b);
    // Every change of a behaviour's awoken, started or enable-called flag goes through here, so
    // that the lists' ready marks always say what the flags say.
    static void SetFlag(Behaviour* b, bool Behaviour::*flag, bool on);
    static void MarkReady(Behaviour* b);
    void AfterCallOut();

    std::unique_ptr<Backend> backend_;
    bool quit_ = false;
    bool inFrame_ = false;
    bool dying_ = false;
    bool flushingLoads_ = false;
    int holdLifecycle_ = 0;
    int callDepth_ = 0;

    std::vector<std::unique_ptr<GameObject>> roots_;
    // The behaviours still to start, and those with an Update and a LateUpdate of their own, each
    // in the order they came: a frame walks only what it calls. Beside each entry, whether its
    // flags let the pass call it (to start: awoken, enabled, not started; to update: started,
    // enabled): most entries are on inactive or disabled objects, and the walk passes them by
    // without loading them. What left is a null entry, never ready, until the frame's end.
    struct FrameList {
        std::vector<Behaviour*> items;
        std::vector<uint8_t> ready;
        size_t gaps = 0;
    };
    FrameList frameLists_[kFrameLists];
    RoutineScheduler routines_;
    TimerScheduler timers_;
    SceneLoader scenes_{*this};
    std::vector<PendingDestroy> destroys_;
    std::vector<Ref<Component>> componentDestroys_;
    std::vector<std::function<void()>> posted_;
    std::map<int, std::pair<Phase, std::function<void()>>> hooks_;

    std::vector<std::unique_ptr<StateBase>> states_;  // by slot
    std::vector<size_t> stateOrder_;                  // slots in the order they were made
};

// The current engine's state of type T; with no engine, one kept for the whole process (the tools
// run without an engine).
template <class T> T& CurrentState() {
    if (Engine* e = Engine::Current()) return e->State<T>();
    if constexpr (std::is_constructible_v<T, Engine*>) {
        static T detached(nullptr);
        return detached;
    } else {
        static T detached;
        return detached;
    }
}

template <class T> T* FindObjectOfType() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    T* found = nullptr;
    e->ForEachObject([&](GameObject* g) {
        if (!found && !g->IsDestroyRequested()) found = g->GetComponent<T>();
    });
    return found;
}

template <class T> std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    if (Engine* e = Engine::Current()) {
        e->ForEachObject([&](GameObject* g) {
            if (g->IsDestroyRequested()) return;
            auto cs = g->GetComponents<T>();
            out.insert(out.end(), cs.begin(), cs.end());
        });
    }
    return out;
}

} // namespace engine
