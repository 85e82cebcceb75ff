/*
 * Thin wrappers that let panel code skip its own null checks: a missing object, button, text or
 * audio manager makes the call do nothing, or return null or false.
 */
#include "screens/panels/PanelKit.h"

#include "engine/Application.h"
#include "foundation/audio/AudioManager.h"
#include "sdk/analytics/AnalyticsSink.h"

#include <cstdlib>

namespace panelkit {

engine::GameObject* ObjectAt(const engine::Component* self, const std::string& path) {
    if (!self || !self->gameObject()) return nullptr;
    engine::Transform* t = self->gameObject()->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void OnClick(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
    if (button) button->onClick.AddListener(std::move(handler));
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// Switches the component's whole object on or off, not just the component.
void SetShown(const engine::Component* c, bool shown) {
    if (c && c->gameObject()) c->gameObject()->SetActive(shown);
}

// Reads the object's own flag, so it is true even while a parent is inactive.
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
}

void MoveTo(const engine::Ref<engine::Button>& what, const engine::Transform* to) {
    if (what && to) what->transform()->SetPosition(to->position());
}

void PlayClick() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundButtonClick();
}

void PlayDialogOut() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundDiaglogOut();
}

void DesignEvent(const std::string& text) { sdk::SecondAnalytics::NewDesignEvent(text); }

std::string N0(long long value) { return engine::FormatNumber(static_cast<double>(value), "N0"); }

// strtol skips leading spaces and stops at the first character that is no digit: "12abc" gives 12,
// while "abc", "0", "-3" and "1000001" give the fallback. The upper bound also catches a number
// too big for long, which strtol clamps, before the narrowing to int.
int ParseLevel(const std::string& text, int fallback) {
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || n <= 0 || n > 1000000) return fallback;
    return static_cast<int>(n);
}

bool NetworkReachable() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }

} // namespace panelkit
