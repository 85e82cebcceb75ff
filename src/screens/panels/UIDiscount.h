#pragma once
// The discount offers. The game sells nothing: the buy button only makes itself non-clickable.
// Nothing in the game opens them; the five tiers differ only in their panel type.
#include "foundation/ui/BaseUIPanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include <string>

class ExPanel;

class UIDiscount : public BaseUIPanel {
public:
    static constexpr float kCloseDelay = 0.35f;

    engine::Ref<engine::Button> btnBuy;
    engine::Ref<engine::Image> imagePanelBG;
    std::string discountPackID;

    void OnPanelCreated() override;
    void OnClose() override;
    UIType GetUIType() const override { return UIType::Discount; }

    void OnBuy();
    void DeactiveSelf();

private:
    bool closing_ = false;
    engine::Ref<ExPanel> exPanel_;
};

class UIDiscount0099 : public UIDiscount {
public:
    UIType GetUIType() const override { return UIType::Discount0099; }
};
class UIDiscount0499 : public UIDiscount {
public:
    UIType GetUIType() const override { return UIType::Discount0499; }
};
class UIDiscount1999 : public UIDiscount {
public:
    UIType GetUIType() const override { return UIType::Discount1999; }
};
class UIDiscount4999 : public UIDiscount {
public:
    UIType GetUIType() const override { return UIType::Discount4999; }
};
class UIDiscount9999 : public UIDiscount {
public:
    UIType GetUIType() const override { return UIType::Discount9999; }
};
