#pragma once
// The store: item rows read from the store item table. The game sells nothing, so nothing opens it
// (a store request opens the free-coins popup instead) and its buy buttons only log.
#include "foundation/ui/BaseUIPanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

class UIStore : public BaseUIPanel {
public:
    static constexpr int kSortingOrderPlay = 80;
    static constexpr int kSortingOrderElsewhere = 40;
    static constexpr float kPlayBackdropAlpha = 0.546875f;

    engine::Ref<engine::Button> btnFreeCoin;
    engine::Ref<engine::Text> textCoinCount;
    engine::Ref<engine::GameObject> goRawImage;
    engine::Ref<engine::GameObject> scrollbarStore;
    engine::Ref<engine::GameObject> TransTitle;

    void OnPanelCreated() override;
    void OnPanelFirstFrame() override;
    void RefreshView() override;
    void Update() override;
    UIType GetUIType() const override { return UIType::Store; }

    void OnFreeCoin() {}
    void BuyItem(const std::string& itemName);
};

// One row of the store, filled from the store item table by its item id.
class UIStoreItem : public engine::Behaviour {
public:
    std::string itemName = "coin_1000";
    bool isPack = false;
    engine::Ref<engine::Button> btnBuy;
    engine::Ref<engine::Text> textPrice;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::GameObject> goCoins, goLife, goAds, goHammer, goBeforeRainbow, goSame, goBomb;
    engine::Ref<engine::Text> textLife, textHammer, textBeforeRainbow, textSame, textBomb;
    engine::Ref<engine::GameObject> imageInfinite;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void OnBuy();

    // "$" and the price as a decimal number ("$0.99", "$19.99", "$2").
    static std::string PriceText(float usd);
};
