/*
 * Plain value types compared field by field and exactly, with no tolerance. A rectangle is stored
 * as its lower corner and size, and its far edges are computed from these. The colour helpers work
 * on all four channels, alpha included.
 */
#pragma once
// Rectangles and four-component vectors for drawing and interface layout.
#include "engine/Math.h"

#include <algorithm>
#include <string>

namespace engine {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    // Does not order its arguments: x1 below x0 gives a negative width.
    static constexpr Rect MinMax(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Half open: a rectangle from 0 to 10 contains 0 but not 10, so a point on a shared edge
    // belongs to one neighbour only.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
    // Rectangles that do not meet give zero size, not negative: x ranges 0..10 and 20..30 yield x
    // 20 with width 0.
    Rect Intersect(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
};

inline Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline Color LerpColor(Color a, Color b, float t) {
    // Keeps the blend between a and b for any t: 1.5 gives b.
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// "#RRGGBB", "#RRGGBBAA" or a few colour names; false when the text is none of these.
bool ParseColor(const std::string& text, Color& out);

} // namespace engine
