#pragma once
// One shared wait object per duration, so the many timed sequences do not make a new one for
// every pause. Durations are compared as exact floats; entries live for the whole run.
#include "engine/Routine.h"

#include <cstring>
#include <functional>
#include <unordered_map>

struct FloatComparer {
    bool operator()(float a, float b) const { return a == b; }
    size_t operator()(float v) const { return std::hash<float>{}(v); }
};

// Resumes at the next fixed step of game time: the first frame at or past the next multiple of
// Yielders::kFixedTimeStep after the moment of the wait. A frame shorter than the step may have
// no fixed step, a longer one passes several at once.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(engine::Routine::Handle h) const;
    void await_resume() const noexcept {}
};

class Yielders {
public:
    static constexpr float kFixedTimeStep = 0.02f;

    static const engine::WaitForSeconds& GetWaitForSeconds(float seconds);
    static const engine::EndOfFrame& EndOfFrame();
    static const WaitForFixedUpdate& FixedUpdate();
    static size_t CachedCount();

private:
    static std::unordered_map<float, engine::WaitForSeconds, FloatComparer, FloatComparer>& _timeInterval();
};
