#pragma once
// The purchase panel of a pre-level booster: three of one kind for coins (400 for the line
// breaker and the rainbow, 500 for the bomb). With too few coins nothing is charged and the
// free-coins popup opens; on the map the purchase and pre-level panels close first. A purchase
// shows what it gave in the reward panel; the bought boosters are not picked by themselves.
#include "foundation/ui/BaseUIPanel.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

class UIBuyGameBeforeItem : public BaseUIPanel {
public:
    static constexpr int kAmount = 3;

    std::vector<std::shared_ptr<engine::Sprite>> PropSprites;
    int currentPropIndex = -1;
    int currentPropPrice = 0;
    engine::Ref<engine::Image> imageProps;
    engine::Ref<engine::Button> btnBuy;
    engine::Ref<engine::Button> btnFree;
    engine::Ref<engine::Button> btnBuyCoin;
    engine::Ref<engine::Text> textCoinCount;
    engine::Ref<engine::Text> textPrice;
    // The buy button's label: the price of the kind on offer.
    engine::Ref<engine::Text> textBuyPrice;
    engine::Ref<engine::Image> imagePanelBG;
    std::string animShow = "Show";
    std::string animHide = "Hide";

    void Configure(const nlohmann::json& settings) override;
    void OnPanelCreated() override;
    void OnPanelFirstFrame() override;
    void RefreshView() override;
    void Show() override;
    void Hide();
    void OnClose() override;
    void OnFrameCloseComplete() override;
    UIType GetUIType() const override { return UIType::BuyBeforeItem; }

    // Offers kind `i` (0 line breaker, 1 bomb, 2 rainbow).
    void Show(int i);
    void OnBuyButton();
    void OnFreeButton();
    void OnStoreButton();

    static int PriceOf(int kind);

private:
    // Too few coins: on the map both panels close first; the free-coins popup opens.
    void RequestStore();
};
