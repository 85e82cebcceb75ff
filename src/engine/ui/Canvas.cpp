/*
 * Keeps the interface's canvases sized, laid out and ready to be drawn or hit-tested. A canvas
 * registers itself when it wakes, and RootCanvases filters and orders the registered ones. A root
 * walks its subtree in Refresh and keeps flat lists of rectangles, scopes, graphics and layout
 * components until a structure version changes. The passes over those lists have a fixed order:
 * Refresh, then SyncRects, then Layout or EvaluateScopes, because each reads what the one before
 * it left. SubmitTo and CollectGraphics both go through EvaluateScopes, so drawing and pointer
 * casts see the same alphas, clips and sorting.
 */
#include "engine/ui/Canvas.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/JsonRead.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
// An overlay canvas takes 1048576 as its sorting layer, so it sorts after camera canvases as long
// as SortingLayer::ValueOf stays below that.
constexpr int kOverlayLayer = 1 << 20;

// A component that is no Behaviour has no switch and counts as enabled. Whether the object is
// active is not asked here; BuildTree has already turned inactive objects away.
bool Enabled(const Component* c) {
    auto* b = ComponentAs<Behaviour>(c);
    return !c->IsDestroyRequested() && (!b || b->enabled());
}

// The canvases that woke in this engine, and its root canvases in scene-tree order, found again
// from those when the trees that hold them changed: the interface reads them every frame, so it
// looks neither at every object each frame nor at every component when something changed.
struct CanvasRegistry {
    std::vector<Ref<Canvas>> live;
    uint64_t version = 0, unplaced = 0;
    std::vector<SeenTree> trees;
    // Plain pointers, good only while the version tests in RootCanvases hold, so they are read
    // through that function.
    std::vector<Canvas*> roots;
};

// Where an object stands in the scene tree (sibling indices from its root), for tree order.
std::vector<int> TreePath(const GameObject* g) {
    std::vector<int> path;
    for (; g; g = g->parentObject()) path.push_back(g->transform()->GetSiblingIndex());
    // The walk collects from the object upwards, say 2, 0, 1; reversed, {1, 0, 2} compares from
    // the root down, and a parent {1, 0} sorts before its child.
    std::reverse(path.begin(), path.end());
    return path;
}

// The enabled root canvases of active objects, in scene-tree order.
const std::vector<Canvas*>& RootCanvases() {
    CanvasRegistry& reg = CurrentState<CanvasRegistry>();
    if (!Engine::Current()) {
        reg.roots.clear();
        return reg.roots;
    }
    if (reg.version == HierarchyVersion()) return reg.roots;
    // what a canvas's place, activity and rank depend on lies in its own tree
    if (reg.unplaced == UnplacedHierarchyVersion() && TreesUnchanged(reg.live, reg.trees)) {
        // The change was in some other tree. Noting the new version lets the next call return at
        // the first test.
        reg.version = HierarchyVersion();
        return reg.roots;
    }
    // Dead references go first, because the loop below uses each pointer without testing it.
    std::erase_if(reg.live, [](const Ref<Canvas>& c) { return !c; });
    std::vector<std::pair<std::vector<int>, Canvas*>> found;
    for (auto& ref : reg.live) {
        Canvas* c = ref.get();
        GameObject* g = c->gameObject();
        if (!g || g->IsDestroyRequested() || !g->activeInHierarchy() || c->IsDestroyRequested() || !c->enabled() ||
            !c->isRootCanvas())
            continue;
        found.emplace_back(TreePath(g), c);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    reg.roots.clear();
    for (auto& [path, c] : found) reg.roots.push_back(c);
    // All live canvases are handed over, also those left out above, since a change in their trees
    // can make them roots.
    NoteTrees(reg.live, reg.trees);
    reg.version = HierarchyVersion();
    reg.unplaced = UnplacedHierarchyVersion();
    return reg.roots;
}
} // namespace

void Canvas::Configure(const nlohmann::json& s) {
    // Unlike the other keys, a missing or unknown mode does not keep the current value but selects
    // the overlay.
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
    // RootCanvases returns its old list while the hierarchy version stands, so the new canvas has
    // to be announced after it is registered.
    NoteHierarchyChanged(gameObject());
    gameObject()->UseTransform<RectTransform>();
    EventSystem::EnsureRunning();
    // This first sizing does not set rootPlaced, so ForceUpdateCanvases sizes the canvas once more
    // and records what it was sized for.
    if (isRootCanvas()) UpdateRoot();
}

// A canvas with no enabled canvas above it is its own root, even when it is itself disabled.
bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Canvas* Canvas::rootCanvas() const {
    // drawing asks for every vertex: the walk up is made again only when the structure of this
    // canvas's own tree changed
    if (rootVersion_ == HierarchyVersion() && root_) return root_;
    const GameObject* tree = TreeRootOf(gameObject());
    // Something changed somewhere, but the tree root is the same object at the same version, so
    // the root found before still holds.
    if (root_ && tree && tree == rootTree_.root && tree->subtreeVersion() == rootTree_.version &&
        rootUnplaced_ == UnplacedHierarchyVersion()) {
        rootVersion_ = HierarchyVersion();
        return root_;
    }
    Canvas* root = const_cast<Canvas*>(this);
    // The walk does not stop at the first canvas: with enabled canvases A over B over C, C gets A;
    // with A disabled it gets B.
    for (GameObject* p = gameObject()->parentObject(); p; p = p->parentObject())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) root = c;
    root_ = root;
    rootVersion_ = HierarchyVersion();
    rootTree_ = {tree, tree ? tree->subtreeVersion() : 0};
    rootUnplaced_ = UnplacedHierarchyVersion();
    return root;
}

CanvasScaler* Canvas::Scaler() const {
    const uint64_t version = gameObject()->subtreeVersion(), unplaced = UnplacedHierarchyVersion();
    // A missing scaler is remembered as null too, so a canvas without one does not search again
    // until a version changes.
    if (scalerVersion_ != version || scalerUnplaced_ != unplaced) {
        scaler_ = GetComponent<CanvasScaler>();
        scalerVersion_ = version;
        scalerUnplaced_ = unplaced;
    }
    return scaler_;
}

float Canvas::scaleFactor() const {
    // Only the root's scaler counts; one on a nested canvas has no effect here.
    const Canvas* root = rootCanvas();
    auto* sc = root->Scaler();
    return sc ? sc->ComputeScale(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) : 1.0f;
}

void Canvas::UpdateRoot() {
    // Nested canvases keep the rectangle their parents give them, and a world-space root keeps the
    // transform it was given.
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    auto* rt = gameObject()->UseTransform<RectTransform>();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float s = scaleFactor();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The size is in canvas units and the scale below brings it back to the screen: 1080 x 1920
    // pixels at scale 2 gives 540 x 960 units.
    rt->SetSizeDelta({w / s, h / s});
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        rt->SetLocalPosition({w / 2, h / 2, 0});
        rt->SetLocalScale({s, s, 1});
    } else {
        CameraView v = Camera::MainView();
        rt->SetLocalPosition({v.center.x, v.center.y, v.center.z + planeDistance});
        // Pixels per canvas unit times world units per pixel gives world units per canvas unit. At
        // s = 2 and 0.01 units per pixel k is 0.02, so 540 canvas units span 10.8 world units,
        // which is 1080 pixels.
        float k = s * v.unitsPerPixel();
        rt->SetLocalScale({k, k, k});
    }
    rt->SetLocalEulerZ(0);
    rt->Sync();
}

Vector3 Canvas::WorldToScreen(Vector3 world) const {
    // The root's mode decides, not this canvas's own, since a nested canvas lives in its root's
    // space.
    if (rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) return {world.x, world.y, 0};
    return Camera::MainView().WorldToScreen(world);
}

Vector3 Canvas::ScreenToWorld(Vector3 screen) const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return {screen.x, screen.y, 0};
    Vector3 w = Camera::MainView().ScreenToWorld(screen);
    // A screen point carries no depth of the canvas, so the result is put at the root's z.
    w.z = root->transform()->position().z;
    return w;
}

int Canvas::SortLayerValue() const { return SortingLayer::ValueOf(sortingLayerName); }

// --- the tree a root canvas draws ---

void Canvas::Refresh() const {
    const uint64_t version = gameObject()->subtreeVersion(), unplaced = UnplacedHierarchyVersion();
    // The plain pointers in tree_ rest on this test, so callers run Refresh before they read the
    // lists. The root's stamp covers its whole subtree.
    if (tree_.version == version && tree_.unplaced == unplaced) return;
    tree_.rects.clear();
    tree_.rectParents.clear();
    tree_.scopes.clear();
    tree_.items.clear();
    tree_.sizeOrder.clear();
    tree_.placeOrder.clear();
    // Scope -1 stands for the root canvas's own state, and kOutsideTree makes SyncRects sync the
    // first rectangle without a parent from the list.
    BuildTree(gameObject(), -1, kOutsideTree, true);
    // the walk itself changes nothing, so the version read before it still stands
    tree_.version = version;
    tree_.unplaced = unplaced;
    ++tree_.builds;
}

// One object of the tree: its rectangle, a scope when it brings a nested canvas or a group, its
// graphics, a scope when it masks what is below, its layout components (sizes are settled
// children first, places parents first), then its children.
void Canvas::BuildTree(GameObject* g, int scope, int parentRect, bool isRoot) const {
    // Returning here drops the whole subtree, so nothing below an inactive object is drawn, hit or
    // laid out.
    if (!g->activeSelf() || g->IsDestroyRequested()) return;
    // Stays at kNoParentRect for a plain transform; its children are then synced against an empty
    // rectangle.
    int ownRect = kNoParentRect;
    if (auto* rt = ComponentAs<RectTransform>(g->transform())) {
        ownRect = static_cast<int>(tree_.rects.size());
        tree_.rects.push_back(rt);
        tree_.rectParents.push_back(parentRect);
    }
    Canvas* nested = nullptr;
    // The root's own sorting is already in the top state, so only canvases below it become scopes.
    // A group on the root still makes one.
    if (!isRoot)
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) nested = c;
    CanvasGroup* group = g->GetComponent<CanvasGroup>();
    if (group && !group->enabled()) group = nullptr;
    if (nested || group) {
        // A parent is pushed before what lies below it, so its index is smaller: the first scope
        // is 0 with parent -1, one nested in it is 1 with parent 0.
        tree_.scopes.push_back({scope, nested, group, nullptr});
        scope = static_cast<int>(tree_.scopes.size()) - 1;
    }
    Mask* mask = g->GetComponent<Mask>();
    if (mask && !Enabled(mask)) mask = nullptr;
    for (auto& comp : g->components()) {
        auto* gr = ComponentAs<Graphic>(comp.get());
        // The item takes the scope from before the clip is added: a mask does not clip graphics on
        // its own object, it can only hide them through hiddenBy.
        if (gr && Enabled(gr)) tree_.items.push_back({gr, scope, mask});
    }
    auto* rm = g->GetComponent<RectMask2D>();
    // Both kinds of mask on one object share a single clip scope, as they would clip to the same
    // rectangle.
    if ((rm && Enabled(rm)) || mask) {
        if (auto* rt = ComponentAs<RectTransform>(g->transform())) {
            tree_.scopes.push_back({scope, nullptr, nullptr, rt});
            scope = static_cast<int>(tree_.scopes.size()) - 1;
        }
    }
    // Collected before the children here and after them below. For a parent P with children A and
    // B, placeOrder is P, A, B and sizeOrder is A, B, P.
    for (auto& c : g->components())
        if (auto* lc = dynamic_cast<LayoutController*>(c.get()); lc && Enabled(c.get())) tree_.placeOrder.push_back(lc);
    for (size_t i = 0; i < g->children().size(); ++i) BuildTree(g->children()[i].get(), scope, ownRect, false);
    for (auto& c : g->components())
        if (auto* lc = dynamic_cast<LayoutController*>(c.get()); lc && Enabled(c.get())) tree_.sizeOrder.push_back(lc);
}

// What the groups, nested canvases and masks do this frame (their values may change any frame).
void Canvas::EvaluateScopes() const {
    // The state of scope i is at i + 1 and the root's at 0, so parent -1 needs no special case.
    // Rectangles must be synced before this runs, because clips are measured from their world
    // corners.
    tree_.states.resize(tree_.scopes.size() + 1);
    ScopeState& top = tree_.states[0];
    top = ScopeState{};
    top.canvas = const_cast<Canvas*>(this);
    top.sortOrder = sortingOrder;
    top.overlay = renderMode == RenderMode::ScreenSpaceOverlay;
    top.sortLayer = top.overlay ? kOverlayLayer : SortingLayer::ValueOf(sortingLayerName);
    for (size_t i = 0; i < tree_.scopes.size(); ++i) {
        const Scope& sc = tree_.scopes[i];
        // Starts as a copy of the parent's state, which is complete because parents come earlier
        // in the list.
        ScopeState st = tree_.states[static_cast<size_t>(sc.parent + 1)];
        // A nested canvas without overrideSorting changes nothing, and its graphics are still
        // handed out under the canvas above. Inside an overlay only the order changes, so it stays
        // in the overlay layer.
        if (sc.nested && sc.nested->overrideSorting) {
            st.canvas = sc.nested;
            if (!st.overlay) st.sortLayer = SortingLayer::ValueOf(sc.nested->sortingLayerName);
            st.sortOrder = sc.nested->sortingOrder;
        }
        if (CanvasGroup* grp = sc.group) {
            // Ignoring the parents replaces the inherited values, also those of groups further up.
            // With 0.5 above and 0.5 here the alpha is 0.25 normally and 0.5 when ignoring.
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
        if (sc.clip) {
            Rect r = ScreenRectOf(sc.clip, st.canvas);
            // Intersecting means an inner mask can only narrow the outer one, never reach beyond
            // it.
            st.clip = st.clipped ? st.clip.Intersect(r) : r;
            st.clipped = true;
        }
        tree_.states[i + 1] = st;
    }
}

void Canvas::Entries(std::vector<GraphicEntry>& out, uint32_t& seq) const {
    EvaluateScopes();
    for (const Item& it : tree_.items) {
        const ScopeState& st = tree_.states[static_cast<size_t>(it.scope + 1)];
        // Graphics of alpha 0 stay in the list, so a mask whose picture is hidden can still catch
        // the pointer; SubmitTo leaves them out.
        float alpha = it.hiddenBy && !it.hiddenBy->showMaskGraphic ? 0.0f : st.alpha;
        out.push_back({it.graphic, st.canvas, st.sortLayer, st.sortOrder, st.overlay, alpha, st.clipped, st.clip, st.blocks,
                       st.interactable, seq++});
    }
}

// Rectangles keep their local position in step lazily; drawing and hit tests read plain
// transforms, so the whole tree is brought up to date first, parents before children. Each
// rectangle is found once, from its parent's found just before (a sync moves, it never resizes).
void Canvas::SyncRects() const {
    const size_t n = tree_.rects.size();
    tree_.rectsNow.resize(n);
    for (size_t k = 0; k < n; ++k) {
        RectTransform* rt = tree_.rects[k];
        const int parent = tree_.rectParents[k];
        if (parent == kOutsideTree) {
            rt->Sync();
            tree_.rectsNow[k] = rt->rect();
            continue;
        }
        // BuildTree lists a parent's rectangle before its children's, so this entry was already
        // written in this pass.
        const Rect pr = parent == kNoParentRect ? Rect{} : tree_.rectsNow[static_cast<size_t>(parent)];
        rt->SyncIn(pr);
        tree_.rectsNow[k] = rt->RectIn(pr);
    }
}

void Canvas::Layout() const {
    // All sizes are settled before the first placement, so a parent places children whose sizes
    // are final for this pass.
    for (LayoutController* lc : tree_.sizeOrder) lc->LayoutSizes();
    for (LayoutController* lc : tree_.placeOrder) lc->LayoutPlace();
}

bool Canvas::RootInputsChanged() const {
    const TreeCache& t = tree_;
    if (!t.rootPlaced || t.mode != renderMode || t.planeDistance != planeDistance) return true;
    if (t.screenW != static_cast<float>(Screen::width()) || t.screenH != static_cast<float>(Screen::height())) return true;
    // The scaler's fields are public and announce no change, so the resulting scale itself is
    // compared.
    if (t.scale != scaleFactor()) return true;
    // Camera movement matters only in this mode; an overlay is not placed again when the camera
    // moves.
    if (renderMode == RenderMode::ScreenSpaceCamera) {
        CameraView v = Camera::MainView();
        if (v.center.x != t.view.center.x || v.center.y != t.view.center.y || v.center.z != t.view.center.z ||
            v.unitsPerPixel() != t.view.unitsPerPixel())
            return true;
    }
    return false;
}

void Canvas::SubmitTo(DrawContext& ctx) {
    // The root submits the graphics of nested canvases, so submitting from those as well would
    // draw them twice.
    if (!isRootCanvas()) return;
    Refresh();
    SyncRects();
    EvaluateScopes();
    for (const Item& it : tree_.items) {
        const ScopeState& st = tree_.states[static_cast<size_t>(it.scope + 1)];
        float alpha = it.hiddenBy && !it.hiddenBy->showMaskGraphic ? 0.0f : st.alpha;
        if (alpha <= 0) continue;
        UIDrawer d(ctx, *it.graphic, *st.canvas, st.sortLayer, st.sortOrder, alpha, st.clipped, st.clip);
        it.graphic->Draw(d);
    }
}

void Canvas::ForceUpdateCanvases() {
    // the list is the engine's own and stays while no canvas comes or goes
    const std::vector<Canvas*>& roots = RootCanvases();
    for (size_t i = 0; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        // A world-space root passes here too: UpdateRoot leaves it alone, but its inputs are noted
        // so that it is not tried again every frame.
        if (c->RootInputsChanged()) {
            c->UpdateRoot();
            TreeCache& t = c->tree_;
            t.rootPlaced = true;
            t.mode = c->renderMode;
            t.planeDistance = c->planeDistance;
            t.screenW = static_cast<float>(Screen::width());
            t.screenH = static_cast<float>(Screen::height());
            t.scale = c->scaleFactor();
            t.view = Camera::MainView();
        }
        c->Refresh();
        c->SyncRects();
        // Both counters are read after the sync and just before the layout, so that only the
        // layout's own work shows in them.
        const uint64_t placements = RectTransform::Placements(), version = HierarchyVersion();
        c->Layout();
        // a layout that placed no rectangle and changed no structure leaves all as the pass found it
        if (RectTransform::Placements() == placements && HierarchyVersion() == version) continue;
        // a layout component may have given a child a rectangle
        c->Refresh();
        // Layout is not run a second time, so what this sync moves is first seen by layout
        // components in the next call.
        c->SyncRects();
    }
}

std::vector<Canvas::GraphicEntry> Canvas::CollectGraphics() {
    std::vector<GraphicEntry> out;
    CollectGraphics(out);
    return out;
}

void Canvas::CollectGraphics(std::vector<GraphicEntry>& out) {
    out.clear();
    // The number runs on across canvases, so at equal layer and order a canvas later in the scene
    // tree comes out on top.
    uint32_t seq = 0;
    for (Canvas* c : RootCanvases()) {
        c->Refresh();
        c->SyncRects();
        c->Entries(out, seq);
    }
    // every entry has its own number, so this order is the stable one
    std::sort(out.begin(), out.end(), [](const GraphicEntry& a, const GraphicEntry& b) {
        if (a.sortLayer != b.sortLayer) return a.sortLayer < b.sortLayer;
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        return a.seq < b.seq;
    });
}

void CanvasScaler::Configure(const nlohmann::json& s) {
    // Without an explicit mode, giving a reference resolution is enough to turn on scaling with
    // the screen.
    std::string mode = s.value("uiScaleMode", std::string(s.contains("referenceResolution") ? "ScaleWithScreenSize" : "ConstantPixelSize"));
    uiScaleMode = mode == "ScaleWithScreenSize" ? ScaleMode::ScaleWithScreenSize : ScaleMode::ConstantPixelSize;
    referenceResolution = json::ReadVec2(s, "referenceResolution", referenceResolution);
    matchWidthOrHeight = s.value("matchWidthOrHeight", matchWidthOrHeight);
    scaleFactor = s.value("scaleFactor", scaleFactor);
    // A missing key selects MatchWidthOrHeight, while an unknown one logs a warning and keeps the
    // current mode.
    const std::string match = s.value("screenMatchMode", std::string("MatchWidthOrHeight"));
    if (match == "Expand") screenMatchMode = ScreenMatchMode::Expand;
    else if (match == "Shrink") screenMatchMode = ScreenMatchMode::Shrink;
    else if (match == "MatchWidthOrHeight") screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    else Log::Warning("CanvasScaler on ", name(), ": unknown screenMatchMode \"", match, "\"; matching width or height");
}

float CanvasScaler::ComputeScale(float w, float h) const {
    // A reference side of zero or less cannot be divided by, so it falls back to the constant
    // factor, or to 1 if that is not positive.
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    const float kw = w / referenceResolution.x, kh = h / referenceResolution.y;
    // A 1080 x 1080 screen against 540 x 960 has kw = 2 and kh = 1.125. Expand takes 1.125 for a
    // 960 x 960 canvas, Shrink takes 2 for 540 x 540.
    if (screenMatchMode == ScreenMatchMode::Expand) return std::min(kw, kh);
    if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(kw, kh);
    // Blending logarithms treats doubling and halving as equal steps: kw = 2 and kh = 0.5 at match
    // 0.5 give 1, where a plain average would give 1.25.
    float lw = std::log2(kw), lh = std::log2(kh);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::pow(2.0f, lw + (lh - lw) * m);
}

// Groups are read anew by EvaluateScopes, so new values need no rebuild of the tree.
void CanvasGroup::Configure(const nlohmann::json& s) {
    alpha = s.value("alpha", alpha);
    interactable = s.value("interactable", interactable);
    blocksRaycasts = s.value("blocksRaycasts", blocksRaycasts);
    ignoreParentGroups = s.value("ignoreParentGroups", ignoreParentGroups);
}

void Mask::Configure(const nlohmann::json& s) { showMaskGraphic = s.value("showMaskGraphic", showMaskGraphic); }

// The result is the upright box around the four corners, so a rotated rectangle yields a larger
// one. Without a canvas, world coordinates are taken as pixels.
Rect ScreenRectOf(const RectTransform* rt, const Canvas* canvas) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // The bounds start inside out, so the first corner replaces all four.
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
