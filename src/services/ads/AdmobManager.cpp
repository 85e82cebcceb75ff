/*
 * Loads, shows and replaces the banner, interstitial, rewarded and app-open ads, and settles the
 * callbacks of each rewarded show. Awake claims the single slot, picks the network and creates the
 * inbox; Start makes the first requests; Update drains the inbox and checks the age of the
 * app-open ad. Ad events are wrapped by OnMain, which posts them to the inbox, so the Handle
 * methods run during that drain and need no locks for the state they share. The time of the last
 * full-screen ad is shared too: interstitials and rewarded videos stamp it, and a resume soon
 * afterwards brings no app-open ad.
 */
#include "services/ads/AdmobManager.h"

#include "data/level/LevelLoader.h"
#include "data/settings/ConfigureGame.h"
#include "data/settings/SceneSetting.h"
#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Screen.h"
#include "foundation/scenes/UICanvasLoading.h"
#include "sdk/ads/SimulatedAdNetwork.h"
#include "sdk/analytics/AnalyticsSink.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace sdk::ads;

ENGINE_REGISTER_COMPONENT(AdmobManager)

namespace {
// The result is negative when the clock has been set back. With `from` at UtcTime::min, the start
// value of timeShowed, it is a huge positive number, so the first resume passes the gap test.
double SecondsBetween(AdmobManager::UtcTime from, AdmobManager::UtcTime to) {
    using S = std::chrono::duration<double>;
    // In doubles: `from` may be the earliest time, whose difference overflows the clock's type.
    return std::chrono::duration_cast<S>(to.time_since_epoch()).count() -
           std::chrono::duration_cast<S>(from.time_since_epoch()).count();
}
} // namespace

bool AdsAction::Run() const {
    if (!fn_) return false;
    // An empty weak_ptr also counts as expired, so without bound_ every callback given without an
    // owner would be dropped here.
    if (bound_ && owner_.expired()) {
        engine::Log::Info("Admob: the rewarded video's caller is gone; its callback is dropped");
        return false;
    }
    fn_();
    return true;
}

// type_identity_t keeps the handler out of template deduction, so callers name the event's
// argument types themselves and can pass a plain lambda.
template <class... A> std::function<void(A...)> AdmobManager::OnMain(std::type_identity_t<std::function<void(AdmobManager&, A...)>> handler) {
    // The returned function shares ownership of the inbox, because an event may still arrive from
    // the network's thread after this manager is destroyed.
    std::shared_ptr<MainThreadInbox> inbox = inbox_;
    engine::Ref<AdmobManager> self(this);
    return [inbox, self, handler](A... args) {
        // Captures the arguments by value: an event's `const AdError&` is a reference into the
        // sender's data, which may be gone by the time the inbox is drained.
        inbox->Post([self, handler, args...] {
            if (AdmobManager* m = self.get()) handler(*m, args...);
        });
    };
}

AdmobManager::UtcTime AdmobManager::Now() const { return utcClock ? utcClock() : std::chrono::system_clock::now(); }

void AdmobManager::Configure(const nlohmann::json& s) {
    Behaviour::Configure(s);
    // Settings that are not an object leave all the fields at their defaults.
    if (!s.is_object()) return;
    auto take = [&](const char* key, auto& field) { TakeSceneSetting(s, "AdmobManager", key, field); };
    take("m_bIsUseBannerAds", m_bIsUseBannerAds);
    take("m_bIsUseInterstitialAds", m_bIsUseInterstitialAds);
    take("m_bIsUseAdmobRewardVideoAds", m_bIsUseAdmobRewardVideoAds);
    take("m_bIsUseAdmobAppOpenAds", m_bIsUseAdmobAppOpenAds);
    take("m_sAndroidBannerID", m_sAndroidBannerID);
    take("m_sAndroidInterstitialID", m_sAndroidInterstitialID);
    take("m_sAndroidRewardVideoID", m_sAndroidRewardVideoID);
    take("m_sAndroidAppOpenID", m_sAndroidAppOpenID);
    take("m_nMaxCountMenuHome", m_nMaxCountMenuHome);
    take("m_nMaxCountMenuMap", m_nMaxCountMenuMap);
    take("m_nMaxCountMenuGameplay", m_nMaxCountMenuGameplay);
    take("m_nMaxCountMenuWin", m_nMaxCountMenuWin);
    take("m_nMaxCountMenuLose", m_nMaxCountMenuLose);
    take("m_nMaxCountMenuUpLevel", m_nMaxCountMenuUpLevel);
    take("m_nMaxCountPause", m_nMaxCountPause);
    // Read as text first, since the field is an enum. Empty text keeps the current position
    // silently; other unknown text keeps it too but logs an error.
    std::string position;
    take("m_eBannerPosition", position);
    if (position == "Top") m_eBannerPosition = AdPosition::Top;
    else if (position == "Bottom") m_eBannerPosition = AdPosition::Bottom;
    else if (!position.empty()) engine::Log::Error("AdmobManager: m_eBannerPosition must be \"Top\" or \"Bottom\"");
    // Kept as a copy for Awake, which builds the simulated network from it, so it has an effect
    // only when Configure runs before Awake.
    if (auto it = s.find("simulatedNetwork"); it != s.end()) simulatedSettings_ = std::make_shared<nlohmann::json>(*it);
}

void AdmobManager::Awake() {
    // A second copy stops here with isInstance_ false and inbox_ null. Start, Update and OnDestroy
    // test that flag first, so the copy neither uses the null inbox nor clears what the real
    // instance set up.
    if (!Instance.Claim(this)) return;
    isInstance_ = true;
    engine::DontDestroyOnLoad(gameObject());
    inbox_ = std::make_shared<MainThreadInbox>();
    if (networkFactory) {
        network_ = networkFactory();
    } else {
        SimulatedAdConfig c;
        engine::Engine* e = engine::Engine::Current();
        // Starts as true with no engine or a headless backend, where no player can close an ad.
        // The scene's settings are applied after this, with this config passed along.
        c.autoClose = !e || e->backend().IsHeadless();
        if (simulatedSettings_) c = SimulatedAdConfig::FromJson(*simulatedSettings_, c);
        network_ = std::make_shared<SimulatedAdNetwork>(c);
    }
    // The hook is static and looks Instance up at each call instead of holding `this`, so it does
    // nothing while the slot is empty.
    UICanvasLoading::hideBannerAd = [] {
        if (Instance) Instance->ShowBanner(false);
    };
    engine::Ref<AdmobManager> self(this);
    pauseListener_ = engine::Application::AddPauseListener([self](bool paused) {
        if (self) self->OnAppPauseChanged(paused);
    });
}

void AdmobManager::Start() {
    if (!isInstance_) return;
    // Needs network_ and inbox_ from Awake: the ads are created on the one and their handlers post
    // to the other.
    InitAds();
    StartRemoteSettings();
    m_nCountMenuHome = m_nCountMenuMap = m_nCountMenuGameplay = m_nCountMenuWin = m_nCountMenuLose =
        m_nCountMenuUpLevel = m_nCountMenuPause = 1;
    sdk::SecondAnalytics::Initialize();
}

void AdmobManager::Update() {
    if (!isInstance_) return;
    // Drained before the expiry check, so an app-open ad that has just loaded or been dismissed is
    // taken into account in the same frame.
    inbox_->Drain();
    CheckAppOpenExpiry();
}

void AdmobManager::OnDestroy() {
    if (!isInstance_) return;
    Instance.Release(this);
    isInstance_ = false;
    inbox_->Close();
    engine::Application::RemovePauseListener(pauseListener_);
    UICanvasLoading::hideBannerAd = nullptr;
    // These two are static and would outlive the manager, keeping alive whatever the callbacks
    // captured.
    OnAction_AfterAdsFinish = AdsAction();
    OnAction_AfterAdsSkip = AdsAction();
    m_pBannerView.reset();
    m_pInterstitialAds.reset();
    rewardBasedVideoAd.reset();
    m_adAppOpen.reset();
    network_.reset();
    remote_.reset();
}

void AdmobManager::InitAds() {
    if (m_bIsUseBannerAds) RequestBanner();
    if (m_bIsUseInterstitialAds) RequestInterstitial();
    if (m_bIsUseAdmobRewardVideoAds) {
        // One rewarded object is created here and reused for every reload, so its handlers are
        // added once. Interstitials differ: each request makes a new object.
        rewardBasedVideoAd = RewardedAd::Create(network_, m_sAndroidRewardVideoID);
        rewardBasedVideoAd->OnUserEarnedReward.Add(OnMain<const Reward&>([](AdmobManager& m, const Reward&) { m.HandleRewardBasedVideoRewarded(); }));
        rewardBasedVideoAd->OnAdFailedToLoad.Add(OnMain<const AdError&>([](AdmobManager& m, const AdError& e) { m.HandleRewardBasedVideoFailedToLoad(e); }));
        rewardBasedVideoAd->OnAdLoaded.Add(OnMain<>([](AdmobManager& m) { m.HandleRewardBasedVideoLoaded(); }));
        rewardBasedVideoAd->OnAdClosed.Add(OnMain<>([](AdmobManager& m) { m.HandleRewardBasedVideoClosed(); }));
        rewardBasedVideoAd->OnAdOpening.Add(OnMain<>([](AdmobManager& m) { m.HandleRewardBasedVideoOpening(); }));
        rewardBasedVideoAd->OnAdFailedToShow.Add(OnMain<const AdError&>([](AdmobManager& m, const AdError& e) { m.HandleRewardBasedVideoFailedToShow(e); }));
        // Comes after the handlers are added, so that no event of the first load is missed.
        requestRewardVideo();
    }
    if (m_bIsUseAdmobAppOpenAds) LoadAdAppOpen();
}

AdRequest AdmobManager::createAdRequest() {
    AdRequest r;
    r.keywords.push_back("game");
    r.extras["color_bg"] = "9B30FF";
    return r;
}

// --- banner ---

bool AdmobManager::isScreenSupportBannerLarge() {
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // The width test comes first to avoid dividing by zero. A 1080 by 2400 screen gives 2.22 and
    // counts as tall; 1920 by 1080 gives 0.56 and does not.
    return w > 0 && h / w > 1.7777778f;
}

bool AdmobManager::CanShowAd() {
    if (!LevelLoader::Instance || !ConfigureGame::Instance) return false;
    // The gate level itself counts: with a minimum of 3, level 3 passes and level 2 does not. When
    // either object is absent the answer is false.
    return LevelLoader::Instance->level >= ConfigureGame::Instance->iMinLevel_ShowAdsFull;
}

void AdmobManager::RequestBanner() {
    engine::Log::Info("Admob: REQUEST BANNER!");
    AdSize size = isScreenSupportBannerLarge() ? AdSize::SmartBanner : AdSize::Banner;
    auto view = BannerView::Create(network_, m_sAndroidBannerID, size, m_eBannerPosition);
    m_pBannerView = view;
    // The handlers are stored inside the view, so a shared_ptr captured here would form a cycle
    // and the view would never be freed. The pointer also tells the handler which view an event
    // belongs to.
    std::weak_ptr<BannerView> weak = view;
    view->OnAdLoaded.Add(OnMain<>([weak](AdmobManager& m) { m.HandleOnAdLoaded(weak.lock()); }));
    view->OnAdFailedToLoad.Add(OnMain<const AdError&>([weak](AdmobManager& m, const AdError& e) {
        m.HandleOnBannerAdFailedToLoaded(weak.lock(), e);
    }));
    view->LoadAd(createAdRequest());
}

void AdmobManager::ShowBanner(bool bShow) {
    if (!m_bIsUseBannerAds) return;
    // HandleOnAdLoaded reads this flag, so a view that finishes loading after a call with false is
    // hidden then.
    m_bIsShowBannerOnLoad = bShow;
    // The view is null after a failed load, so the next call is what asks for a new banner.
    if (!m_pBannerView) RequestBanner();
    if (!bShow || !CanShowAd()) HideBanner();
    else if (m_pBannerView) m_pBannerView->Show();
}

void AdmobManager::HideBanner() {
    // A rewarded video's close check and its reloads are not stopped here: every show must
    // still settle.
    if (m_pBannerView) m_pBannerView->Hide();
    // At most three per call; removal waits for the frame's end, so skip those already going.
    std::vector<engine::GameObject*> leftovers;
    if (engine::Engine* e = engine::Engine::Current())
        e->ForEachObject([&](engine::GameObject* g) {
            // The destroy test lets repeated calls make progress within one frame: with five
            // leftovers, the first call takes three and the second takes the other two.
            if (leftovers.size() < 3 && g->name() == "SMART_BANNER(Clone)" && !g->IsDestroyRequested()) leftovers.push_back(g);
        });
    for (engine::GameObject* g : leftovers) engine::Destroy(g);
}

void AdmobManager::HandleOnAdLoaded(const std::shared_ptr<BannerView>& view) {
    engine::Log::Info("OnAdLoaded event received.");
    if (!m_bIsShowBannerOnLoad && view) view->Hide();
}

void AdmobManager::HandleOnBannerAdFailedToLoaded(const std::shared_ptr<BannerView>& view, const AdError& error) {
    engine::Log::Info("Bannerview Failed to load: ", error.message);
    // Dropping the view makes the next ShowBanner request a new one. A failure from another view
    // that is still alive leaves the current one in place.
    if (!view || view == m_pBannerView) m_pBannerView.reset();
}

void AdmobManager::OnPurchasedNoADs() {
    engine::Log::Info("Admob: Hide Banner after an no ads purchased!");
    ShowBanner(false);
}

// --- interstitial ---

void AdmobManager::RequestInterstitial() {
    engine::Log::Info("Admob: REQUEST INTERSTITIAL!");
    // Each request makes a fresh object, so the handler below is added every time. Handlers added
    // through AddInterstitialClosedHandler stay with the ad they were given for and do not move to
    // its successor.
    m_pInterstitialAds = InterstitialAd::Create(network_, m_sAndroidInterstitialID);
    m_pInterstitialAds->OnAdOpening.Add(OnMain<>([](AdmobManager& m) { m.HandleOnInterstitialAdOpened(); }));
    m_pInterstitialAds->LoadAd(createAdRequest());
}

bool AdmobManager::CheckAdmobFull_Available() const { return m_pInterstitialAds && m_pInterstitialAds->IsLoaded(); }

int AdmobManager::AddInterstitialClosedHandler(const std::shared_ptr<InterstitialAd>& ad, std::function<void()> handler) {
    // 0 stands for "nothing added", and RemoveInterstitialClosedHandler ignores it, so a caller
    // can pass the result back without checking it.
    if (!ad || !handler) return 0;
    return ad->OnAdClosed.Add(OnMain<>([handler](AdmobManager&) { handler(); }));
}

void AdmobManager::RemoveInterstitialClosedHandler(const std::shared_ptr<InterstitialAd>& ad, int id) {
    if (ad && id) ad->OnAdClosed.Remove(id);
}

void AdmobManager::ShowInterstitialAds(ShowAdsMenu place) {
    if (!m_bIsUseInterstitialAds) return;
    // A cap of n shows on the n-th, 2n-th, ... request; 0 never (and the counter stays).
    auto capped = [this](int cap, int& count) {
        if (cap == 0) return;
        if (count >= cap) {
            count = 1;
            ShowInterstitial();
        } else {
            ++count;
        }
    };
    switch (place) {
    case ShowAdsMenu::Map: capped(m_nMaxCountMenuMap, m_nCountMenuMap); break;
    case ShowAdsMenu::Gameplay: capped(m_nMaxCountMenuGameplay, m_nCountMenuGameplay); break;
    case ShowAdsMenu::UpLevel: capped(m_nMaxCountMenuUpLevel, m_nCountMenuUpLevel); break;
    case ShowAdsMenu::Pause: capped(m_nMaxCountPause, m_nCountMenuPause); break;
    case ShowAdsMenu::Win:
        // The level gate is tested before the counter, so wins below the gate do not bring the
        // next ad closer. Lose works the same way.
        if (CanShowAd()) capped(m_nMaxCountMenuWin, m_nCountMenuWin);
        break;
    case ShowAdsMenu::Lose:
        if (CanShowAd()) capped(m_nMaxCountMenuLose, m_nCountMenuLose);
        break;
    case ShowAdsMenu::MainMenu:
        if (m_nMaxCountMenuHome == 0) break;
        // The flag is cleared at the first show, so the main menu shows one interstitial and
        // afterwards just counts up, until something sets the flag again. With a cap of 2 that
        // show comes on the second visit.
        if (bIsOpenFirstInThisSession && m_nCountMenuHome >= m_nMaxCountMenuHome) {
            bIsOpenFirstInThisSession = false;
            m_nCountMenuHome = 1;
            ShowInterstitial();
        } else {
            ++m_nCountMenuHome;
        }
        break;
    case ShowAdsMenu::WorldSelect: break;
    // Neither a cap nor the level gate applies here.
    case ShowAdsMenu::FreeCoin: ShowInterstitial(); break;
    }
}

void AdmobManager::ShowInterstitial() {
    if (!m_pInterstitialAds) RequestInterstitial();
    if (m_pInterstitialAds->IsLoaded()) {
        // Stamped before showing, so that coming back to the app from this ad within
        // kResumeGapSeconds does not bring up an app-open ad as well.
        timeShowed = Now();
        m_pInterstitialAds->Show();
        // Asks for the next ad at once, so it has the time until the next request to load.
        RequestInterstitial();
    } else {
        RequestInterstitial();
        engine::Log::Info("=> Interstitial is not load!");
    }
}

// --- rewarded video ---

void AdmobManager::requestRewardVideo() {
    // Null when rewarded videos are switched off, since InitAds then creates no object.
    if (!rewardBasedVideoAd) return;
    // A reload asked for now makes a pending retry unnecessary.
    if (rewardRetry_) {
        StopCoroutine(rewardRetry_);
        rewardRetry_ = {};
    }
    rewardBasedVideoAd->LoadAd(createAdRequest());
}

void AdmobManager::ShowRewardVideoAds(std::function<void()> ok, std::function<void()> skip) {
    StartRewardedShow(AdsAction(std::move(ok)), AdsAction(std::move(skip)));
}

void AdmobManager::ShowRewardVideoAds(const engine::Object& owner, std::function<void()> ok, std::function<void()> skip) {
    StartRewardedShow(AdsAction(owner, std::move(ok)), AdsAction(owner, std::move(skip)));
}

void AdmobManager::StartRewardedShow(AdsAction ok, AdsAction skip) {
    // With rewarded videos switched off, neither callback runs and the stored ones are left as
    // they were.
    if (!rewardBasedVideoAd) return;
    OnAction_AfterAdsFinish = std::move(ok);
    OnAction_AfterAdsSkip = std::move(skip);
    m_bIsCallActionFinish = false;
    m_bIsCallActionSkip = false;
    m_bIsAdRewardOpen = false;
    // Makes a close check still waiting from an earlier show out of date, so it cannot run the
    // callbacks just stored for this one.
    ++rewardShow_;
    if (rewardBasedVideoAd->IsLoaded()) {
        timeShowed = Now();
        rewardShowPending_ = true;
        rewardBasedVideoAd->Show();
    } else {
        // Nothing was shown, so the show is not pending. A late failure or close event then cannot
        // run the skip callback.
        rewardShowPending_ = false;
        engine::Log::Info("Video Ads is not available!!!__________________________________");
        requestRewardVideo();
    }
}

void AdmobManager::ShowVideoAds(std::function<void()> ok, std::function<void()> fail) {
    // The check also establishes that Instance is set, so it can be used directly. When it fails,
    // both callbacks are discarded without running.
    if (CheckVideoAdsAvailable()) Instance->ShowRewardVideoAds(std::move(ok), std::move(fail));
}

void AdmobManager::ShowVideoAds(const engine::Object& owner, std::function<void()> ok, std::function<void()> fail) {
    if (CheckVideoAdsAvailable()) Instance->ShowRewardVideoAds(owner, std::move(ok), std::move(fail));
}

bool AdmobManager::CheckAdmob_RewardAvailable() const { return rewardBasedVideoAd && rewardBasedVideoAd->IsLoaded(); }

bool AdmobManager::CheckVideoAdsAvailable() { return Instance && Instance->CheckAdmob_RewardAvailable(); }

void AdmobManager::HandleRewardBasedVideoOpening() {
    engine::Log::Info("=============> Admob Video Ads is LeavingApplication");
    // A reward is ignored until this is set, so the opening event has to be handled before the
    // reward event. StartRewardedShow clears it for each show.
    m_bIsAdRewardOpen = true;
}

void AdmobManager::HandleRewardBasedVideoRewarded() {
    engine::Log::Info("=============> Admob Video Ads is Rewarded");
    // Drops a reward for a video that has not opened, and a second reward event for the same show.
    if (!m_bIsAdRewardOpen || m_bIsCallActionFinish) return;
    if (m_bIsCallActionSkip) {
        // The close check already settled this show as skipped: one result per show.
        engine::Log::Info("Admob: a reward came after the video was settled as skipped; ignored");
        return;
    }
    // The show is marked as settled before the callback runs, so code called from it already sees
    // the final state, and a close check still waiting will find nothing to do.
    m_bIsCallActionFinish = true;
    rewardShowPending_ = false;
    OnAction_AfterAdsFinish.Run();
}

void AdmobManager::HandleRewardBasedVideoFailedToShow(const AdError&) {
    // Runs the skip callback at most once per show, and not at all when no show is pending, for
    // example after a request that found no video loaded.
    if (m_bIsCallActionSkip || m_bIsCallActionFinish || !rewardShowPending_) return;
    engine::Log::Info("=======================> Admob Video Ads is FailedToLoad");
    m_bIsCallActionSkip = true;
    rewardShowPending_ = false;
    OnAction_AfterAdsSkip.Run();
}

void AdmobManager::HandleRewardBasedVideoClosed() {
    engine::Log::Info("=============> Admob Video Ads is Closed");
    requestRewardVideo();
    // A close alone does not say whether the reward was earned, as the reward event may follow it.
    // The check carries the current show number so it can later tell whether that show is still
    // the latest.
    StartCoroutine(IECheckRewardedToShowClose(rewardShow_));
}

engine::Routine AdmobManager::IECheckRewardedToShowClose(uint64_t show) {
    // Leaves time for a late reward. If the video closes at 10.0 s and the reward is handled at
    // 10.8 s, the check at 11.5 s finds the show finished and does nothing. With no reward by then
    // it is settled as skipped, and a later reward is ignored.
    co_await engine::WaitForSeconds(kRewardCloseCheck);
    // Only the show that closed; a newer show settles by its own events.
    if (show != rewardShow_ || !rewardShowPending_ || m_bIsCallActionFinish || m_bIsCallActionSkip) co_return;
    m_bIsCallActionSkip = true;
    rewardShowPending_ = false;
    OnAction_AfterAdsSkip.Run();
    engine::Log::Info("============================> Admob Video Ads is Closed");
}

void AdmobManager::HandleRewardBasedVideoLoaded() {
    engine::Log::Info("=============> Admob Video Ads is Loaded");
    // The next failure then starts again from kRewardRetryFirst instead of going on from the last
    // wait.
    rewardRetryDelay_ = 0;
}

// Failures in a row wait 5, 10, 20, 40, 80 and 160 s; the next would be 320 and is held at 300,
// where it stays until a load succeeds.
void AdmobManager::HandleRewardBasedVideoFailedToLoad(const AdError& error) {
    engine::Log::Info("=============> Admob Video Ads is FailedToLoad");
    engine::Log::Info("Video ==========>>> Load error string: ", error.message);
    engine::Log::Info("Video ==========>>> Response info: ", error.responseInfo);
    // Load again later, waiting longer after each failure in a row.
    rewardRetryDelay_ = rewardRetryDelay_ <= 0 ? kRewardRetryFirst : std::min(rewardRetryDelay_ * 2, kRewardRetryMax);
    // Keeps a single retry waiting: the new one replaces the old.
    if (rewardRetry_) StopCoroutine(rewardRetry_);
    rewardRetry_ = StartCoroutine(IERetryRewardedLoad(rewardRetryDelay_));
}

engine::Routine AdmobManager::IERetryRewardedLoad(float delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    // Cleared before requestRewardVideo, which stops any coroutine found in this handle and would
    // otherwise stop the one now running.
    rewardRetry_ = {};
    engine::Log::Info("Admob: loading the rewarded video again after ", delay, " s");
    requestRewardVideo();
}

// --- app-open ad ---

bool AdmobManager::IsAdAppOpenAvailable() const {
    // Judges age alone, not whether the ad is on screen. An ad loaded at 10:00 is available at
    // 13:59 and no longer at 14:00.
    return m_adAppOpen && SecondsBetween(loadTime, Now()) / 3600.0 < kAppOpenLifetimeHours;
}

void AdmobManager::LoadAdAppOpen() {
    // Allows one load at a time. HandleAppOpenLoaded clears the flag on success and on failure; if
    // it stayed set, no app-open ad would be requested again.
    if (IsAdAppOpenAvailable() || appOpenLoading_) return;
    appOpenLoading_ = true;
    AppOpenAd::Load(network_, m_sAndroidAppOpenID, ScreenOrientation::Portrait, createAdRequest(),
                    OnMain<std::shared_ptr<AppOpenAd>, std::optional<AdError>>(
                        [](AdmobManager& m, std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                            m.HandleAppOpenLoaded(std::move(ad), std::move(error));
                        }));
}

void AdmobManager::HandleAppOpenLoaded(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
    appOpenLoading_ = false;
    // A failed load leaves the held ad and loadTime untouched. A missing ad without an error is
    // treated as a failure too.
    if (error || !ad) {
        engine::Log::Info("Failed to load the ad. (reason: ", error ? error->message : std::string("no ad"), ")");
        return;
    }
    m_adAppOpen = std::move(ad);
    // The lifetime is counted from the moment the result is handled on the main thread.
    loadTime = Now();
}

void AdmobManager::CheckAppOpenExpiry() {
    // An ad on screen is left alone even when it is too old; dismissing it replaces it.
    if (!m_adAppOpen || isShowingAdAppOpen || IsAdAppOpenAvailable()) return;
    // A held ad may not be shown once it is this old: replace it.
    engine::Log::Info("App_Open_Ads expired after ", kAppOpenLifetimeHours, " hours; loading a new one");
    // Without the reset this branch would be taken on every Update until the replacement arrived.
    m_adAppOpen.reset();
    LoadAdAppOpen();
}

void AdmobManager::ShowAdAppOpenIfAvailable() {
    CheckAppOpenExpiry();
    if (!IsAdAppOpenAvailable() || isShowingAdAppOpen) return;
    // A local reference keeps the ad alive through this call, whatever happens to the member.
    std::shared_ptr<AppOpenAd> ad = m_adAppOpen;
    // Adds the handlers once per ad. If the same ad is shown again, a second set would handle and
    // log each event twice. The marker is weak, so it does not keep an old ad alive.
    if (appOpenHandlersOn_.lock() != ad) {
        appOpenHandlersOn_ = ad;
        std::weak_ptr<AppOpenAd> weak = ad;
        ad->OnAdDidDismissFullScreenContent.Add(OnMain<>([weak](AdmobManager& m) { m.HandleAdDidDismissFullScreenContent(weak.lock()); }));
        ad->OnAdFailedToPresentFullScreenContent.Add(OnMain<const AdError&>([weak](AdmobManager& m, const AdError& e) {
            m.HandleAdFailedToPresentFullScreenContent(weak.lock(), e);
        }));
        ad->OnAdDidPresentFullScreenContent.Add(OnMain<>([](AdmobManager& m) { m.HandleAdDidPresentFullScreenContent(); }));
        ad->OnAdDidRecordImpression.Add(OnMain<>([](AdmobManager& m) { m.HandleAdDidRecordImpression(); }));
        ad->OnPaidEvent.Add(OnMain<const AdValue&>([](AdmobManager& m, const AdValue& v) { m.HandlePaidEvent(v); }));
    }
    engine::Log::Info("App_Open_Ads ======================> Show App_Open_Ads");
    ad->Show();
}

void AdmobManager::HandleAdDidDismissFullScreenContent(const std::shared_ptr<AppOpenAd>& ad) {
    engine::Log::Info("App_Open_Ads Closed app open ad");
    // Must come before LoadAdAppOpen, which returns at once while a held ad is still young enough.
    // A different ad that is held by now is kept.
    if (!ad || ad == m_adAppOpen) m_adAppOpen.reset();
    isShowingAdAppOpen = false;
    LoadAdAppOpen();
}

void AdmobManager::HandleAdFailedToPresentFullScreenContent(const std::shared_ptr<AppOpenAd>& ad, const AdError& error) {
    engine::Log::Info("App_Open_Ads Failed to present the ad (reason: ", error.message, ")");
    if (!ad || ad == m_adAppOpen) m_adAppOpen.reset();
    LoadAdAppOpen();
}

void AdmobManager::HandleAdDidPresentFullScreenContent() {
    engine::Log::Info("App_Open_Ads Displayed app open ad");
    // While this is set, the held ad is not replaced for its age and no second app-open ad is
    // shown.
    isShowingAdAppOpen = true;
}

void AdmobManager::HandleAdDidRecordImpression() { engine::Log::Info("App_Open_Ads Recorded ad impression"); }

void AdmobManager::HandlePaidEvent(const AdValue& value) {
    engine::Log::Info("App_Open_Ads Received paid event. (currency: ", value.currencyCode, ", value: ", value.value);
}

void AdmobManager::OnAppPauseChanged(bool paused) {
    if (paused) return;
    UtcTime now = Now();
    // The gap must be exceeded: 79 s after the last stamp shows nothing, 80 s does.
    if (SecondsBetween(timeShowed, now) > kResumeGapSeconds) {
        // Stamped even if no app-open ad turns out to be available, so another resume within the
        // gap does not try again.
        timeShowed = now;
        ShowAdAppOpenIfAvailable();
    }
}
