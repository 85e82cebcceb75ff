/*
 * Finds objects by path and runs the calls that a template attaches to an event.
 * ReadPersistentCalls turns JSON into records; RunPersistentCalls later resolves each target from
 * the owner and calls the method by name.
 */
#include "engine/ui/UIEvent.h"

#include "engine/Behaviour.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

namespace engine {

GameObject* ResolveObjectPath(GameObject* from, const std::string& path) {
    GameObject* g = from;
    size_t i = 0;
    // Stops as soon as a step leads nowhere, so the result is null. Empty parts and "." stay in
    // place: "a//b" equals "a/b", and an empty path returns `from`.
    while (g && i <= path.size()) {
        size_t slash = path.find('/', i);
        std::string part = path.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
        if (part == "..") {
            g = g->parentObject();
        } else if (!part.empty() && part != ".") {
            GameObject* next = nullptr;
            for (auto& c : g->children())
                if (c->name() == part) {
                    next = c.get();
                    break;
                }
            g = next;
        }
        if (slash == std::string::npos) break;
        i = slash + 1;
    }
    return g;
}

std::vector<PersistentCall> ReadPersistentCalls(const nlohmann::json& list) {
    std::vector<PersistentCall> out;
    // Anything but an array counts as no calls.
    if (!list.is_array()) return out;
    for (auto& e : list) {
        if (!e.is_object()) continue;
        // Missing keys become empty strings: an empty target means the owner itself, an empty
        // component the first usable behaviour.
        out.push_back({e.value("target", std::string()), e.value("component", std::string()), e.value("method", std::string())});
    }
    return out;
}

void RunPersistentCalls(const std::vector<PersistentCall>& calls, GameObject* owner) {
    for (auto& call : calls) {
        GameObject* target = owner ? ResolveObjectPath(owner, call.target) : nullptr;
        if (!target) {
            Log::Error("Event of ", owner ? owner->name() : std::string("?"), ": no object at \"", call.target, "\"");
            // A failed call is logged and skipped; the following ones still run.
            continue;
        }
        Behaviour* found = nullptr;
        for (auto& c : target->components()) {
            auto* b = ComponentAs<Behaviour>(c.get());
            if (b && !c->IsDestroyRequested() && (call.component.empty() || c->TypeName() == call.component)) {
                found = b;
                break;
            }
        }
        if (!found) {
            Log::Error("Event of ", owner->name(), ": no component ", call.component, " on ", target->name());
            continue;
        }
        found->CallByName(call.method);
    }
}

} // namespace engine
