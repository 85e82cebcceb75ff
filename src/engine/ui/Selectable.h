#pragma once
// Pressable controls: a selectable tints its target graphic by state (normal, highlighted,
// pressed, disabled); a button reports clicks; a toggle flips, shows its check graphic and reports
// the new value.
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    Selectable() = default;
    Selectable(const Selectable& o)
        : Behaviour(o), IPointerDownHandler(), IPointerUpHandler(), IPointerEnterHandler(), IPointerExitHandler(),
          colors(o.colors), tintEnabled(o.tintEnabled), interactable_(o.interactable_) {}
    ColorBlock colors;
    bool tintEnabled = true;
    // The graphic that is tinted; the object's own when not set.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable, and no canvas group above forbids it.
    bool IsInteractable() const;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void OnEnable() override { ApplyState(); }
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;

protected:
    void ApplyState();
    bool pressed_ = false;
    bool hovered_ = false;

private:
    bool interactable_ = true;
};

class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button& o) : Cloneable(o), IPointerClickHandler() { onClick.persistent = o.onClick.persistent; }
    UIEvent<> onClick;
    void Configure(const nlohmann::json& settings) override;
    void OnPointerClick(PointerEventData&) override;
    // Clicks as a press and release would (tests, key shortcuts).
    void Press();
};

class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable>, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& o) : Cloneable(o), IPointerClickHandler(), isOn_(o.isOn_) {
        onValueChanged.persistent = o.onValueChanged.persistent;
    }
    UIEvent<bool> onValueChanged;
    // Shown while on (its alpha follows the value).
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on, bool notify = true);
    void Configure(const nlohmann::json& settings) override;
    void Start() override;
    void OnPointerClick(PointerEventData&) override;

private:
    void ShowGraphic();
    bool isOn_ = true;
    std::string graphicPath_, groupPath_;
};

// At most one toggle of the group is on; with `allowSwitchOff` clear, one always is.
class ToggleGroup : public CloneableBehaviour<ToggleGroup> {
public:
    bool allowSwitchOff = false;
    void Configure(const nlohmann::json& settings) override;
    void NotifyOn(Toggle* t);
    bool CanTurnOff(const Toggle* t) const;
    void Register(Toggle* t);
    std::vector<Toggle*> ActiveToggles() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine
