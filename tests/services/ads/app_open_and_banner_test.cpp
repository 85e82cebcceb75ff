// The app-open ad (its age and the resume rule) and the banner (size, wish on load, failures).
#include "AdsTestSupport.h"

#include "engine/Application.h"
#include "engine/render/Screen.h"
#include "foundation/scenes/UICanvasLoading.h"

using namespace adstest;
using namespace std::chrono_literals;

namespace {

// Each test starts with one loaded app-open ad in the manager's hands. Time passes only when a
// test moves `now`, so ages and gaps are exact.
class AppOpenTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        CreateSettings(10);
        CreateManager();
        LoadAppOpen();
    }
    // Completes the newest app-open load.
    void LoadAppOpen() {
        // Taken from the network, because the manager may not hold an ad whose load is still
        // running.
        auto ad = network->LastLoaded<AppOpenAd>(AdFormat::AppOpen);
        ASSERT_TRUE(ad);
        Deliver([ad] { ad->NotifyLoaded(); });
    }
    int Shown() const { return network->ShowsOf(AdFormat::AppOpen); }
    // Going to the background and coming back, with no time between them on the test's clock.
    void Resume() {
        engine::Application::NotifyPause(true);
        engine::Application::NotifyPause(false);
    }
};

TEST_F(AppOpenTest, TheFirstResumeOfARunShowsTheHeldAd) {
    ASSERT_TRUE(manager->IsAdAppOpenAvailable());
    testsupport::LogCapture log;
    engine::Application::NotifyPause(true);
    EXPECT_EQ(Shown(), 0);
    engine::Application::NotifyPause(false);
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(log.Contains("App_Open_Ads ======================> Show App_Open_Ads"));
    // Keeps a reference of its own: the manager drops its pointer when the ad closes, and the test
    // still has to raise events on it.
    auto ad = manager->m_adAppOpen;
    Deliver([ad] {
        ad->NotifyOpened();
        ad->NotifyImpression();
        ad->NotifyPaid({"USD", 1500});
    });
    EXPECT_TRUE(manager->isShowingAdAppOpen);
    EXPECT_TRUE(log.Contains("App_Open_Ads Received paid event. (currency: USD, value: 1500"));
    // Read after the show and before the close, so the one extra load can only be the replacement.
    int loads = network->LoadsOf(AdFormat::AppOpen);
    Deliver([ad] { ad->NotifyClosed(); });
    EXPECT_FALSE(manager->isShowingAdAppOpen);
    EXPECT_EQ(manager->m_adAppOpen, nullptr);
    EXPECT_EQ(network->LoadsOf(AdFormat::AppOpen), loads + 1);  // the next one loads
}

TEST_F(AppOpenTest, AResumeSoonAfterAVideoOrAnotherResumeShowsNothing) {
    LoadRewarded();
    manager->ShowRewardVideoAds([] {}, [] {});
    // The gap runs from the video as well as from an earlier resume and must exceed 79 seconds: 60
    // is refused, 80 passes. The refused resume does not restart it, or the next one would be only
    // 20 seconds into a new gap.
    now += 60s;
    Resume();
    EXPECT_EQ(Shown(), 0);
    now += 20s;  // 80 s after the video
    Resume();
    EXPECT_EQ(Shown(), 1);
    // Ends the shown ad, so that the manager requests another one for the second half of the test.
    Deliver([ad = manager->m_adAppOpen] { ad->NotifyFailedToShow({"gone", ""}); });
    LoadAppOpen();
    now += 79s;  // exactly 79 s after the last resume that passed: not more
    Resume();
    EXPECT_EQ(Shown(), 1);
    now += 1s;
    Resume();
    EXPECT_EQ(Shown(), 2);
}

TEST_F(AppOpenTest, AnAdAsOldAsFourHoursIsNeverShownAndIsReplaced) {
    testsupport::LogCapture log;
    int loads = network->LoadsOf(AdFormat::AppOpen);
    // One second short of four hours the ad still counts as available; at exactly four hours it
    // does not.
    now += 4h - 1s;
    EXPECT_TRUE(manager->IsAdAppOpenAvailable());
    now += 1s;
    EXPECT_FALSE(manager->IsAdAppOpenAvailable());
    Step(1);  // the expired ad goes and a new load starts
    EXPECT_EQ(manager->m_adAppOpen, nullptr);
    EXPECT_EQ(network->LoadsOf(AdFormat::AppOpen), loads + 1);
    EXPECT_TRUE(log.Contains("App_Open_Ads expired"));
    Resume();
    EXPECT_EQ(Shown(), 0);
    LoadAppOpen();
    // Moves beyond the resume gap, so that only the presence of a fresh ad decides the result.
    now += 80s;
    Resume();
    EXPECT_EQ(Shown(), 1);
}

TEST_F(AppOpenTest, AFailedPresentationDropsTheAdAndLoadsAnother) {
    manager->ShowAdAppOpenIfAvailable();
    auto ad = manager->m_adAppOpen;
    int loads = network->LoadsOf(AdFormat::AppOpen);
    testsupport::LogCapture log;
    Deliver([ad] { ad->NotifyFailedToShow({"no window", ""}); });
    EXPECT_TRUE(log.Contains("App_Open_Ads Failed to present the ad (reason: no window)"));
    EXPECT_EQ(manager->m_adAppOpen, nullptr);
    EXPECT_EQ(network->LoadsOf(AdFormat::AppOpen), loads + 1);
}

TEST_F(AppOpenTest, AFailedLoadIsLoggedAndHoldsNothing) {
    manager->ShowAdAppOpenIfAvailable();
    auto shown = manager->m_adAppOpen;
    // Closing makes the manager request the next ad, and that is the load which fails below.
    Deliver([shown] { shown->NotifyClosed(); });
    auto next = network->LastLoaded<AppOpenAd>(AdFormat::AppOpen);
    testsupport::LogCapture log;
    Deliver([next] { next->NotifyFailedToLoad({"No fill.", ""}); });
    EXPECT_TRUE(log.Contains("Failed to load the ad. (reason: No fill.)"));
    EXPECT_FALSE(manager->IsAdAppOpenAvailable());
}

class BannerTest : public AdsFixture {};

TEST_F(BannerTest, OnlyAScreenTallerThanSixteenByNineGetsTheSmartSize) {
    struct Case {
        int w, h;
        AdSize size;
    };
    // 960 / 540 is about 1.78, exactly 16:9, and stays with the normal banner. 1170 / 540 is about
    // 2.17 and gets the smart size. The landscape case, about 0.56, shows that height over width
    // is what counts.
    for (Case c : {Case{540, 960, AdSize::Banner}, Case{540, 1170, AdSize::SmartBanner}, Case{960, 540, AdSize::Banner}}) {
        engine::Screen::SetSize(c.w, c.h);
        EXPECT_EQ(AdmobManager::isScreenSupportBannerLarge(), c.size == AdSize::SmartBanner) << c.w << "x" << c.h;
    }
    // Set before the manager exists, because the banner view gets its size when it is created.
    engine::Screen::SetSize(540, 1170);
    CreateSettings(10);
    CreateManager();
    EXPECT_EQ(manager->m_pBannerView->size(), AdSize::SmartBanner);
    engine::Screen::SetSize(540, 960);
}

TEST_F(BannerTest, TheLastWishDecidesWhetherALoadedBannerStaysVisible) {
    CreateSettings(10);
    CreateManager();
    auto view = manager->m_pBannerView;
    ASSERT_TRUE(view);
    // Hides the banner while its load is still pending. The load must then leave it hidden, and
    // after the opposite wish a load must leave it visible.
    manager->ShowBanner(false);
    EXPECT_FALSE(view->visible());
    Deliver([view] { view->NotifyLoaded(); });
    EXPECT_FALSE(view->visible());
    manager->ShowBanner(true);
    EXPECT_TRUE(view->visible());
    Deliver([view] { view->NotifyLoaded(); });
    EXPECT_TRUE(view->visible());
}

TEST_F(BannerTest, BelowTheLevelGateTheBannerIsHiddenButItsLoadDoesNotHideItAgain) {
    CreateSettings(3);
    CreateManager();
    auto view = manager->m_pBannerView;
    manager->ShowBanner(true);
    EXPECT_FALSE(view->visible());
    // Goes past the manager and its level gate. The wish is still to show, so if the load handler
    // hid the banner for the level, the last check would catch it.
    view->Show();
    Deliver([view] { view->NotifyLoaded(); });
    EXPECT_TRUE(view->visible());
}

TEST_F(BannerTest, AFailedLoadDropsTheViewAndTheNextShowRequestsANewOne) {
    CreateSettings(10);
    CreateManager();
    auto view = manager->m_pBannerView;
    testsupport::LogCapture log;
    Deliver([view] { view->NotifyFailedToLoad({"No fill.", ""}); });
    EXPECT_TRUE(log.Contains("Bannerview Failed to load: No fill."));
    EXPECT_EQ(manager->m_pBannerView, nullptr);
    // Read after the failure was delivered, so the extra load belongs to ShowBanner alone.
    int loads = network->LoadsOf(AdFormat::Banner);
    manager->ShowBanner(true);
    EXPECT_EQ(network->LoadsOf(AdFormat::Banner), loads + 1);
    EXPECT_TRUE(manager->m_pBannerView);
}

TEST_F(BannerTest, HidingRemovesUpToThreeLeftoverBannerObjectsAndTheLoadingCanvasHides) {
    CreateSettings(10);
    CreateManager();
    // One more than a single HideBanner call removes: of the four, three go and one stays.
    for (int i = 0; i < 4; ++i) engine::GameObject::Create("SMART_BANNER(Clone)");
    manager->HideBanner();
    // Lets the removals take effect before the remaining objects are counted.
    Step(1);
    int left = 0;
    engine().ForEachObject([&](engine::GameObject* g) { left += g->name() == "SMART_BANNER(Clone)"; });
    EXPECT_EQ(left, 1);
    manager->ShowBanner(true);
    // Checked first, because calling an empty std::function throws. The manager sets this hook,
    // and calling it must clear the wish as well as hide the view.
    ASSERT_TRUE(UICanvasLoading::hideBannerAd);
    UICanvasLoading::hideBannerAd();
    EXPECT_FALSE(manager->m_bIsShowBannerOnLoad);
    EXPECT_FALSE(manager->m_pBannerView->visible());
}

TEST_F(BannerTest, WithBannersOffNothingIsRequested) {
    // Level 10 is high enough for banners in the other tests, so the setting alone stops the
    // request here.
    CreateSettings(10);
    CreateManager({{"m_bIsUseBannerAds", false}});
    manager->ShowBanner(true);
    EXPECT_EQ(network->LoadsOf(AdFormat::Banner), 0);
    EXPECT_EQ(manager->m_pBannerView, nullptr);
}

TEST_F(BannerTest, ASecondManagerRemovesItselfAndTheFirstStays) {
    CreateSettings(10);
    // Kept apart from the fixture's `manager`, which the second CreateManager call overwrites.
    AdmobManager* first = CreateManager();
    testsupport::LogCapture log;
    CreateManager();
    Step(1);
    EXPECT_EQ(AdmobManager::Instance.get(), first);
    EXPECT_TRUE(log.Contains("the later copy on 'AdmobManager' removes itself"));
    int managers = 0;
    // Counts over all live objects, so a copy that merely lost the Instance slot would still be
    // noticed.
    engine().ForEachObject([&](engine::GameObject* g) { managers += g->GetComponent<AdmobManager>() != nullptr; });
    EXPECT_EQ(managers, 1);
}

} // namespace
