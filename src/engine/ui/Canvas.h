#pragma once
// Interface canvases. A root canvas sizes its rectangle from the screen and the scaler's reference
// resolution and places it: on the screen itself (overlay; world units are screen pixels), in
// front of a camera (its sorting layer and order then sort it with the world's sprites), or in the
// world. It draws its subtree in hierarchy order; groups fade and block, masks clip.
#include "engine/Behaviour.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <vector>

namespace engine {

class CanvasGroup;
class CanvasScaler;
class LayoutController;
class Mask;

class Canvas : public CloneableBehaviour<Canvas>, public FrameContributor {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;  // a nested canvas with its own order
    float planeDistance = 100;

    Canvas() { kinds_ |= kCanvasKind; }
    void Configure(const nlohmann::json& settings) override;
    void Awake() override;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Lays out the root rectangle for the current screen.
    void UpdateRoot();
    // Between this canvas's world space and screen pixels (y up).
    Vector3 WorldToScreen(Vector3 world) const;
    Vector3 ScreenToWorld(Vector3 screen) const;

    void SubmitTo(DrawContext& ctx) override;
    bool DrawsSubtree() const override { return true; }

    // Sizes every root canvas and runs the layout groups now (before a frame is drawn, or by tests).
    static void ForceUpdateCanvases();

    // One graphic of the interface in drawing order, with what its ancestors do to it.
    struct GraphicEntry {
        Graphic* graphic;
        Canvas* canvas;
        int sortLayer, sortOrder;
        bool overlay;
        float alpha;
        bool clipped;
        Rect clip;
        bool blocksRaycasts;
        bool interactable;
        uint32_t seq;
    };
    // Every graphic of every active canvas, in drawing order (last is on top).
    static std::vector<GraphicEntry> CollectGraphics();
    // The same into `out`, whose buffer is kept (pointer tests).
    static void CollectGraphics(std::vector<GraphicEntry>& out);

    // Times this canvas walked its tree anew to find its rectangles, graphics and layouts.
    int treeBuilds() const { return tree_.builds; }

private:
    int SortLayerValue() const;

    // What a root canvas found in its tree: its rectangles, its graphics with the groups, nested
    // canvases and masks above them, and its layout components. Kept while the structure of the
    // canvas's own subtree stays (see GameObject::subtreeVersion), so objects made and destroyed
    // elsewhere cost it nothing; the values (alphas, clip rectangles, orders) are read anew every
    // frame. A copied canvas finds its own.
    struct Scope {
        int parent;           // -1: the root canvas
        Canvas* nested;       // a nested canvas that may bring its own sorting
        CanvasGroup* group;
        RectTransform* clip;  // a mask: what is below is clipped to its rectangle
    };
    struct ScopeState {
        Canvas* canvas = nullptr;
        int sortLayer = 0, sortOrder = 0;
        bool overlay = false;
        float alpha = 1;
        bool clipped = false;
        Rect clip;
        bool blocks = true;
        bool interactable = true;
    };
    struct Item {
        Graphic* graphic;
        int scope;
        Mask* hiddenBy;  // the mask on the graphic's own object, which may hide its picture
    };
    struct TreeCache {
        uint64_t version = 0, unplaced = 0;
        int builds = 0;
        std::vector<RectTransform*> rects;
        // per rectangle: the index of its parent's (earlier in the list), kNoParentRect when the
        // parent has a plain transform, kOutsideTree for the canvas's own
        std::vector<int> rectParents;
        std::vector<Rect> rectsNow;
        std::vector<Scope> scopes;
        std::vector<Item> items;
        std::vector<LayoutController*> sizeOrder, placeOrder;
        std::vector<ScopeState> states;
        // what the root rectangle was last laid out for
        bool rootPlaced = false;
        float screenW = 0, screenH = 0, scale = 0, planeDistance = 0;
        RenderMode mode = RenderMode::ScreenSpaceOverlay;
        CameraView view;
        TreeCache() = default;
        TreeCache(const TreeCache&) {}
        TreeCache& operator=(const TreeCache&) {
            version = 0;
            rootPlaced = false;
            return *this;
        }
    };
    static constexpr int kNoParentRect = -1, kOutsideTree = -2;
    void Refresh() const;
    void EvaluateScopes() const;
    void BuildTree(GameObject* g, int scope, int parentRect, bool isRoot) const;
    CanvasScaler* Scaler() const;
    void Entries(std::vector<GraphicEntry>& out, uint32_t& seq) const;
    void SyncRects() const;
    void Layout() const;
    bool RootInputsChanged() const;

    mutable TreeCache tree_;
    // this canvas's root among the canvases above it, and the tree it was found in
    mutable uint64_t rootVersion_ = 0, rootUnplaced_ = 0;
    mutable SeenTree rootTree_;
    mutable Canvas* root_ = nullptr;
    // the scaler on this canvas's object, found again when the object or its subtree changed
    mutable uint64_t scalerVersion_ = 0, scalerUnplaced_ = 0;
    mutable CanvasScaler* scaler_ = nullptr;
};

// Scales a root canvas: constant pixel size, or with the screen against a reference resolution,
// matching width (0) or height (1) or between; or expanding, so that the whole reference rectangle
// is on the screen whatever its shape (the canvas grows in the other direction); or shrinking, so
// that the reference rectangle covers the screen.
class CanvasScaler : public CloneableBehaviour<CanvasScaler> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vector2 referenceResolution{540, 960};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;
    void Configure(const nlohmann::json& settings) override;
    float ComputeScale(float screenW, float screenH) const;
};

class CanvasGroup : public CloneableBehaviour<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    void Configure(const nlohmann::json& settings) override;
};

// Clips the subtree to the object's rectangle. `Mask` does the same with its own picture shown or
// not (a stencil is not needed for the rectangles the game masks).
class RectMask2D : public CloneableBehaviour<RectMask2D> {};
class Mask : public CloneableBehaviour<Mask> {
public:
    bool showMaskGraphic = true;
    void Configure(const nlohmann::json& settings) override;
};

// Components that size or place rectangles (layout groups, size fitters). Sizes are settled
// children first, places parents first, every frame before drawing.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void LayoutSizes() {}
    virtual void LayoutPlace() {}
};

// Screen rectangle (pixels, y up) that the object's rectangle covers.
Rect ScreenRectOf(const RectTransform* rt, const Canvas* canvas);

} // namespace engine
