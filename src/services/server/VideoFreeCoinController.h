#pragma once
// The free-coins-by-video popup ("Prefabs/UI/FreeCoinByVideo"): watch a rewarded video for
// ConfigureGame.admobCoin coins, or an interstitial for ConfigureGame.admobFullCoin. Each offer
// shows only when its ad was loaded as the popup opened. The interstitial's reward comes with its
// closed event, which the popup follows from each shown interstitial to the next one.
#include "engine/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Text;
}
namespace sdk::ads {
class InterstitialAd;
}

class VideoFreeCoinController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "Prefabs/UI/FreeCoinByVideo";
    static constexpr float kNoticeDelay = 0.5f;
    static constexpr float kNoticeTime = 2.1f;

    engine::Ref<engine::Text> txNotif;
    engine::Ref<engine::GameObject> pObjPack_AdmobAds;
    engine::Ref<engine::GameObject> pObjPack_AdmobAds_Full;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void OnClickBtn_ShowAdmobVideoAds();
    void OnClickBtn_ShowAdmobVideoAdsFull();
    void PlaySoundClick();

    void OnRewardAdsFinished();
    void OnAdsSkiped();
    void AdsFullShowComplete();
    void ShowNotif(const std::string& strText);

    engine::Routine IEShowNotif(std::string strText);
    engine::Routine IEPlaySoundCoinAdd();
    engine::Routine IEReAddEvent();

    static std::string RewardText(int amount) { return " Successful get rewarded \n +" + std::to_string(amount) + " coins! "; }
    static constexpr const char* kSkippedText = "Video was skipped.\n You lose your Reward!";

private:
    void AddCoins(int amount, const char* network);
    // The closed handler on the ads manager's current interstitial.
    void AttachToCurrent();
    void DetachFromCurrent();
    void DetachFromAll();

    std::string notifPath_ = "TextNotif", videoPath_ = "Content/PackVideo", fullPath_ = "Content/PackFull";
    struct Attached {
        std::weak_ptr<sdk::ads::InterstitialAd> ad;
        int id;
    };
    std::vector<Attached> attached_;
};
