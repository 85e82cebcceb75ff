/*
 * Sells one kind of pre-level booster at a time. OnPanelCreated finds the parts and wires the
 * buttons; Show(int) then sets the kind and its price, which OnBuyButton relies on, so it has to
 * run before a purchase. A purchase moves coins and boosters in the player data, then tells the
 * reward panel and the analytics. Closing goes through the hide animation if the animator has one,
 * and otherwise straight to OnFrameCloseComplete.
 */
#include "screens/panels/UIBuyGameBeforeItem.h"

#include "screens/panels/PanelKit.h"
#include "screens/panels/UIVideoReward.h"

#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Scene.h"
#include "foundation/ui/UIManager.h"

#include <array>
#include <nlohmann/json.hpp>

using namespace panelkit;

namespace {
// Both tables are indexed by currentPropIndex and must keep the order of the cases in AddOwned, as
// must the configured PropSprites.
constexpr std::array<const char*, 3> kEventNames{"BUY_BeginItem_ColRow:Level ", "BUY_BeginItem_Bomb:Level ", "BUY_BeginItem_Same:Level "};
constexpr std::array<VideoRewardType, 3> kRewardKinds{VideoRewardType::BeforeColRow, VideoRewardType::BeforeBomb, VideoRewardType::BeforeSame};

void AddOwned(int kind, int amount) {
    GameDataManager* d = GameDataManager::Instance.get();
    if (!d) return;
    switch (kind) {
    case 0: d->SetGameBeforeItemColRowBreaker(d->GameBeforeItemColRowBreaker() + amount); break;
    case 1: d->SetGameBeforeItemBombBreaker(d->GameBeforeItemBombBreaker() + amount); break;
    case 2: d->SetGameBeforeItemRainbow(d->GameBeforeItemRainbow() + amount); break;
    default: break;
    }
}

int Coins() { return GameDataManager::Instance ? GameDataManager::Instance->CoinCount() : 0; }
} // namespace

int UIBuyGameBeforeItem::PriceOf(int kind) { return kind == 1 ? 500 : 400; }

void UIBuyGameBeforeItem::Configure(const nlohmann::json& s) {
    animShow = s.value("animShow", animShow);
    animHide = s.value("animHide", animHide);
    PropSprites.clear();
    // An entry that is not a string still takes its place as null, so the sprites after it keep
    // matching their kinds.
    if (s.contains("PropSprites") && s["PropSprites"].is_array())
        for (auto& p : s["PropSprites"]) PropSprites.push_back(p.is_string() ? engine::Sprite::Load(p.get<std::string>()) : nullptr);
}

void UIBuyGameBeforeItem::OnPanelCreated() {
    BaseUIPanel::OnPanelCreated();
    btnFree = PartAt<engine::Button>(this, "Content/ButtonFree");
    btnBuy = PartAt<engine::Button>(this, "Content/ButtonBuy");
    btnBuyCoin = PartAt<engine::Button>(this, "Content/Price/ButtonStore");
    OnClick(btnFree, [this] { OnFreeButton(); });
    OnClick(btnBuy, [this] { OnBuyButton(); });
    OnClick(btnBuyCoin, [this] { OnStoreButton(); });
    // The free button stays off until Show(int) has chosen a kind.
    SetInteractable(btnFree, false);
    imageProps = PartAt<engine::Image>(this, "Content/ImageProps");
    textCoinCount = PartAt<engine::Text>(this, "Content/ButtonCoin/Text");
    textPrice = PartAt<engine::Text>(this, "Content/Price/Text");
    textBuyPrice = PartAt<engine::Text>(this, "Content/ButtonBuy/Text");
    RefreshView();
    imagePanelBG = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    // Black at about 77% opacity, so the scene behind shows through dimly.
    if (imagePanelBG) imagePanelBG->color = {0, 0, 0, 197 / 255.0f};
}

void UIBuyGameBeforeItem::OnPanelFirstFrame() {
    BaseUIPanel::OnPanelFirstFrame();
    if (mAnimator) mAnimator->SetTrigger(animShow);
}

void UIBuyGameBeforeItem::RefreshView() {
    SetText(textCoinCount, std::to_string(Coins()));
    SetText(textPrice, std::to_string(Coins()));
}

void UIBuyGameBeforeItem::Show() { gameObject()->SetActive(true); }

void UIBuyGameBeforeItem::Hide() { gameObject()->SetActive(false); }

// An index without a sprite leaves the previous picture in place. The index is stored unchecked;
// OnBuyButton is where one outside 0 to 2 is refused.
void UIBuyGameBeforeItem::Show(int i) {
    currentPropIndex = i;
    if (imageProps && i >= 0 && static_cast<size_t>(i) < PropSprites.size()) imageProps->sprite = PropSprites[static_cast<size_t>(i)];
    gameObject()->SetActive(true);
    SetInteractable(btnFree, true);
    currentPropPrice = PriceOf(i);
    SetText(textPrice, std::to_string(Coins()));
    SetText(textBuyPrice, std::to_string(currentPropPrice));
}

void UIBuyGameBeforeItem::RequestStore() {
    // Only the map scene has the pre-level panel to close; elsewhere this panel stays open under
    // the store.
    if (engine::SceneManager::GetActiveSceneName() == Configure::LevelSelect) {
        OnClose();
        if (UIManager::Instance) UIManager::Instance->HidePanel(UIType::LevelInfo, true);
    }
    if (UIManager::Instance) UIManager::Instance->ShowPanel(UIType::Store);
}

void UIBuyGameBeforeItem::OnBuyButton() {
    GameDataManager* data = GameDataManager::Instance.get();
    // currentPropIndex starts at -1, so a click before any kind is chosen buys nothing. The check
    // also guards the table lookups below.
    if (!data || currentPropIndex < 0 || currentPropIndex > 2) return;
    // Kept because the event at the end reports the balance before the purchase. With 1000 coins,
    // a bomb purchase leaves 500, adds 3 bombs and reports "Current Coin 1000".
    const int before = data->CoinCount();
    // A balance equal to the price is enough.
    if (before < currentPropPrice) {
        RequestStore();
        return;
    }
    // Paid first: the boosters are granted only once the coins are taken.
    data->SetCoinCount(before - currentPropPrice);
    AddOwned(currentPropIndex, kAmount);
    const auto k = static_cast<size_t>(currentPropIndex);
    if (UIVideoReward* reward = UIVideoReward::OpenForGrant()) reward->AddGrant(kRewardKinds[k], kAmount);
    const int level = LevelLoader::Instance ? LevelLoader::Instance->level : 0;
    DesignEvent(kEventNames[k] + std::to_string(level) + ":Current Coin " + std::to_string(before));
}

void UIBuyGameBeforeItem::OnStoreButton() { RequestStore(); }

void UIBuyGameBeforeItem::OnFreeButton() { Hide(); }

// With a hide state this only starts the animation and the panel still exists on return;
// OnFrameCloseComplete does the actual removal.
void UIBuyGameBeforeItem::OnClose() {
    if (mAnimator && mAnimator->HasState(animHide)) {
        mAnimator->SetTrigger(animHide);
        return;
    }
    OnFrameCloseComplete();
}

void UIBuyGameBeforeItem::OnFrameCloseComplete() {
    // The manager may hold another object for this type, or none. Only its own panel is closed
    // through it; any other instance destroys itself.
    if (UIManager::Instance && UIManager::Instance->GetPanel(UIType::BuyBeforeItem) == gameObject())
        UIManager::Instance->HidePanel(UIType::BuyBeforeItem, true);
    else
        engine::Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(UIBuyGameBeforeItem)
