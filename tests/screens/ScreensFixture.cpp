/*
 * Feeds hand-made drags directly to an object's listener and counts live objects by name.
 */
#include "screens/ScreensFixture.h"

#include "engine/Engine.h"
#include "foundation/ui/UUIEventListener.h"

namespace screenstest {

void ScreensFixture::Drag(engine::GameObject* on, float dx) {
    ASSERT_NE(on, nullptr);
    engine::PointerEventData d;
    d.delta = {dx, 0};
    d.dragging = true;
    UUIEventListener::Get(on)->OnDrag(d);
}

int ScreensFixture::CountObjectsWith(const std::string& name) {
    int n = 0;
    // An object already asked to be destroyed is not counted, even if still listed.
    engine::Engine::Current()->ForEachObject([&](engine::GameObject* g) { n += g->name() == name && !g->IsDestroyRequested(); }, true);
    return n;
}

} // namespace screenstest
