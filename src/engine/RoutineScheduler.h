#pragma once
// The routines an engine runs: started by behaviours, resumed once per frame after Update (and once
// more after drawing, for those that wait for the end of the frame), stopped with their host.
#include "engine/Behaviour.h"
#include "engine/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Nothing runs (logged) when the host is inactive.
    Coroutine Start(Behaviour* host, Routine routine);
    void Stop(const Behaviour* host, Coroutine c);
    void StopAll(const Behaviour* host);
    // Resumes every routine whose wait is over: those waiting for time or a frame, or (endOfFrame)
    // those waiting for the end of the frame. A routine whose host went ends.
    void Step(bool endOfFrame);
    // Frees the frames of the routines that ended. Never frees one while a routine runs.
    void FreeEnded();
    // Frees every frame (the engine goes).
    void Clear();

private:
    struct Entry {
        uint64_t id;
        const Behaviour* host;
        std::weak_ptr<int> token;
        Routine routine;
        bool ended = false;
    };
    bool HostAlive(const Entry& e) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int running_ = 0;  // depth of routine code on the stack
};

} // namespace engine
