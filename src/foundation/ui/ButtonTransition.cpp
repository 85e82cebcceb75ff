/*
 * Passes presses and releases on to the animator as triggers, and does nothing without one.
 */
#include "foundation/ui/ButtonTransition.h"

#include "engine/ComponentRegistry.h"

void ButtonTransition::Start() {
    // A reference set before Start is kept; only an empty one is looked up.
    if (!m_Animator) m_Animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (!m_Button) m_Button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
}

void ButtonTransition::OnPointerDown(engine::PointerEventData&) {
    if (m_Animator) m_Animator->SetTrigger(m_Pressed);
}

void ButtonTransition::OnPointerUp(engine::PointerEventData&) {
    if (m_Animator) m_Animator->SetTrigger(m_Clicked);
}

ENGINE_REGISTER_COMPONENT(ButtonTransition)
