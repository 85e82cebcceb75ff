/*
 * Keeps a game, an unscaled and a real clock for each engine; Advance moves them on once per frame
 * and the getters read them.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

#include <algorithm>

namespace engine {
namespace {
struct TimeState {
    double time = 0;
    float deltaTime = 0;
    float timeScale = 1;
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    double realtime = 0;
    // Negative until the first Advance, which takes its realNow as the start, so realtime is 0 in
    // that frame.
    double realStart = -1;
    int frameCount = 0;
    bool paused = false;
};
// Each engine keeps its own clock: a nested engine never resets the outer one's.
TimeState& T() { return CurrentState<TimeState>(); }
} // namespace

float Time::time() { return static_cast<float>(T().time); }
float Time::deltaTime() { return T().deltaTime; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = std::max(0.0f, scale); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
int Time::frameCount() { return T().frameCount; }

void Time::Advance(float dt, double realNow) {
    auto& t = T();
    dt = std::clamp(dt, 0.0f, maximumDeltaTime);
    t.frameCount++;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    // With a scale of 0.5, a step of 0.02 adds 0.01 to game time and 0.02 to unscaled time.
    // Pausing stops only game time.
    t.deltaTime = t.paused ? 0 : dt * t.timeScale;
    t.time += t.deltaTime;
    if (t.realStart < 0) t.realStart = realNow;
    t.realtime = realNow - t.realStart;
}

// Also drops the time scale and the pause.
void Time::Reset() { T() = TimeState{}; }
void Time::SetPaused(bool paused) { T().paused = paused; }

} // namespace engine
