/*
 * Draws a sprite or a plain colour in the graphic's rectangle. Drawing first works out the
 * sprite's texture coordinates and, if asked, shrinks the rectangle to the sprite's proportions,
 * then hands both to one of the simple, sliced or filled paths. These end in quads, or in a
 * triangle fan for radial fills. Throughout, rectangle y grows upwards while v grows downwards, so
 * every path has to swap the vertical coordinates.
 */
#include "engine/ui/Image.h"

#include "engine/Log.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

void Image::Configure(const nlohmann::json& s) {
    Graphic::Configure(s);
    if (s.contains("sprite") && s["sprite"].is_string()) sprite = Sprite::LoadForInterface(s["sprite"].get<std::string>());
    std::string t = s.value("imageType", std::string("Simple"));
    // An unknown name falls back to Simple, and an unknown fill method to Horizontal.
    type = t == "Sliced" ? Type::Sliced : t == "Filled" ? Type::Filled : Type::Simple;
    std::string m = s.value("fillMethod", std::string("Horizontal"));
    // Only the prefix is compared, so any name beginning with "Radial" selects the full-circle
    // fill.
    fillMethod = m == "Vertical" ? FillMethod::Vertical : m.rfind("Radial", 0) == 0 ? FillMethod::Radial360 : FillMethod::Horizontal;
    fillOrigin = s.value("fillOrigin", fillOrigin);
    fillAmount = s.value("fillAmount", fillAmount);
    fillClockwise = s.value("fillClockwise", fillClockwise);
    preserveAspect = s.value("preserveAspect", preserveAspect);
    // Has to follow the sprite loading above, since it does nothing without a sprite.
    if (s.value("setNativeSize", false)) SetNativeSize();
}

Vector2 Image::PreferredSize() {
    // Zero is a real wish to a layout group, unlike the base class's -1: a plain-colour image in a
    // group that controls sizes asks for no room unless a LayoutElement says otherwise.
    if (!sprite) return {0, 0};
    return {sprite->rect.width, sprite->rect.height};
}

void Image::SetNativeSize() {
    if (!sprite) return;
    rectTransform()->SetSizeDelta({sprite->rect.width, sprite->rect.height});
}

namespace {
// Where a ray from the centre at angle `a` (radians, 0 = right, counter-clockwise) leaves the rect.
Vector2 RayToEdge(const Rect& r, float a) {
    Vector2 c = r.center();
    float dx = std::cos(a), dy = std::sin(a);
    // Distance along the ray to the left or right side; a ray nearly parallel to those sides gets
    // a huge value so the other axis wins. In a 200 by 100 rectangle at angle 0, tx is 100 and the
    // ray leaves 100 units right of the centre.
    float tx = std::fabs(dx) > 1e-6f ? (r.width / 2) / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? (r.height / 2) / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

// The texture coordinates of the sprite's part of its texture (the whole texture without one).
struct Uvs {
    Vector2 min{0, 0}, max{1, 1};
};

Uvs SpriteUvs(const Sprite* sprite, const Texture* tex) {
    if (!sprite || !tex || tex->width <= 0) return {};
    float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
    // The sprite's y is flipped into v: in a 256 pixel high texture, a sprite at y = 0 with height
    // 64 covers v from 0.75 to 1.
    return {{sprite->rect.x / tw, 1 - sprite->rect.yMax() / th}, {sprite->rect.xMax() / tw, 1 - sprite->rect.y / th}};
}

// The largest rectangle of the sprite's proportions inside `r`, placed by the pivot.
Rect FitToSpriteAspect(Rect r, const Sprite& sprite, Vector2 pivot) {
    if (sprite.rect.height <= 0 || r.height <= 0) return r;
    float sa = sprite.rect.width / sprite.rect.height, ra = r.width / r.height;
    // The rectangle is too wide: keep the height, cut the width, and let the pivot share out the
    // rest. A square sprite in 300 by 100 becomes 100 wide, and a pivot x of 0.5 moves it 100 in
    // from the left.
    if (ra > sa) {
        float w = r.height * sa;
        return {r.x + (r.width - w) * pivot.x, r.y, w, r.height};
    }
    float h = r.width / sa;
    return {r.x, r.y + (r.height - h) * pivot.y, r.width, h};
}

void DrawQuad(UIDrawer& d, Rect q, Color color, const std::shared_ptr<Texture>& tex, Vector2 uvMin, Vector2 uvMax) {
    // Corner order is the one UIDrawer::Quad expects: bottom-left, top-left, top-right,
    // bottom-right.
    Vector2 c[4] = {{q.xMin(), q.yMin()}, {q.xMin(), q.yMax()}, {q.xMax(), q.yMax()}, {q.xMax(), q.yMin()}};
    d.Quad(c, color, tex, uvMin, uvMax);
}

// Nine quads: the corners keep the sprite's border size, the edges and the middle stretch.
void DrawSliced(UIDrawer& d, Rect r, const Sprite& sprite, const std::shared_ptr<Texture>& tex, Uvs uv, Color color) {
    Vector4 b = sprite.border;
    float k = 100.0f / sprite.pixelsPerUnit;  // sprite pixels to canvas units
    // The border is stored as left, bottom, right, top.
    float L = b.x * k, B = b.y * k, R = b.z * k, T = b.w * k;
    // borders never overlap in a rectangle smaller than they are
    float sx = (L + R) > r.width && L + R > 0 ? r.width / (L + R) : 1;
    float sy = (B + T) > r.height && B + T > 0 ? r.height / (B + T) : 1;
    // With L = R = 60 in a width of 100, sx is about 0.83 and both borders shrink to 50, leaving
    // no middle column.
    L *= sx, R *= sx, B *= sy, T *= sy;
    float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
    float xs[4] = {r.xMin(), r.xMin() + L, r.xMax() - R, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + B, r.yMax() - T, r.yMax()};
    // The texture cuts use the unscaled border pixels, so squeezed corners still show their whole
    // artwork.
    float us[4] = {uv.min.x, uv.min.x + b.x / tw, uv.max.x - b.z / tw, uv.max.x};
    float vs[4] = {uv.max.y, uv.max.y - b.y / th, uv.min.y + b.w / th, uv.min.y};  // v grows downwards
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            // Skips empty cells, such as the left column of a sprite without a left border.
            if (xs[ix + 1] - xs[ix] <= 0 || ys[iy + 1] - ys[iy] <= 0) continue;
            // ys climbs while vs falls, so the cell's smaller v belongs to its upper edge, iy + 1.
            DrawQuad(d, Rect::MinMax(xs[ix], ys[iy], xs[ix + 1], ys[iy + 1]), color, tex, {us[ix], vs[iy + 1]},
                     {us[ix + 1], vs[iy]});
        }
}

// The part `f` of the picture from its origin side, cut straight across.
void DrawFilledLinear(UIDrawer& d, Rect r, Uvs uv, bool horizontal, int origin, float f, Color color,
                      const std::shared_ptr<Texture>& tex) {
    Rect q = r;
    Vector2 a = uv.min, b = uv.max;
    if (horizontal) {
        // Rectangle and texture range are cut by the same fraction, so the picture is revealed and
        // not squeezed: f = 0.25 of a 200 wide rectangle draws 50 units with a quarter of the u
        // range.
        float w = r.width * f, du = (uv.max.x - uv.min.x) * f;
        if (origin == 1) {
            q = {r.xMax() - w, r.y, w, r.height};
            a.x = uv.max.x - du;
        } else {
            q = {r.x, r.y, w, r.height};
            b.x = uv.min.x + du;
        }
    } else {
        float h = r.height * f, dv = (uv.max.y - uv.min.y) * f;
        if (origin == 1) {
            q = {r.x, r.yMax() - h, r.width, h};
            // The top part of the picture has the smaller v values, so a fill from the top keeps
            // uv.min.y and pulls in the other end.
            b.y = uv.min.y + dv;
        } else {
            q = {r.x, r.y, r.width, h};
            a.y = uv.max.y - dv;
        }
    }
    DrawQuad(d, q, color, tex, a, b);
}

// A fan from the centre, starting at the origin side and turning by f * 360 degrees.
void DrawFilledRadial(UIDrawer& d, Rect r, Uvs uv, int origin, bool clockwise, float f, Color color,
                      const std::shared_ptr<Texture>& tex) {
    static const float kStart[4] = {-Mathf::PI / 2, 0, Mathf::PI / 2, Mathf::PI};
    // Start angles for bottom, right, top and left; an origin outside 0 to 3 is clamped to the
    // nearest entry.
    float start = kStart[std::clamp(origin, 0, 3)];
    // Angles grow counter-clockwise, so a clockwise fill needs a negative span.
    float span = 2 * Mathf::PI * f * (clockwise ? -1.0f : 1.0f);
    // One slice for about every 5 degrees, and at least two: a quarter fill takes about 18.
    int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(span) / (Mathf::PI / 36))));
    std::vector<Vector2> pts{r.center()};
    // Adds steps + 1 rim points after the centre at index 0, so the last triangle's i + 1 still
    // exists.
    for (int i = 0; i <= steps; ++i) pts.push_back(RayToEdge(r, start + span * static_cast<float>(i) / static_cast<float>(steps)));
    std::vector<Vector2> uvs;
    for (auto& p : pts) {
        // Texture coordinates come from each point's place in the rectangle, so the picture stands
        // still while the fan sweeps over it.
        float fx = r.width > 0 ? (p.x - r.x) / r.width : 0, fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
        uvs.push_back({uv.min.x + (uv.max.x - uv.min.x) * fx, uv.max.y + (uv.min.y - uv.max.y) * fy});
    }
    std::vector<int> idx;
    for (int i = 1; i <= steps; ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    d.Triangles(pts, uvs, idx, color, tex);
}
} // namespace

void Image::Draw(UIDrawer& d) {
    RectTransform* rt = rectTransform();
    Rect r = rt->rect();
    std::shared_ptr<Texture> tex = sprite ? sprite->texture : nullptr;
    const Uvs uv = SpriteUvs(sprite.get(), tex.get());
    // Done before the type is chosen, so sliced and filled images are fitted as well.
    if (preserveAspect && sprite) r = FitToSpriteAspect(r, *sprite, rt->pivot());
    if (type == Type::Sliced && sprite && tex) {
        DrawSliced(d, r, *sprite, tex, uv, color);
    } else if (type == Type::Filled) {
        float f = Mathf::Clamp01(fillAmount);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Radial360) DrawFilledRadial(d, r, uv, fillOrigin, fillClockwise, f, color, tex);
        else DrawFilledLinear(d, r, uv, fillMethod == FillMethod::Horizontal, fillOrigin, f, color, tex);
    } else {
        // Also the path for a sliced image that has no sprite or no texture.
        DrawQuad(d, r, color, tex, uv.min, uv.max);
    }
}

} // namespace engine
