#pragma once
// Soft top and bottom edges for a vertical scroll view: the view's hard mask gives way to a
// rectangle clipper, and every picture of the content fades out near the viewport's edges
// through the shader "UI/VerticalSoftMaskScrollRectShader" (vertex alpha). The top fade grows as
// the content is scrolled away from its top.
#include "engine/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <memory>
#include <string>

class VerticalSoftMaskScrollRect : public engine::Behaviour {
public:
    static inline const std::string kShaderName = "UI/VerticalSoftMaskScrollRectShader";

    engine::Ref<engine::ScrollRect> subscribedScrollRect;
    float defaultTopEdgeSize = 0;
    std::shared_ptr<engine::Material> mat;
    engine::Ref<engine::RectTransform> ClipRT;

    static VerticalSoftMaskScrollRect* Create(engine::ScrollRect* scrollRect, float edgeSize);
    static VerticalSoftMaskScrollRect* Create(engine::GameObject* contentParent, engine::RectTransform* viewportRT, float edgeSize);

    float TopEdgePixels() const { return _topPixels; }
    void SetTopEdgePixels(float v);
    float BottomEdgePixels() const { return _bottomPixels; }
    void SetBottomEdgePixels(float v);

    void onScrollChange(engine::Vector2 position);
    // The viewport's rectangle in screen pixels from the top left (x, y of its top-left corner).
    engine::Rect RectTransformToScreenSpace() const;
    void LateUpdate() override;

private:
    void setMaterialOnChildren(engine::GameObject* obj);
    void setShaderValues();

    float _topPixels = 20;
    float _bottomPixels = 20;
    engine::Rect lastViewport_;
};
