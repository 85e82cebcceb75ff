/*
 * Static entry points that pass each call to the current Engine and give a fallback when there is
 * none.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

void SceneManager::LoadScene(const std::string& name) {
    if (Engine* e = Engine::Current()) e->LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (Engine* e = Engine::Current()) return e->LoadSceneAsync(name);
    // The caller still gets a non-null operation, but nothing queues it: isDone stays false and
    // completed is not called from here.
    auto op = std::make_shared<AsyncOperation>();
    Log::Error("LoadSceneAsync(", name, ") without a running engine");
    return op;
}

std::string SceneManager::GetActiveSceneName() {
    Engine* e = Engine::Current();
    return e ? e->activeSceneName() : std::string();
}

int SceneManager::AddSceneLoaded(std::function<void(const std::string&)> fn) {
    Engine* e = Engine::Current();
    return e ? e->AddSceneLoadedListener(std::move(fn)) : 0;
}

void SceneManager::RemoveSceneLoaded(int id) {
    if (Engine* e = Engine::Current()) e->RemoveSceneLoadedListener(id);
}

} // namespace engine
