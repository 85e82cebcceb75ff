/*
 * Carries the popup from offer to purchase. Show records the booster and its price, and OnBuy
 * charges that recorded price, so the two fields belong together. Opening and closing are tweens
 * on the backdrop and the content; the object is deactivated when the backdrop's fade ends, so
 * Open has to stop those tweens before SlideIn starts new ones. The coin text is rewritten on
 * enable, on UI_Refresh and after a purchase.
 */
#include "screens/level/UIBuyProps.h"

#include "screens/level/UIBoosterItem.h"

#include "screens/panels/PanelKit.h"
#include "screens/panels/Price.h"
#include "screens/panels/UIVideoReward.h"

#include "board/controller/Booster.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/events/Messenger.h"
#include "foundation/ui/UIManager.h"

#include <nlohmann/json.hpp>

using namespace panelkit;

ENGINE_REGISTER_COMPONENT(UIBuyProps)

namespace {
// Gives null for a missing or non-string key, and Configure then keeps the sprite it had. The
// contains test has to come first, because operator[] on a const json object must not be used with
// an absent key.
std::shared_ptr<engine::Sprite> SpriteSetting(const nlohmann::json& s, const char* key) {
    if (!s.contains(key) || !s[key].is_string()) return nullptr;
    return engine::Sprite::LoadForInterface(s[key].get<std::string>());
}
int Coins() { return GameDataManager::Instance ? GameDataManager::Instance->CoinCount() : 0; }
} // namespace

void UIBuyProps::Configure(const nlohmann::json& s) {
    if (auto sp = SpriteSetting(s, "spriteSingleBooster")) spriteSingleBooster = sp;
    if (auto sp = SpriteSetting(s, "spriteBombBooster")) spriteBombBooster = sp;
    if (auto sp = SpriteSetting(s, "spriteSameBooster")) spriteSameBooster = sp;
    imageBoosterPath_ = s.value("imageBooster", imageBoosterPath_);
}

// The bar, the picture and the content are looked up only if they are not already set; the other
// parts are taken from their fixed paths.
void UIBuyProps::Awake() {
    if (!boosterUI) boosterUI = engine::Ref<Booster>(FindBoosterBar(gameObject()));
    if (!imageBooster) imageBooster = PartAt<engine::Image>(this, imageBoosterPath_);
    txtCoinCount = PartAt<engine::Text>(this, "Content/UserCoin/txCoin");
    textMagicPrice = PartAt<engine::Text>(this, "Content/ButtonBuyBooster/txMagicPrice");
    btnClose = PartAt<engine::Button>(this, "Content/ButtonClose");
    btnBuyBooster = PartAt<engine::Button>(this, "Content/ButtonBuyBooster");
    btnPlusCoin = PartAt<engine::Button>(this, "Content/UserCoin/btnPlusCoin");
    if (!contentGo) contentGo = ObjectRef(this, "Content");
    if (auto* t = ObjectAt(this, "StartPos")) startPosTrans = engine::Ref<engine::Transform>(t->transform());
    if (auto* t = ObjectAt(this, "EndPos")) endPosTrans = engine::Ref<engine::Transform>(t->transform());
    // The backdrop sits on the popup's own object, outside the content's CanvasGroup, so it needs
    // a fade of its own.
    backdrop_ = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    OnClick(btnClose, [this] { OnClose(); });
    OnClick(btnBuyBooster, [this] { OnBuy(); });
    OnClick(btnPlusCoin, [this] { OnPlusCoin(); });
}

// Brings the coin text up to date each time the waiting popup is activated.
void UIBuyProps::OnEnable() { RefreshView(); }

void UIBuyProps::Start() {
    Messenger::AddListener(MessageEvents::UI_Refresh, Callback::Of<UIBuyProps>(this, &UIBuyProps::RefreshView));
    // Lets OnDestroy skip the removal when the popup goes before Start has added the listener.
    subscribed_ = true;
}

void UIBuyProps::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    Messenger::RemoveListener(MessageEvents::UI_Refresh, Callback::Of<UIBuyProps>(this, &UIBuyProps::RefreshView));
}

void UIBuyProps::RefreshView() { SetText(txtCoinCount, std::to_string(Coins())); }

// OnClose leaves the group at alpha 0, so without this a reopened dialog would stay invisible. It
// has to follow Open, which stops a fade that would pull the alpha down again.
void UIBuyProps::EnsureContent() {
    if (!contentGo) contentGo = ObjectRef(this, "Content");
    if (!contentGo) return;
    auto* group = contentGo->GetComponent<engine::CanvasGroup>();
    if (!group) group = contentGo->AddComponent<engine::CanvasGroup>();
    group->alpha = 1;
}

// The bar is searched for among the parents, so that lookup has to come before the popup is moved
// away from them.
void UIBuyProps::Open() {
    // Under the bar the popup would be laid out in the bar's small rectangle: its canvas goes to
    // the scene root, where it is a screen of its own.
    if (!boosterUI) boosterUI = engine::Ref<Booster>(gameObject()->GetComponentInParent<Booster>());
    // Once the popup is at the root it has no parent, and later openings skip the move.
    if (GetComponent<engine::Canvas>() && transform()->parent()) transform()->SetParent(nullptr, false);
    gameObject()->SetActive(true);
    // A close still fading out would deactivate the popup that opens now.
    if (backdrop_) engine::DOKill(backdrop_.get());
    if (contentGo) {
        // The slide and the group's fade run on different targets, so each is stopped separately.
        engine::DOKill(contentGo->transform());
        if (auto* group = contentGo->GetComponent<engine::CanvasGroup>()) engine::DOKill(group);
    }
}

void UIBuyProps::SlideIn() {
    if (backdrop_) {
        // Starts from clear black whatever alpha an interrupted fade left behind.
        backdrop_->color = {0, 0, 0, 0};
        engine::DOFade(backdrop_.get(), kBackdropAlpha, kFade);
    }
    // The whole start position is set but only y is tweened, so x and z stay those of StartPos.
    if (contentGo && startPosTrans) contentGo->transform()->SetLocalPosition(startPosTrans->localPosition());
    if (contentGo && endPosTrans)
        engine::DOLocalMoveY(contentGo->transform(), endPosTrans->localPosition().y, kSlide)->SetEase(engine::Ease::OutQuint);
}

void UIBuyProps::Show(BoosterType boosterType) {
    Open();
    EnsureContent();
    PlayDialogOut();
    currentBoosterType = boosterType;
    SlideIn();
    if (imageBooster) {
        switch (boosterType) {
        case BoosterType::BombDestroy: imageBooster->sprite = spriteBombBooster; break;
        case BoosterType::SingleDestroy: imageBooster->sprite = spriteSingleBooster; break;
        // Stands for SameDestroy and for any type without a picture of its own.
        default: imageBooster->sprite = spriteSameBooster; break;
        }
    }
    // Stored so that OnBuy charges the number shown here.
    currentBoosterPrice = Price::GetMagicPrice(boosterType);
    SetText(textMagicPrice, std::to_string(currentBoosterPrice));
}

void UIBuyProps::Show() {
    PlayDialogOut();
    Open();
    SlideIn();
}

// Checks the coins, then gets the reward panel, and only then takes payment. With 100 coins, a
// price of 90 and 2 boosters owned, the player ends with 10 coins and 5 boosters. Having exactly
// the price is enough.
void UIBuyProps::OnBuy() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundBuyMagic();
    GameDataManager* data = GameDataManager::Instance.get();
    if (!data || data->CoinCount() < currentBoosterPrice) {
        if (UIManager::Instance) UIManager::Instance->ShowPanel(UIType::Store);
        return;
    }
    // One reward panel at a time: while an earlier purchase's is open, nothing is bought.
    engine::GameObject* panel = UIManager::Instance ? UIManager::Instance->ShowAndGetPanel(UIType::VideoReward) : nullptr;
    if (!panel) return;
    // What a purchase of each booster adds to, shows and records; any other offer buys nothing.
    struct Sale {
        BoosterType type;
        // A getter and a setter per booster let one loop serve all three counts.
        int (GameDataManager::*owned)() const;
        void (GameDataManager::*setOwned)(int);
        VideoRewardType kind;
        const char* eventText;
    };
    static constexpr Sale kSales[] = {
        {BoosterType::SameDestroy, &GameDataManager::SameBoosterCount, &GameDataManager::SetSameBoosterCount, VideoRewardType::Same,
         "BUY_BoosterItem_SameDestroy:Level "},
        {BoosterType::BombDestroy, &GameDataManager::BombBoosterCount, &GameDataManager::SetBombBoosterCount, VideoRewardType::Bomb,
         "BUY_BoosterItem_BombDestroy:Level "},
        {BoosterType::SingleDestroy, &GameDataManager::SingleBoosterCount, &GameDataManager::SetSingleBoosterCount,
         VideoRewardType::Hammer, "BUY_BoosterItem_SingleDestroy:Level "},
    };
    for (const Sale& sale : kSales) {
        // The types in the table differ, so at most one row sells. Payment is taken inside the
        // loop, so an offer without a row costs nothing.
        if (sale.type != currentBoosterType) continue;
        data->SetCoinCount(data->CoinCount() - currentBoosterPrice);
        (data->*sale.setOwned)((data->*sale.owned)() + kAmount);
        const int level = LevelLoader::Instance ? LevelLoader::Instance->level : 0;
        // The count is read after the payment, so the event records the balance that is left.
        DesignEvent(sale.eventText + std::to_string(level) + ":Current Coin " + std::to_string(data->CoinCount()));
        if (auto* reward = panel->GetComponent<UIVideoReward>()) reward->SetItem(sale.kind, kAmount);
    }
    // The new counts are drawn directly, as this method sends no UI_Refresh itself.
    if (boosterUI) boosterUI->RefreshView();
    RefreshView();
}

void UIBuyProps::OnPlusCoin() {
    PlayClick();
    if (UIManager::Instance) UIManager::Instance->ShowPanel(UIType::Store);
}

void UIBuyProps::OnClose() {
    // The fade may end after the popup is destroyed, so the callback tests this reference before
    // using it.
    engine::Ref<UIBuyProps> self(this);
    if (backdrop_) {
        // The object stays active until this fade ends. At 0.6 seconds it matches the slide and
        // outlasts the dialog's 0.5 second fade, so neither is cut short.
        engine::DOFade(backdrop_.get(), 0, kFade)->OnComplete([self] {
            if (!self) return;
            self->gameObject()->SetActive(false);
            if (self->contentGo && self->startPosTrans)
                self->contentGo->transform()->SetLocalPosition(self->startPosTrans->localPosition());
        });
    } else {
        // With no backdrop there is no fade to wait for, so the popup goes at once.
        gameObject()->SetActive(false);
    }
    if (contentGo) {
        if (auto* group = contentGo->GetComponent<engine::CanvasGroup>()) engine::DOFade(group, 0, kDialogFadeOut);
        if (startPosTrans)
            engine::DOLocalMoveY(contentGo->transform(), startPosTrans->localPosition().y, kSlide)->SetEase(engine::Ease::OutQuint);
    }
    PlayClick();
}
