#pragma once
// Shows one of its two children, "ToggleOn" or "ToggleOff", for its state.
#include "engine/Behaviour.h"

class ExToggle : public engine::Behaviour {
public:
    bool isOn = false;
    engine::Ref<engine::GameObject> toggleOn;
    engine::Ref<engine::GameObject> toggleOff;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void ToggleOn();
    void ToggleOff();
};
