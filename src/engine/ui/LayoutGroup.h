#pragma once
// Automatic placement of a rectangle's children in a row, a column or a grid, and rectangles that
// take their preferred size.
#include "engine/ui/Canvas.h"
#include "engine/render/JsonRead.h"
#include "engine/ui/Text.h"

namespace engine {

// Per-child layout wishes; -1 means "not set".
class LayoutElement : public CloneableBehaviour<LayoutElement> {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    void Configure(const nlohmann::json& settings) override;
};

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Behaviour, public LayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    void Configure(const nlohmann::json& settings) override;
    // The size the children need, with padding.
    virtual Vector2 PreferredSize() = 0;

protected:
    // The children it lays out (the buffer is kept from call to call).
    const std::vector<RectTransform*>& Children() const;
    static Vector2 PreferredOf(RectTransform* child);
    // Places a child with its top-left corner at (x, y) from the parent's top-left, y downwards.
    static void Place(RectTransform* child, float x, float y, float w, float h, bool setW, bool setH);
    // Whether anything the placement reads (the group's settings and rectangle, each child's
    // wish, pivot, scale and present place) differs from what it was after the last placement;
    // `settings` and `childWishes` add what the kind of group reads.
    bool InputsChanged(const float* settings, size_t count, bool childWishes);
    // Notes what the placement left, for the next frame's comparison.
    void NoteInputs(const float* settings, size_t count, bool childWishes);

private:
    void ReadInputs(const float* settings, size_t count, bool childWishes, std::vector<float>& out);
    mutable std::vector<RectTransform*> kids_;
    std::vector<RectTransform*> lastKids_;
    std::vector<float> inputs_, lastInputs_;
    bool placed_ = false;
};

// Horizontal (a row) or vertical (a column).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    void Configure(const nlohmann::json& settings) override;
    Vector2 PreferredSize() override;
    void LayoutPlace() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    bool vertical_;

private:
    std::vector<Vector2> sizes_;
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() : Cloneable(false) {}
};
class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() : Cloneable(true) {}
};

class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    void Configure(const nlohmann::json& settings) override;
    Vector2 PreferredSize() override;
    void LayoutPlace() override;

private:
    int Columns(int count, float width) const;
};

// Sets the object's own width and/or height to its preferred size (from its layout group or graphic).
class ContentSizeFitter : public CloneableBehaviour<ContentSizeFitter>, public LayoutController {
public:
    bool fitWidth = false, fitHeight = false;
    void Configure(const nlohmann::json& settings) override;
    void LayoutSizes() override;
};

} // namespace engine
