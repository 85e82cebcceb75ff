// The piece's animator: the hint's shake of the picture and the way back to rest. The shake moves
// only the picture child (the piece's own scale belongs to the press shake and the destruction),
// and every way out of it puts the picture back at its own scale.
#include "board/pieces/Item.h"

#include "engine/tween/Shortcuts.h"

engine::Animator* Item::EnsureAnimator() {
    if (!m_Animator) m_Animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (!m_Animator) {
        auto* a = gameObject()->AddComponent<engine::Animator>();
        a->runtimeAnimatorController = engine::AnimatorController::Load(kAnimatorController);
        m_Animator = engine::Ref<engine::Animator>(a);
    }
    return m_Animator.get();
}

bool Item::InHintShake() const {
    return m_Animator && m_Animator->enabled() && m_Animator->GetCurrentAnimatorStateInfo().IsName(kHintShake);
}

void Item::PlayHintShake() {
    // A piece on its way out shrinks rather than shakes.
    if (destroying) return;
    engine::Animator* a = EnsureAnimator();
    // A controller without the state (or none loaded) has nothing to shake.
    if (!a->HasState(kHintShake)) return;
    if (!a->enabled()) a->SetEnabled(true);
    if (InHintShake()) return;
    a->CrossFadeInFixedTime(kHintShake, 0);
}

void Item::AnimatorToIdle() {
    if (!m_Animator) return;
    const bool shaking = InHintShake();
    if (m_Animator->HasState(kIdle)) m_Animator->CrossFadeInFixedTime(kIdle, 0);
    if (shaking) RestorePictureScale();
}

void Item::StopAnimator() {
    if (!m_Animator) return;
    const bool shaking = InHintShake();
    m_Animator->SetEnabled(false);
    if (shaking) RestorePictureScale();
}

void Item::OnHintShakeEnd() {
    engine::GameObject* picture = ChildSpriteGameObject();
    // A punch or shrink of the picture that runs now sets its own end.
    if (picture && !engine::DOTween::IsTweening(picture->transform())) RestorePictureScale();
}

void Item::RestorePictureScale() {
    if (engine::GameObject* picture = ChildSpriteGameObject()) picture->transform()->SetLocalScale(engine::Vector3::one());
}
