/*
 * Runs the panel's dimming and the motion of its content side by side. Each Show or Hide starts
 * with the fade, which acts only when FadePanel is set, then either plays an animator state or
 * tweens the content's height, depending on the overload. Missing parts are skipped.
 */
#include "foundation/ui/ExPanel.h"

#include "engine/ComponentRegistry.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

void ExPanel::Configure(const nlohmann::json& s) { FadePanel = s.value("FadePanel", FadePanel); }

void ExPanel::Awake() {
    m_Animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (engine::Transform* content = transform()->Find("Content")) {
        m_contentTrans = engine::Ref<engine::Transform>(content);
        m_AnimatorContent = engine::Ref<engine::Animator>(content->GetComponent<engine::Animator>());
    }
}

void ExPanel::FadeIn() {
    if (!FadePanel) return;
    if (auto* image = GetComponent<engine::Image>()) {
        // Starts from clear black, so a repeated show dims from nothing again.
        image->color = {0, 0, 0, 0};
        engine::DOFade(image, kFadeAlpha, kFadeTime);
    }
}

void ExPanel::FadeOut() {
    if (!FadePanel) return;
    if (auto* image = GetComponent<engine::Image>()) engine::DOFade(image, 0, kFadeTime);
}

void ExPanel::Show() {
    FadeIn();
    if (m_AnimatorContent) m_AnimatorContent->CrossFade("PanelContentPopShow", kCrossFade);
}

void ExPanel::Show(engine::Vector3 endPos) {
    FadeIn();
    // Only the height of endPos is used; its x and z are ignored.
    if (m_contentTrans) engine::DOLocalMoveY(m_contentTrans.get(), endPos.y, kShowMove)->SetEase(engine::Ease::OutQuint);
}

void ExPanel::Hide() {
    FadeOut();
    if (m_AnimatorContent) m_AnimatorContent->CrossFade("PanelContentPopOut", kCrossFade);
}

void ExPanel::Hide(engine::Vector3 endPos, std::function<void()> onComplete) {
    FadeOut();
    if (!m_contentTrans) {
        // With no content there is no tween to wait for, so the callback runs at once.
        if (onComplete) onComplete();
        return;
    }
    engine::GameObject* content = m_contentTrans->gameObject();
    auto* group = content->GetComponent<engine::CanvasGroup>();
    if (!group) group = content->AddComponent<engine::CanvasGroup>();
    engine::DOFade(group, 0, kHideGroupFade)->OnComplete([ref = engine::Ref<engine::CanvasGroup>(group)] {
        // Puts the alpha back so that the next show does not find the content transparent; the Ref
        // covers a group destroyed in the meantime.
        if (ref) ref->alpha = 1;
    });
    engine::DOLocalMoveY(m_contentTrans.get(), endPos.y, kHideMove)
        ->SetEase(engine::Ease::OutQuad)
        ->OnComplete([done = std::move(onComplete)] {
            if (done) done();
        });
}

ENGINE_REGISTER_COMPONENT(ExPanel)
