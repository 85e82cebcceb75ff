/*
 * Turns geometry given in a graphic's own rectangle space into screen-space draw commands. Each
 * emitting call opens a command with the canvas's sorting and the clip already set, projects its
 * vertices through the graphic's transform and the canvas, adds indices, and last lets the
 * material's vertex program rewrite the finished vertices. Pointer tests go the opposite way, from
 * a screen point back to local space, so drawing and hit-testing rest on the same canvas and
 * transform.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/JsonRead.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

namespace engine {

UIDrawer::UIDrawer(DrawContext& ctx, const Graphic& g, const Canvas& canvas, int sortLayer, int sortOrder, float alpha,
                   bool clipped, Rect clip)
    : ctx_(ctx), g_(g), canvas_(canvas), sortLayer_(sortLayer), sortOrder_(sortOrder), alpha_(alpha), clipped_(clipped),
      clip_(clip) {}

// The tint is multiplied in first, then the drawer's alpha scales only the alpha channel, so
// fading never darkens the colour.
Vertex UIDrawer::Make(Vector2 local, Color c, Vector2 uv) const {
    Vector3 world = g_.transform()->TransformPoint({local.x, local.y, 0});
    Vertex v;
    v.pos = canvas_.WorldToScreen(world).xy();
    v.color = Multiply(c, g_.tint);
    v.color.a *= alpha_;
    v.uv = uv;
    return v;
}

DrawCommand& UIDrawer::New() {
    auto& cmd = ctx_.NewCommand(g_.gameObject(), sortLayer_, sortOrder_, canvas_.transform()->position().z);
    cmd.clipped = clipped_;
    cmd.clip = clip_;
    return cmd;
}

namespace {
// Runs a material's vertex program over the command's vertices.
void RunProgram(const Material* m, DrawCommand& cmd) {
    // Without a material, shader or vertex program the vertices stay exactly as Make left them.
    if (!m) return;
    const Shader* sh = m->shader();
    if (!sh || !sh->vertex) return;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (auto& v : cmd.vertices) {
        // The program sees positions as fractions of the screen: x = 960 on a 1920 pixel wide
        // screen goes in as 0.5 and is multiplied back to pixels afterwards.
        GridVertex gv{{v.pos.x / w, v.pos.y / h}, v.uv, v.color};
        sh->vertex(*m, gv);
        v.pos = {gv.screen.x * w, gv.screen.y * h};
        v.uv = gv.uv;
        v.color = gv.color;
    }
}
} // namespace

void UIDrawer::Quad(const Vector2 q[4], Color color, const std::shared_ptr<Texture>& tex, Vector2 uvMin, Vector2 uvMax) {
    auto& cmd = New();
    cmd.texture = tex;
    const Material* m = g_.material.get();
    const Shader* sh = m ? m->shader() : nullptr;
    // At least one cell each way, because a count of zero would divide by zero below.
    int cols = sh ? std::max(1, sh->gridColumns) : 1, rows = sh ? std::max(1, sh->gridRows) : 1;
    // The quad is cut into a grid so that a vertex program can bend or fade it smoothly.
    for (int r = 0; r <= rows; ++r) {
        float fy = static_cast<float>(r) / static_cast<float>(rows);
        for (int c = 0; c <= cols; ++c) {
            float fx = static_cast<float>(c) / static_cast<float>(cols);
            // Row 0 is the bottom edge: the left side runs from corner 0 up to corner 1, the right
            // side from corner 3 up to corner 2.
            Vector2 left = q[0] + (q[1] - q[0]) * fy, right = q[3] + (q[2] - q[3]) * fy;
            Vector2 p = left + (right - left) * fx;
            // The bottom row takes uvMax.y and the top row uvMin.y, since v grows downwards.
            Vector2 uv{uvMin.x + (uvMax.x - uvMin.x) * fx, uvMax.y + (uvMin.y - uvMax.y) * fy};
            cmd.vertices.push_back(Make(p, color, uv));
        }
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Each row holds cols + 1 vertices. With cols = 2, the cell at r = 1, c = 0 has
            // corners 3, 4, 6 and 7 and gives the triangles 3, 6, 7 and 3, 7, 4.
            int i0 = r * (cols + 1) + c, i1 = i0 + 1, i2 = i0 + cols + 1, i3 = i2 + 1;
            for (int i : {i0, i2, i3, i0, i3, i1}) cmd.indices.push_back(i);
        }
    RunProgram(m, cmd);
}

void UIDrawer::Triangles(const std::vector<Vector2>& local, const std::vector<Vector2>& uv, const std::vector<int>& idx,
                         Color color, const std::shared_ptr<Texture>& tex) {
    auto& cmd = New();
    cmd.texture = tex;
    // A vertex with no matching uv entry gets a default one, so `uv` may be shorter than `local`.
    for (size_t i = 0; i < local.size(); ++i) cmd.vertices.push_back(Make(local[i], color, i < uv.size() ? uv[i] : Vector2{}));
    cmd.indices = idx;
    RunProgram(g_.material.get(), cmd);
}

void UIDrawer::TextRun(const Vector2 q[4], Color color, const std::string& text, int px, bool bold, uint64_t key) {
    auto& cmd = New();
    cmd.text = text;
    cmd.textPx = px;
    cmd.bold = bold;
    cmd.textKey = key;
    for (int i = 0; i < 4; ++i) {
        // The right corners (2, 3) get u = 1 and the bottom corners (0, 3) get v = 1, so the run
        // spans the full 0 to 1 range.
        Vector2 uv{(i == 2 || i == 3) ? 1.0f : 0.0f, (i == 0 || i == 3) ? 1.0f : 0.0f};
        cmd.vertices.push_back(Make(q[i], color, uv));
    }
    for (int i : {0, 1, 2, 0, 2, 3}) cmd.indices.push_back(i);
    RunProgram(g_.material.get(), cmd);
}

// Measures how far one unit along local x travels on screen; a scale on y alone does not show in
// the result. A collapsed transform gives 1 instead of zero.
float UIDrawer::PixelsPerUnit() const {
    const Transform* t = g_.transform();
    Vector3 a = canvas_.WorldToScreen(t->TransformPoint({0, 0, 0}));
    Vector3 b = canvas_.WorldToScreen(t->TransformPoint({1, 0, 0}));
    float d = (b - a).magnitude();
    return d > 1e-6f ? d : 1.0f;
}

RectTransform* Graphic::rectTransform() const { return gameObject() ? gameObject()->UseTransform<RectTransform>() : nullptr; }

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

void Graphic::Awake() {
    if (gameObject()) gameObject()->UseTransform<RectTransform>();
}

void Graphic::Configure(const nlohmann::json& s) {
    // A missing key keeps the present value, so defaults set earlier survive.
    color = json::ReadColor(s, "color", color);
    raycastTarget = s.value("raycastTarget", raycastTarget);
    if (s.contains("material") && s["material"].is_string()) material = Material::Create(s["material"].get<std::string>());
}

bool Graphic::Contains(Vector2 screenPoint) const {
    Canvas* c = canvas();
    // Only looks at the transform the object has; without a canvas or a rectangle no point counts
    // as inside.
    RectTransform* rt = ComponentAs<RectTransform>(transform());
    if (!c || !rt) return false;
    Vector3 world = c->ScreenToWorld({screenPoint.x, screenPoint.y, 0});
    Vector3 local = rt->InverseTransformPoint(world);
    return rt->rect().Contains(local.xy());
}

} // namespace engine
