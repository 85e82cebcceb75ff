#pragma once
// The runtime: owns the scene's objects and the survivors, and runs the frame in one fixed order
// in every backend:
//   input, Start of new behaviours, Update, due invokes, routines resumed by time or frame,
//   tweens, LateUpdate, draw, end-of-frame routines, deferred destroys, pending scene loads.
#include "engine/Backend.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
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
    int AddFrameHook(Phase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);
    // Runs on the main thread at the start of the next frame.
    void PostToNextFrame(std::function<void()> fn);

    // Scene objects.
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    template <class F> void ForEachObject(F&& f, bool includeInactive = false) const {
        for (auto& r : roots_) VisitTree(r.get(), f, includeInactive);
    }

    // Scenes.
    void RegisterScene(const std::string& name);
    bool IsSceneRegistered(const std::string& name) const;
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const { return sceneName_; }
    int AddSceneLoadedListener(std::function<void(const std::string&)> fn);
    void RemoveSceneLoadedListener(int id);

    // Internals used by objects, behaviours and the scene builder.
    void AdoptRoot(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject* obj);
    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject* obj, bool wasActive);
    void OnBehaviourEnabledChanged(Behaviour* b);
    void ActivateTree(GameObject* obj);
    void HoldLifecycle(bool hold) { holdLifecycle_ += hold ? 1 : -1; }
    bool lifecycleHeld() const { return holdLifecycle_ > 0; }
    void RequestDestroy(GameObject* obj, float delay);
    void RequestDestroy(Component* c);
    Coroutine StartRoutine(Behaviour* host, Routine routine);
    void StopRoutine(Behaviour* host, Coroutine c);
    void StopRoutines(Behaviour* host);
    void AddInvoke(Behaviour* host, const std::string& name, float delay, float rate);
    void CancelInvokes(Behaviour* host, const std::string* name);
    bool HasInvoke(const Behaviour* host, const std::string* name) const;

private:
    template <class F> static void VisitTree(GameObject* g, F& f, bool includeInactive) {
        if (!includeInactive && !g->activeSelf()) return;
        f(g);
        for (size_t i = 0; i < g->children().size(); ++i) VisitTree(g->children()[i].get(), f, includeInactive);
    }
    struct RoutineEntry {
        uint64_t id;
        Behaviour* host;
        std::weak_ptr<int> token;
        Routine routine;
        bool dead = false;
    };
    struct InvokeEntry {
        Behaviour* host;
        std::weak_ptr<int> token;
        std::string name;
        double next;
        float rate;
        bool dead = false;
    };
    struct PendingDestroy {
        Ref<GameObject> obj;
        double due;
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        int notBeforeFrame;
    };

    void RunHooks(Phase phase);
    void CallForTree(GameObject* obj, const std::function<void(Behaviour*)>& f);
    void DisableTree(GameObject* obj);
    void StepRoutines(bool endOfFrame);
    void RunInvokes();
    void RunDestroys(bool all);
    void DestroyNow(GameObject* obj);
    void RemoveDeadRoutines();
    void CompactBehaviours();
    bool RoutineHostAlive(const RoutineEntry& e) const;
    void RunPendingLoads();
    void DoLoadScene(const std::string& name);

    std::unique_ptr<Backend> backend_;
    Engine* previous_ = nullptr;
    bool quit_ = false;
    bool inFrame_ = false;
    int holdLifecycle_ = 0;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Behaviour*> behaviours_;
    bool behavioursDirty_ = false;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextRoutineId_ = 1;
    std::vector<InvokeEntry> invokes_;
    std::vector<PendingDestroy> destroys_;
    std::vector<Ref<Component>> componentDestroys_;
    std::vector<std::function<void()>> posted_;
    std::map<int, std::pair<Phase, std::function<void()>>> hooks_;
    int nextHookId_ = 1;

    std::vector<std::string> registeredScenes_;
    std::string sceneName_;
    std::vector<PendingLoad> pendingLoads_;
    std::map<int, std::function<void(const std::string&)>> sceneLoaded_;
    int nextListenerId_ = 1;
};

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
