/*
 * Declares a pointer listener that works beside the button and drives its look through named
 * animator triggers.
 */
#pragma once
// Fires the button's animator triggers on pointer down and up.
#include "engine/Behaviour.h"
#include "engine/anim/Animator.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <string>

class ButtonTransition : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerClickHandler,
                         public engine::IPointerUpHandler {
public:
    std::string m_Normal = "Normal";
    // Sent on pointer down; the name has to match a trigger in the object's animator.
    std::string m_Pressed = "Pressed";
    std::string m_Clicked = "Clicked";
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::Button> m_Button;

    void Start() override;
    void OnPointerDown(engine::PointerEventData&) override;
    // The interface needs a body here; the m_Clicked trigger goes out on pointer up instead.
    void OnPointerClick(engine::PointerEventData&) override {}
    void OnPointerUp(engine::PointerEventData&) override;
};
