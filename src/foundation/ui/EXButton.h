#pragma once
// The game's extended button: every press clicks, the button animates down and up, and it flips
// between an "on" and an "off" look at each completed press (the music and sound switches).
#include "foundation/ui/UUIEventListener.h"

#include "engine/Behaviour.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <functional>
#include <memory>

struct EXSpriteSwap {
    std::shared_ptr<engine::Sprite> NormalSprite;
    std::shared_ptr<engine::Sprite> PressedSprite;
};

class EXButton : public engine::Behaviour {
public:
    using EventDataDelegate = std::function<void(engine::GameObject*, engine::PointerEventData&)>;

    EXSpriteSwap OnSpriteSwap;
    EXSpriteSwap OffSpriteSwap;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::Image> m_Image;
    // Drags started on the button (the map's level groups scroll through it).
    EventDataDelegate DragCallback;
    bool inEnter = false;
    bool inDown = false;
    bool buttonOff = false;

    static constexpr float kFade = 0.1f;

    bool Interactable() const;
    void SetInteractable(bool on);

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;

    void SetOffSprite();
    void OnPointDown(engine::GameObject* go, engine::PointerEventData& data);
    void OnPointUp(engine::GameObject* go, engine::PointerEventData& data);
    void OnPointExit(engine::GameObject* go, engine::PointerEventData& data);
    void OnDrag(engine::GameObject* go, engine::PointerEventData& data);

private:
    void TakeParts();
    // The wanted sprite of a look, else the same sprite of the on look; nothing leaves the image.
    void ShowSprite(const EXSpriteSwap& look, bool pressed);
};
