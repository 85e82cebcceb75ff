#include "engine/ui/Image.h"

#include "engine/Log.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

void Image::Configure(const nlohmann::json& s) {
    Graphic::Configure(s);
    if (s.contains("sprite") && s["sprite"].is_string()) sprite = Sprite::LoadForInterface(s["sprite"].get<std::string>());
    std::string t = s.value("imageType", std::string("Simple"));
    type = t == "Sliced" ? Type::Sliced : t == "Filled" ? Type::Filled : Type::Simple;
    std::string m = s.value("fillMethod", std::string("Horizontal"));
    fillMethod = m == "Vertical" ? FillMethod::Vertical : m.rfind("Radial", 0) == 0 ? FillMethod::Radial360 : FillMethod::Horizontal;
    fillOrigin = s.value("fillOrigin", fillOrigin);
    fillAmount = s.value("fillAmount", fillAmount);
    fillClockwise = s.value("fillClockwise", fillClockwise);
    preserveAspect = s.value("preserveAspect", preserveAspect);
    if (s.value("setNativeSize", false)) SetNativeSize();
}

Vector2 Image::PreferredSize() {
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
    float tx = std::fabs(dx) > 1e-6f ? (r.width / 2) / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? (r.height / 2) / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}
} // namespace

void Image::Draw(UIDrawer& d) {
    RectTransform* rt = rectTransform();
    Rect r = rt->rect();
    std::shared_ptr<Texture> tex = sprite ? sprite->texture : nullptr;
    Vector2 uv0{0, 0}, uv1{1, 1};
    if (sprite && tex && tex->width > 0) {
        float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
        uv0 = {sprite->rect.x / tw, 1 - sprite->rect.yMax() / th};
        uv1 = {sprite->rect.xMax() / tw, 1 - sprite->rect.y / th};
    }
    if (preserveAspect && sprite && sprite->rect.height > 0 && r.height > 0) {
        float sa = sprite->rect.width / sprite->rect.height, ra = r.width / r.height;
        if (ra > sa) {
            float w = r.height * sa;
            r = {r.x + (r.width - w) * rt->pivot().x, r.y, w, r.height};
        } else {
            float h = r.width / sa;
            r = {r.x, r.y + (r.height - h) * rt->pivot().y, r.width, h};
        }
    }
    auto quad = [&](Rect q, Vector2 a, Vector2 b) {
        Vector2 c[4] = {{q.xMin(), q.yMin()}, {q.xMin(), q.yMax()}, {q.xMax(), q.yMax()}, {q.xMax(), q.yMin()}};
        d.Quad(c, color, tex, a, b);
    };
    if (type == Type::Sliced && sprite && tex) {
        Vector4 b = sprite->border;
        float k = 100.0f / sprite->pixelsPerUnit;  // sprite pixels to canvas units
        float L = b.x * k, B = b.y * k, R = b.z * k, T = b.w * k;
        // borders never overlap in a rectangle smaller than they are
        float sx = (L + R) > r.width && L + R > 0 ? r.width / (L + R) : 1;
        float sy = (B + T) > r.height && B + T > 0 ? r.height / (B + T) : 1;
        L *= sx, R *= sx, B *= sy, T *= sy;
        float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
        float xs[4] = {r.xMin(), r.xMin() + L, r.xMax() - R, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + B, r.yMax() - T, r.yMax()};
        float us[4] = {uv0.x, uv0.x + b.x / tw, uv1.x - b.z / tw, uv1.x};
        float vs[4] = {uv1.y, uv1.y - b.y / th, uv0.y + b.w / th, uv0.y};  // v grows downwards
        for (int iy = 0; iy < 3; ++iy)
            for (int ix = 0; ix < 3; ++ix) {
                if (xs[ix + 1] - xs[ix] <= 0 || ys[iy + 1] - ys[iy] <= 0) continue;
                quad(Rect::MinMax(xs[ix], ys[iy], xs[ix + 1], ys[iy + 1]), {us[ix], vs[iy + 1]}, {us[ix + 1], vs[iy]});
            }
        return;
    }
    if (type == Type::Filled) {
        float f = Mathf::Clamp01(fillAmount);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
            Rect q = r;
            Vector2 a = uv0, b = uv1;
            if (fillMethod == FillMethod::Horizontal) {
                float w = r.width * f, du = (uv1.x - uv0.x) * f;
                if (fillOrigin == 1) {
                    q = {r.xMax() - w, r.y, w, r.height};
                    a.x = uv1.x - du;
                } else {
                    q = {r.x, r.y, w, r.height};
                    b.x = uv0.x + du;
                }
            } else {
                float h = r.height * f, dv = (uv1.y - uv0.y) * f;
                if (fillOrigin == 1) {
                    q = {r.x, r.yMax() - h, r.width, h};
                    b.y = uv0.y + dv;
                } else {
                    q = {r.x, r.y, r.width, h};
                    a.y = uv1.y - dv;
                }
            }
            quad(q, a, b);
            return;
        }
        // radial: a fan from the centre, starting at the origin side and turning by f * 360 degrees
        static const float kStart[4] = {-Mathf::PI / 2, 0, Mathf::PI / 2, Mathf::PI};
        float start = kStart[std::clamp(fillOrigin, 0, 3)];
        float span = 2 * Mathf::PI * f * (fillClockwise ? -1.0f : 1.0f);
        int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(span) / (Mathf::PI / 36))));
        std::vector<Vector2> pts{r.center()};
        for (int i = 0; i <= steps; ++i) pts.push_back(RayToEdge(r, start + span * static_cast<float>(i) / static_cast<float>(steps)));
        std::vector<Vector2> uvs;
        for (auto& p : pts) {
            float fx = r.width > 0 ? (p.x - r.x) / r.width : 0, fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
            uvs.push_back({uv0.x + (uv1.x - uv0.x) * fx, uv1.y + (uv0.y - uv1.y) * fy});
        }
        std::vector<int> idx;
        for (int i = 1; i <= steps; ++i) {
            idx.push_back(0);
            idx.push_back(i);
            idx.push_back(i + 1);
        }
        d.Triangles(pts, uvs, idx, color, tex);
        return;
    }
    quad(r, uv0, uv1);
}

} // namespace engine
