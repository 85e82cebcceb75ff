#pragma once
#include "engine/Backend.h"
#include "engine/input/Input.h"

namespace engine {

// No window, no sound: the clock moves exactly by the frames stepped.
class HeadlessBackend : public Backend {
public:
    void Attach(Engine&) override { Input::Reset(); }
    void BeginFrame(float dt) override { now_ += dt; }
    double Now() const override { return now_; }
    // Events queued by tests become the frame's input.
    void PollInput() override { Input::NewFrame(); }

private:
    double now_ = 0;
};

} // namespace engine
