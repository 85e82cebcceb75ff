/*
 * Declares two ways to open and close a panel: by animator state, or by sliding the content to a
 * given height.
 */
#pragma once
// Animates a panel's dimming image and its "Content" child in and out.
#include "engine/Behaviour.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"

#include <functional>

class ExPanel : public engine::Behaviour {
public:
    // Off by default, and the panel's own image is then left alone.
    bool FadePanel = false;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::Animator> m_AnimatorContent;
    engine::Ref<engine::Transform> m_contentTrans;

    static constexpr float kFadeAlpha = 0.75f;
    static constexpr float kFadeTime = 0.35f;
    static constexpr float kCrossFade = 0.05f;
    static constexpr float kShowMove = 0.6f;
    static constexpr float kHideMove = 0.5f;
    // The group's fade is due 0.01 seconds before the 0.5-second move ends and calls onComplete.
    static constexpr float kHideGroupFade = 0.49f;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;

    void Show();
    void Show(engine::Vector3 endPos);
    void Hide();
    void Hide(engine::Vector3 endPos, std::function<void()> onComplete = nullptr);

private:
    void FadeIn();
    void FadeOut();
};
