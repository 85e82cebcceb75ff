#pragma once
// Engine-wide systems of the second half (tweens, interface input and layout, particles) hook into
// whichever engine is current, once per engine, and forget their state when that engine goes.
#include "engine/Engine.h"

#include <functional>
#include <memory>

namespace engine {

class FrameService {
public:
    // `onGone` runs when the engine the service is attached to is destroyed.
    FrameService(Engine::Phase phase, std::function<void()> step, std::function<void()> onGone = {});
    // Attaches to the current engine when not attached to it yet; false when no engine runs.
    bool Ensure();
    bool attached() const { return *attached_; }

private:
    Engine::Phase phase_;
    std::function<void()> step_;
    std::function<void()> onGone_;
    std::shared_ptr<bool> attached_ = std::make_shared<bool>(false);
    Engine* owner_ = nullptr;
};

} // namespace engine
