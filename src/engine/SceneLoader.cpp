/*
 * Keeps the registered scene names and a queue of loads, and replaces the running scene with one
 * built from its file. Queue and QueueAsync only append; RunQueued picks the entries that are due
 * and passes them to Build, while LoadNow goes to Build directly. Build destroys the old roots,
 * creates and configures the new ones, activates them and then tells the listeners.
 */
#include "engine/SceneLoader.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneBuilder.h"
#include "engine/Time.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
// Loads asked for by the scenes loaded in one pass that still run in it; the rest wait for the
// next pass, so that a scene that loads itself on creation cannot hang the game.
constexpr int kLoadsPerPass = 8;
} // namespace

void SceneLoader::Register(const std::string& name) {
    if (!IsRegistered(name)) registered_.push_back(name);
}

bool SceneLoader::IsRegistered(const std::string& name) const {
    return std::find(registered_.begin(), registered_.end(), name) != registered_.end();
}

void SceneLoader::LoadNow(const std::string& name) { Build(name); }

void SceneLoader::Queue(const std::string& name) { queue_.push_back({name, nullptr, 0}); }

std::shared_ptr<AsyncOperation> SceneLoader::QueueAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    // Asked for in frame 10, the load is due from the end of frame 11.
    queue_.push_back({name, op, Time::frameCount() + 1});
    return op;
}

bool SceneLoader::HasQueuedPlain() const {
    return std::any_of(queue_.begin(), queue_.end(), [](const Waiting& w) { return !w.op; });
}

void SceneLoader::RunQueued(bool frameEnd) {
    // A RunQueued call made from inside Build or a completed callback returns here; the outer loop
    // picks up what was queued meanwhile.
    if (running_ || queue_.empty()) return;
    running_ = true;
    int frame = Time::frameCount();
    int loads = 0;
    for (size_t i = 0; i < queue_.size();) {
        // A copy, because the entry is erased below and Build may grow the queue.
        Waiting w = queue_[i];
        // An asynchronous load that can't run yet is stepped over, so later entries may overtake
        // it.
        if (w.op && (!frameEnd || frame < w.notBeforeFrame || !w.op->allowSceneActivation)) {
            if (frameEnd) w.op->progress = 0.9f;
            ++i;
            continue;
        }
        if (loads == kLoadsPerPass) {
            Log::Error("Scene loads keep asking for scene loads; \"", w.name, "\" waits for the next frame");
            break;
        }
        // Erasing moves the next entry to index i, so i is not advanced.
        queue_.erase(queue_.begin() + static_cast<long>(i));
        ++loads;
        Build(w.name);
        if (w.op) {
            // Set before the callback, which therefore sees a finished operation.
            w.op->progress = 1;
            w.op->isDone = true;
            if (w.op->completed) w.op->completed();
        }
    }
    running_ = false;
}

int SceneLoader::AddLoadedListener(std::function<void(const std::string&)> fn) {
    int id = nextListenerId_++;
    listeners_[id] = std::move(fn);
    return id;
}

void SceneLoader::RemoveLoadedListener(int id) { listeners_.erase(id); }

void SceneLoader::Build(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '", name, "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    Engine::CallOut scope(engine_);
    // Refs are collected first because destroying objects changes the root list, and one
    // destruction may take another listed object with it.
    std::vector<Ref<GameObject>> old;
    for (auto& r : engine_.roots_)
        if (!r->survivesSceneLoads()) old.emplace_back(r.get());
    for (auto& ref : old)
        if (ref) engine_.DestroyNow(ref.get());
    engine_.routines_.FreeEnded();
    engine_.CompactBehaviours();

    // Set before anything is built, so new objects see the new name; it stays even when the file
    // is missing or invalid.
    active_ = name;
    auto text = Resources::LoadText("Scenes/" + name);
    std::vector<GameObject*> built;
    if (!text) {
        Log::Error("Scene file Scenes/", name, ".json is missing; the scene is empty");
    } else {
        try {
            auto doc = nlohmann::json::parse(*text);
            const nlohmann::json& objects = doc.is_object() ? doc["objects"] : doc;
            engine_.HoldLifecycle(true);
            for (auto& desc : objects)
                if (auto* g = SceneBuilder::BuildHeld(desc, nullptr, "Scenes/" + name, 0)) built.push_back(g);
            // Waits until all roots exist, so Configure can find objects under other roots.
            for (auto* g : built) SceneBuilder::ConfigureTree(g);
            engine_.HoldLifecycle(false);
        } catch (const std::exception& e) {
            // A parse error throws before the hold begins, a later one while it is on.
            if (engine_.lifecycleHeld()) engine_.HoldLifecycle(false);
            Log::Error("Scene file Scenes/", name, ".json is not valid: ", e.what());
        }
    }
    std::vector<Ref<GameObject>> refs(built.begin(), built.end());
    for (auto& ref : refs)
        if (ref) engine_.ActivateTree(ref.get());
    // Listeners may add or remove others while called. The copy keeps the loop valid, the count
    // check skips those removed meanwhile, and new ones wait for the next load.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners)
        if (listeners_.count(id)) fn(name);
}

} // namespace engine
