/*
 * Each call makes its own short-lived object, whose coroutine carries the switch through fixed
 * waits and destroys the object at the end.
 */
#include "foundation/scenes/Transition.h"

#include "engine/Scene.h"
#include "foundation/util/GameHooks.h"
#include "foundation/util/Yielders.h"

void Transition::LoadLevel(const std::string& levelName) { LoadLevel(levelName, nullptr); }

void Transition::LoadLevel(const std::string& levelName, std::function<void()> onLoaded) {
    engine::GameObject* go = engine::GameObject::Create("Transition");
    auto* t = go->AddComponent<Transition>();
    t->StartCoroutine(t->RunFade(levelName, std::move(onLoaded)));
}

// The coroutine has to go on after the new scene replaces the old one.
void Transition::Awake() { engine::DontDestroyOnLoad(gameObject()); }

// Both are taken by value because the coroutine outlives the caller's arguments.
engine::Routine Transition::RunFade(std::string levelName, std::function<void()> onLoaded) {
    co_await Yielders::GetWaitForSeconds(kBeforeLoad);
    engine::SceneManager::LoadSceneAsync(levelName);
    co_await Yielders::GetWaitForSeconds(kBeforeCallback);
    if (onLoaded) onLoaded();
    co_await Yielders::GetWaitForSeconds(kAfterCallback);
    GameHooks::LevelLoadingDone();
    co_await Yielders::EndOfFrame();
    engine::Destroy(gameObject());
}
