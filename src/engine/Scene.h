#pragma once
// Scene switching by name. Each scene is built from resources/Scenes/NAME.json: a list of root
// objects in the template format. A load asked for during a frame happens at the frame's end; one
// asked for inside a call into the game's code outside a frame (Awake, a routine's first run...)
// happens when that call has come back to the engine; an asynchronous load finishes at the end of
// the next frame. The scene-loaded event fires after the new objects exist and before their first
// frame.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class AsyncOperation {
public:
    bool isDone = false;
    float progress = 0;
    // While false, an asynchronous load waits at 0.9 progress.
    bool allowSceneActivation = true;
    std::function<void()> completed;
};

class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::string GetActiveSceneName();
    static int AddSceneLoaded(std::function<void(const std::string&)> fn);
    static void RemoveSceneLoaded(int id);
};

} // namespace engine
