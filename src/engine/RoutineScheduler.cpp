#include "engine/RoutineScheduler.h"

#include "engine/CallOutGuard.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>

namespace engine {
namespace {
// Counts routine code on the stack while it lives.
struct Running {
    explicit Running(int& depth) : depth_(depth) { ++depth_; }
    ~Running() { --depth_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    int& depth_;
};
} // namespace

Coroutine RoutineScheduler::Start(Behaviour* host, Routine routine) {
    if (!routine.valid()) return {};
    if (!host->gameObject() || !host->gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '", host->name(), "' is inactive!");
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->host = host;
    entry->token = host->LifetimeToken();
    entry->routine = std::move(routine);
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    {
        Running running(running_);
        if (raw->routine.HostGone()) {
            // a member of another object, which is inactive
            Log::Error("Coroutine couldn't be started because the game object of a routine started on '",
                       host->name(), "' is inactive!");
            raw->ended = true;
        } else {
            raw->routine.Resume();
        }
    }
    if (raw->routine.done()) raw->ended = true;
    return Coroutine{raw->id};
}

void RoutineScheduler::Stop(const Behaviour* host, Coroutine c) {
    // Ids rise in start order and ended entries leave keeping the order, so the list is sorted by
    // id: a board's hit flashes stop thousands of routines in one frame.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), c.id,
                               [](const std::unique_ptr<Entry>& e, uint64_t id) { return e->id < id; });
    if (it != entries_.end() && (*it)->id == c.id && (*it)->host == host) (*it)->ended = true;
}

void RoutineScheduler::StopAll(const Behaviour* host) {
    for (auto& e : entries_)
        if (e->host == host) e->ended = true;
}

bool RoutineScheduler::HostAlive(const Entry& e) const {
    if (e.token.expired()) return false;
    GameObject* go = e.host->gameObject();
    return go && go->activeInHierarchy();
}

void RoutineScheduler::Step(bool endOfFrame) {
    int frame = Time::frameCount();
    double gameTime = Time::time();
    double realTime = Time::realtimeSinceStartup();
    {
        Running running(running_);
        // Routines started during the pass wait for the next one.
        size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            Entry* e = entries_[i].get();
            if (e->ended) continue;
            bool goesOn = false;
            // A wait's own condition runs here, outside the routine's body: it may throw too.
            bool ran = GuardCallOut([&] { goesOn = HostAlive(*e) && e->routine.Step(frame, gameTime, realTime, endOfFrame); },
                                    [e] {
                                        const std::string& type = e->host->TypeName();
                                        return "a timed sequence on \"" + e->host->name() + "\"" + (type.empty() ? "" : " of " + type);
                                    });
            if (!ran || !goesOn) e->ended = true;
        }
    }
    FreeEnded();
}

void RoutineScheduler::FreeEnded() {
    if (running_ > 0) return;
    if (std::none_of(entries_.begin(), entries_.end(), [](auto& e) { return e->ended; })) return;
    auto ended = std::stable_partition(entries_.begin(), entries_.end(), [](auto& e) { return !e->ended; });
    // Moved out first: a frame's locals may stop or start routines as they go.
    std::vector<std::unique_ptr<Entry>> gone(std::make_move_iterator(ended), std::make_move_iterator(entries_.end()));
    entries_.erase(ended, entries_.end());
    Running running(running_);
    gone.clear();
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) e->ended = true;
    FreeEnded();
    entries_.clear();
}

} // namespace engine
