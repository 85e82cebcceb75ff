#pragma once
// Where an interface object is drawn in the window: its rectangle in pixels from the window's
// top left, whatever the window's size.
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace layouttest {

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};

inline Box BoxOf(const engine::Transform* t) {
    auto* rt = dynamic_cast<const engine::RectTransform*>(t);
    if (!rt) return {};
    const engine::Rect r = engine::ScreenRectOf(rt, nullptr);
    return {static_cast<int>(r.x), static_cast<int>(static_cast<float>(engine::Screen::height()) - r.y - r.height), static_cast<int>(r.width),
            static_cast<int>(r.height)};
}

inline Box BoxOf(const engine::Component* c) { return c ? BoxOf(c->transform()) : Box{}; }

} // namespace layouttest
