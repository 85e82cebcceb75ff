/*
 * Moves a content rectangle within a view by dragging, gliding and springing back. Bounds measures
 * both rectangles in the view's space, and CalculateOffset derives from them the correction that
 * brings the content back to its limits. OnDrag applies that correction while the pointer holds
 * the content, LateUpdate once it is released. Both write through SetContentPosition and then call
 * NotifyIfMoved, which raises the event when the position differs from the last one reported.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/Time.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

// A copy takes the settings and the persistent calls. The content and viewport references,
// listeners added in code and the drag state start out empty.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Cloneable(o), IBeginDragHandler(), IDragHandler(), IEndDragHandler(), horizontal(o.horizontal), vertical(o.vertical),
      movementType(o.movementType), elasticity(o.elasticity), inertia(o.inertia), decelerationRate(o.decelerationRate) {
    onValueChanged.persistent = o.onValueChanged.persistent;
}

void ScrollRect::Configure(const nlohmann::json& s) {
    horizontal = s.value("horizontal", horizontal);
    vertical = s.value("vertical", vertical);
    std::string m = s.value("movementType", std::string("Elastic"));
    // A missing or unknown name gives Elastic, whatever the field held before.
    movementType = m == "Clamped" ? MovementType::Clamped : m == "Unrestricted" ? MovementType::Unrestricted : MovementType::Elastic;
    elasticity = s.value("elasticity", elasticity);
    inertia = s.value("inertia", inertia);
    decelerationRate = s.value("decelerationRate", decelerationRate);
    if (s.contains("content") && s["content"].is_string())
        if (GameObject* g = ResolveObjectPath(gameObject(), s["content"].get<std::string>()))
            content = Ref<RectTransform>(g->UseTransform<RectTransform>());
    if (s.contains("viewport") && s["viewport"].is_string())
        if (GameObject* g = ResolveObjectPath(gameObject(), s["viewport"].get<std::string>()))
            viewport = Ref<RectTransform>(g->UseTransform<RectTransform>());
    if (s.contains("onValueChanged")) onValueChanged.persistent = ReadPersistentCalls(s["onValueChanged"]);
}

RectTransform* ScrollRect::View() const {
    if (auto* v = viewport.get()) return v;
    return ComponentAs<RectTransform>(transform());
}

void ScrollRect::Bounds(Rect& cb, Rect& vb) const {
    RectTransform* view = View();
    RectTransform* c = content.get();
    vb = view ? view->rect() : Rect{};
    if (!c || !view) {
        // Equal bounds leave nothing to correct and no scroll range, so callers need no special
        // case.
        cb = vb;
        return;
    }
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // Taking the extremes of all four corners gives an upright box even when the content is scaled
    // or rotated relative to the view.
    for (auto& w : corners) {
        Vector3 l = view->InverseTransformPoint(w);
        x0 = std::min(x0, l.x), y0 = std::min(y0, l.y), x1 = std::max(x1, l.x), y1 = std::max(y1, l.y);
    }
    cb = Rect::MinMax(x0, y0, x1, y1);
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 off;
    if (movementType == MovementType::Unrestricted) return off;
    Rect cb, vb;
    Bounds(cb, vb);
    float cx0 = cb.xMin() + delta.x, cx1 = cb.xMax() + delta.x;
    float cy0 = cb.yMin() + delta.y, cy1 = cb.yMax() + delta.y;
    if (horizontal) {
        if (cb.width <= vb.width) {
            off.x = vb.xMin() - cx0;  // short content stays at the left
        } else if (cx0 > vb.xMin()) {
            off.x = vb.xMin() - cx0;
        } else if (cx1 < vb.xMax()) {
            off.x = vb.xMax() - cx1;
        }
    }
    if (vertical) {
        if (cb.height <= vb.height) {
            off.y = vb.yMax() - cy1;  // short content stays at the top
        } else if (cy1 < vb.yMax()) {
            off.y = vb.yMax() - cy1;
        } else if (cy0 > vb.yMin()) {
            off.y = vb.yMin() - cy0;
        }
    }
    return off;
}

// Fails without a canvas above the object, and then leaves `local` untouched.
bool ScrollRect::LocalPoint(Vector2 screen, Vector2& local) const {
    RectTransform* view = View();
    Canvas* c = gameObject()->GetComponentInParent<Canvas>();
    if (!view || !c) return false;
    local = view->InverseTransformPoint(c->ScreenToWorld({screen.x, screen.y, 0})).xy();
    return true;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    // An unchanged position is not written, so a view at rest adds nothing to the count of
    // placements.
    if (p == cur) return;
    c->SetAnchoredPosition(p);
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 p = c->anchoredPosition();
    if (notifiedOnce_ && p == lastNotified_) return;
    bool first = !notifiedOnce_;
    // Recorded before the listeners run, so one that leads back here with the content unmoved
    // raises no second event.
    lastNotified_ = p;
    notifiedOnce_ = true;
    if (first) return;  // the first look only records where the content starts
    // A listener may destroy this object, so the reference is checked before anything of it is
    // used again.
    Ref<GameObject> self(gameObject());
    onValueChanged.Invoke(normalizedPosition());
    if (self) RunPersistentCalls(onValueChanged.persistent, self.get());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    // If the point can't be found, dragging_ stays false and the following drag events are
    // ignored.
    if (!LocalPoint(e.position, pointerStart_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
    velocity_ = {};
}

namespace {
// Resistance that grows with the pull and never reaches viewSize: 100 past the edge of a view of
// 200 gives (1 - 1 / 1.275) * 200, about 43. The sign follows the pull.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}
} // namespace

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vector2 local;
    if (!LocalPoint(e.position, local)) return;
    // Measured from the start of the drag, not from the last event, so errors don't add up and the
    // rubber band isn't applied to its own result.
    Vector2 pos = contentStart_ + (local - pointerStart_);
    Vector2 cur = content->anchoredPosition();
    // Bounds sees the content where it is now, so the offset is asked for the step from there to
    // the wanted position.
    Vector2 off = CalculateOffset(pos - cur);
    Rect cb, vb;
    Bounds(cb, vb);
    if (movementType == MovementType::Elastic) {
        // Adding off returns to the edge, and subtracting the rubber value lets part of the pull
        // through: at 100 past the edge, 100 - 100 + 43 = 43.
        if (off.x != 0) pos.x = pos.x + off.x - RubberDelta(off.x, vb.width);
        if (off.y != 0) pos.y = pos.y + off.y - RubberDelta(off.y, vb.height);
    } else if (movementType == MovementType::Clamped) {
        pos = pos + off;
    }
    SetContentPosition(pos);
    NotifyIfMoved();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 pos = c->anchoredPosition();
    if (!havePrev_) {
        prevPosition_ = pos;
        havePrev_ = true;
    }
    if (!dragging_ && dt > 0) {
        Vector2 off = CalculateOffset({});
        Vector2 p = pos;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            float& x = axis == 0 ? p.x : p.y;
            float o = axis == 0 ? off.x : off.y;
            // Each frame covers the share k of the remaining distance. With dt 0.016 and
            // elasticity 0.1, k is about 0.33, so an offset of -30 moves the content by -9.9. The
            // lower bound on elasticity prevents a division by zero.
            if (movementType == MovementType::Elastic && o != 0) {
                // a critically damped spring back to the edge
                float k = 1 - std::exp(-dt / std::max(0.001f, elasticity) * 2.5f);
                x += o * k;
                v = 0;
                // The approach alone would never quite arrive, so a remainder under half a unit is
                // covered at once.
                if (std::fabs(o * (1 - k)) < 0.5f) x += o * (1 - k);
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, at any frame rate:
                // at 0.135, a speed of 1000 falls to 135.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                x += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The glide may have run past the end, so the whole step is corrected before it is
            // written.
            Vector2 o2 = CalculateOffset(p - pos);
            p = p + o2;
        }
        SetContentPosition(p);
    }
    if (dragging_ && inertia && dt > 0) {
        Vector2 nv = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends in the newest speed, a fifth of the difference at dt 0.02, so one uneven frame
        // before release doesn't decide the glide.
        float t = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (nv - velocity_) * t;
    }
    prevPosition_ = c->anchoredPosition();
    // Comes last, since a listener may destroy the object.
    NotifyIfMoved();
}

// With a view from 0 to 100 and content from -50 to 250, the range is 200 and x is 50 / 200 =
// 0.25. Overstretched content gives values outside 0 to 1.
Vector2 ScrollRect::normalizedPosition() {
    Rect cb, vb;
    Bounds(cb, vb);
    Vector2 out;
    float hx = cb.width - vb.width, hy = cb.height - vb.height;
    out.x = hx > 0 ? (vb.xMin() - cb.xMin()) / hx : (vb.xMin() > cb.xMin() ? 1.0f : 0.0f);
    out.y = hy > 0 ? (vb.yMin() - cb.yMin()) / hy : (vb.yMin() > cb.yMin() ? 1.0f : 0.0f);
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect cb, vb;
    Bounds(cb, vb);
    Vector2 pos = c->anchoredPosition();
    float hx = cb.width - vb.width, hy = cb.height - vb.height;
    // moving the content by d moves its bounds by d (no scale between content and view assumed)
    if (hx > 0) pos.x += (vb.xMin() - n.x * hx) - cb.xMin();
    if (hy > 0) pos.y += (vb.yMin() - n.y * hy) - cb.yMin();
    c->SetAnchoredPosition(pos);
    // A glide still under way would carry the content off the position just set.
    velocity_ = {};
    NotifyIfMoved();
}

} // namespace engine
