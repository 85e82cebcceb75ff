#pragma once
// Small helpers the panels around a level share: parts found by child path, buttons wired to a
// handler, the click and dialog sounds, design events and number texts.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace panelkit {

// The object at a child path under `self`'s object, or nothing.
engine::GameObject* ObjectAt(const engine::Component* self, const std::string& path);
template <class T> engine::Ref<T> PartAt(const engine::Component* self, const std::string& path) {
    engine::GameObject* go = ObjectAt(self, path);
    return engine::Ref<T>(go ? go->GetComponent<T>() : nullptr);
}
inline engine::Ref<engine::GameObject> ObjectRef(const engine::Component* self, const std::string& path) {
    return engine::Ref<engine::GameObject>(ObjectAt(self, path));
}

// The first component of type T in the scene, inactive objects included (the in-level panels
// wait inactive).
template <class T> T* FindInScene() {
    engine::Engine* e = engine::Engine::Current();
    T* found = nullptr;
    if (e)
        e->ForEachObject([&](engine::GameObject* g) {
            if (!found && !g->IsDestroyRequested()) found = g->GetComponent<T>();
        }, true);
    return found;
}

// The button's click runs `handler` (nothing without a button).
void OnClick(const engine::Ref<engine::Button>& button, std::function<void()> handler);
void SetText(const engine::Ref<engine::Text>& text, const std::string& value);
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown);
void SetShown(const engine::Component* c, bool shown);
bool Shown(const engine::Ref<engine::GameObject>& go);
void SetInteractable(const engine::Ref<engine::Button>& button, bool on);
// Moves `what` to where `to` is, in the world.
void MoveTo(const engine::Ref<engine::Button>& what, const engine::Transform* to);

void PlayClick();
void PlayDialogOut();
void DesignEvent(const std::string& text);
// A whole number with thousands separators ("N0").
std::string N0(long long value);
// The leading whole number of a text ("12" of "12"), or `fallback`.
int ParseLevel(const std::string& text, int fallback);
// Whether the engine's network reachability says a network is there.
bool NetworkReachable();

} // namespace panelkit
