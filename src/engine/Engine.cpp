#include "engine/Engine.h"

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneBuilder.h"
#include "engine/Time.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(std::unique_ptr<Backend> backend) : backend_(std::move(backend)), previous_(g_current) {
    g_current = this;
    Time::Reset();
    backend_->Attach(*this);
}

Engine::~Engine() {
    // Everything goes, survivors too, with their OnDisable and OnDestroy calls.
    while (!roots_.empty()) {
        size_t before = roots_.size();
        DestroyNow(roots_.back().get());
        if (roots_.size() == before) roots_.pop_back();
    }
    RemoveDeadRoutines();
    routines_.clear();
    invokes_.clear();
    Prefs::SaveIfDirty();
    g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

int Engine::AddFrameHook(Phase phase, std::function<void()> hook) {
    int id = nextHookId_++;
    hooks_[id] = {phase, std::move(hook)};
    return id;
}

void Engine::RemoveFrameHook(int id) { hooks_.erase(id); }

void Engine::PostToNextFrame(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

void Engine::RunHooks(Phase phase) {
    for (auto it = hooks_.begin(); it != hooks_.end();) {
        auto next = std::next(it);
        if (it->second.first == phase) it->second.second();
        it = next;
    }
}

// --- frame ---

void Engine::Frame(float dt) {
    inFrame_ = true;
    backend_->BeginFrame(dt);
    Time::Advance(dt, backend_->Now());

    if (!posted_.empty()) {
        auto posted = std::move(posted_);
        posted_.clear();
        for (auto& fn : posted) fn();
    }

    backend_->PollInput();
    RunHooks(Phase::Input);

    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && !b->started_ && b->awoken_ && b->enableCalled_ && !b->go_->IsDestroyRequested()) {
            b->started_ = true;
            b->Start();
        }
    }
    n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enableCalled_ && !b->go_->IsDestroyRequested()) b->Update();
    }

    RunInvokes();
    StepRoutines(false);
    RunHooks(Phase::Tweens);

    n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enableCalled_ && !b->go_->IsDestroyRequested()) b->LateUpdate();
    }

    RunHooks(Phase::Draw);
    backend_->Draw();

    StepRoutines(true);
    RunDestroys(false);
    RunPendingLoads();
    CompactBehaviours();
    Prefs::SaveIfDirty();
    inFrame_ = false;
}

void Engine::Run(int maxFrames, double framesPerSecond) {
    double frameSeconds = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0;
    double last = backend_->Now();
    bool first = true;
    for (int frame = 0; (maxFrames < 0 || frame < maxFrames) && !quit_ && !backend_->QuitRequested(); ++frame) {
        double start = backend_->Now();
        float dt;
        if (backend_->IsHeadless()) {
            dt = static_cast<float>(frameSeconds);
        } else {
            dt = first ? static_cast<float>(frameSeconds) : static_cast<float>(start - last);
        }
        first = false;
        last = start;
        Frame(dt);
        backend_->WaitForNextFrame(start, frameSeconds);
    }
}

// --- objects and life cycle ---

void Engine::AdoptRoot(std::unique_ptr<GameObject> obj) { roots_.push_back(std::move(obj)); }

std::unique_ptr<GameObject> Engine::ReleaseRoot(GameObject* obj) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == obj) {
            auto owned = std::move(*it);
            roots_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Engine::OnComponentAttached(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    behaviours_.push_back(b);
    if (lifecycleHeld() || !c->go_->activeInHierarchy()) return;
    b->awoken_ = true;
    b->Awake();
    if (b->enabled_ && !b->enableCalled_ && b->go_->activeInHierarchy() && !b->destroyRequested_) {
        b->enableCalled_ = true;
        b->OnEnable();
    }
}

void Engine::CallForTree(GameObject* obj, const std::function<void(Behaviour*)>& f) {
    for (size_t i = 0; i < obj->components().size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(obj->components()[i].get())) f(b);
    for (size_t i = 0; i < obj->children().size(); ++i) CallForTree(obj->children()[i].get(), f);
}

void Engine::DisableTree(GameObject* obj) {
    CallForTree(obj, [this](Behaviour* b) {
        StopRoutines(b);
        if (b->enableCalled_) {
            b->enableCalled_ = false;
            b->OnDisable();
        }
    });
}

void Engine::ActivateTree(GameObject* obj) {
    if (lifecycleHeld() || !obj->activeInHierarchy()) return;
    for (size_t i = 0; i < obj->components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(obj->components()[i].get());
        if (!b || b->destroyRequested_) continue;
        if (!b->awoken_) {
            b->awoken_ = true;
            b->Awake();
        }
        if (b->enabled_ && !b->enableCalled_ && obj->activeInHierarchy()) {
            b->enableCalled_ = true;
            b->OnEnable();
        }
    }
    for (size_t i = 0; i < obj->children().size(); ++i) ActivateTree(obj->children()[i].get());
}

void Engine::OnActiveChanged(GameObject* obj, bool wasActive) {
    bool now = obj->activeInHierarchy();
    if (wasActive && !now) DisableTree(obj);
    if (!wasActive && now) ActivateTree(obj);
}

void Engine::OnBehaviourEnabledChanged(Behaviour* b) {
    if (lifecycleHeld()) return;
    if (b->enabled_ && b->awoken_ && !b->enableCalled_ && b->go_->activeInHierarchy()) {
        b->enableCalled_ = true;
        b->OnEnable();
    } else if (!b->enabled_ && b->enableCalled_) {
        b->enableCalled_ = false;
        b->OnDisable();
    }
}

// --- destroy ---

void Engine::RequestDestroy(GameObject* obj, float delay) {
    if (delay <= 0) obj->destroyRequested_ = true;
    destroys_.push_back({Ref<GameObject>(obj), Time::time() + static_cast<double>(std::max(0.0f, delay))});
}

void Engine::RequestDestroy(Component* c) {
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("The transform of ", c->name(), " cannot be destroyed; destroy the object instead");
        return;
    }
    c->destroyRequested_ = true;
    componentDestroys_.push_back(Ref<Component>(c));
}

void Engine::DestroyNow(GameObject* obj) {
    Ref<GameObject> keep(obj);
    obj->destroyRequested_ = true;
    if (obj->activeInHierarchy()) DisableTree(obj);
    CallForTree(obj, [](Behaviour* b) {
        if (b->awoken_) {
            b->awoken_ = false;
            b->OnDestroy();
        }
    });
    if (!keep) return;  // OnDestroy of an ancestor's script took it already
    CallForTree(obj, [this](Behaviour* b) {
        auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
        if (it != behaviours_.end()) *it = nullptr;
        behavioursDirty_ = true;
    });
    if (GameObject* p = obj->parent_) {
        auto& list = p->children_;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == obj) {
                auto owned = std::move(*it);
                list.erase(it);
                owned.reset();
                return;
            }
        }
    } else {
        auto owned = ReleaseRoot(obj);
        owned.reset();
    }
}

void Engine::RunDestroys(bool all) {
    // Component destroys first: they are always immediate.
    for (size_t guard = 0; guard < 64; ++guard) {
        bool any = false;
        if (!componentDestroys_.empty()) {
            auto list = std::move(componentDestroys_);
            componentDestroys_.clear();
            for (auto& ref : list) {
                Component* c = ref.get();
                if (!c) continue;
                any = true;
                GameObject* go = c->go_;
                if (auto* b = dynamic_cast<Behaviour*>(c)) {
                    StopRoutines(b);
                    if (b->enableCalled_) {
                        b->enableCalled_ = false;
                        b->OnDisable();
                    }
                    if (b->awoken_) {
                        b->awoken_ = false;
                        b->OnDestroy();
                    }
                    auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
                    if (it != behaviours_.end()) *it = nullptr;
                    behavioursDirty_ = true;
                }
                if (!ref) continue;
                auto& comps = go->components_;
                for (auto it = comps.begin(); it != comps.end(); ++it) {
                    if (it->get() == c) {
                        auto owned = std::move(*it);
                        comps.erase(it);
                        break;
                    }
                }
            }
        }
        std::vector<Ref<GameObject>> due;
        double now = Time::time();
        for (auto it = destroys_.begin(); it != destroys_.end();) {
            if (!it->obj) {
                it = destroys_.erase(it);
            } else if (all || it->due <= now || it->obj->destroyRequested_) {
                due.push_back(it->obj);
                it = destroys_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& ref : due) {
            if (ref) {
                any = true;
                DestroyNow(ref.get());
            }
        }
        if (!any) break;
    }
    RemoveDeadRoutines();
}

void Engine::CompactBehaviours() {
    if (!behavioursDirty_) return;
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    behavioursDirty_ = false;
}

// --- routines ---

Coroutine Engine::StartRoutine(Behaviour* host, Routine routine) {
    if (!routine.valid()) return {};
    if (!host->go_ || !host->go_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '", host->name(), "' is inactive!");
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->host = host;
    entry->token = host->LifetimeToken();
    entry->routine = std::move(routine);
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    raw->routine.Resume();
    if (raw->routine.done()) raw->dead = true;
    return Coroutine{raw->id};
}

void Engine::StopRoutine(Behaviour* host, Coroutine c) {
    for (auto& e : routines_)
        if (e->host == host && e->id == c.id) e->dead = true;
}

void Engine::StopRoutines(Behaviour* host) {
    for (auto& e : routines_)
        if (e->host == host) e->dead = true;
}

bool Engine::RoutineHostAlive(const RoutineEntry& e) const {
    return !e.token.expired() && e.host->go_ && e.host->go_->activeInHierarchy();
}

void Engine::StepRoutines(bool endOfFrame) {
    int frame = Time::frameCount();
    double gameTime = Time::time();
    double realTime = Time::realtimeSinceStartup();
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->dead) continue;
        if (!RoutineHostAlive(*e)) {
            e->dead = true;
            continue;
        }
        if (!e->routine.Step(frame, gameTime, realTime, endOfFrame)) e->dead = true;
    }
    RemoveDeadRoutines();
}

void Engine::RemoveDeadRoutines() {
    // Frames are freed here only, never while one of them runs.
    if (std::none_of(routines_.begin(), routines_.end(), [](auto& e) { return e->dead; })) return;
    auto dead = std::stable_partition(routines_.begin(), routines_.end(), [](auto& e) { return !e->dead; });
    std::vector<std::unique_ptr<RoutineEntry>> gone;
    for (auto it = dead; it != routines_.end(); ++it) gone.push_back(std::move(*it));
    routines_.erase(dead, routines_.end());
    gone.clear();
}

// --- invokes ---

void Engine::AddInvoke(Behaviour* host, const std::string& name, float delay, float rate) {
    if (!host->invokables_.count(name)) {
        Log::Error("Trying to Invoke method: ", host->name(), ".", name, " couldn't be called.");
        return;
    }
    invokes_.push_back({host, host->LifetimeToken(), name, Time::time() + static_cast<double>(std::max(0.0f, delay)), rate});
}

void Engine::CancelInvokes(Behaviour* host, const std::string* name) {
    for (auto& e : invokes_)
        if (e.host == host && (!name || e.name == *name)) e.dead = true;
}

bool Engine::HasInvoke(const Behaviour* host, const std::string* name) const {
    for (auto& e : invokes_)
        if (!e.dead && e.host == host && !e.token.expired() && (!name || e.name == *name)) return true;
    return false;
}

void Engine::RunInvokes() {
    double now = Time::time();
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].dead) continue;
        if (invokes_[i].token.expired()) {
            invokes_[i].dead = true;
            continue;
        }
        if (now < invokes_[i].next) continue;
        Behaviour* host = invokes_[i].host;
        std::string name = invokes_[i].name;
        if (invokes_[i].rate > 0) {
            invokes_[i].next += invokes_[i].rate;
            if (invokes_[i].next <= now) invokes_[i].next = now + invokes_[i].rate;
        } else {
            invokes_[i].dead = true;
        }
        host->CallByName(name);
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& e) { return e.dead; }), invokes_.end());
}

// --- scenes ---

void Engine::RegisterScene(const std::string& name) {
    if (!IsSceneRegistered(name)) registeredScenes_.push_back(name);
}

bool Engine::IsSceneRegistered(const std::string& name) const {
    return std::find(registeredScenes_.begin(), registeredScenes_.end(), name) != registeredScenes_.end();
}

void Engine::LoadScene(const std::string& name) {
    if (!inFrame_) {
        DoLoadScene(name);
        return;
    }
    pendingLoads_.push_back({name, nullptr, 0});
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    pendingLoads_.push_back({name, op, Time::frameCount() + 1});
    return op;
}

void Engine::RunPendingLoads() {
    if (pendingLoads_.empty()) return;
    int frame = Time::frameCount();
    for (size_t i = 0; i < pendingLoads_.size();) {
        PendingLoad load = pendingLoads_[i];
        if (load.op && (frame < load.notBeforeFrame || !load.op->allowSceneActivation)) {
            if (load.op) load.op->progress = 0.9f;
            ++i;
            continue;
        }
        pendingLoads_.erase(pendingLoads_.begin() + static_cast<long>(i));
        DoLoadScene(load.name);
        if (load.op) {
            load.op->progress = 1;
            load.op->isDone = true;
            if (load.op->completed) load.op->completed();
        }
    }
}

int Engine::AddSceneLoadedListener(std::function<void(const std::string&)> fn) {
    int id = nextListenerId_++;
    sceneLoaded_[id] = std::move(fn);
    return id;
}

void Engine::RemoveSceneLoadedListener(int id) { sceneLoaded_.erase(id); }

void Engine::DoLoadScene(const std::string& name) {
    if (!IsSceneRegistered(name)) {
        Log::Error("Scene '", name, "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    std::vector<Ref<GameObject>> old;
    for (auto& r : roots_)
        if (!r->survivor_) old.emplace_back(r.get());
    for (auto& ref : old)
        if (ref) DestroyNow(ref.get());
    RemoveDeadRoutines();
    CompactBehaviours();

    sceneName_ = name;
    auto text = Resources::LoadText("Scenes/" + name);
    std::vector<GameObject*> built;
    if (!text) {
        Log::Error("Scene file Scenes/", name, ".json is missing; the scene is empty");
    } else {
        try {
            auto doc = nlohmann::json::parse(*text);
            const nlohmann::json& objects = doc.is_object() ? doc["objects"] : doc;
            HoldLifecycle(true);
            for (auto& desc : objects)
                if (auto* g = SceneBuilder::BuildHeld(desc, nullptr, "Scenes/" + name, 0)) built.push_back(g);
            for (auto* g : built) SceneBuilder::ConfigureTree(g);
            HoldLifecycle(false);
        } catch (const std::exception& e) {
            if (lifecycleHeld()) HoldLifecycle(false);
            Log::Error("Scene file Scenes/", name, ".json is not valid: ", e.what());
        }
    }
    std::vector<Ref<GameObject>> refs(built.begin(), built.end());
    for (auto& ref : refs)
        if (ref) ActivateTree(ref.get());
    auto listeners = sceneLoaded_;
    for (auto& [id, fn] : listeners)
        if (sceneLoaded_.count(id)) fn(name);
}

} // namespace engine
