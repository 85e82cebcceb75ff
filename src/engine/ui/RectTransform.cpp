/*
 * Turns anchors, pivot, size and anchored position into the transform's local position, and takes
 * the position back when something else moved the transform. A setter syncs first, so that an
 * outside move is absorbed into anchoredPosition_, then changes its field and ends in Apply, which
 * writes the local position and remembers it together with the parent's rectangle. The next sync
 * compares those remembered values with the present ones to find out what changed. The rectangle
 * itself follows from anchors, pivot, size and parent, so reading it needs no sync.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Log.h"
#include "engine/render/JsonRead.h"

#include <nlohmann/json.hpp>

namespace engine {

RectTransform* RectTransform::ParentRectTransform() const {
    // a replaced transform moves the parent's version, and an object made where a gone one stood
    // starts with a later version than any read before
    const GameObject* p = gameObject() ? gameObject()->parentObject() : nullptr;
    const uint64_t version = p ? p->subtreeVersion() : 0;
    // A null result is cached too, so a parent without a rectangle is not searched again until its
    // version changes.
    if (p != parentObject_ || version != parentVersion_) {
        parentRect_ = p ? ComponentAs<RectTransform>(p->transform()) : nullptr;
        parentObject_ = p;
        parentVersion_ = version;
    }
    return parentRect_;
}

Rect RectTransform::ParentRect() const {
    if (RectTransform* p = ParentRectTransform()) return p->rect();
    return {};
}

// The point in the parent that anchoredPosition_ is measured from: the pivot's share of the way
// between the anchors. With a parent from x = -100, 200 wide, anchors 0 and 0.5 and pivot 0.5, it
// is -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    return {pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
            pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
}

namespace {
uint64_t g_placements = 0;
} // namespace

uint64_t RectTransform::Placements() { return g_placements; }

void RectTransform::Apply(const Rect& pr) {
    ++g_placements;
    Vector2 p = AnchorReference(pr) + anchoredPosition_;
    Vector3 lp = localPosition();
    SetLocalPosition({p.x, p.y, lp.z});
    // Read back from the transform, so that SyncIn's exact comparison is with the value the
    // transform reports.
    lastLocal_ = localPosition();
    lastParent_ = pr;
    synced_ = true;
}

void RectTransform::Sync() { SyncIn(ParentRect()); }

// Example: the parent grows from 200 to 400 wide around its centre, and both anchors are at its
// right edge. The reference goes from 100 to 200, so an anchored x of -10 moves the local x from
// 90 to 190.
void RectTransform::SyncIn(const Rect& pr) {
    Vector3 lp = localPosition();
    if (!synced_) {
        anchoredPosition_ = lp.xy() - AnchorReference(pr);
    } else if (lp.x != lastLocal_.x || lp.y != lastLocal_.y) {
        // moved through the plain transform: that place holds, against the parent it was made for
        anchoredPosition_ = lp.xy() - AnchorReference(lastParent_);
    } else if (pr == lastParent_) {
        return;
    }
    Apply(pr);
}

Vector2 RectTransform::anchoredPosition() {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    anchoredPosition_ = v;
    Apply(ParentRect());
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Sync();
    anchorMin_ = v;
    Apply(ParentRect());
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    anchorMax_ = v;
    Apply(ParentRect());
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply(ParentRect());
}

void RectTransform::SetPivot(Vector2 v) {
    Sync();
    Rect r = rect();
    // Width 100 and a pivot going from 0.5 to 0 give a shift of -50, or -100 in the parent at
    // scale 2.
    Vector2 shift{(v.x - pivot_.x) * r.width, (v.y - pivot_.y) * r.height};
    pivot_ = v;
    Rect pr = ParentRect();
    // the same rectangle: the pivot point moves by `shift` in the parent (no rotation or scale here)
    Vector3 s = localScale();
    Vector2 lp = localPosition().xy() + Vector2{shift.x * s.x, shift.y * s.y};
    // Must come after pivot_ is set, because the reference point depends on the pivot when the
    // anchors are apart.
    anchoredPosition_ = lp - AnchorReference(pr);
    Apply(pr);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    sizeDelta_ = v;
    Apply(ParentRect());
}

// Solves RectIn for the size delta: in a parent 200 wide with anchors 0 and 1, a size of 150 needs
// 150 - 200 = -50. With equal anchors the delta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = ParentRect();
    Vector2 sd = sizeDelta_;
    if (axis == 0) {
        sd.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    } else {
        sd.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    }
    SetSizeDelta(sd);
}

Vector2 RectTransform::offsetMin() {
    Sync();
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() {
    Sync();
    return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}

// The inverse of offsetMin and offsetMax: offsets -40 and 60 with pivot 0.5 give size 100 and
// anchored position 10.
void RectTransform::SetOffsets(Vector2 omin, Vector2 omax) {
    Sync();
    sizeDelta_ = omax - omin;
    anchoredPosition_ = {omin.x + sizeDelta_.x * pivot_.x, omin.y + sizeDelta_.y * pivot_.y};
    Apply(ParentRect());
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

Rect RectTransform::RectIn(const Rect& pr) const {
    float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    // Syncing may write the local position, which TransformPoint depends on.
    const_cast<RectTransform*>(this)->Sync();
    Rect r = rect();
    corners[0] = TransformPoint({r.xMin(), r.yMin(), 0});
    corners[1] = TransformPoint({r.xMin(), r.yMax(), 0});
    corners[2] = TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = TransformPoint({r.xMax(), r.yMin(), 0});
}

void ReadRectField(GameObject* go, const nlohmann::json& desc, const std::string& source) {
    if (!desc.contains("rect")) return;
    const auto& r = desc["rect"];
    if (!r.is_object()) {
        Log::Error(source, ": \"rect\" of ", go->name(), " must be an object");
        return;
    }
    auto* rt = go->UseTransform<RectTransform>();
    Vector2 amin = json::ReadVec2(r, "anchorMin", rt->anchorMin());
    Vector2 amax = json::ReadVec2(r, "anchorMax", rt->anchorMax());
    Vector2 size = json::ReadVec2(r, "size", rt->sizeDelta());
    if (r.value("stretch", false)) {
        amin = {0, 0};
        amax = {1, 1};
        if (!r.contains("size")) size = {0, 0};
    }
    rt->SetAnchors(amin, amax);
    // The position is set last because SetPivot rewrites the anchored position to keep the
    // rectangle in place.
    rt->SetPivot(json::ReadVec2(r, "pivot", rt->pivot()));
    rt->SetSizeDelta(size);
    // A "position" inside "rect" wins over the object's own one; with neither, the anchored
    // position becomes zero.
    Vector2 plain = desc.contains("position") ? json::ReadVec2(desc, "position", {}) : Vector2{};
    rt->SetAnchoredPosition(json::ReadVec2(r, "position", plain));
}

} // namespace engine
