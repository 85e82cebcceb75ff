#pragma once
// A scroll view: its content rectangle is dragged inside the viewport, springs back at the ends
// (elastic) or stops there (clamped), glides on after a flick, and reports every move.
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ScrollRect : public CloneableBehaviour<ScrollRect>, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    ScrollRect() = default;
    ScrollRect(const ScrollRect& o);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // the object's own rectangle when not set
    bool horizontal = false, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UIEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    // 0..1 on each axis: 0 is the left or bottom end, 1 the right or top end.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }

    void Configure(const nlohmann::json& settings) override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;
    bool dragging() const { return dragging_; }

private:
    RectTransform* View() const;
    // Content and view bounds in the viewport's space.
    void Bounds(Rect& contentBounds, Rect& viewBounds) const;
    Vector2 CalculateOffset(Vector2 delta) const;
    bool LocalPoint(Vector2 screen, Vector2& local) const;
    void SetContentPosition(Vector2 p);
    void NotifyIfMoved();

    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_;
    Vector2 velocity_;
    Vector2 prevPosition_;
    bool havePrev_ = false;
    Vector2 lastNotified_;
    bool notifiedOnce_ = false;
    std::string contentPath_, viewportPath_;
};

} // namespace engine
