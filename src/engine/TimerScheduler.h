#pragma once
// Named timers of behaviours: Invoke and InvokeRepeating by a registered name, run once per frame
// after Update, cancelled by name or all at once, forgotten with their host.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;

class TimerScheduler {
public:
    // `rate` above 0 repeats; the name must be registered on the host (otherwise logged).
    void Add(Behaviour* host, const std::string& name, float delay, float rate);
    // Every timer of the host, or those of one name.
    void Cancel(const Behaviour* host, const std::string* name);
    bool Has(const Behaviour* host, const std::string* name) const;
    // Calls the timers that are due at the current game time.
    void RunDue();
    void Clear() { timers_.clear(); }

private:
    struct Timer {
        Behaviour* host;
        std::weak_ptr<int> token;
        std::string name;
        double next;
        float rate;
        bool dead = false;
    };
    std::vector<Timer> timers_;
};

} // namespace engine
