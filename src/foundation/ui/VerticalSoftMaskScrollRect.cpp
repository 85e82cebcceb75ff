/*
 * Fades the content of a scroll view near the top and bottom of its viewport by lowering vertex
 * alpha. Create prepares the viewport, gives the content's graphics one shared material and
 * subscribes to scrolling. Scrolling, the edge setters and LateUpdate all end in setShaderValues,
 * which turns pixel sizes into the screen fractions that SoftEdgeVertex reads from the material.
 * The viewport reference, the material and the edge sizes must be set before that call.
 */
#include "foundation/ui/VerticalSoftMaskScrollRect.h"

#include "engine/ComponentRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace {
// Fades a vertex by its height on the screen: transparent at the viewport's edge, opaque where
// the fade zone ends. Heights are fractions of the screen from the top.
void SoftEdgeVertex(const engine::Material& m, engine::GridVertex& v) {
    // The vertex height counts from the bottom of the screen, while the material's values count
    // from the top.
    float y = 1 - v.screen.y;
    float top = m.GetFloat("_yMin"), rangeTop = m.GetFloat("_yRangeTop");
    float bottom = m.GetFloat("_yMax"), rangeBottom = m.GetFloat("_yRangeBottom");
    float a = 1;
    // With _yMin 0.15 and _yRangeTop 0.05 the fade runs from 0.10 to 0.15, so a vertex at 0.125
    // gets alpha 0.5. A zero range skips the fade and the division by it.
    if (y < top && rangeTop > 0) a = std::min(a, std::clamp((y - (top - rangeTop)) / rangeTop, 0.0f, 1.0f));
    if (y > bottom && rangeBottom > 0) a = std::min(a, std::clamp((bottom + rangeBottom - y) / rangeBottom, 0.0f, 1.0f));
    v.color.a *= a;
}

// The initializer runs once at program start, which registers the shader before a material asks
// for it by name. The 24 rows give tall pictures vertices between their corners, so the fade can
// begin and end inside them.
const bool kShaderRegistered = [] {
    engine::Shader s;
    s.name = VerticalSoftMaskScrollRect::kShaderName;
    s.gridColumns = 1;
    s.gridRows = 24;
    s.vertex = SoftEdgeVertex;
    engine::Shader::Register(std::move(s));
    return true;
}();
} // namespace

VerticalSoftMaskScrollRect* VerticalSoftMaskScrollRect::Create(engine::ScrollRect* scrollRect, float edgeSize) {
    if (!scrollRect) return nullptr;
    engine::RectTransform* viewport = scrollRect->viewport ? scrollRect->viewport.get()
                                                           : dynamic_cast<engine::RectTransform*>(scrollRect->transform());
    if (!viewport) return nullptr;
    engine::GameObject* vp = viewport->gameObject();
    if (auto* mask = vp->GetComponent<engine::Mask>()) {
        // The hard mask is replaced by the rectangle clipper added below. The mask's own picture
        // is made transparent so that it does not show once the mask is gone.
        engine::Destroy(mask);
        if (auto* image = vp->GetComponent<engine::Image>()) {
            image->color.a = 0;
            image->sprite = nullptr;
        }
    }
    if (!vp->GetComponent<engine::RectMask2D>()) vp->AddComponent<engine::RectMask2D>();
    VerticalSoftMaskScrollRect* soft = Create(scrollRect->gameObject(), viewport, edgeSize);
    // A repeated call for the same view reuses the component, and this check prevents a second
    // listener. The listener holds a reference that it tests, so scrolling after the component is
    // gone does nothing.
    if (!soft->subscribedScrollRect) {
        soft->subscribedScrollRect = engine::Ref<engine::ScrollRect>(scrollRect);
        scrollRect->onValueChanged.AddListener([ref = engine::Ref<VerticalSoftMaskScrollRect>(soft)](engine::Vector2 p) {
            if (ref) ref->onScrollChange(p);
        });
    }
    // The other overload set the top fade to its full size; this call fits it to the content's
    // current position. The argument is ignored.
    soft->onScrollChange({0, 0});
    return soft;
}

VerticalSoftMaskScrollRect* VerticalSoftMaskScrollRect::Create(engine::GameObject* contentParent, engine::RectTransform* viewportRT,
                                                               float edgeSize) {
    (void)kShaderRegistered;
    auto* soft = contentParent->GetComponent<VerticalSoftMaskScrollRect>();
    if (!soft) soft = contentParent->AddComponent<VerticalSoftMaskScrollRect>();
    soft->ClipRT = engine::Ref<engine::RectTransform>(viewportRT);
    // A new material for each call keeps the edge values of different scroll views apart.
    soft->mat = engine::Material::Create(kShaderName);
    soft->defaultTopEdgeSize = edgeSize;
    soft->_topPixels = edgeSize;
    soft->_bottomPixels = edgeSize;
    soft->setMaterialOnChildren(contentParent);
    soft->setShaderValues();
    return soft;
}

void VerticalSoftMaskScrollRect::setMaterialOnChildren(engine::GameObject* obj) {
    // Only objects without children get the material; graphics on an object that has children keep
    // their own.
    if (!obj->children().empty()) {
        for (auto& child : obj->children()) setMaterialOnChildren(child.get());
        return;
    }
    for (auto* g : obj->GetComponents<engine::Graphic>()) g->material = mat;
}

void VerticalSoftMaskScrollRect::SetTopEdgePixels(float v) {
    // The value is also stored as the upper limit, because the next scroll works the top fade out
    // again from it.
    defaultTopEdgeSize = v;
    _topPixels = v;
    setShaderValues();
}

void VerticalSoftMaskScrollRect::SetBottomEdgePixels(float v) {
    _bottomPixels = v;
    setShaderValues();
}

void VerticalSoftMaskScrollRect::onScrollChange(engine::Vector2) {
    float y = 0;
    if (subscribedScrollRect && subscribedScrollRect->content) y = subscribedScrollRect->content->anchoredPosition().y;
    // The fade is as tall as the distance scrolled, up to the limit. With a limit of 50, an offset
    // of 30 gives 30, 80 gives 50, and a pull below zero gives 0, so content at its top is not
    // faded.
    _topPixels = std::min(defaultTopEdgeSize, std::max(0.0f, y));
    setShaderValues();
}

engine::Rect VerticalSoftMaskScrollRect::RectTransformToScreenSpace() const {
    if (!ClipRT) return {};
    // The rectangle as the screen shows it; for a canvas on the screen itself this is its world
    // rectangle. Measured from the top of the screen.
    engine::Rect r = engine::ScreenRectOf(ClipRT.get(), ClipRT->gameObject()->GetComponentInParent<engine::Canvas>());
    // Flips the vertical axis: on a screen 1000 high, a rectangle from 600 to 900 above the bottom
    // starts 100 below the top.
    float h = static_cast<float>(engine::Screen::height());
    return {r.x, h - r.yMax(), r.width, r.height};
}

void VerticalSoftMaskScrollRect::setShaderValues() {
    if (!mat) return;
    float h = static_cast<float>(engine::Screen::height());
    if (h <= 0) return;
    engine::Rect r = RectTransformToScreenSpace();
    lastViewport_ = r;
    // Each limit is the inner end of its fade zone. For a viewport from 100 to 400 on a screen
    // 1000 high with edges of 50, _yMin is 0.15, _yMax is 0.35 and both ranges are 0.05.
    mat->SetFloat("_yMax", (r.yMax() - _bottomPixels) / h);
    mat->SetFloat("_yMin", (r.yMin() + _topPixels) / h);
    mat->SetFloat("_yRangeTop", _topPixels / h);
    mat->SetFloat("_yRangeBottom", _bottomPixels / h);
}

void VerticalSoftMaskScrollRect::LateUpdate() {
    // The viewport moved or changed size (a new screen size, a layout pass).
    engine::Rect r = RectTransformToScreenSpace();
    if (r.x != lastViewport_.x || r.y != lastViewport_.y || r.width != lastViewport_.width || r.height != lastViewport_.height)
        setShaderValues();
}

ENGINE_REGISTER_COMPONENT(VerticalSoftMaskScrollRect)
