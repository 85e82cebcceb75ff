/*
 * Turns pointer callbacks on one object into events, passing that object and the event data by
 * reference to the subscribers. Get reuses an existing listener, so scripts that ask for the same
 * object share its events; a null object gives null.
 */
#include "foundation/ui/UUIEventListener.h"

#include "engine/ComponentRegistry.h"

UUIEventListener* UUIEventListener::Get(engine::GameObject* go) {
    if (!go) return nullptr;
    if (auto* l = go->GetComponent<UUIEventListener>()) return l;
    return go->AddComponent<UUIEventListener>();
}

void UUIEventListener::OnDrag(engine::PointerEventData& data) { OnDragEvent.Invoke(gameObject(), data); }
void UUIEventListener::OnPointerDown(engine::PointerEventData& data) { OnPointDownEvent.Invoke(gameObject(), data); }
void UUIEventListener::OnPointerUp(engine::PointerEventData& data) { OnPointUpEvent.Invoke(gameObject(), data); }
void UUIEventListener::OnPointerExit(engine::PointerEventData& data) { OnPointExitEvent.Invoke(gameObject(), data); }

ENGINE_REGISTER_COMPONENT(UUIEventListener)
