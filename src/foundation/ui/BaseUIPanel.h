#pragma once
// The base of the panels the registry opens: wires the close button, redraws on "UI_Refresh",
// offers the show and hide animator triggers, and leaves the registry when it goes.
#include "foundation/ui/UIType.h"

#include "engine/Behaviour.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

class BaseUIPanel : public engine::Behaviour {
public:
    // Raised when the panel is destroyed.
    engine::UIEvent<> onDestroyed;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Animator> mAnimator;

    // Panels hook their own set-up into these two; every override calls the base first.
    void Awake() final;
    void Start() final;
    // Overrides call BaseUIPanel::OnDestroy().
    void OnDestroy() override;

    virtual void OnPanelCreated();
    virtual void OnPanelFirstFrame();
    // The end of a close animation.
    virtual void OnFrameCloseComplete() { OnClose(); }
    virtual void RefreshView() {}
    // Called by the registry right after the panel opened.
    virtual void Show() {}
    virtual void OnClose();
    virtual UIType GetUIType() const = 0;

    void AnimShow();
    void AnimHide();
    void OnFrameShowComplete() {}

private:
    bool subscribed_ = false;
    bool destroyed_ = false;
};
