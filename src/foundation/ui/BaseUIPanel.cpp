#include "foundation/ui/BaseUIPanel.h"

#include "foundation/events/Messenger.h"
#include "foundation/ui/UIManager.h"

void BaseUIPanel::Awake() {
    // Animation events of the panel's clips reach these by name.
    RegisterInvokable("OnFrameCloseComplete", [this] { OnFrameCloseComplete(); });
    RegisterInvokable("OnFrameShowComplete", [this] { OnFrameShowComplete(); });
    OnPanelCreated();
}

void BaseUIPanel::Start() { OnPanelFirstFrame(); }

void BaseUIPanel::OnPanelCreated() {
    if (engine::Transform* close = transform()->Find("Content/ButtonClose")) {
        if (auto* button = close->GetComponent<engine::Button>()) {
            btnClose = engine::Ref<engine::Button>(button);
            button->onClick.AddListener([this] { OnClose(); });
        }
    }
    if (auto* animator = GetComponent<engine::Animator>()) mAnimator = engine::Ref<engine::Animator>(animator);
}

void BaseUIPanel::OnPanelFirstFrame() {
    Messenger::AddListener(MessageEvents::UI_Refresh, Callback::Of<BaseUIPanel>(this, &BaseUIPanel::RefreshView));
    subscribed_ = true;
}

void BaseUIPanel::OnClose() {
    // Only the registered copy of the type is closed through the registry; an older copy left on
    // screen by HidePanel(type, false) closes itself and never takes the newer one with it.
    UIType type = GetUIType();
    if (UIManager::Instance && UIManager::Instance->GetPanel(type) == gameObject())
        UIManager::Instance->HidePanel(type, true);
    else
        engine::Destroy(gameObject());
}

void BaseUIPanel::OnDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (subscribed_) {
        // After a scene load emptied the table there is nothing left to remove, and that is no error.
        Messenger::RemoveListener(MessageEvents::UI_Refresh, Callback::Of<BaseUIPanel>(this, &BaseUIPanel::RefreshView));
        subscribed_ = false;
    }
    UIType type = GetUIType();
    if (UIManager::Instance && UIManager::Instance->GetPanel(type) == gameObject()) UIManager::Instance->HidePanel(type, true);
    if (onDestroyed.listenerCount() > 0) onDestroyed.Invoke();
}

void BaseUIPanel::AnimShow() {
    if (mAnimator) mAnimator->SetTrigger("Show");
}

void BaseUIPanel::AnimHide() {
    if (mAnimator) mAnimator->SetTrigger("Hide");
}
