/*
 * Turns raw pointer events into a two-state switch. Awake hooks the handlers to the listener on
 * the same object; an accepted press sets inDown, and the release or exit that follows clears it.
 * A release flips buttonOff, an exit leaves it, and both go back to an unpressed sprite. Whether
 * the button reacts is read from the Button component, not kept here.
 */
#include "foundation/ui/EXButton.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "foundation/audio/AudioManager.h"

#include <nlohmann/json.hpp>

namespace {
// A missing key or a value that is not a string leaves that sprite null, which ShowSprite covers
// from the on look.
EXSpriteSwap ReadLook(const nlohmann::json& s, const char* key) {
    EXSpriteSwap look;
    if (!s.contains(key) || !s[key].is_object()) return look;
    const auto& j = s[key];
    if (j.contains("normal") && j["normal"].is_string()) look.NormalSprite = engine::Sprite::LoadForInterface(j["normal"].get<std::string>());
    if (j.contains("pressed") && j["pressed"].is_string()) look.PressedSprite = engine::Sprite::LoadForInterface(j["pressed"].get<std::string>());
    return look;
}
} // namespace

void EXButton::Configure(const nlohmann::json& s) {
    OnSpriteSwap = ReadLook(s, "onSprites");
    OffSpriteSwap = ReadLook(s, "offSprites");
}

bool EXButton::Interactable() const {
    auto* b = GetComponent<engine::Button>();
    // Without a Button component there is nothing to disable, so it counts as usable.
    return b ? b->interactable() : true;
}

void EXButton::SetInteractable(bool on) {
    if (auto* b = GetComponent<engine::Button>()) b->SetInteractable(on);
}

void EXButton::TakeParts() {
    m_Animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    m_Image = engine::Ref<engine::Image>(GetComponent<engine::Image>());
}

void EXButton::Awake() {
    TakeParts();
    UUIEventListener* l = UUIEventListener::Get(gameObject());
    l->OnPointDownEvent.AddListener([this](engine::GameObject* g, engine::PointerEventData& d) { OnPointDown(g, d); });
    l->OnPointUpEvent.AddListener([this](engine::GameObject* g, engine::PointerEventData& d) { OnPointUp(g, d); });
    l->OnPointExitEvent.AddListener([this](engine::GameObject* g, engine::PointerEventData& d) { OnPointExit(g, d); });
    l->OnDragEvent.AddListener([this](engine::GameObject* g, engine::PointerEventData& d) { OnDrag(g, d); });
}

void EXButton::ShowSprite(const EXSpriteSwap& look, bool pressed) {
    std::shared_ptr<engine::Sprite> s = pressed ? look.PressedSprite : look.NormalSprite;
    if (!s) s = pressed ? OnSpriteSwap.PressedSprite : OnSpriteSwap.NormalSprite;
    if (s && m_Image) m_Image->sprite = s;
}

void EXButton::OnPointDown(engine::GameObject*, engine::PointerEventData&) {
    // Played before the check, so a press that is then refused still sounds.
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundButtonClick();
    if (!Interactable()) return;
    inDown = true;
    if (m_Animator) m_Animator->CrossFade("ButtonDown", kFade);
    ShowSprite(buttonOff ? OffSpriteSwap : OnSpriteSwap, true);
}

void EXButton::OnPointUp(engine::GameObject*, engine::PointerEventData&) {
    // After an exit inDown is false, so a release outside does not flip the switch.
    if (!Interactable() || !inDown) return;
    inDown = false;
    if (m_Animator) m_Animator->CrossFade("ButtonUp", kFade);
    // Chosen before the flip: with buttonOff false the off look is taken, buttonOff becomes true
    // and the off look's normal sprite shows.
    const EXSpriteSwap& other = buttonOff ? OnSpriteSwap : OffSpriteSwap;
    buttonOff = !buttonOff;
    ShowSprite(other, false);
}

void EXButton::OnPointExit(engine::GameObject*, engine::PointerEventData&) {
    if (!Interactable() || !inDown) return;
    inDown = false;
    if (m_Animator) m_Animator->CrossFade("ButtonUp", kFade);
    ShowSprite(buttonOff ? OffSpriteSwap : OnSpriteSwap, false);
}

void EXButton::OnDrag(engine::GameObject* go, engine::PointerEventData& data) {
    if (DragCallback) DragCallback(go, data);
}

void EXButton::SetOffSprite() {
    // Looks the parts up again, so the call does not depend on Awake having run.
    TakeParts();
    buttonOff = true;
    ShowSprite(OffSpriteSwap, true);
}

ENGINE_REGISTER_COMPONENT(EXButton)
