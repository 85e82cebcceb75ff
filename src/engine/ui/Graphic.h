#pragma once
// The base of everything an interface canvas draws (images, texts): a colour, whether it catches
// the pointer, an optional material, and the geometry it makes in its own rectangle.
#include "engine/Behaviour.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace engine {

class Canvas;
class Graphic;

struct DrawContext;

// Turns a graphic's rectangle-space geometry into screen commands for the frame.
class UIDrawer {
public:
    UIDrawer(DrawContext& ctx, const Graphic& g, const Canvas& canvas, int sortLayer, int sortOrder, float alpha,
             bool clipped, Rect clip);
    // Corners bottom-left, top-left, top-right, bottom-right in the graphic's own space.
    void Quad(const Vector2 local[4], Color color, const std::shared_ptr<Texture>& tex, Vector2 uvMin, Vector2 uvMax);
    // Any triangles: vertices in own space with their uv.
    void Triangles(const std::vector<Vector2>& local, const std::vector<Vector2>& uv, const std::vector<int>& idx,
                   Color color, const std::shared_ptr<Texture>& tex);
    // `key` names the run's rendering while its text, size and weight stay (0: none).
    void TextRun(const Vector2 local[4], Color color, const std::string& text, int px, bool bold, uint64_t key = 0);
    // Screen pixels per unit of the graphic's own space (text is rendered at that size).
    float PixelsPerUnit() const;

private:
    Vertex Make(Vector2 local, Color c, Vector2 uv) const;
    DrawCommand& New();
    DrawContext& ctx_;
    const Graphic& g_;
    const Canvas& canvas_;
    int sortLayer_, sortOrder_;
    float alpha_;
    bool clipped_;
    Rect clip_;
};

class Graphic : public Behaviour {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    Color color = Color::white();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;

    // The colour a selectable's tint puts over `color` (the canvas renderer's colour).
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    void SetAlpha(float a) { color.a = a; }

    void Configure(const nlohmann::json& settings) override;
    // Interface graphics live in rectangles: the object gets one when it has none.
    void Awake() override;
    // Fills the drawer with this graphic's geometry.
    virtual void Draw(UIDrawer& drawer) = 0;
    // Preferred size for layout groups and size fitters (-1: none).
    virtual Vector2 PreferredSize() { return {-1, -1}; }
    // Whether a screen point (pixels, y up) lies on this graphic.
    bool Contains(Vector2 screenPoint) const;
};

} // namespace engine
