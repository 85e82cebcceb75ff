#pragma once
// Scene switches behind the loading canvas: the canvas "Prefabs/UI/CanvasLoading" shows at once,
// the scene loads `delayTime` seconds later, then the optional callback runs and the canvas goes.
// Made on first use; lives for the whole run.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"
#include "engine/assets/Assets.h"

#include <functional>
#include <memory>
#include <string>

enum class LoadSceneMode { Single, Additive };

class LoadingManager : public engine::Behaviour {
public:
    using SceneLoadedCallback = std::function<void(const std::string& scene, LoadSceneMode mode)>;

    static inline engine::SingleInstance<LoadingManager> instance;
    // Made on first use.
    static LoadingManager* Instance();

    SceneLoadedCallback currentSceneLoadedCallback;
    float delayTime = 1.2f;
    engine::Ref<engine::GameObject> canvasLoadingGO;
    std::shared_ptr<engine::TemplateAsset> canvasLoadingPrefab;

    static inline const std::string kCanvasPath = "Prefabs/UI/CanvasLoading";

    void Awake() override;
    void OnDestroy() override;

    void LoadScene(const std::string& name);
    void LoadScene(const std::string& name, SceneLoadedCallback onSceneLoadedCallback);
    void InstantiateCanvasLoading();
    void DestroyCanvasLoading();

    // Where the running switch stands.
    enum class State { Idle, Showing, Loading };
    State state() const { return state_; }
    const std::string& pendingScene() const { return pendingScene_; }

private:
    bool Begin(const std::string& name);
    engine::Routine LoadSceneDelay();
    void OnSceneLoaded(const std::string& scene, LoadSceneMode mode);
    void Unsubscribe();

    State state_ = State::Idle;
    std::string pendingScene_;
    int sceneLoadedId_ = 0;
    int switchId_ = 0;
};
