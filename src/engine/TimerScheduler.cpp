/*
 * Holds named timers and calls the due ones on their host. Cancel and RunDue only mark entries
 * dead, and RunDue erases them once its loop is over. That keeps the loop's indexes valid when a
 * called method adds or cancels timers.
 */
#include "engine/TimerScheduler.h"

#include "engine/Behaviour.h"
#include "engine/CallOutGuard.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>

namespace engine {

void TimerScheduler::Add(Behaviour* host, const std::string& name, float delay, float rate) {
    if (!host->HasInvokable(name)) {
        Log::Error("Trying to Invoke method: ", host->name(), ".", name, " couldn't be called.");
        return;
    }
    timers_.push_back({host, host->LifetimeToken(), name, Time::time() + static_cast<double>(std::max(0.0f, delay)), rate});
}

void TimerScheduler::Cancel(const Behaviour* host, const std::string* name) {
    for (auto& t : timers_)
        if (t.host == host && (!name || t.name == *name)) t.dead = true;
}

bool TimerScheduler::Has(const Behaviour* host, const std::string* name) const {
    for (auto& t : timers_)
        if (!t.dead && t.host == host && !t.token.expired() && (!name || t.name == *name)) return true;
    return false;
}

void TimerScheduler::RunDue() {
    double now = Time::time();
    // Timers added by the calls wait for the next pass.
    size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        if (timers_[i].dead) continue;
        if (timers_[i].token.expired()) {
            timers_[i].dead = true;
            continue;
        }
        if (now < timers_[i].next) continue;
        Behaviour* host = timers_[i].host;
        // The name is copied because the called method may add a timer, and a growing vector would
        // move the entry it was read from.
        std::string name = timers_[i].name;
        if (timers_[i].rate > 0) {
            timers_[i].next += timers_[i].rate;
            // Missed repeats are dropped: with a rate of 1, a next of 5 and a now of 8.5, adding
            // gives 6, so next becomes 9.5.
            if (timers_[i].next <= now) timers_[i].next = now + timers_[i].rate;
        } else {
            timers_[i].dead = true;
        }
        GuardCallOut([host, &name] { host->CallByName(name); },
                     [host, &name] { return "the invoke of " + DescribeCall(*host, name); });
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& t) { return t.dead; }), timers_.end());
}

} // namespace engine
