#pragma once
// The ads manager, as a recording stand-in until the ads layer is built: the screens ask it to
// hide the banner, to record the current screen for analytics, to show the app-open ad, whether a
// rewarded video is ready, to show one, to show an interstitial for a place, and to send the
// level win and loss events. It shows no ads: each call is logged and recorded (StandInCalls);
// the screen record and the level events also go to the analytics events file. A long-lived scene
// object with one instance.
//
// The desktop stand-in never holds a rewarded video. Tests load one (standInVideoLoaded) and end
// a show with FinishStandInVideo.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"
#include "services/ads/ShowAdsMenu.h"

#include <functional>
#include <memory>
#include <string>

// A callback of a rewarded show. One bound to an owner never runs once the owner is gone.
class AdsAction {
public:
    AdsAction() = default;
    explicit AdsAction(std::function<void()> fn) : fn_(std::move(fn)) {}
    AdsAction(const engine::Object& owner, std::function<void()> fn)
        : fn_(std::move(fn)), owner_(owner.LifetimeToken()), bound_(true) {}
    // Runs it unless its owner is gone; says whether it ran.
    bool Run() const;
    bool empty() const { return !fn_; }

private:
    std::function<void()> fn_;
    std::weak_ptr<int> owner_;
    bool bound_ = false;
};

class AdmobManager : public engine::Behaviour {
public:
    static inline engine::SingleInstance<AdmobManager> Instance;

    // Stand-in only: a rewarded video is loaded.
    static inline bool standInVideoLoaded = false;

    void Awake() override;
    void OnDestroy() override;

    void ShowBanner(bool bShow);
    // Sets "Player_Current_Screen" to "AND_" + the active scene, with "_Level_" + the current
    // level in the play scene.
    void firebase_AnalyticHitScreen();
    // The stand-in never holds an app-open ad, so nothing shows.
    void ShowAdAppOpenIfAvailable();

    // The level holder's level is at least the level gate of the banner and the Win and Lose
    // interstitials.
    static bool CanShowAd();
    // Recorded; the stand-in shows nothing.
    void ShowInterstitialAds(ShowAdsMenu eAdsMenu);

    // Only when a video is loaded: shows it; `WatchVideo_Success` runs when the reward is earned,
    // `WatchVideo_Failse` when the video fails or closes without one. Otherwise nothing at all.
    // The form with an owner runs neither once the owner is gone.
    static void ShowVideoAds(std::function<void()> WatchVideo_Success, std::function<void()> WatchVideo_Failse);
    static void ShowVideoAds(const engine::Object& owner, std::function<void()> WatchVideo_Success,
                             std::function<void()> WatchVideo_Failse);
    static bool CheckVideoAdsAvailable();
    // Stand-in only: ends the show in progress, rewarded or not. False when none is.
    static bool FinishStandInVideo(bool rewarded);

    void firebase_AnalyticLogEvent_WIN(int iLevel);
    void firebase_AnalyticLogEvent_LOSE(int iLevel);

    // The screen record's value for a scene and level.
    static std::string ScreenPropertyValue(const std::string& sceneName, int level);

private:
    void LogLevelComplete(const std::string& operation, const std::string& event, int level);
    static inline AdsAction pendingOk_, pendingSkip_;
    static inline bool showing_ = false;
};
