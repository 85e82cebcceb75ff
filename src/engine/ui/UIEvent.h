#pragma once
// Interface notifications (a button's click, a toggle's or scroll view's change): listeners added
// in code, and calls set in a template ("onClick": [{"target": "../..", "component":
// "UIPause", "method": "OnClickClose"}]) that run a behaviour's registered method by name.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;

// An object by a path from `from`: child names joined by "/", ".." for the parent, "" for itself.
GameObject* ResolveObjectPath(GameObject* from, const std::string& path);

struct PersistentCall {
    std::string target;  // a path from the object that owns the event (see ResolveObjectPath)
    std::string component;
    std::string method;
};

// Runs the calls against `owner`'s tree; a missing target or method is logged.
void RunPersistentCalls(const std::vector<PersistentCall>& calls, GameObject* owner);
std::vector<PersistentCall> ReadPersistentCalls(const nlohmann::json& list);

template <class... A> class UIEvent {
public:
    using Fn = std::function<void(A...)>;
    int AddListener(Fn fn) {
        int id = next_++;
        listeners_[id] = std::move(fn);
        return id;
    }
    void RemoveListener(int id) { listeners_.erase(id); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Listeners added or removed by a listener take effect at the next invoke.
    void Invoke(A... args) const {
        auto copy = listeners_;
        for (auto& [id, fn] : copy) fn(args...);
    }
    std::vector<PersistentCall> persistent;

private:
    std::map<int, Fn> listeners_;
    int next_ = 1;
};

} // namespace engine
