/*
 * Checks number text, walks object trees, finds rectangle centres and samples curves, keeping no
 * state between calls.
 */
#include "foundation/util/Util.h"

#include <regex>

// Each part of the pattern is optional, so "-1.5" passes, and so do "" and ".".
bool Util::IsNumeric(const std::string& text) {
    static const std::regex pattern(R"(^[+-]?\d*[.]?\d*$)");
    return std::regex_match(text, pattern);
}

void Util::SetLayerRecursively(engine::GameObject* obj, int layer) {
    if (!obj) return;
    obj->SetLayer(layer);
    for (auto& child : obj->children()) SetLayerRecursively(child.get(), layer);
}

engine::Vector3 Util::GetCenterByWorldCorners(std::span<const engine::Vector3> corners) {
    if (corners.size() < 3) return corners.empty() ? engine::Vector3{} : corners[0];
    const auto& c0 = corners[0];
    const auto& c1 = corners[1];
    const auto& c2 = corners[2];
    // Half of each of two adjoining edges leads to the middle: corners (0,0), (0,2), (4,2) give
    // (0,0) + (0,1) + (2,0) = (2,1).
    return c0 + (c1 - c0) * 0.5f + (c2 - c1) * 0.5f;
}

engine::Vector3 Util::GetUIItemPosition(const engine::GameObject* obj) {
    if (!obj) return {};
    engine::Vector3 corners[4];
    obj->transform()->GetWorldCorners(corners);
    return GetCenterByWorldCorners(corners);
}

std::vector<engine::Vector3> BezierUtil::GetPath(int segments, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2) {
    std::vector<engine::Vector3> path;
    if (segments <= 0) return path;
    path.reserve(static_cast<size_t>(segments));
    for (int k = 1; k <= segments; ++k) {
        // Four segments give t = 0.25, 0.5, 0.75 and 1, so the path ends on p2.
        float t = static_cast<float>(k) / static_cast<float>(segments);
        path.push_back(CalculateCubicBezierPoint(t, p0, p1, p2));
    }
    return path;
}

engine::Vector3 BezierUtil::CalculateCubicBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2) {
    float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}
