#pragma once
// Relays the interface's pointer notifications on one object (down, up, exit, drag) to delegates
// that other scripts attach to.
#include "engine/Behaviour.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

class UUIEventListener : public engine::Behaviour,
                         public engine::IDragHandler,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IPointerExitHandler {
public:
    using EventDataDelegate = engine::UIEvent<engine::GameObject*, engine::PointerEventData&>;

    // The listener of `go`, added when it has none.
    static UUIEventListener* Get(engine::GameObject* go);

    void* parameter = nullptr;
    EventDataDelegate OnDragEvent;
    EventDataDelegate OnPointDownEvent;
    EventDataDelegate OnPointUpEvent;
    EventDataDelegate OnPointExitEvent;

    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
};
