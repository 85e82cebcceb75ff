#pragma once
// Pointer events of the interface: the mouse (a touch drives it too) is cast against the canvases'
// graphics, top-most first, and the hit object or its nearest ancestor with a handler receives
// down, up, click, enter, exit and drag events.
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace engine {

struct PointerEventData {
    int pointerId = -1;
    int button = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    GameObject* rawPointerPress = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };

class EventSystem {
public:
    static EventSystem* current();
    // Starts the interface's per-frame work (pointer events, layout before drawing) on the current
    // engine; canvases call it when they wake.
    static void EnsureRunning();

    // Whether the pointer (the mouse; a touch moves it) is over an interface graphic that catches it.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The top-most graphic's object under a screen point, or nothing.
    GameObject* RaycastTop(Vector2 screenPoint) const;
    // Pixels the pointer must move before a press becomes a drag.
    float pixelDragThreshold = 10;
    // The engine runs it in its input step; public for tests that drive events directly.
    void Process();
    void Reset();

private:
    void PointerDown(Vector2 pos, int button);
    void PointerMove(Vector2 pos);
    void PointerUp(Vector2 pos, int button);
    void UpdateHover(GameObject* hit);

    PointerEventData data_;
    bool pressed_ = false;
    Ref<GameObject> enter_, press_, drag_;
    mutable std::vector<Canvas::GraphicEntry> hits_;  // kept from cast to cast
};

// Runs a handler kind on the object or the nearest ancestor that has one; returns that object.
template <class H, class F> GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
    for (GameObject* g = start; g; g = g->parentObject()) {
        bool handled = false;
        for (size_t i = 0; i < g->components().size(); ++i) {
            Component* c = g->components()[i].get();
            auto* h = dynamic_cast<H*>(c);
            if (!h || c->IsDestroyRequested()) continue;
            if (auto* b = ComponentAs<Behaviour>(c); b && !b->isActiveAndEnabled()) continue;
            call(*h);
            handled = true;
        }
        if (handled) return g;
    }
    return nullptr;
}
template <class H> GameObject* FindHandler(GameObject* start) {
    for (GameObject* g = start; g; g = g->parentObject())
        for (auto& c : g->components()) {
            if (!dynamic_cast<H*>(c.get()) || c->IsDestroyRequested()) continue;
            if (auto* b = ComponentAs<Behaviour>(c.get()); b && !b->isActiveAndEnabled()) continue;
            return g;
        }
    return nullptr;
}

} // namespace engine
