#include "engine/ui/Canvas.h"

#include "engine/Engine.h"
#include "engine/render/JsonRead.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
constexpr int kOverlayLayer = 1 << 20;

struct WalkState {
    Canvas* canvas = nullptr;
    int sortLayer = 0, sortOrder = 0;
    bool overlay = false;
    float alpha = 1;
    bool clipped = false;
    Rect clip;
    bool blocks = true;
    bool interactable = true;
};

bool Enabled(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return !c->IsDestroyRequested() && (!b || b->enabled());
}

void Walk(GameObject* g, WalkState st, std::vector<Canvas::GraphicEntry>& out, uint32_t& seq, bool isRoot) {
    if (!g->activeSelf() || g->IsDestroyRequested()) return;
    if (!isRoot) {
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) {
            st.canvas = c;
            if (!st.overlay) st.sortLayer = SortingLayer::ValueOf(c->sortingLayerName);
            st.sortOrder = c->sortingOrder;
        }
    }
    if (auto* grp = g->GetComponent<CanvasGroup>(); grp && grp->enabled()) {
        if (grp->ignoreParentGroups) {
            st.alpha = grp->alpha;
            st.blocks = grp->blocksRaycasts;
            st.interactable = grp->interactable;
        } else {
            st.alpha *= grp->alpha;
            st.blocks = st.blocks && grp->blocksRaycasts;
            st.interactable = st.interactable && grp->interactable;
        }
    }
    bool showOwn = true;
    Mask* mask = g->GetComponent<Mask>();
    if (mask && Enabled(mask)) showOwn = mask->showMaskGraphic;
    for (auto& comp : g->components()) {
        auto* gr = dynamic_cast<Graphic*>(comp.get());
        if (!gr || !Enabled(gr)) continue;
        Canvas::GraphicEntry e{gr, st.canvas, st.sortLayer, st.sortOrder, st.overlay, st.alpha, st.clipped, st.clip,
                               st.blocks, st.interactable, seq++};
        if (!showOwn) e.alpha = 0;
        out.push_back(e);
    }
    auto* rm = g->GetComponent<RectMask2D>();
    if ((rm && Enabled(rm)) || (mask && Enabled(mask))) {
        if (auto* rt = dynamic_cast<RectTransform*>(g->transform())) {
            Rect r = ScreenRectOf(rt, st.canvas);
            st.clip = st.clipped ? st.clip.Intersect(r) : r;
            st.clipped = true;
        }
    }
    for (size_t i = 0; i < g->children().size(); ++i) Walk(g->children()[i].get(), st, out, seq, false);
}

// Rectangles keep their local position in step lazily; drawing and hit tests read plain transforms,
// so the whole tree is brought up to date first, parents before children.
void SyncTree(GameObject* g) {
    if (!g->activeSelf()) return;
    if (auto* rt = dynamic_cast<RectTransform*>(g->transform())) rt->Sync();
    for (size_t i = 0; i < g->children().size(); ++i) SyncTree(g->children()[i].get());
}

void Collect(Canvas* root, std::vector<Canvas::GraphicEntry>& out, uint32_t& seq) {
    WalkState st;
    st.canvas = root;
    st.sortOrder = root->sortingOrder;
    st.overlay = root->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
    st.sortLayer = st.overlay ? kOverlayLayer : SortingLayer::ValueOf(root->sortingLayerName);
    SyncTree(root->gameObject());
    Walk(root->gameObject(), st, out, seq, true);
}

void LayoutSizes(GameObject* g) {
    if (!g->activeSelf()) return;
    for (size_t i = 0; i < g->children().size(); ++i) LayoutSizes(g->children()[i].get());
    for (auto& c : g->components())
        if (auto* lc = dynamic_cast<LayoutController*>(c.get()); lc && Enabled(c.get())) lc->LayoutSizes();
}

void LayoutPlace(GameObject* g) {
    if (!g->activeSelf()) return;
    for (auto& c : g->components())
        if (auto* lc = dynamic_cast<LayoutController*>(c.get()); lc && Enabled(c.get())) lc->LayoutPlace();
    for (size_t i = 0; i < g->children().size(); ++i) LayoutPlace(g->children()[i].get());
}

// The canvases that woke in this engine. The interface layout runs every frame, so it reads them
// here rather than looking at every component of every object.
struct CanvasRegistry {
    std::vector<Ref<Canvas>> live;
};

// Where an object stands in the scene tree (sibling indices from its root), for tree order.
std::vector<int> TreePath(const GameObject* g) {
    std::vector<int> path;
    for (; g; g = g->parentObject()) path.push_back(g->transform()->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

// The enabled root canvases of active objects, in scene-tree order.
std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> out;
    if (!Engine::Current()) return out;
    auto& live = CurrentState<CanvasRegistry>().live;
    std::erase_if(live, [](const Ref<Canvas>& c) { return !c; });
    std::vector<std::pair<std::vector<int>, Canvas*>> found;
    for (auto& ref : live) {
        Canvas* c = ref.get();
        GameObject* g = c->gameObject();
        if (!g || g->IsDestroyRequested() || !g->activeInHierarchy() || c->IsDestroyRequested() || !c->enabled() ||
            !c->isRootCanvas())
            continue;
        found.emplace_back(TreePath(g), c);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [path, c] : found) out.push_back(c);
    return out;
}
} // namespace

void Canvas::Configure(const nlohmann::json& s) {
    std::string mode = s.value("renderMode", std::string("ScreenSpaceOverlay"));
    if (mode == "ScreenSpaceCamera") {
        renderMode = RenderMode::ScreenSpaceCamera;
    } else if (mode == "WorldSpace") {
        renderMode = RenderMode::WorldSpace;
    } else {
        renderMode = RenderMode::ScreenSpaceOverlay;
    }
    sortingLayerName = s.value("sortingLayer", sortingLayerName);
    sortingOrder = s.value("sortingOrder", sortingOrder);
    overrideSorting = s.value("overrideSorting", overrideSorting);
    planeDistance = s.value("planeDistance", planeDistance);
}

void Canvas::Awake() {
    CurrentState<CanvasRegistry>().live.emplace_back(this);
    gameObject()->UseTransform<RectTransform>();
    EventSystem::EnsureRunning();
    if (isRootCanvas()) UpdateRoot();
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject()->parentObject(); p; p = p->parentObject())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (GameObject* p = gameObject()->parentObject(); p; p = p->parentObject())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    auto* sc = root->GetComponent<CanvasScaler>();
    return sc ? sc->ComputeScale(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) : 1.0f;
}

void Canvas::UpdateRoot() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    auto* rt = gameObject()->UseTransform<RectTransform>();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float s = scaleFactor();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({w / s, h / s});
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        rt->SetLocalPosition({w / 2, h / 2, 0});
        rt->SetLocalScale({s, s, 1});
    } else {
        CameraView v = Camera::MainView();
        rt->SetLocalPosition({v.center.x, v.center.y, v.center.z + planeDistance});
        float k = s * v.unitsPerPixel();
        rt->SetLocalScale({k, k, k});
    }
    rt->SetLocalEulerZ(0);
    rt->Sync();
}

Vector3 Canvas::WorldToScreen(Vector3 world) const {
    if (rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) return {world.x, world.y, 0};
    return Camera::MainView().WorldToScreen(world);
}

Vector3 Canvas::ScreenToWorld(Vector3 screen) const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return {screen.x, screen.y, 0};
    Vector3 w = Camera::MainView().ScreenToWorld(screen);
    w.z = root->transform()->position().z;
    return w;
}

int Canvas::SortLayerValue() const { return SortingLayer::ValueOf(sortingLayerName); }

void Canvas::SubmitTo(DrawContext& ctx) {
    if (!isRootCanvas()) return;
    std::vector<GraphicEntry> entries;
    uint32_t seq = 0;
    Collect(this, entries, seq);
    for (auto& e : entries) {
        if (e.alpha <= 0) continue;
        UIDrawer d(ctx, *e.graphic, *e.canvas, e.sortLayer, e.sortOrder, e.alpha, e.clipped, e.clip);
        e.graphic->Draw(d);
    }
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvases()) {
        c->UpdateRoot();
        SyncTree(c->gameObject());
        LayoutSizes(c->gameObject());
        LayoutPlace(c->gameObject());
        SyncTree(c->gameObject());
    }
}

std::vector<Canvas::GraphicEntry> Canvas::CollectGraphics() {
    std::vector<GraphicEntry> out;
    uint32_t seq = 0;
    for (Canvas* c : RootCanvases()) Collect(c, out, seq);
    std::stable_sort(out.begin(), out.end(), [](const GraphicEntry& a, const GraphicEntry& b) {
        if (a.sortLayer != b.sortLayer) return a.sortLayer < b.sortLayer;
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        return a.seq < b.seq;
    });
    return out;
}

void CanvasScaler::Configure(const nlohmann::json& s) {
    std::string mode = s.value("uiScaleMode", std::string(s.contains("referenceResolution") ? "ScaleWithScreenSize" : "ConstantPixelSize"));
    uiScaleMode = mode == "ScaleWithScreenSize" ? ScaleMode::ScaleWithScreenSize : ScaleMode::ConstantPixelSize;
    referenceResolution = json::ReadVec2(s, "referenceResolution", referenceResolution);
    matchWidthOrHeight = s.value("matchWidthOrHeight", matchWidthOrHeight);
    scaleFactor = s.value("scaleFactor", scaleFactor);
}

float CanvasScaler::ComputeScale(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::pow(2.0f, lw + (lh - lw) * m);
}

void CanvasGroup::Configure(const nlohmann::json& s) {
    alpha = s.value("alpha", alpha);
    interactable = s.value("interactable", interactable);
    blocksRaycasts = s.value("blocksRaycasts", blocksRaycasts);
    ignoreParentGroups = s.value("ignoreParentGroups", ignoreParentGroups);
}

void Mask::Configure(const nlohmann::json& s) { showMaskGraphic = s.value("showMaskGraphic", showMaskGraphic); }

Rect ScreenRectOf(const RectTransform* rt, const Canvas* canvas) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& w : c) {
        Vector3 s = canvas ? canvas->WorldToScreen(w) : w;
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

} // namespace engine
