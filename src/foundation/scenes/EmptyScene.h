#pragma once
// The empty scene's one script: switches to "Splash" once more than half a second has passed.
#include "engine/Behaviour.h"

class EmptyScene : public engine::Behaviour {
public:
    float timer = 0;
    bool end = false;
    static constexpr float kWait = 0.5f;
    void Update() override;
};
