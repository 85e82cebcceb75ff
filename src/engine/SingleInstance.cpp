#include "engine/SingleInstance.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine::single_instance {
namespace {
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Counts the engine's finished scene loads; made with the first claim, before the load that claim
// belongs to has finished.
struct SceneLoads {
    explicit SceneLoads(Engine* e) : engine(e) {
        if (engine) listener = engine->AddSceneLoadedListener([this](const std::string&) { ++count; });
    }
    ~SceneLoads() {
        if (engine) engine->RemoveSceneLoadedListener(listener);
    }
    SceneLoads(const SceneLoads&) = delete;
    SceneLoads& operator=(const SceneLoads&) = delete;
    Engine* engine;
    int listener = 0;
    int count = 0;
};
} // namespace

int ScenesLoaded() { return CurrentState<SceneLoads>().count; }

bool ExpectedCopy(const Component* first, int firstClaimedAfter, const Component* later) {
    const GameObject* kept = first->gameObject();
    const GameObject* listed = later->gameObject();
    // A scene's own copy is configured from its scene file (or a template it names); the instance
    // has survived at least one load since it claimed the slot.
    return kept && listed && kept->survivesSceneLoads() && later->settings() && firstClaimedAfter < ScenesLoaded();
}

void ReportDuplicate(const std::type_info& type, const Component* first, const Component* later, DuplicateRule rule,
                     bool expected) {
    const char* what = rule == DuplicateRule::Remove ? "' removes itself" : "' stays out of it";
    if (expected) {
        Log::Info(TypeName(type), ": the scene's copy on '", later->name(), what, "; '", first->name(), "' is kept");
        return;
    }
    Log::Warning(TypeName(type), ": '", first->name(), "' is the instance already; the later copy on '", later->name(), what);
}

} // namespace engine::single_instance
