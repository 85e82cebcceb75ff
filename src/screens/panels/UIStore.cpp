/*
 * Runs the store panel and its item rows. The panel adapts to the active scene: sorting order,
 * title, close button and backdrop differ between the play scene and the others. A row looks up
 * its item in StaticConfigManager when it starts, writes the price and contents, and for a pack
 * hides the prop groups with nothing in them. A buy press travels from the row through UIManager
 * to the panel's BuyItem, which writes a log line and changes no data.
 */
#include "screens/panels/UIStore.h"

#include "screens/panels/PanelKit.h"

#include "data/level/Configure.h"
#include "data/player/GameDataManager.h"
#include "data/settings/StaticConfigManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "foundation/ui/UIManager.h"

#include <cstdio>
#include <nlohmann/json.hpp>

using namespace panelkit;

namespace {
bool InScene(const std::string& name) { return engine::SceneManager::GetActiveSceneName() == name; }
} // namespace

void UIStore::OnPanelCreated() {
    BaseUIPanel::OnPanelCreated();
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->sortingOrder = InScene(Configure::LevelPlay) ? kSortingOrderPlay : kSortingOrderElsewhere;
    btnFreeCoin = PartAt<engine::Button>(this, "Content/NoAds/Button");
    textCoinCount = PartAt<engine::Text>(this, "Content/GameObject/Text");
    goRawImage = ObjectRef(this, "Content/RawImage");
    scrollbarStore = ObjectRef(this, "Content/Scroll View/Scrollbar Vertical");
    TransTitle = ObjectRef(this, "Content/ImageTitle");
    // The map scene shows the raw image and has no use for closing, so the button is both hidden
    // and made unresponsive.
    if (InScene(Configure::LevelSelect)) {
        SetShown(goRawImage, true);
        SetShown(btnClose.get(), false);
        SetInteractable(btnClose, false);
    }
    OnClick(btnFreeCoin, [this] { OnFreeCoin(); });
}

void UIStore::OnPanelFirstFrame() {
    BaseUIPanel::OnPanelFirstFrame();
    // The play scene keeps the close button and drops the title; other scenes keep the title and
    // drop the button.
    if (InScene(Configure::LevelPlay))
        SetShown(TransTitle, false);
    else
        SetShown(btnClose.get(), false);
    RefreshView();
}

// Shows 0 while there is no data manager.
void UIStore::RefreshView() { SetText(textCoinCount, std::to_string(GameDataManager::Instance ? GameDataManager::Instance->CoinCount() : 0)); }

void UIStore::Update() {
    // The backdrop is written anew on each frame of the play scene, so a fade or a disabled image
    // set elsewhere does not last there. Other scenes keep their own backdrop.
    if (!InScene(Configure::LevelPlay)) return;
    if (auto* image = GetComponent<engine::Image>()) {
        image->SetEnabled(true);
        image->color = {0, 0, 0, kPlayBackdropAlpha};
    }
}

void UIStore::BuyItem(const std::string& itemName) { engine::Log::Info("Buy Item: ", itemName); }

// --- rows ---

void UIStoreItem::Configure(const nlohmann::json& s) { itemName = s.value("itemName", itemName); }

// Two decimals are printed first, then trailing zeros and a bare point are cut: 0.5 goes from
// "0.50" to "$0.5". The point stops the trimming, so 10 goes from "10.00" through "10." to "$10"
// and not to "$1".
std::string UIStoreItem::PriceText(float usd) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(usd));
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return "$" + s;
}

void UIStoreItem::Awake() {
    btnBuy = PartAt<engine::Button>(this, "Container/ButtonBuy");
    // The button may sit inside a container or directly under the row; both layouts work.
    if (!btnBuy) btnBuy = PartAt<engine::Button>(this, "ButtonBuy");
    // The price label is found by type inside the button, so its object may have any name.
    if (btnBuy) textPrice = engine::Ref<engine::Text>(btnBuy->gameObject()->GetComponentInChildren<engine::Text>(true));
    textTitle = PartAt<engine::Text>(this, "TextTitle");
    goCoins = ObjectRef(this, "Props/Coins");
    goLife = ObjectRef(this, "Props/Life");
    goAds = ObjectRef(this, "Props/Ads");
    goHammer = ObjectRef(this, "Props/Hammer");
    goBeforeRainbow = ObjectRef(this, "Props/BeforeRainbow");
    goSame = ObjectRef(this, "Props/Same");
    goBomb = ObjectRef(this, "Props/Bomb");
    textLife = PartAt<engine::Text>(this, "Props/Life/Text");
    textHammer = PartAt<engine::Text>(this, "Props/Hammer/Text");
    textBeforeRainbow = PartAt<engine::Text>(this, "Props/BeforeRainbow/Text");
    textSame = PartAt<engine::Text>(this, "Props/Same/Text");
    textBomb = PartAt<engine::Text>(this, "Props/Bomb/Text");
    imageInfinite = ObjectRef(this, "Props/Life/ImageInfinite");
    OnClick(btnBuy, [this] { OnBuy(); });
}

void UIStoreItem::Start() {
    // The id must be in place by now: Configure may replace the default "coin_1000", and this
    // lookup is made once.
    const ConfigData::SKUConfigData* data = StaticConfigManager::Instance().GetSKUConfigData(itemName);
    if (!data) return;  // the row keeps its layout's texts
    isPack = data->isPack;
    SetText(textPrice, PriceText(data->usd));
    if (goCoins)
        if (engine::Transform* t = goCoins->transform()->Find("Text"))
            if (auto* text = t->GetComponent<engine::Text>()) text->text = std::to_string(data->coinAmount);
    // A single item needs only its price and coin count. Its title and prop groups stay as laid
    // out; the rest is for packs.
    if (!isPack) return;
    SetText(textTitle, data->name);
    // The life time has three cases: 0 hides the group, -1 means unlimited and shows the picture
    // in place of the text, and another value is written in hours, so 24 becomes "24h".
    if (data->infiniteLifeTime == 0) {
        SetShown(goLife, false);
    } else if (data->infiniteLifeTime == -1) {
        SetText(textLife, "\u221e");
        SetShown(textLife.get(), false);
        SetShown(imageInfinite, true);
    } else {
        SetText(textLife, std::to_string(data->infiniteLifeTime) + "h");
    }
    // The ads group is hidden for packs whatever the item table says.
    SetShown(goAds, false);
    // An amount of 3 is written as "x3"; an amount of 0 hides the whole group, so the pack lists
    // only what it contains.
    auto amount = [](const engine::Ref<engine::GameObject>& group, const engine::Ref<engine::Text>& text, int n) {
        if (n == 0) {
            SetShown(group, false);
            return;
        }
        // appended rather than "x" + to_string(n): g++ 12 at -O2 warns falsely on that form
        std::string shown = "x";
        shown += std::to_string(n);
        SetText(text, shown);
    };
    amount(goHammer, textHammer, data->hammerAmount);
    amount(goBeforeRainbow, textBeforeRainbow, data->beforeRainbow);
    amount(goSame, textSame, data->same);
    amount(goBomb, textBomb, data->bomb);
}

void UIStoreItem::OnBuy() {
    engine::Log::Info("OnBuy()");
    // The row holds no reference to its panel and asks the registry at each press. Without a
    // registry or a store panel the press ends after the log line.
    if (!UIManager::Instance) return;
    if (engine::GameObject* store = UIManager::Instance->GetPanel(UIType::Store))
        if (auto* panel = store->GetComponent<UIStore>()) panel->BuyItem(itemName);
}

ENGINE_REGISTER_COMPONENT(UIStore)
ENGINE_REGISTER_COMPONENT(UIStoreItem)
