/*
 * Runs the popup's two ad offers and pays their coins. A rewarded video reports back through the
 * two callbacks passed with the request, while an interstitial pays through a closed handler that
 * has to be on the ad before it closes. OnEnable puts that handler on the manager's current
 * interstitial, IEReAddEvent moves on to the next one, and OnDisable removes them all. attached_
 * records which ad holds which handler id. Both rewards end in AddCoins followed by a notice.
 */
#include "services/server/VideoFreeCoinController.h"

#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "data/settings/ConfigureGame.h"
#include "data/settings/SceneSetting.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/util/Yielders.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "services/ads/AdmobManager.h"

#include <nlohmann/json.hpp>

ENGINE_REGISTER_COMPONENT(VideoFreeCoinController)

void VideoFreeCoinController::Configure(const nlohmann::json& s) {
    Behaviour::Configure(s);
    // Settings that are not an object leave the three paths at their defaults from the class.
    if (!s.is_object()) return;
    TakeSceneSetting(s, "VideoFreeCoinController", "txNotif", notifPath_);
    TakeSceneSetting(s, "VideoFreeCoinController", "pObjPack_AdmobAds", videoPath_);
    TakeSceneSetting(s, "VideoFreeCoinController", "pObjPack_AdmobAds_Full", fullPath_);
}

void VideoFreeCoinController::Awake() {
    auto find = [this](const std::string& path) -> engine::GameObject* {
        engine::Transform* t = transform()->Find(path);
        if (!t) engine::Log::Error("VideoFreeCoinController: no child \"", path, "\"");
        return t ? t->gameObject() : nullptr;
    };
    // Only the text needs the null test, because GetComponent is called on the found object. The
    // two packs may be bound to null, which Start checks.
    if (auto* g = find(notifPath_)) txNotif = engine::Ref<engine::Text>(g->GetComponent<engine::Text>());
    pObjPack_AdmobAds = engine::Ref<engine::GameObject>(find(videoPath_));
    pObjPack_AdmobAds_Full = engine::Ref<engine::GameObject>(find(fullPath_));
    RegisterInvokable("OnClickBtn_ShowAdmobVideoAds", [this] { OnClickBtn_ShowAdmobVideoAds(); });
    RegisterInvokable("OnClickBtn_ShowAdmobVideoAdsFull", [this] { OnClickBtn_ShowAdmobVideoAdsFull(); });
    RegisterInvokable("PlaySoundClick", [this] { PlaySoundClick(); });
}

void VideoFreeCoinController::OnEnable() { AttachToCurrent(); }

namespace {
// A button's label names what its ad pays: "{0}" in the template's text is the amount.
void ShowAmount(engine::GameObject* pack, int amount) {
    engine::Text* label = pack ? pack->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (!label) return;
    // Only the first "{0}" is replaced: "+{0}" with 50 becomes "+50". Once replaced the
    // placeholder is gone, so a later call with another amount would change nothing.
    if (auto at = label->text.find("{0}"); at != std::string::npos) label->text.replace(at, 3, std::to_string(amount));
}
} // namespace

// Availability is read once here, so an ad that finishes loading later does not bring its button
// back. Without an ads manager both offers are hidden.
void VideoFreeCoinController::Start() {
    AdmobManager* ads = AdmobManager::Instance.get();
    if (pObjPack_AdmobAds) pObjPack_AdmobAds->SetActive(ads && ads->CheckAdmob_RewardAvailable());
    if (pObjPack_AdmobAds_Full) pObjPack_AdmobAds_Full->SetActive(ads && ads->CheckAdmobFull_Available());
    if (ConfigureGame* c = ConfigureGame::Instance.get()) {
        ShowAmount(pObjPack_AdmobAds.get(), c->admobCoin);
        ShowAmount(pObjPack_AdmobAds_Full.get(), c->admobFullCoin);
    }
}

void VideoFreeCoinController::OnDisable() {
    // Every interstitial the handler was put on lets go of it, not only the current one: a
    // dropped interstitial that closes later never reaches a closed popup.
    DetachFromAll();
}

// Does nothing when there is no manager or no interstitial, and then attached_ gets no entry
// either. The callback holds a Ref and tests it before calling into the popup.
void VideoFreeCoinController::AttachToCurrent() {
    AdmobManager* ads = AdmobManager::Instance.get();
    if (!ads || !ads->m_pInterstitialAds) return;
    engine::Ref<VideoFreeCoinController> self(this);
    int id = ads->AddInterstitialClosedHandler(ads->m_pInterstitialAds, [self] {
        if (self) self->AdsFullShowComplete();
    });
    // The ad is kept as a weak_ptr, so this list does not hold a replaced interstitial alive. The
    // id is what the manager needs to remove the handler.
    attached_.push_back({ads->m_pInterstitialAds, id});
}

// Touches only the entries of the manager's present interstitial. One that was shown and has since
// been replaced keeps its handler, so its close can still pay; DetachFromAll clears it later.
void VideoFreeCoinController::DetachFromCurrent() {
    AdmobManager* ads = AdmobManager::Instance.get();
    if (!ads || !ads->m_pInterstitialAds) return;
    for (auto it = attached_.begin(); it != attached_.end();) {
        if (it->ad.lock() == ads->m_pInterstitialAds) {
            ads->RemoveInterstitialClosedHandler(ads->m_pInterstitialAds, it->id);
            // erase returns the next entry, so the loop advances only in the other branch.
            it = attached_.erase(it);
        } else {
            ++it;
        }
    }
}

void VideoFreeCoinController::DetachFromAll() {
    for (auto& a : attached_)
        if (auto ad = a.ad.lock()) {
            // Ads that no longer exist fail the lock and are skipped. The list is emptied in
            // either case, so a second call has nothing left to remove.
            if (AdmobManager* ads = AdmobManager::Instance.get()) ads->RemoveInterstitialClosedHandler(ad, a.id);
        }
    attached_.clear();
}

void VideoFreeCoinController::OnClickBtn_ShowAdmobVideoAds() {
    if (AdmobManager* ads = AdmobManager::Instance.get())
        ads->ShowRewardVideoAds(*this, [this] { OnRewardAdsFinished(); }, [this] { OnAdsSkiped(); });
    StartCoroutine(IEPlaySoundCoinAdd());
}

void VideoFreeCoinController::OnClickBtn_ShowAdmobVideoAdsFull() {
    if (AdmobManager* ads = AdmobManager::Instance.get()) ads->ShowInterstitialAds(ShowAdsMenu::FreeCoin);
    StartCoroutine(IEPlaySoundCoinAdd());
    // The press replaced the manager's interstitial (after a show, or when none was loaded): the
    // handler follows it, so an interstitial watched later in this opening still pays.
    StartCoroutine(IEReAddEvent());
}

void VideoFreeCoinController::PlaySoundClick() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundButtonClick();
}

// The count is raised before the event is built, so CurCoin is the balance after the reward. With
// 100 coins, level 12 and 50 from "AdmobVideo", the event is
// "WATCHADSFREECOIN_AdmobVideo:CurLevel_12:CurCoin_150:AddAmount_50". Without a level loader the
// level is sent as 0.
void VideoFreeCoinController::AddCoins(int amount, const char* network) {
    GameDataManager* data = GameDataManager::Instance.get();
    if (!data) {
        engine::Log::Error("VideoFreeCoinController: no player record; ", amount, " coins not added");
        return;
    }
    data->SetCoinCount(data->CoinCount() + amount);
    StartCoroutine(IEPlaySoundCoinAdd());
    int level = LevelLoader::Instance ? LevelLoader::Instance->level : 0;
    sdk::SecondAnalytics::NewDesignEvent(std::string("WATCHADSFREECOIN_") + network + ":CurLevel_" + std::to_string(level) +
                                         ":CurCoin_" + std::to_string(data->CoinCount()) +
                                         ":AddAmount_" + std::to_string(amount));
}

// Without ConfigureGame the amount is 0: the balance stays as it was and the notice says "+0
// coins".
void VideoFreeCoinController::OnRewardAdsFinished() {
    engine::Log::Info("Admob Ads Reward _________________________ HandleRewardBasedVideoRewarded");
    int amount = ConfigureGame::Instance ? ConfigureGame::Instance->admobCoin : 0;
    AddCoins(amount, "AdmobVideo");
    StartCoroutine(IEShowNotif(RewardText(amount)));
}

void VideoFreeCoinController::OnAdsSkiped() { StartCoroutine(IEShowNotif(kSkippedText)); }

// Called by the closed handler, not by the button. Besides paying, it starts IEReAddEvent so that
// the handler moves to the interstitial the manager holds next.
void VideoFreeCoinController::AdsFullShowComplete() {
    engine::Log::Info("Admob Full Ads Reward _________________________ AdsFullShowComplete");
    int amount = ConfigureGame::Instance ? ConfigureGame::Instance->admobFullCoin : 0;
    AddCoins(amount, "AdmobFull");
    StartCoroutine(IEReAddEvent());
    StartCoroutine(IEShowNotif(RewardText(amount)));
}

void VideoFreeCoinController::ShowNotif(const std::string& strText) { StartCoroutine(IEShowNotif(strText)); }

// The detach covers the case where the manager still holds the same interstitial: a second handler
// on it would pay twice for one close. Waiting for the end of the frame lets the manager swap its
// interstitial before AttachToCurrent reads it.
engine::Routine VideoFreeCoinController::IEReAddEvent() {
    DetachFromCurrent();
    co_await Yielders::EndOfFrame();
    AttachToCurrent();
}

// The text is taken by value because the coroutine outlives the call; a reference to the caller's
// temporary would dangle after the first wait. The notice appears after 0.5 s and is cleared 2.1 s
// later, at 2.6 s. txNotif is tested again after the second wait, since it may have gone in
// between.
engine::Routine VideoFreeCoinController::IEShowNotif(std::string strText) {
    co_await Yielders::GetWaitForSeconds(kNoticeDelay);
    if (txNotif) {
        txNotif->text = strText;
        txNotif->gameObject()->SetActive(true);
    }
    co_await Yielders::GetWaitForSeconds(kNoticeTime);
    if (txNotif) {
        txNotif->text = "";
        txNotif->gameObject()->SetActive(false);
    }
}

engine::Routine VideoFreeCoinController::IEPlaySoundCoinAdd() {
    co_await engine::NextFrame();
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundAddCoin();
}
