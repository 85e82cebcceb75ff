#pragma once
// Interface rectangles: a transform placed by anchors in its parent's rectangle, a pivot, a size
// and an anchored position. The plain transform's local position stays the one truth for drawing;
// the rectangle keeps it in step (also after a tween moved the object through the plain transform).
#include "engine/GameObject.h"
#include "engine/render/Geometry.h"

namespace engine {

class RectTransform : public Transform {
public:
    RectTransform() { kinds_ |= kRectTransformKind; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<RectTransform>(*this); }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition();
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Moves the pivot and keeps the rectangle where it is, as the editor does.
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Width or height (axis 0 or 1) with the current anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    Vector2 offsetMin();
    Vector2 offsetMax();
    void SetOffsets(Vector2 offsetMin, Vector2 offsetMax);

    // The rectangle in its own space (the pivot at the origin).
    Rect rect() const;
    void GetWorldCorners(Vector3 corners[4]) const override;
    // Brings the local position up to date with the anchors and the parent's size.
    void Sync();
    // The same two with the parent's rectangle (its rect(), or an empty one when the parent has
    // no rectangle) already known: a canvas going down its tree finds each rectangle once.
    Rect RectIn(const Rect& parentRect) const;
    void SyncIn(const Rect& parentRect);
    // Counts the placements of any rectangle (every change of a rectangle ends in one), so that a
    // pass that saw the count stay knows that no rectangle moved or changed meanwhile.
    static uint64_t Placements();

private:
    Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;
    Vector2 AnchorReference(const Rect& parent) const;
    void Apply(const Rect& parent);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_{};
    // What the last sync wrote, to see moves made through the plain transform.
    bool synced_ = false;
    Vector3 lastLocal_{};
    Rect lastParent_{};
    // the parent's rectangle transform, looked up again when the parent or its subtree changed
    mutable const GameObject* parentObject_ = nullptr;
    mutable uint64_t parentVersion_ = 0;
    mutable RectTransform* parentRect_ = nullptr;
};

// Reads the "rect" field of template objects:
//   "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//             "size": [w, h], "position": [x, y] }   ("stretch": true fills the parent)
void ReadRectField(GameObject* go, const nlohmann::json& desc, const std::string& source);

} // namespace engine
