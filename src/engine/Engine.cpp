/*
 * Runs frames and moves behaviours through Awake, OnEnable, Start, the updates, OnDisable and
 * OnDestroy, using flags kept on the behaviour itself. A flag change made through SetFlag
 * refreshes the ready bytes beside the behaviour's entries in three lists, which Frame walks by
 * index. Entries that leave are nulled, and CompactBehaviours closes the gaps at the frame's end.
 * CallOut scopes keep a stack of entered engines, which decides the current one, and count the
 * depth that holds back scene loads. Destroys are queued by RequestDestroy and carried out by
 * RunDestroys.
 */
#include "engine/Engine.h"

#include "engine/CallOutGuard.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
// Live engines in the order they were made, and the engines inside a call (innermost last).
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> live;
    return live;
}
std::vector<Engine*>& EnteredEngines() {
    static std::vector<Engine*> entered;
    return entered;
}
Engine* g_current = nullptr;

// The engine, if it still lives: a behaviour can outlive the engine whose lists held it, and
// nothing may read through its mark of that engine then.
Engine* IfLive(Engine* e) {
    if (!e) return nullptr;
    // The search compares addresses and does not read through e, so a pointer to a freed engine
    // may be passed in.
    const auto& live = LiveEngines();
    return std::find(live.begin(), live.end(), e) != live.end() ? e : nullptr;
}

// An engine inside a call wins over a newer one that is idle. With A made before B, B is current
// while both are idle, and A is current while A's frame runs.
void UpdateCurrent() {
    auto& entered = EnteredEngines();
    auto& live = LiveEngines();
    g_current = !entered.empty() ? entered.back() : !live.empty() ? live.back() : nullptr;
}

// An engine stands on the stack once per open scope, so nested calls into the same engine add
// further entries.
void Enter(Engine* e) {
    EnteredEngines().push_back(e);
    g_current = e;
}

void Leave(Engine* e) {
    auto& entered = EnteredEngines();
    auto it = std::find(entered.rbegin(), entered.rend(), e);
    // Takes out the innermost entry of e, wherever it stands: with A, B, A on the stack, leaving A
    // removes the third entry. A reverse iterator's base() points one past its element, hence the
    // step with std::next before the conversion.
    if (it != entered.rend()) entered.erase(std::next(it).base());
    UpdateCurrent();
}

const char* PhaseName(Engine::Phase phase) {
    switch (phase) {
    case Engine::Phase::Input: return "the input phase (interface events, network results)";
    case Engine::Phase::Tweens: return "the tween phase";
    case Engine::Phase::Draw: return "the draw phase";
    }
    return "?";
}

std::atomic<int> g_nextHookId{1};
std::atomic<size_t> g_nextStateSlot{0};
} // namespace

Engine* Engine::Current() { return g_current; }

Engine::CallOut::CallOut(Engine& e) : e_(e) {
    ++e_.callDepth_;
    Enter(&e_);
}

// The engine leaves the stack before the depth is tested, because AfterCallOut enters it again
// with a scope of its own.
Engine::CallOut::~CallOut() {
    Leave(&e_);
    if (--e_.callDepth_ == 0) e_.AfterCallOut();
}

void Engine::AfterCallOut() {
    // Within a frame the queue waits for the RunQueued call in Frame. flushingLoads_ stops
    // recursion: the scope opened below also brings the depth back to 0 when it ends, which calls
    // this method again.
    if (inFrame_ || dying_ || flushingLoads_ || !scenes_.HasQueuedPlain()) return;
    flushingLoads_ = true;
    // Runs from a destructor: a failure is logged, never thrown on.
    try {
        CallOut scope(*this);
        scenes_.RunQueued(false);
    } catch (const std::exception& e) {
        Log::Error("A scene load failed: ", e.what());
    }
    flushingLoads_ = false;
}

Engine::Engine(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
    // The engine must be listed before UpdateCurrent can choose it. If another engine is inside a
    // call, that one stays current, so it is the scope that makes this one current during Attach.
    LiveEngines().push_back(this);
    UpdateCurrent();
    CallOut scope(*this);
    backend_->Attach(*this);
}

Engine::~Engine() {
    {
        CallOut scope(*this);
        // From here LoadScene returns without queueing and AfterCallOut runs nothing, so an
        // OnDestroy that asks for a scene cannot start a load. Objects go before routines, timers
        // and states, since their last calls may still use those.
        dying_ = true;
        scenes_.DropQueued();
        // Everything goes, survivors too, with their OnDisable and OnDestroy calls.
        while (!roots_.empty()) {
            size_t before = roots_.size();
            DestroyNow(roots_.back().get());
            // If DestroyNow left the list as long as it was, the last root is dropped directly, so
            // a root that stays in place cannot hold up the loop.
            if (roots_.size() == before) roots_.pop_back();
        }
        routines_.Clear();
        timers_.Clear();
        DestroyStates();
        Prefs::SaveIfDirty();
    }
    auto& live = LiveEngines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    auto& entered = EnteredEngines();
    // Scopes opened further out may have left entries of this engine on the stack. They go too, or
    // UpdateCurrent could pick a destroyed engine.
    entered.erase(std::remove(entered.begin(), entered.end(), this), entered.end());
    UpdateCurrent();
}

// StateSlot keeps the result in a static per type, so a type has the same slot number in every
// engine, while the value behind it belongs to one engine.
size_t Engine::NewStateSlot() { return g_nextStateSlot++; }

// MakeState records a slot after its value is built. A state that asks for another in its
// constructor therefore stands behind it in stateOrder_ and is destroyed first, while the one it
// relies on still exists.
void Engine::DestroyStates() {
    // Newest first; a state that its neighbour's end brings back goes too.
    while (!stateOrder_.empty()) {
        size_t slot = stateOrder_.back();
        stateOrder_.pop_back();
        // The slot is emptied before the destructor runs. If that destructor asks for the same
        // state, it gets a fresh one, appended to stateOrder_ and taken by a later round, and not
        // the half-destroyed value.
        auto gone = std::move(states_[slot]);
        gone.reset();
    }
    states_.clear();
}

int Engine::AddFrameHook(Phase phase, std::function<void()> hook) {
    int id = g_nextHookId++;
    // Ids rise and the map is sorted by id, so hooks of a phase run in the order they were added.
    hooks_[id] = {phase, std::move(hook)};
    return id;
}

void Engine::RemoveFrameHook(int id) { hooks_.erase(id); }

void Engine::PostToNextFrame(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

// A hook added during the pass has the highest id. It is reached in the same pass when an earlier
// entry added it, but not when the last entry did, because next was already the end.
void Engine::RunHooks(Phase phase) {
    for (auto it = hooks_.begin(); it != hooks_.end();) {
        auto next = std::next(it);
        if (it->second.first == phase)
            GuardCallOut(it->second.second, [phase] { return std::string("a frame hook of ") + PhaseName(phase); });
        it = next;
    }
}

// --- frame ---

void Engine::Frame(float dt) {
    CallOut scope(*this);
    inFrame_ = true;
    backend_->BeginFrame(dt);
    Time::Advance(dt, backend_->Now());

    if (!posted_.empty()) {
        // The list is moved out before it is walked. A function that posts again then appends to
        // posted_ for the next frame and does not disturb this loop.
        auto posted = std::move(posted_);
        posted_.clear();
        for (auto& fn : posted) GuardCallOut(fn, [] { return std::string("a result posted to this frame"); });
    }

    backend_->PollInput();
    RunHooks(Phase::Input);

    // Each list is walked up to its length at the start of the pass: what comes meanwhile waits
    // for the next frame; what leaves is a null slot until the lists are compacted.
    std::vector<Behaviour*>& starting = frameLists_[kStarting].items;
    // The walk goes by index because a Start may attach behaviours and make the vector reallocate.
    // A behaviour attached meanwhile lies beyond n and starts in the next frame.
    size_t n = starting.size();
    for (size_t i = 0; i < n; ++i) {
        if (!frameLists_[kStarting].ready[i]) continue;
        Behaviour* b = starting[i];
        if (b && !b->started_ && b->awoken_ && b->enableCalled_ && !b->go_->IsDestroyRequested()) {
            // Both steps come before the call, so a Start that throws is not repeated. Setting
            // started_ also turns on the ready bytes in the two update lists, and since the Update
            // pass counts its entries afterwards, Update can follow in this same frame.
            LeaveFrameList(b, kStarting);
            SetFlag(b, &Behaviour::started_, true);
            GuardCallOut([b] { b->Start(); }, [b] { return DescribeCall(*b, "Start"); });
        }
    }
    std::vector<Behaviour*>& updating = frameLists_[kUpdating].items;
    n = updating.size();
    for (size_t i = 0; i < n; ++i) {
        if (!frameLists_[kUpdating].ready[i]) continue;
        Behaviour* b = updating[i];
        // The ready byte covers the flags but not the object's destroy request, which is tested
        // here: Updates stop at once although the object lives until RunDestroys.
        if (b && b->started_ && b->enableCalled_ && !b->go_->IsDestroyRequested())
            GuardCallOut([b] { b->Update(); }, [b] { return DescribeCall(*b, "Update"); });
    }

    timers_.RunDue();
    routines_.Step(false);
    RunHooks(Phase::Tweens);

    std::vector<Behaviour*>& lateUpdating = frameLists_[kLateUpdating].items;
    n = lateUpdating.size();
    for (size_t i = 0; i < n; ++i) {
        if (!frameLists_[kLateUpdating].ready[i]) continue;
        Behaviour* b = lateUpdating[i];
        if (b && b->started_ && b->enableCalled_ && !b->go_->IsDestroyRequested())
            GuardCallOut([b] { b->LateUpdate(); }, [b] { return DescribeCall(*b, "LateUpdate"); });
    }

    RunHooks(Phase::Draw);
    backend_->Draw();

    routines_.Step(true);
    // Destroys follow the end-of-frame routines, so what those ask to destroy now goes in this
    // frame. Compaction follows destroys and loads because both can leave null entries.
    RunDestroys(false);
    scenes_.RunQueued(true);
    CompactBehaviours();
    Prefs::SaveIfDirty();
    // Cleared before the scope ends, so that a plain load still queued can run from the scope's
    // destructor.
    inFrame_ = false;
}

void Engine::Run(int maxFrames, double framesPerSecond) {
    double frameSeconds = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0;
    double last = backend_->Now();
    bool first = true;
    for (int frame = 0; (maxFrames < 0 || frame < maxFrames) && !quit_ && !backend_->QuitRequested(); ++frame) {
        double start = backend_->Now();
        float dt;
        // Headless, dt is the nominal step whatever the clock says, 1/60 s at the default rate.
        // Otherwise it is the time between the starts of two frames; the first frame has no
        // predecessor and takes the nominal step. A rate of 0 or less makes that step 0.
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

void Engine::AdoptRoot(std::unique_ptr<GameObject> obj) {
    GameObject* raw = obj.get();
    roots_.push_back(std::move(obj));
    NoteHierarchyChanged(raw);
}

// Passes ownership to the caller, and returns null when obj is not a root of this engine. The
// object itself does not move in memory, so raw pointers to it stay good.
std::unique_ptr<GameObject> Engine::ReleaseRoot(GameObject* obj) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == obj) {
            NoteHierarchyChanged(obj);
            auto owned = std::move(*it);
            roots_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Engine::OnComponentAttached(Component* c) {
    auto* b = ComponentAs<Behaviour>(c);
    if (!b) return;
    b->listedBy_ = this;
    // The behaviour enters all three lists at once and remembers its index in each. The entries
    // start as not ready, and MarkReady then sets them from the flags.
    for (int k = 0; k < kFrameLists; ++k) {
        b->slots_[k] = static_cast<int32_t>(frameLists_[k].items.size());
        frameLists_[k].items.push_back(b);
        frameLists_[k].ready.push_back(0);
    }
    MarkReady(b);
    // While the life cycle is held, or the object is inactive, Awake is left to a later
    // ActivateTree.
    if (lifecycleHeld() || !c->go_->activeInHierarchy()) return;
    CallOut scope(*this);
    SetFlag(b, &Behaviour::awoken_, true);
    b->Awake();
    // Awake may have disabled the behaviour, deactivated the object, asked for a destroy or
    // already brought about OnEnable, so everything is tested again. The flag is set before the
    // call, so a nested change does not call OnEnable twice.
    if (b->enabled_ && !b->enableCalled_ && b->go_->activeInHierarchy() && !b->destroyRequested_) {
        SetFlag(b, &Behaviour::enableCalled_, true);
        b->OnEnable();
    }
}

// Visits an object's own behaviours before its children's. Sizes are read again at each step
// because f can run game code that attaches components or children.
void Engine::CallForTree(GameObject* obj, const std::function<void(Behaviour*)>& f) {
    for (size_t i = 0; i < obj->components().size(); ++i)
        if (auto* b = ComponentAs<Behaviour>(obj->components()[i].get())) f(b);
    for (size_t i = 0; i < obj->children().size(); ++i) CallForTree(obj->children()[i].get(), f);
}

// Routines are stopped even for a behaviour that is not enabled, while OnDisable goes just to
// those whose OnEnable was called, which keeps the two calls paired.
void Engine::DisableTree(GameObject* obj) {
    CallOut scope(*this);
    CallForTree(obj, [this](Behaviour* b) {
        StopRoutines(b);
        if (b->enableCalled_) {
            SetFlag(b, &Behaviour::enableCalled_, false);
            b->OnDisable();
        }
    });
}

// Parents come before children, and an inactive child returns at the first test together with its
// subtree. A behaviour that is already awake gets OnEnable alone.
void Engine::ActivateTree(GameObject* obj) {
    if (lifecycleHeld() || !obj->activeInHierarchy()) return;
    CallOut scope(*this);
    for (size_t i = 0; i < obj->components().size(); ++i) {
        auto* b = ComponentAs<Behaviour>(obj->components()[i].get());
        if (!b || b->destroyRequested_) continue;
        if (!b->awoken_) {
            SetFlag(b, &Behaviour::awoken_, true);
            b->Awake();
        }
        // The active state is read again because the Awake above, or an earlier component's, may
        // have switched the object off.
        if (b->enabled_ && !b->enableCalled_ && obj->activeInHierarchy()) {
            SetFlag(b, &Behaviour::enableCalled_, true);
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
    // Nothing is lost by returning: ActivateTree reads enabled_ once the hold is over.
    if (lifecycleHeld()) return;
    CallOut scope(*this);
    if (b->enabled_ && b->awoken_ && !b->enableCalled_ && b->go_->activeInHierarchy()) {
        SetFlag(b, &Behaviour::enableCalled_, true);
        b->OnEnable();
    } else if (!b->enabled_ && b->enableCalled_) {
        SetFlag(b, &Behaviour::enableCalled_, false);
        b->OnDisable();
    }
}

Coroutine Engine::StartRoutine(Behaviour* host, Routine routine) {
    CallOut scope(*this);
    return routines_.Start(host, std::move(routine));
}

// --- destroy ---

void Engine::RequestDestroy(GameObject* obj, float delay) {
    // Without a delay the object is marked at once, which ends its updates. With one it runs on
    // unmarked: asked at time 10 with delay 2, it is due in the first frame whose time reaches 12.
    if (delay <= 0) {
        obj->destroyRequested_ = true;
        NoteHierarchyChanged(obj);
    }
    destroys_.push_back({Ref<GameObject>(obj), Time::time() + static_cast<double>(std::max(0.0f, delay))});
}

void Engine::RequestDestroy(Component* c) {
    // A GameObject keeps a raw pointer to its transform and expects it as its first component, so
    // it cannot do without one.
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("The transform of ", c->name(), " cannot be destroyed; destroy the object instead");
        return;
    }
    c->destroyRequested_ = true;
    NoteHierarchyChanged(c->go_);
    componentDestroys_.push_back(Ref<Component>(c));
}

// Works in passes over the whole tree: OnDisable, OnDestroy, leaving the frame lists, then
// freeing. Scripts thus get their last calls before this method frees the tree. The lists hold raw
// pointers, so they must be left before the memory goes.
void Engine::DestroyNow(GameObject* obj) {
    CallOut scope(*this);
    Ref<GameObject> keep(obj);
    obj->destroyRequested_ = true;
    NoteHierarchyChanged(obj);
    if (obj->activeInHierarchy()) DisableTree(obj);
    CallForTree(obj, [](Behaviour* b) {
        // A behaviour that was not awoken gets no OnDestroy. Clearing the flag first keeps a
        // nested destroy from calling it a second time.
        if (b->awoken_) {
            SetFlag(b, &Behaviour::awoken_, false);
            b->OnDestroy();
        }
    });
    if (!keep) return;  // OnDestroy of an ancestor's script took it already
    CallForTree(obj, [this](Behaviour* b) { LeaveFrameLists(b); });
    if (GameObject* p = obj->parent_) {
        auto& list = p->children_;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == obj) {
                NoteHierarchyChanged(p);
                // The object is taken out of its parent's list before it is freed, so its
                // destructors find a list without a dying entry.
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

void Engine::DestroyComponentNow(Component* c) {
    CallOut scope(*this);
    Ref<Component> ref(c);
    GameObject* go = c->go_;
    if (auto* b = ComponentAs<Behaviour>(c)) {
        StopRoutines(b);
        if (b->enableCalled_) {
            SetFlag(b, &Behaviour::enableCalled_, false);
            b->OnDisable();
        }
        if (b->awoken_) {
            SetFlag(b, &Behaviour::awoken_, false);
            b->OnDestroy();
        }
        LeaveFrameLists(b);
    }
    // The callbacks may have destroyed the component. If it still lives, so does the object that
    // owns it, and go may be used.
    if (!ref) return;
    auto& comps = go->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() == c) {
            NoteHierarchyChanged(go);
            auto owned = std::move(*it);
            comps.erase(it);
            break;
        }
    }
}

// OnDisable and OnDestroy can ask for further destroys, so rounds repeat until one finds nothing
// to do. After 64 rounds the rest stays queued for the next call. With all set, due times are
// ignored.
void Engine::RunDestroys(bool all) {
    // Component destroys first: they are always immediate.
    for (size_t guard = 0; guard < 64; ++guard) {
        bool any = false;
        if (!componentDestroys_.empty()) {
            auto list = std::move(componentDestroys_);
            componentDestroys_.clear();
            for (auto& ref : list) {
                if (!ref) continue;
                any = true;
                DestroyComponentNow(ref.get());
            }
        }
        // Due objects are collected first because DestroyNow runs game code that can append to
        // destroys_ and invalidate the iterator. An object requested twice is collected twice, and
        // its second Ref is empty by the time it is reached.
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
    routines_.FreeEnded();
}

void Engine::LeaveFrameList(Behaviour* b, FrameListKind list) {
    int32_t& slot = b->slots_[list];
    if (slot < 0) return;
    // the lists it is in, which are another engine's when it was attached while that one ran
    Engine* owner = IfLive(b->listedBy_);
    if (!owner) b->listedBy_ = nullptr;
    // The owner is called before slot is cleared, as it needs the index to find the entry.
    if (owner && owner != this) return owner->LeaveFrameList(b, list);
    FrameList& l = frameLists_[list];
    // a place can be stale (a behaviour kept from another engine): only its own entry is taken
    const auto at = static_cast<size_t>(slot);
    slot = -1;
    if (at < l.items.size() && l.items[at] == b) {
        // Nulling keeps the other behaviours' indices right and does not shift entries under a
        // walk in progress. The gap count tells CompactBehaviours that this list needs work.
        l.items[at] = nullptr;
        l.ready[at] = 0;
        ++l.gaps;
    }
    // out of all three, it names no engine: this one may go while it lives on
    if (b->listedBy_ == this && b->slots_[kStarting] < 0 && b->slots_[kUpdating] < 0 && b->slots_[kLateUpdating] < 0)
        b->listedBy_ = nullptr;
}

void Engine::SetFlag(Behaviour* b, bool Behaviour::*flag, bool on) {
    b->*flag = on;
    MarkReady(b);
}

void Engine::MarkReady(Behaviour* b) {
    Engine* e = IfLive(b->listedBy_);
    if (!e) {
        b->listedBy_ = nullptr;
        return;
    }
    // Awoken and enabled but not started gives start 1 and run 0; after started_ is set it is 0
    // and 1; after OnDisable both are 0.
    const bool start = b->awoken_ && b->enableCalled_ && !b->started_;
    const bool run = b->started_ && b->enableCalled_;
    for (int k = 0; k < kFrameLists; ++k) {
        const int32_t slot = b->slots_[k];
        FrameList& l = e->frameLists_[k];
        // only its own entry (see LeaveFrameList)
        if (slot < 0 || static_cast<size_t>(slot) >= l.items.size() || l.items[static_cast<size_t>(slot)] != b) continue;
        l.ready[static_cast<size_t>(slot)] = k == kStarting ? start : run;
    }
}

void Engine::LeaveFrameLists(Behaviour* b) {
    for (int k = 0; k < kFrameLists; ++k) LeaveFrameList(b, static_cast<FrameListKind>(k));
}

// Closes gaps in place and keeps the order: A, null, B becomes A, B, with B's index changed from 2
// to 1 and its ready byte moved along. It must not run during a walk, since entries change their
// index.
void Engine::CompactBehaviours() {
    for (int k = 0; k < kFrameLists; ++k) {
        FrameList& l = frameLists_[k];
        if (l.gaps == 0) continue;
        size_t kept = 0;
        for (size_t i = 0; i < l.items.size(); ++i) {
            Behaviour* b = l.items[i];
            if (!b) continue;
            if (kept != i) {
                b->slots_[k] = static_cast<int32_t>(kept);
                l.items[kept] = b;
                l.ready[kept] = l.ready[i];
            }
            ++kept;
        }
        l.items.resize(kept);
        l.ready.resize(kept);
        l.gaps = 0;
    }
}

// --- scenes ---

void Engine::LoadScene(const std::string& name) {
    if (dying_) return;
    // Game code asking for a scene would otherwise have its own objects replaced while it runs.
    // Outside frames and calls the load happens before this method returns.
    if (inFrame_ || callDepth_ > 0) {
        scenes_.Queue(name);
        return;
    }
    CallOut scope(*this);
    scenes_.LoadNow(name);
}

// Queued even when no frame or call is open, unlike LoadScene.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) { return scenes_.QueueAsync(name); }

int Engine::AddSceneLoadedListener(std::function<void(const std::string&)> fn) {
    return scenes_.AddLoadedListener(std::move(fn));
}

} // namespace engine
