#pragma once
// A scene switch without a canvas (the developer's level jump): waits, starts loading the scene,
// waits, runs the callback, waits, clears the level loader's loading flag and goes.
#include "engine/Behaviour.h"

#include <functional>
#include <string>

class Transition : public engine::Behaviour {
public:
    static constexpr float kBeforeLoad = 0.5f;
    static constexpr float kBeforeCallback = 0.2f;
    static constexpr float kAfterCallback = 0.5f;

    static void LoadLevel(const std::string& levelName);
    static void LoadLevel(const std::string& levelName, std::function<void()> onLoaded);

    void Awake() override;
    engine::Routine RunFade(std::string levelName, std::function<void()> onLoaded);
};
