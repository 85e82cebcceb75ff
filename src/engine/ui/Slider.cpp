/*
 * Turns a value into anchors and pointer positions back into a value. Configure, the setters and
 * the pointer handlers all end in Set, which clamps, stores, updates the visuals and only then
 * notifies. A press or drag goes through FromPointer, which hands SetNormalizedValue a fraction
 * from 0 to 1.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/Canvas.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

void Slider::Configure(const nlohmann::json& s) {
    Selectable::Configure(s);
    std::string d = s.value("direction", std::string("LeftToRight"));
    direction = d == "RightToLeft" ? Direction::RightToLeft : d == "BottomToTop" ? Direction::BottomToTop
              : d == "TopToBottom" ? Direction::TopToBottom : Direction::LeftToRight;
    minValue = s.value("minValue", minValue);
    maxValue = s.value("maxValue", maxValue);
    wholeNumbers = s.value("wholeNumbers", wholeNumbers);
    auto rect = [&](const char* key) {
        Ref<RectTransform> r;
        if (s.contains(key) && s[key].is_string())
            if (GameObject* g = ResolveObjectPath(gameObject(), s[key].get<std::string>())) r = Ref<RectTransform>(g->UseTransform<RectTransform>());
        return r;
    };
    fillRect = rect("fillRect");
    handleRect = rect("handleRect");
    if (s.contains("onValueChanged")) onValueChanged.persistent = ReadPersistentCalls(s["onValueChanged"]);
    // Comes after the limits because Set clamps against them: with maxValue 10 and value 7, an
    // earlier call would store 1, the default maximum. Listeners are not told.
    Set(s.value("value", value_), false);
}

float Slider::normalizedValue() const {
    // Avoids a division by zero. Reversed limits still work: minimum 10, maximum 0 and value 7.5
    // give -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::Set(float v, bool notify) {
    // std::clamp needs its lower bound first, so reversed limits are put in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (!changed || !notify) return;
    // A listener may destroy this object, so the reference is tested again before the persistent
    // calls run.
    Ref<GameObject> self(gameObject());
    onValueChanged.Invoke(v);
    if (self) RunPersistentCalls(onValueChanged.persistent, self.get());
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto along = [&](Vector2 v, float x) {
        if (axis == 0) v.x = x;
        else v.y = x;
        return v;
    };
    if (auto* f = fillRect.get()) {
        Vector2 amin = f->anchorMin(), amax = f->anchorMax();
        // The fill stays attached to the edge where the value starts: at 0.3, RightToLeft spans
        // 0.7 to 1 and LeftToRight spans 0 to 0.3.
        if (reversed) {
            amin = along(amin, 1 - n);
            amax = along(amax, 1);
        } else {
            amin = along(amin, 0);
            amax = along(amax, n);
        }
        f->SetAnchors(amin, amax);
    }
    if (auto* h = handleRect.get()) {
        float at = reversed ? 1 - n : n;
        h->SetAnchors(along(h->anchorMin(), at), along(h->anchorMax(), at));
    }
}

void Slider::FromPointer(Vector2 screen) {
    auto* rt = ComponentAs<RectTransform>(transform());
    Canvas* c = gameObject()->GetComponentInParent<Canvas>();
    if (!rt || !c) return;
    Vector3 local = rt->InverseTransformPoint(c->ScreenToWorld({screen.x, screen.y, 0}));
    Rect r = rt->rect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    float n = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0) : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    // The fraction was measured from the left or bottom edge, so reversed directions flip it,
    // matching UpdateVisuals.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(Mathf::Clamp01(n));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e.position);
}

} // namespace engine
