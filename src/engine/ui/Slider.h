#pragma once
// A bar with a value between a minimum and a maximum: its fill rectangle's far edge and its handle
// follow the value; pressing or dragging on it sets the value, which reports each change.
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Cloneable<Slider, Selectable>, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Slider() = default;
    Slider(const Slider& o)
        : Cloneable(o), IDragHandler(), direction(o.direction), minValue(o.minValue), maxValue(o.maxValue),
          wholeNumbers(o.wholeNumbers), value_(o.value_) {
        onValueChanged.persistent = o.onValueChanged.persistent;
    }
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect, handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

    void Configure(const nlohmann::json& settings) override;
    void Start() override { UpdateVisuals(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FromPointer(Vector2 screen);
    float value_ = 0;
};

} // namespace engine
