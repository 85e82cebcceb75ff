#include "foundation/scenes/LoadingManager.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "foundation/ui/UITemplates.h"

namespace {
// Gone from the screen now, freed at the end of the frame.
void RemoveNow(engine::GameObject* go) {
    if (!go) return;
    go->SetActive(false);
    engine::Destroy(go);
}
} // namespace

LoadingManager* LoadingManager::Instance() { return instance.GetOrCreate("LoadingManager"); }

void LoadingManager::Awake() { instance.Claim(this); }

void LoadingManager::OnDestroy() {
    Unsubscribe();
    instance.Release(this);
}

void LoadingManager::LoadScene(const std::string& name) {
    engine::Log::Info("LoadScene(string name): name=", name);
    Begin(name);
}

void LoadingManager::LoadScene(const std::string& name, SceneLoadedCallback onSceneLoadedCallback) {
    if (state_ == State::Loading) {
        engine::Log::Warning("LoadingManager: \"", name, "\" asked for while \"", pendingScene_, "\" is loading; ignored");
        return;
    }
    currentSceneLoadedCallback = std::move(onSceneLoadedCallback);
    Begin(name);
}

bool LoadingManager::Begin(const std::string& name) {
    // The scene is already being loaded: a second load would build it twice and run the callback
    // against the wrong scene.
    if (state_ == State::Loading) {
        engine::Log::Warning("LoadingManager: \"", name, "\" asked for while \"", pendingScene_, "\" is loading; ignored");
        return false;
    }
    InstantiateCanvasLoading();
    if (!sceneLoadedId_)
        sceneLoadedId_ = engine::SceneManager::AddSceneLoaded([this](const std::string& scene) { OnSceneLoaded(scene, LoadSceneMode::Single); });
    pendingScene_ = name;
    // A switch still waiting takes the newer target; its one delayed load carries it.
    if (state_ == State::Idle) {
        state_ = State::Showing;
        ++switchId_;
        StartCoroutine(LoadSceneDelay());
    }
    return true;
}

engine::Routine LoadingManager::LoadSceneDelay() {
    co_await engine::WaitForSeconds(delayTime);
    state_ = State::Loading;
    int id = switchId_;
    engine::SceneManager::LoadScene(pendingScene_);
    // The load happens at the end of this frame. A scene the game does not have never reports
    // back: the switch ends here, so that the canvas goes and later switches are not refused.
    co_await engine::NextFrame();
    if (state_ == State::Loading && switchId_ == id) {
        engine::Log::Error("LoadingManager: the scene \"", pendingScene_, "\" did not load");
        Unsubscribe();
        state_ = State::Idle;
        currentSceneLoadedCallback = nullptr;
        DestroyCanvasLoading();
    }
}

void LoadingManager::OnSceneLoaded(const std::string& scene, LoadSceneMode mode) {
    // Only the load this switch asked for ends it.
    if (state_ != State::Loading) return;
    Unsubscribe();
    state_ = State::Idle;
    engine::GameObject* canvas = canvasLoadingGO.get();
    SceneLoadedCallback callback = std::move(currentSceneLoadedCallback);
    currentSceneLoadedCallback = nullptr;
    if (callback) callback(scene, mode);
    // A switch that the callback started keeps its own canvas.
    if (canvasLoadingGO.get() == canvas) {
        DestroyCanvasLoading();
    } else {
        RemoveNow(canvas);
    }
}

void LoadingManager::Unsubscribe() {
    if (sceneLoadedId_) engine::SceneManager::RemoveSceneLoaded(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

void LoadingManager::InstantiateCanvasLoading() {
    if (canvasLoadingGO) RemoveNow(canvasLoadingGO.get());
    canvasLoadingGO.reset();
    if (!canvasLoadingPrefab) canvasLoadingPrefab = uitemplates::Load(kCanvasPath, "LoadingManager");
    if (!canvasLoadingPrefab) return;  // the switch goes on without a canvas
    canvasLoadingGO = engine::Ref<engine::GameObject>(canvasLoadingPrefab->Instantiate());
}

void LoadingManager::DestroyCanvasLoading() {
    if (canvasLoadingGO) RemoveNow(canvasLoadingGO.get());
    canvasLoadingGO.reset();
}
