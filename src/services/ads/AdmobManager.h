#pragma once
// The game's ads manager: the bottom banner, interstitials with their per-place rules, the
// rewarded video and its settlement, and the app-open ad shown when the app comes back. It also
// starts the remote settings and the two analytics services. A long-lived scene object with one
// instance, reached through `Instance`.
//
// Every ad event comes from the ad network's thread and is handed to the main thread (in arrival
// order) before any of it runs. The desktop build talks to the simulated ad network
// (sdk/ads/SimulatedAdNetwork.h); tests put a network of their own in `networkFactory`.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"
#include "sdk/ads/Ads.h"
#include "sdk/remote/RemoteConfig.h"
#include "services/ads/MainThreadInbox.h"
#include "services/ads/ShowAdsMenu.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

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
    using UtcTime = std::chrono::system_clock::time_point;

    static inline engine::SingleInstance<AdmobManager> Instance;

    // --- injection (tests; the desktop build leaves these unset) ---
    // The ad network; unset: the simulated network with `simulatedNetwork` settings.
    static inline std::function<std::shared_ptr<sdk::ads::AdNetwork>()> networkFactory;
    // The remote-configuration service; unset: over HTTP from ConfigureGame's remote settings URL.
    static inline std::function<std::shared_ptr<sdk::remote::RemoteConfigService>()> remoteConfigFactory;
    // The UTC clock; unset: the system clock.
    static inline std::function<UtcTime()> utcClock;

    // --- scene settings ---
    bool m_bIsUseBannerAds = true;
    bool m_bIsUseInterstitialAds = true;
    bool m_bIsUseAdmobRewardVideoAds = true;
    bool m_bIsUseAdmobAppOpenAds = true;
    std::string m_sAndroidBannerID = "sim-banner-1";
    std::string m_sAndroidInterstitialID = "sim-interstitial-1";
    std::string m_sAndroidRewardVideoID = "sim-rewarded-1";
    std::string m_sAndroidAppOpenID = "sim-app-open-1";
    sdk::ads::AdPosition m_eBannerPosition = sdk::ads::AdPosition::Bottom;

    // --- state ---
    bool m_bIsShowBannerOnLoad = false;
    bool bIsOpenFirstInThisSession = true;
    int m_nMaxCountMenuHome = 1, m_nMaxCountMenuMap = 1, m_nMaxCountMenuGameplay = 1, m_nMaxCountMenuWin = 1,
        m_nMaxCountMenuLose = 1, m_nMaxCountMenuUpLevel = 1, m_nMaxCountPause = 1;
    int m_nCountMenuHome = 1, m_nCountMenuMap = 1, m_nCountMenuGameplay = 1, m_nCountMenuWin = 1, m_nCountMenuLose = 1,
        m_nCountMenuUpLevel = 1, m_nCountMenuPause = 1;
    std::shared_ptr<sdk::ads::BannerView> m_pBannerView;
    std::shared_ptr<sdk::ads::InterstitialAd> m_pInterstitialAds;
    std::shared_ptr<sdk::ads::RewardedAd> rewardBasedVideoAd;
    std::shared_ptr<sdk::ads::AppOpenAd> m_adAppOpen;
    UtcTime loadTime{};
    bool isShowingAdAppOpen = false;
    UtcTime timeShowed = UtcTime::min();
    // The finish and skip callbacks of the current rewarded show.
    static inline AdsAction OnAction_AfterAdsFinish, OnAction_AfterAdsSkip;
    bool m_bIsCallActionFinish = false;
    bool m_bIsCallActionSkip = false;
    bool m_bIsAdRewardOpen = false;
    // What the remote settings' dependency check reported (written on the service's thread).
    sdk::remote::DependencyStatus dependencyStatus() const { return dependencyStatus_->load(); }

    static constexpr float kRewardCloseCheck = 1.5f;        // seconds from a close to the skip
    static constexpr double kAppOpenLifetimeHours = 4.0;
    static constexpr double kResumeGapSeconds = 79.0;
    static constexpr float kRewardRetryFirst = 5.0f;        // seconds before the first reload
    static constexpr float kRewardRetryMax = 300.0f;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- banner ---
    void ShowBanner(bool bShow);
    void HideBanner();
    static bool isScreenSupportBannerLarge();
    // The level holder's level is at least the level gate of the banner and the Win and Lose
    // interstitials.
    static bool CanShowAd();
    void OnPurchasedNoADs();

    // --- interstitial ---
    void ShowInterstitialAds(ShowAdsMenu eAdsMenu);
    bool CheckAdmobFull_Available() const;
    // Adds a handler to an interstitial's closed event; it runs on the main thread like every ad
    // event. Returns the id RemoveInterstitialClosedHandler takes.
    int AddInterstitialClosedHandler(const std::shared_ptr<sdk::ads::InterstitialAd>& ad, std::function<void()> handler);
    void RemoveInterstitialClosedHandler(const std::shared_ptr<sdk::ads::InterstitialAd>& ad, int id);

    // --- rewarded video ---
    // `ActOK` runs when the reward is earned, `ActSkip` when the video fails to show or closes
    // without one; exactly one of them per show that starts. With no video loaded it reloads and
    // neither runs. The form with an owner runs neither once the owner is gone.
    void ShowRewardVideoAds(std::function<void()> ActOK, std::function<void()> ActSkip);
    void ShowRewardVideoAds(const engine::Object& owner, std::function<void()> ActOK, std::function<void()> ActSkip);
    // The same through Instance, only when a video is loaded; otherwise nothing at all.
    static void ShowVideoAds(std::function<void()> WatchVideo_Success, std::function<void()> WatchVideo_Failse);
    static void ShowVideoAds(const engine::Object& owner, std::function<void()> WatchVideo_Success,
                             std::function<void()> WatchVideo_Failse);
    bool CheckAdmob_RewardAvailable() const;
    static bool CheckVideoAdsAvailable();

    // --- app-open ad ---
    bool IsAdAppOpenAvailable() const;
    void ShowAdAppOpenIfAvailable();
    void OnAppPauseChanged(bool paused);

    // --- remote settings and analytics ---
    void DisplayData();
    void firebase_AnalyticLogEvent_WIN(int iLevel);
    void firebase_AnalyticLogEvent_LOSE(int iLevel);
    void firebase_AnalyticHitScreen();
    // "AND_" + the scene, with "_Level_" + the level when the scene's name holds "Play".
    static std::string ScreenPropertyValue(const std::string& sceneName, int level);
    // The ten remote settings and their defaults, in the order they are given.
    static const std::vector<std::pair<std::string, int>>& RemoteDefaults();

    // The network and remote service in use (tests).
    sdk::ads::AdNetwork* network() const { return network_.get(); }
    sdk::remote::RemoteConfigService* remoteConfig() const { return remote_.get(); }
    // The rewarded reload waiting after failed loads, in seconds (0: none).
    float rewardRetryDelay() const { return rewardRetryDelay_; }

private:
    void InitAds();
    void RequestBanner();
    void RequestInterstitial();
    void requestRewardVideo();
    void LoadAdAppOpen();
    static sdk::ads::AdRequest createAdRequest();
    void ShowInterstitial();
    void StartRewardedShow(AdsAction ok, AdsAction skip);
    engine::Routine IECheckRewardedToShowClose(uint64_t show);
    engine::Routine IERetryRewardedLoad(float delay);

    void HandleOnAdLoaded(const std::shared_ptr<sdk::ads::BannerView>& view);
    void HandleOnBannerAdFailedToLoaded(const std::shared_ptr<sdk::ads::BannerView>& view, const sdk::ads::AdError& error);
    void HandleOnInterstitialAdOpened() {}
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoFailedToShow(const sdk::ads::AdError& error);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoOpening();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const sdk::ads::AdError& error);
    void HandleAppOpenLoaded(std::shared_ptr<sdk::ads::AppOpenAd> ad, std::optional<sdk::ads::AdError> error);
    void HandleAdDidDismissFullScreenContent(const std::shared_ptr<sdk::ads::AppOpenAd>& ad);
    void HandleAdFailedToPresentFullScreenContent(const std::shared_ptr<sdk::ads::AppOpenAd>& ad,
                                                  const sdk::ads::AdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const sdk::ads::AdValue& value);
    void CheckAppOpenExpiry();

    void StartRemoteSettings();
    // These two run on the service's thread: they touch only the service and the inbox.
    static void InitializeFirebase(const std::weak_ptr<sdk::remote::RemoteConfigService>& service,
                                   const std::shared_ptr<MainThreadInbox>& inbox, const engine::Ref<AdmobManager>& self);
    static void FetchDataAsync(sdk::remote::RemoteConfigService& service, const std::shared_ptr<MainThreadInbox>& inbox,
                               const engine::Ref<AdmobManager>& self);
    void FetchComplete(sdk::remote::TaskStatus task);

    UtcTime Now() const;
    // A handler whose calls are handed to the main thread and skipped once this manager is gone.
    template <class... A> std::function<void(A...)> OnMain(std::type_identity_t<std::function<void(AdmobManager&, A...)>> handler);

    std::shared_ptr<nlohmann::json> simulatedSettings_;
    std::shared_ptr<std::atomic<sdk::remote::DependencyStatus>> dependencyStatus_ =
        std::make_shared<std::atomic<sdk::remote::DependencyStatus>>(sdk::remote::DependencyStatus::UnavailableOther);
    std::shared_ptr<MainThreadInbox> inbox_;
    std::shared_ptr<sdk::ads::AdNetwork> network_;
    std::shared_ptr<sdk::remote::RemoteConfigService> remote_;
    int pauseListener_ = 0;
    bool isInstance_ = false;  // this copy holds the slot (a later copy does nothing and goes)
    uint64_t rewardShow_ = 0;       // numbers the rewarded shows; a close check settles only its own
    bool rewardShowPending_ = false;  // the current show started on a loaded video and is unsettled
    float rewardRetryDelay_ = 0;
    engine::Coroutine rewardRetry_;
    bool appOpenLoading_ = false;
    std::weak_ptr<sdk::ads::AppOpenAd> appOpenHandlersOn_;  // the held ad that carries our handlers
};
