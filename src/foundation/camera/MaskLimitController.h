#pragma once
// Hides its object when a show animation ends (bound to the animation's end event).
#include "engine/Behaviour.h"

class MaskLimitController : public engine::Behaviour {
public:
    void Awake() override;
    void OnComplete_Show();
};
