/*
 * Arranges child rectangles in rows, columns or grids, and fits a rectangle to its content. A
 * placement pass gathers the children that take part, compares everything it depends on with a
 * snapshot from the last pass, and stops if nothing differs. Otherwise it computes sizes and
 * positions, writes them to the children and takes a new snapshot, which must come last because it
 * includes the values just written. Preferred sizes are found recursively, so a nested group
 * reports the room its own children need.
 */
#include "engine/ui/LayoutGroup.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

void LayoutElement::Configure(const nlohmann::json& s) {
    ignoreLayout = s.value("ignoreLayout", ignoreLayout);
    preferredWidth = s.value("preferredWidth", preferredWidth);
    preferredHeight = s.value("preferredHeight", preferredHeight);
    flexibleWidth = s.value("flexibleWidth", flexibleWidth);
    flexibleHeight = s.value("flexibleHeight", flexibleHeight);
}

void LayoutGroup::Configure(const nlohmann::json& s) {
    if (s.contains("padding")) {
        auto& p = s["padding"];
        // Takes four numbers, or one number for all sides; any other shape leaves the padding
        // unchanged.
        if (p.is_array() && p.size() == 4) {
            padding = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>(), p[3].get<float>()};
        } else if (p.is_number()) {
            float v = p.get<float>();
            padding = {v, v, v, v};
        }
    }
    // The order must match TextAnchor, because the index is cast to it. The layout code also
    // relies on it: index % 3 is the column and index / 3 the row, so LowerLeft, 6, is column 0,
    // row 2.
    static const char* kAnchors[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                     "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    std::string a = s.value("childAlignment", std::string());
    for (int i = 0; i < 9; ++i)
        if (a == kAnchors[i]) childAlignment = static_cast<TextAnchor>(i);
}

// Refills the shared kids_ list and returns a reference to it, so a later call rewrites what an
// earlier caller holds. Inactive children, those about to be destroyed and those with an enabled
// LayoutElement set to ignore layout are left out.
const std::vector<RectTransform*>& LayoutGroup::Children() const {
    std::vector<RectTransform*>& out = kids_;
    out.clear();
    for (auto& c : gameObject()->children()) {
        if (!c->activeSelf() || c->IsDestroyRequested()) continue;
        if (auto* le = c->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(c->UseTransform<RectTransform>());
    }
    return out;
}

// Flattens everything a placement depends on into one list of numbers, so that finding a change is
// a plain comparison. It reads kids_ as it stands, so Children() must have run first.
void LayoutGroup::ReadInputs(const float* settings, size_t count, bool childWishes, std::vector<float>& out) {
    out.clear();
    out.insert(out.end(), settings, settings + count);
    auto* rt = ComponentAs<RectTransform>(transform());
    Rect r = rt ? rt->rect() : Rect{};
    out.insert(out.end(), {r.width, r.height, padding.left, padding.right, padding.top, padding.bottom,
                           static_cast<float>(childAlignment)});
    for (RectTransform* k : kids_) {
        // Measuring can recurse through nested groups, so it is done only when the group controls
        // child sizes.
        Vector2 wish = childWishes ? PreferredOf(k) : Vector2{};
        Vector2 amin = k->anchorMin(), amax = k->anchorMax(), piv = k->pivot(), sd = k->sizeDelta();
        // Including the child's own position and size means that a child moved by other code is
        // put back on the next pass.
        Vector2 pos = k->anchoredPosition();
        Vector3 sc = k->localScale();
        out.insert(out.end(), {wish.x, wish.y, amin.x, amin.y, amax.x, amax.y, piv.x, piv.y, sd.x, sd.y, pos.x, pos.y, sc.x, sc.y});
    }
}

bool LayoutGroup::InputsChanged(const float* settings, size_t count, bool childWishes) {
    Children();
    // The lists are compared in order, so a reordered child counts as a change. Returning here
    // also avoids measuring when a new placement is certain anyway.
    if (!placed_ || kids_ != lastKids_) return true;
    ReadInputs(settings, count, childWishes, inputs_);
    return inputs_ != lastInputs_;
}

// Call this after the children are placed. A snapshot taken earlier would hold their old
// positions, and the next check would see a change that the group made itself.
void LayoutGroup::NoteInputs(const float* settings, size_t count, bool childWishes) {
    Children();
    lastKids_ = kids_;
    ReadInputs(settings, count, childWishes, lastInputs_);
    placed_ = true;
}

// Starts from the current size, lets an enabled layout group or else an enabled graphic replace
// it, and gives LayoutElement the last word on each axis. A 64 by 64 image with preferredWidth 100
// and preferredHeight -1 yields 100 by 64.
Vector2 LayoutGroup::PreferredOf(RectTransform* child) {
    GameObject* g = child->gameObject();
    Vector2 p = child->rect().size();
    if (auto* lg = g->GetComponent<LayoutGroup>(); lg && lg->enabled()) {
        p = lg->PreferredSize();
    } else if (auto* gr = g->GetComponent<Graphic>(); gr && gr->enabled()) {
        Vector2 gp = gr->PreferredSize();
        // A negative value means no wish on that axis, so the current size stays.
        if (gp.x >= 0) p.x = gp.x;
        if (gp.y >= 0) p.y = gp.y;
    }
    if (auto* le = g->GetComponent<LayoutElement>(); le && le->enabled()) {
        if (le->preferredWidth >= 0) p.x = le->preferredWidth;
        if (le->preferredHeight >= 0) p.y = le->preferredHeight;
    }
    return p;
}

// x and y are the distances of the child's top-left corner from the parent's top-left corner, with
// y counted downwards. Width and height are written only where their flag is set.
void LayoutGroup::Place(RectTransform* c, float x, float y, float w, float h, bool setW, bool setH) {
    // Both anchors meet at the parent's top-left corner, so sizeDelta below is the size itself and
    // not a difference from the parent.
    c->SetAnchors({0, 1}, {0, 1});
    Vector2 size = c->sizeDelta();
    if (setW) size.x = w;
    if (setH) size.y = h;
    c->SetSizeDelta(size);
    Vector2 piv = c->pivot();
    Vector3 sc = c->localScale();
    // Moves from the corner to the pivot and turns y upwards: x = 10, y = 20, size 100 by 40, a
    // centred pivot and scale 1 give (60, -40).
    c->SetAnchoredPosition({x + size.x * piv.x * sc.x, -(y + size.y * (1 - piv.y) * sc.y)});
}

void HorizontalOrVerticalLayoutGroup::Configure(const nlohmann::json& s) {
    LayoutGroup::Configure(s);
    spacing = s.value("spacing", spacing);
    childControlWidth = s.value("childControlWidth", childControlWidth);
    childControlHeight = s.value("childControlHeight", childControlHeight);
    childForceExpandWidth = s.value("childForceExpandWidth", childForceExpandWidth);
    childForceExpandHeight = s.value("childForceExpandHeight", childForceExpandHeight);
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
    const std::vector<RectTransform*>& kids = Children();
    float along = 0, across = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        // The flag for the stacking axis alone decides here whether children are asked for their
        // wish or taken at their current size.
        Vector2 p = (vertical_ ? childControlHeight : childControlWidth) ? PreferredOf(kids[i]) : kids[i]->rect().size();
        along += vertical_ ? p.y : p.x;
        across = std::max(across, vertical_ ? p.x : p.y);
    }
    // Gaps lie only between children: widths of 50, 30 and 20 with a spacing of 10 need 120 before
    // padding.
    if (!kids.empty()) along += spacing * static_cast<float>(kids.size() - 1);
    if (vertical_) return {across + padding.left + padding.right, along + padding.top + padding.bottom};
    return {along + padding.left + padding.right, across + padding.top + padding.bottom};
}

void HorizontalOrVerticalLayoutGroup::LayoutPlace() {
    auto* rt = ComponentAs<RectTransform>(transform());
    if (!rt) return;
    // Must list every own field that the placement reads; a field left out could change without
    // the children being placed again.
    const float settings[] = {spacing, vertical_ ? 1.0f : 0.0f, childControlWidth ? 1.0f : 0.0f, childControlHeight ? 1.0f : 0.0f,
                              childForceExpandWidth ? 1.0f : 0.0f, childForceExpandHeight ? 1.0f : 0.0f};
    const size_t nSettings = sizeof settings / sizeof settings[0];
    const bool wishes = childControlWidth || childControlHeight;
    // nothing it reads has changed since it last placed its children: they stand where it put them
    if (!InputsChanged(settings, nSettings, wishes)) return;
    const std::vector<RectTransform*>& kids = Children();
    if (kids.empty()) {
        // An empty group is noted too, so the next pass can stop at the comparison.
        NoteInputs(settings, nSettings, wishes);
        return;
    }
    Rect r = rt->rect();
    float innerW = r.width - padding.left - padding.right, innerH = r.height - padding.top - padding.bottom;
    // "Along" is the stacking direction and "across" the other one, which lets one body of code
    // serve rows and columns.
    float innerAlong = vertical_ ? innerH : innerW, innerAcross = vertical_ ? innerW : innerH;
    bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    std::vector<Vector2>& sizes = sizes_;
    sizes.clear();
    float total = spacing * static_cast<float>(kids.size() - 1);
    for (auto* k : kids) {
        Vector2 p = controlAlong || controlAcross ? PreferredOf(k) : k->rect().size();
        Vector2 cur = k->rect().size();
        // On an axis the group does not control, the child keeps its current size.
        Vector2 s{(vertical_ ? controlAcross : controlAlong) ? p.x : cur.x, (vertical_ ? controlAlong : controlAcross) ? p.y : cur.y};
        sizes.push_back(s);
        total += vertical_ ? s.y : s.x;
    }
    float extra = innerAlong - total;
    // Only spare room is shared out; children that need too much are not shrunk. With 300 inside,
    // sizes 100 and 50 and a spacing of 10, extra is 140 and each child gains 70, giving 170 and
    // 120.
    if (controlAlong && expandAlong && extra > 0) {
        float each = extra / static_cast<float>(kids.size());
        for (auto& s : sizes) (vertical_ ? s.y : s.x) += each;
        total = innerAlong;
        extra = 0;
    }
    int a = static_cast<int>(childAlignment);
    // Turns the anchor's column or row into 0, 0.5 or 1; a vertical group takes the row for its
    // stacking direction.
    float alongAlign = vertical_ ? static_cast<float>(a / 3) / 2 : static_cast<float>(a % 3) / 2;
    float acrossAlign = vertical_ ? static_cast<float>(a % 3) / 2 : static_cast<float>(a / 3) / 2;
    // When the children overflow, extra is negative and is held at 0, so they start at the padding
    // and run out at the far end.
    float pos = std::max(0.0f, extra) * alongAlign;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2& s = sizes[i];
        float acrossSize = vertical_ ? s.x : s.y;
        if (controlAcross && expandAcross) acrossSize = innerAcross;
        // Not held at 0, unlike the stacking direction: a centred child of 120 in a space of 100
        // starts at -10 and sticks out equally on both sides.
        float acrossPos = (innerAcross - acrossSize) * acrossAlign;
        float w = vertical_ ? acrossSize : s.x, h = vertical_ ? s.y : acrossSize;
        float x = padding.left + (vertical_ ? acrossPos : pos);
        float y = padding.top + (vertical_ ? pos : acrossPos);
        Place(kids[i], x, y, w, h, vertical_ ? controlAcross : controlAlong, vertical_ ? controlAlong : controlAcross);
        pos += (vertical_ ? h : w) + spacing;
    }
    NoteInputs(settings, nSettings, wishes);
}

void GridLayoutGroup::Configure(const nlohmann::json& s) {
    LayoutGroup::Configure(s);
    cellSize = json::ReadVec2(s, "cellSize", cellSize);
    spacing = json::ReadVec2(s, "spacing", spacing);
    std::string c = s.value("constraint", std::string("Flexible"));
    constraint = c == "FixedColumnCount" ? Constraint::FixedColumnCount : c == "FixedRowCount" ? Constraint::FixedRowCount : Constraint::Flexible;
    // Kept at 1 or more because Columns divides by it.
    constraintCount = std::max(1, s.value("constraintCount", constraintCount));
}

int GridLayoutGroup::Columns(int count, float width) const {
    if (constraint == Constraint::FixedColumnCount) return constraintCount;
    // Rounds up so that all children fit in the given rows: 10 children in 3 rows need 4 columns.
    if (constraint == Constraint::FixedRowCount) return std::max(1, (count + constraintCount - 1) / constraintCount);
    float inner = width - padding.left - padding.right;
    // n cells have only n - 1 gaps, so one spacing is added before dividing: 320 inside with cells
    // of 100 and a spacing of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing a
    // column that fits exactly.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
}

Vector2 GridLayoutGroup::PreferredSize() {
    auto* rt = ComponentAs<RectTransform>(transform());
    int n = static_cast<int>(Children().size());
    // With the Flexible constraint the column count follows the present width, so the preferred
    // height depends on that width too.
    int cols = Columns(n, rt ? rt->rect().width : 0);
    // An empty grid still asks for the width of one cell, but for no rows.
    int usedCols = std::min(cols, std::max(1, n));
    int rows = n > 0 ? (n + cols - 1) / cols : 0;
    return {padding.left + padding.right + static_cast<float>(usedCols) * cellSize.x + static_cast<float>(std::max(0, usedCols - 1)) * spacing.x,
            padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y};
}

void GridLayoutGroup::LayoutPlace() {
    auto* rt = ComponentAs<RectTransform>(transform());
    if (!rt) return;
    const float settings[] = {cellSize.x, cellSize.y, spacing.x, spacing.y, static_cast<float>(constraint),
                              static_cast<float>(constraintCount)};
    const size_t nSettings = sizeof settings / sizeof settings[0];
    // Passes false because every cell has the fixed cellSize, so the children's wishes play no
    // part.
    if (!InputsChanged(settings, nSettings, false)) return;
    const std::vector<RectTransform*>& kids = Children();
    int n = static_cast<int>(kids.size());
    if (n == 0) {
        NoteInputs(settings, nSettings, false);
        return;
    }
    Rect r = rt->rect();
    int cols = Columns(n, r.width);
    // Only columns in use count towards the block, so two children in a grid with room for five
    // are aligned as a pair.
    int usedCols = std::min(cols, n), rows = (n + cols - 1) / cols;
    float blockW = static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x;
    float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    int a = static_cast<int>(childAlignment);
    // Spare width is split by the anchor's column: a block of 320 in a width of 400 without
    // padding leaves 80, and centring starts it at 40.
    float x0 = padding.left + std::max(0.0f, r.width - padding.left - padding.right - blockW) * static_cast<float>(a % 3) / 2;
    float y0 = padding.top + std::max(0.0f, r.height - padding.top - padding.bottom - blockH) * static_cast<float>(a / 3) / 2;
    for (int i = 0; i < n; ++i) {
        // Fills row by row: with 3 columns, child 4 lands in column 1 of row 1, both counted from
        // 0.
        int cx = i % cols, cy = i / cols;
        Place(kids[static_cast<size_t>(i)], x0 + static_cast<float>(cx) * (cellSize.x + spacing.x),
              y0 + static_cast<float>(cy) * (cellSize.y + spacing.y), cellSize.x, cellSize.y, true, true);
    }
    NoteInputs(settings, nSettings, false);
}

void ContentSizeFitter::Configure(const nlohmann::json& s) {
    // A missing key switches the fit off, since the default name is not "PreferredSize".
    fitWidth = s.value("horizontalFit", std::string("Unconstrained")) == "PreferredSize";
    fitHeight = s.value("verticalFit", std::string("Unconstrained")) == "PreferredSize";
}

// Asks an enabled layout group first and a graphic only without one, as PreferredOf does, but it
// does not consult a LayoutElement.
void ContentSizeFitter::LayoutSizes() {
    auto* rt = gameObject()->UseTransform<RectTransform>();
    // The current size is the fallback, so with no group or graphic to ask nothing is resized.
    Vector2 p = rt->rect().size();
    if (auto* lg = GetComponent<LayoutGroup>(); lg && lg->enabled()) {
        p = lg->PreferredSize();
    } else if (auto* g = GetComponent<Graphic>(); g && g->enabled()) {
        Vector2 gp = g->PreferredSize();
        if (gp.x >= 0) p.x = gp.x;
        if (gp.y >= 0) p.y = gp.y;
    }
    // set only when it differs: an unchanged size costs the rectangle nothing
    Vector2 now = rt->rect().size();
    // Axis 0 is the width and axis 1 the height. Both wishes were measured before either is
    // applied, so a new width affects the wished height only on a later pass.
    if (fitWidth && now.x != p.x) rt->SetSizeWithCurrentAnchors(0, p.x);
    if (fitHeight && now.y != p.y) rt->SetSizeWithCurrentAnchors(1, p.y);
}

} // namespace engine
