/*
 * Turns the current engine's scene into a frame of draw commands. BuildFrame clears the frame,
 * runs the pre-draw hooks, takes the camera's view, then lets the contributors that Find collected
 * submit through one DrawContext, and at last culls and sorts. The hooks and the contributor list
 * live in the current engine's state, while hook ids come from one counter for the process.
 * Sprites test their visibility before they ask for a command; meshes leave that to the cull.
 */
#include "engine/render/Renderer.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/JsonRead.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <nlohmann/json.hpp>

namespace engine {

// Tests the points' bounding rectangle, so a turned quad may count as shown when just a corner of
// its rectangle overlaps the screen. A rectangle that merely touches an edge counts as outside.
// The first point is read unconditionally, so n must be at least 1.
bool DrawContext::Shows(const Vector2* points, size_t n) const {
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, points[i].x);
        y0 = std::min(y0, points[i].y);
        x1 = std::max(x1, points[i].x);
        y1 = std::max(y1, points[i].y);
    }
    return !(x1 <= 0 || y1 <= 0 || x0 >= camera.screenWidth || y0 >= camera.screenHeight);
}

// Numbers commands 0, 1, 2 in the order they are submitted; the count starts again with each
// frame's new DrawContext. Without an owner the object id and name keep their defaults.
DrawCommand& DrawContext::NewCommand(const GameObject* owner, int sortLayer, int sortOrder, float depth) {
    DrawCommand& c = frame.Add();
    c.sortLayer = sortLayer;
    c.sortOrder = sortOrder;
    c.depth = depth;
    c.seq = seq++;
    if (owner) {
        c.objectId = owner->GetInstanceID();
        c.objectName = owner->name();
    }
    return c;
}

// A missing key keeps the present value, so settings can be partial. A key with a value of the
// wrong type makes the json library throw.
void Renderer::Configure(const nlohmann::json& s) {
    sortingLayerName = s.value("sortingLayer", sortingLayerName);
    sortingOrder = s.value("sortingOrder", sortingOrder);
}


void SpriteRenderer::Configure(const nlohmann::json& s) {
    Renderer::Configure(s);
    // A path that cannot be loaded replaces the present sprite with null, and SubmitTo then draws
    // nothing.
    if (s.contains("sprite") && s["sprite"].is_string()) sprite = Sprite::LoadForWorld(s["sprite"].get<std::string>());
    color = json::ReadColor(s, "color", color);
    flipX = s.value("flipX", flipX);
    flipY = s.value("flipY", flipY);
}

void SpriteRenderer::SubmitTo(DrawContext& ctx) {
    if (!sprite || !sprite->texture || color.a <= 0) return;
    Vector2 b = sprite->bounds();
    // The pivot lands on the object's origin: a 200x100 pixel sprite at 100 pixels per unit with
    // pivot 0.5, 0.5 spans -1..1 by -0.5..0.5.
    float x0 = -sprite->pivot.x * b.x, y0 = -sprite->pivot.y * b.y;
    float x1 = x0 + b.x, y1 = y0 + b.y;
    Transform* t = transform();
    Vector3 w[4] = {t->TransformPoint({x0, y0, 0}), t->TransformPoint({x0, y1, 0}), t->TransformPoint({x1, y1, 0}),
                    t->TransformPoint({x1, y0, 0})};
    Vector2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = ctx.camera.WorldToScreen(w[i]).xy();
    if (!ctx.Shows(s, 4)) return;  // outside the camera: no command at all
    const Texture& tex = *sprite->texture;
    float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
    // The sprite's rect counts from the bottom, texture points from the top, so v is turned over:
    // the lowest 25 rows of a 100 pixel high texture give v from 0.75 to 1.
    Vector2 uvMin{sprite->rect.x / tw, 1 - sprite->rect.yMax() / th};
    Vector2 uvMax{sprite->rect.xMax() / tw, 1 - sprite->rect.y / th};
    // Flipping swaps texture edges and leaves the corners alone, so the picture mirrors inside the
    // same quad whatever the pivot.
    if (flipX) std::swap(uvMin.x, uvMax.x);
    if (flipY) std::swap(uvMin.y, uvMax.y);
    auto& cmd = ctx.NewCommand(gameObject(), SortingLayer::ValueOf(sortingLayerName), sortingOrder, t->position().z);
    cmd.texture = sprite->texture;
    cmd.AddQuad(s, color, uvMin, uvMax);
}

void MeshRenderer::SubmitTo(DrawContext& ctx) {
    if (!mesh || mesh->vertices.empty() || mesh->triangles.empty()) return;
    Transform* t = transform();
    auto& cmd = ctx.NewCommand(gameObject(), SortingLayer::ValueOf(sortingLayerName), sortingOrder, t->position().z);
    cmd.texture = texture;
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        Vertex v;
        v.pos = ctx.camera.WorldToScreen(t->TransformPoint(mesh->vertices[i])).xy();
        // Colours and texture points may be fewer than the vertices: the rest count as white and
        // as 0, 0.
        v.color = Multiply(i < mesh->colors.size() ? mesh->colors[i] : Color::white(), color);
        v.uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2{0, 0};
        cmd.vertices.push_back(v);
    }
    for (int idx : mesh->triangles)
        if (idx >= 0 && static_cast<size_t>(idx) < mesh->vertices.size()) cmd.indices.push_back(idx);
    // Integer division cuts a leftover one or two indices: 8 become 6, so the list holds whole
    // triples.
    cmd.indices.resize(cmd.indices.size() / 3 * 3);
}

namespace {
// An engine's pre-draw hooks by id; ids are unique in the process.
struct PreDrawHooks {
    std::map<int, std::function<void()>> hooks;
};
std::map<int, std::function<void()>>& PreDraw() { return CurrentState<PreDrawHooks>().hooks; }
std::atomic<int> g_nextPreDraw{1};

// Everything of an engine's scene that puts commands into the frame, in hierarchy order; found
// again only when the structure changed (see HierarchyVersion).
struct Contributors {
    uint64_t version = 0;
    std::vector<FrameContributor*> list;
};

// Walks depth first, an object's own components before its children. A contributor that is not a
// Behaviour has no enabled flag and counts as enabled. A disabled canvas is skipped before
// DrawsSubtree is asked, so the walk goes on below it.
void Find(GameObject* g, std::vector<FrameContributor*>& out) {
    if (!g->activeSelf() || g->IsDestroyRequested()) return;
    bool ownsSubtree = false;
    for (auto& c : g->components()) {
        auto* fc = dynamic_cast<FrameContributor*>(c.get());
        if (!fc) continue;
        auto* b = ComponentAs<Behaviour>(c.get());
        if (b && !b->enabled()) continue;
        if (c->IsDestroyRequested()) continue;
        out.push_back(fc);
        ownsSubtree = ownsSubtree || fc->DrawsSubtree();
    }
    if (ownsSubtree) return;
    for (size_t i = 0; i < g->children().size(); ++i) Find(g->children()[i].get(), out);
}

// The list holds raw pointers and the outcome of Find's active and enabled tests, so a change to
// any of these reaches the frame only once HierarchyVersion has moved.
const std::vector<FrameContributor*>& FrameContributors(Engine& e) {
    Contributors& c = CurrentState<Contributors>();
    if (c.version != HierarchyVersion()) {
        c.list.clear();
        for (size_t i = 0; i < e.roots().size(); ++i) Find(e.roots()[i].get(), c.list);
        c.version = HierarchyVersion();
    }
    return c.list;
}
} // namespace

int RenderSystem::AddPreDraw(std::function<void()> fn) {
    int id = g_nextPreDraw++;
    PreDraw()[id] = std::move(fn);
    return id;
}

void RenderSystem::RemovePreDraw(int id) { PreDraw().erase(id); }

void RenderSystem::BuildFrame(RenderFrame& frame) {
    frame.Clear();
    // The hooks run in id order, before the view and the contributor list are fetched, so what
    // they move or create still counts in this frame.
    for (auto& [id, fn] : PreDraw()) fn();
    Engine* e = Engine::Current();
    if (!e) return;
    Camera* cam = Camera::main();
    // Without a main camera the scene is still drawn through the default view, but the clear
    // colour is not set here and no image effects are gathered.
    DrawContext ctx{frame, cam ? cam->View() : Camera::MainView()};
    if (cam) {
        frame.clearColor = cam->backgroundColor;
        for (auto& c : cam->gameObject()->components()) {
            auto* fx = dynamic_cast<ImageEffect*>(c.get());
            auto* b = ComponentAs<Behaviour>(c.get());
            if (!fx || (b && !b->enabled())) continue;
            if (auto m = fx->ImageEffectMaterial()) frame.imageEffects.push_back(std::move(m));
        }
    }
    // the list stays as it is while the frame is built: what a contributor changes counts next frame
    const std::vector<FrameContributor*>& list = FrameContributors(*e);
    for (size_t i = 0; i < list.size(); ++i) list[i]->SubmitTo(ctx);
    frame.Cull(ctx.camera.screenWidth, ctx.camera.screenHeight);
    frame.Sort();
}

} // namespace engine
