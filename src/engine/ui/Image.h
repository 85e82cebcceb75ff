#pragma once
// An interface picture: a sprite (or plain colour) drawn simple, nine-sliced by the sprite's
// border, or filled horizontally, vertically or radially by `fillAmount`.
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void Configure(const nlohmann::json& settings) override;
    void Draw(UIDrawer& drawer) override;
    Vector2 PreferredSize() override;
    // The rectangle takes the sprite's size in pixels.
    void SetNativeSize();
};

} // namespace engine
