#pragma once
// Game time as the engine feeds it: the SDL backend from the clock, the headless backend by the
// fixed step that tests choose. Each engine has its own clock, starting at 0; these read the current
// engine's.

namespace engine {

class Time {
public:
    static float time();
    static float deltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static int frameCount();

    // Engine only: advances one frame by `dt` real seconds; `realNow` is the backend's clock.
    static void Advance(float dt, double realNow);
    static void Reset();
    // While the app is paused (Application::NotifyPause) game time stands still.
    static void SetPaused(bool paused);
    // A frame never advances game time by more than this.
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;
};

} // namespace engine
