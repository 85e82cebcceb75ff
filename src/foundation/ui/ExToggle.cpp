/*
 * Keeps a flag and two child objects in step, so that one child is shown and the other hidden
 * after each switch. Awake finds the children by name and must run before a switch can show
 * anything; a missing child is skipped while the flag still changes.
 */
#include "foundation/ui/ExToggle.h"

#include "engine/ComponentRegistry.h"

#include <nlohmann/json.hpp>

void ExToggle::Configure(const nlohmann::json& s) { isOn = s.value("isOn", isOn); }

void ExToggle::Awake() {
    // Controls of the template call these by name.
    RegisterInvokable("ToggleOn", [this] { ToggleOn(); });
    RegisterInvokable("ToggleOff", [this] { ToggleOff(); });
    engine::Transform* on = transform()->Find("ToggleOn");
    engine::Transform* off = transform()->Find("ToggleOff");
    toggleOn = engine::Ref<engine::GameObject>(on ? on->gameObject() : nullptr);
    toggleOff = engine::Ref<engine::GameObject>(off ? off->gameObject() : nullptr);
}

void ExToggle::ToggleOn() {
    isOn = true;
    if (toggleOff) toggleOff->SetActive(false);
    if (toggleOn) toggleOn->SetActive(true);
}

void ExToggle::ToggleOff() {
    isOn = false;
    if (toggleOff) toggleOff->SetActive(true);
    if (toggleOn) toggleOn->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(ExToggle)
