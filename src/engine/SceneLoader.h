#pragma once
// Scene loading for an engine: the registered scenes, loads waiting for their turn, the
// scene-loaded listeners, and building a scene from resources/Scenes/NAME.json.
//
// A load runs at once only when nothing of the game is running: a load asked for during a frame
// waits for the frame's end, and one asked for inside a call into the game's code outside a frame
// (a life-cycle call, a routine's first run) waits until that call has come back to the engine.
// Asynchronous loads finish at the end of a later frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation;
class Engine;

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    void Register(const std::string& name);
    bool IsRegistered(const std::string& name) const;

    // Replaces the scene (survivors stay); logged and skipped when the scene is not registered.
    void LoadNow(const std::string& name);
    void Queue(const std::string& name);
    std::shared_ptr<AsyncOperation> QueueAsync(const std::string& name);
    // Runs the waiting loads that are due: plain ones always, asynchronous ones only at a frame's
    // end (`frameEnd`) once their frame has come and they may activate. Loads asked for by the
    // scenes loaded here follow in the same pass, up to a bound that keeps a scene that loads itself
    // from hanging the game.
    void RunQueued(bool frameEnd);
    // A plain load waits (those run as soon as nothing of the game runs).
    bool HasQueuedPlain() const;
    void DropQueued() { queue_.clear(); }

    const std::string& activeSceneName() const { return active_; }
    int AddLoadedListener(std::function<void(const std::string&)> fn);
    void RemoveLoadedListener(int id);

private:
    struct Waiting {
        std::string name;
        std::shared_ptr<AsyncOperation> op;  // none for a plain load
        int notBeforeFrame;
    };
    void Build(const std::string& name);

    Engine& engine_;
    std::vector<std::string> registered_;
    std::string active_;
    std::vector<Waiting> queue_;
    bool running_ = false;
    std::map<int, std::function<void(const std::string&)>> listeners_;
    int nextListenerId_ = 1;
};

} // namespace engine
