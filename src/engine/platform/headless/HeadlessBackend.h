#pragma once
#include "engine/Backend.h"

namespace engine {

// No window, no sound: the clock moves exactly by the frames stepped.
class HeadlessBackend : public Backend {
public:
    void BeginFrame(float dt) override { now_ += dt; }
    double Now() const override { return now_; }

private:
    double now_ = 0;
};

} // namespace engine
