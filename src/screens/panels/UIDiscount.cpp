/*
 * Closes a discount panel in two steps: OnClose() takes it out of the manager and starts hiding
 * it, and DeactiveSelf() destroys it after kCloseDelay. The tiers share this code through the
 * virtual GetUIType().
 */
#include "screens/panels/UIDiscount.h"

#include "screens/panels/PanelKit.h"

#include "engine/ComponentRegistry.h"
#include "foundation/ui/ExPanel.h"
#include "foundation/ui/UIManager.h"

using namespace panelkit;

void UIDiscount::OnPanelCreated() {
    BaseUIPanel::OnPanelCreated();
    // The name must match the one OnClose() gives to Invoke().
    RegisterInvokable("DeactiveSelf", [this] { DeactiveSelf(); });
    exPanel_ = engine::Ref<ExPanel>(GetComponent<ExPanel>());
    imagePanelBG = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    if (imagePanelBG) imagePanelBG->color = {0, 0, 0, 197 / 255.0f};
    btnBuy = PartAt<engine::Button>(this, "Content/ButtonBuy");
    OnClick(btnBuy, [this] { OnBuy(); });
}

void UIDiscount::OnBuy() { SetInteractable(btnBuy, false); }

void UIDiscount::OnClose() {
    // A second close would queue a second destroy.
    if (closing_) return;
    closing_ = true;
    const UIType type = GetUIType();
    // Hides the entry when it is this very object, not another panel of the same type.
    if (UIManager::Instance && UIManager::Instance->GetPanel(type) == gameObject()) UIManager::Instance->HidePanel(type, false);
    Invoke("DeactiveSelf", kCloseDelay);
    if (exPanel_) exPanel_->Hide();
}

void UIDiscount::DeactiveSelf() { engine::Destroy(gameObject()); }

ENGINE_REGISTER_COMPONENT(UIDiscount)
ENGINE_REGISTER_COMPONENT(UIDiscount0099)
ENGINE_REGISTER_COMPONENT(UIDiscount0499)
ENGINE_REGISTER_COMPONENT(UIDiscount1999)
ENGINE_REGISTER_COMPONENT(UIDiscount4999)
ENGINE_REGISTER_COMPONENT(UIDiscount9999)
