/*
 * Keeps the pointer and enabled state of interface controls, shows it as a tint, and builds
 * buttons and toggles with exclusive groups on it. Pointer events change the pressed and hovered
 * flags, and ApplyState turns these into one colour. A click on a usable control leads to Press or
 * SetIsOn, which run the listeners added in code before the persistent calls from the settings.
 * Toggles and their group call each other: a toggle asks before turning off and reports turning
 * on, whereupon the group turns the others off.
 */
#include "engine/ui/Selectable.h"

#include "engine/render/JsonRead.h"
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

namespace engine {

void Selectable::Configure(const nlohmann::json& s) {
    interactable_ = s.value("interactable", interactable_);
    // Without the key the present choice stays; a name other than "ColorTint" switches tinting
    // off.
    tintEnabled = s.value("transition", std::string(tintEnabled ? "ColorTint" : "None")) == "ColorTint";
    colors.normalColor = json::ReadColor(s, "normalColor", colors.normalColor);
    colors.highlightedColor = json::ReadColor(s, "highlightedColor", colors.highlightedColor);
    colors.pressedColor = json::ReadColor(s, "pressedColor", colors.pressedColor);
    colors.disabledColor = json::ReadColor(s, "disabledColor", colors.disabledColor);
    if (s.contains("targetGraphic") && s["targetGraphic"].is_string()) {
        if (GameObject* g = ResolveObjectPath(gameObject(), s["targetGraphic"].get<std::string>()))
            targetGraphic = Ref<Graphic>(g->GetComponent<Graphic>());
    }
}

void Selectable::Awake() {
    // A graphic that is already set is kept; the object's own one is the fallback.
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
    ApplyState();
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // Otherwise the control would show as pressed when it is enabled again. The hover flag stays,
    // as the pointer may still be over it.
    if (!on) pressed_ = false;
    ApplyState();
}

// Every enabled group from the object upwards must allow interaction, up to and including the
// first that ignores its parents. That group's own setting still counts, because it is tested
// before the break.
bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (GameObject* g = gameObject(); g; g = g->parentObject()) {
        auto* grp = g->GetComponent<CanvasGroup>();
        if (grp && grp->enabled()) {
            if (!grp->interactable) return false;
            if (grp->ignoreParentGroups) break;
        }
    }
    return true;
}

void Selectable::ApplyState() {
    Graphic* g = targetGraphic.get();
    if (!g || !tintEnabled) return;
    // The order is the priority: a disabled control looks disabled even while hovered or pressed.
    Color c = !IsInteractable() ? colors.disabledColor
              : pressed_        ? colors.pressedColor
              : hovered_        ? colors.highlightedColor
                                : colors.normalColor;
    float m = colors.colorMultiplier;
    // Channels are capped at 1: 0.8 with a multiplier of 1.5 gives 1, not 1.2.
    g->tint = {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyState();
}

// Not tied to IsInteractable, so a press also ends when the control was disabled while held down.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyState();
}

void Button::Configure(const nlohmann::json& s) {
    Selectable::Configure(s);
    if (s.contains("onClick")) onClick.persistent = ReadPersistentCalls(s["onClick"]);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Press();
}

void Button::Press() {
    // Tested here as well, so that a direct call is bound by the same conditions as a click.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // onClick may destroy the object; the persistent calls run only if it is still there.
    Ref<GameObject> self(gameObject());
    onClick.Invoke();
    if (self) RunPersistentCalls(onClick.persistent, self.get());
}

void Toggle::Configure(const nlohmann::json& s) {
    Selectable::Configure(s);
    // Sets the flag without telling the group or the listeners; Start brings the group and the
    // graphic in line.
    isOn_ = s.value("isOn", isOn_);
    if (s.contains("onValueChanged")) onValueChanged.persistent = ReadPersistentCalls(s["onValueChanged"]);
    if (s.contains("graphic") && s["graphic"].is_string()) {
        if (GameObject* g = ResolveObjectPath(gameObject(), s["graphic"].get<std::string>()))
            graphic = Ref<Graphic>(g->GetComponent<Graphic>());
    }
    if (s.contains("group") && s["group"].is_string()) {
        if (GameObject* g = ResolveObjectPath(gameObject(), s["group"].get<std::string>()))
            group = Ref<ToggleGroup>(g->GetComponent<ToggleGroup>());
    }
}

void Toggle::Start() {
    if (auto* g = group.get()) {
        g->Register(this);
        // If several toggles of a group are configured as on, each one starting turns off those
        // registered before it, so the last to start stays on.
        if (isOn_) g->NotifyOn(this);
    }
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    // Changes the alpha of color, whereas ApplyState writes tint, so neither overwrites the other.
    if (auto* g = graphic.get()) g->color.a = isOn_ ? 1.0f : 0.0f;
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    if (!on) {
        // A refusal leaves everything as it was, with no event.
        if (auto* g = group.get(); g && !g->CanTurnOff(this)) return;
    }
    // Set before the group is told, so the group already finds this toggle on while it turns the
    // others off. Those calls pass false and so don't come back to NotifyOn.
    isOn_ = on;
    if (on) {
        if (auto* g = group.get()) g->NotifyOn(this);
    }
    ShowGraphic();
    if (!notify) return;
    Ref<GameObject> self(gameObject());
    onValueChanged.Invoke(on);
    if (self) RunPersistentCalls(onValueChanged.persistent, self.get());
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void ToggleGroup::Configure(const nlohmann::json& s) { allowSwitchOff = s.value("allowSwitchOff", allowSwitchOff); }

void ToggleGroup::Register(Toggle* t) {
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::NotifyOn(Toggle* t) {
    // A toggle can be turned on before its Start has registered it.
    Register(t);
    for (auto& r : toggles_)
        if (Toggle* o = r.get(); o && o != t && o->isOn()) {
            // the other one may turn off although the group never allows it: one stays on
            bool keep = allowSwitchOff;
            // CanTurnOff, which SetIsOn asks, answers yes while this is set.
            allowSwitchOff = true;
            o->SetIsOn(false);
            allowSwitchOff = keep;
        }
}

// Without allowSwitchOff, a toggle may go off only while another registered one is on, so clicking
// the single active toggle does nothing.
bool ToggleGroup::CanTurnOff(const Toggle* t) const {
    if (allowSwitchOff) return true;
    for (auto& r : toggles_)
        if (Toggle* o = r.get(); o && o != t && o->isOn()) return true;
    return false;
}

// In order of registration. The pointers are plain ones, so they must not be kept beyond the life
// of the toggles.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* o = r.get(); o && o->isOn()) out.push_back(o);
    return out;
}

} // namespace engine
