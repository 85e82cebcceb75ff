// When an interstitial may show: per-place caps and counters, the level gate of Win and Lose, the
// once-per-run start screen and the free-coins place.
#include "AdsTestSupport.h"

using namespace adstest;

namespace {

// Tests call CreateSettings and CreateManager before they use either helper, since both work on
// the manager those calls leave behind. The number given to CreateSettings is the player's level,
// which decides whether Win and Lose pass their gate.
class InterstitialRulesTest : public AdsFixture {
protected:
    // Asks `requests` times for the place, with a loaded interstitial each time; returns the
    // request numbers (1-based) that showed one.
    std::vector<int> Requests(ShowAdsMenu place, int requests) {
        std::vector<int> shown;
        for (int i = 1; i <= requests; ++i) {
            // A show leaves the manager with a new object that is not loaded. Without a load
            // before each request, the list would mix caps with missing ads.
            LoadInterstitial();
            // ShowsOf is a running total, so a show is seen as a rise over the value taken just
            // before the request.
            int before = network->ShowsOf(AdFormat::Interstitial);
            manager->ShowInterstitialAds(place);
            if (network->ShowsOf(AdFormat::Interstitial) > before) shown.push_back(i);
        }
        return shown;
    }
    int Counter(ShowAdsMenu place) const {
        switch (place) {
        case ShowAdsMenu::Map: return manager->m_nCountMenuMap;
        case ShowAdsMenu::Pause: return manager->m_nCountMenuPause;
        case ShowAdsMenu::Win: return manager->m_nCountMenuWin;
        case ShowAdsMenu::Lose: return manager->m_nCountMenuLose;
        // Places without a counter here give -1, so an expected counter of 1 fails for them
        // instead of passing by chance.
        default: return -1;
        }
    }
};

TEST_F(InterstitialRulesTest, ACapOfNShowsOnEveryNthRequestAndZeroNever) {
    struct Case {
        ShowAdsMenu place;
        int cap;
        std::vector<int> shown;
    };
    // Nine requests cover three full rounds of a cap of 3. WorldSelect expects nothing although
    // the caps set below are 1 in its row, so it must not borrow another place's cap.
    const Case cases[] = {
        {ShowAdsMenu::Map, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {ShowAdsMenu::Map, 3, {3, 6, 9}},
        {ShowAdsMenu::Map, 0, {}},
        {ShowAdsMenu::Pause, 3, {3, 6, 9}},
        {ShowAdsMenu::Win, 3, {3, 6, 9}},
        {ShowAdsMenu::Lose, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {ShowAdsMenu::Lose, 0, {}},
        {ShowAdsMenu::WorldSelect, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.place) * 100 + c.cap);
        // The framework sets the fixture up once per test, not per row. Rebuilding it gives each
        // row new counters and show totals; the framework's own TearDown then matches the last
        // SetUp.
        TearDown();
        SetUp();
        // Level 10 is above the gate, so the Win and Lose rows depend on their caps alone.
        CreateSettings(10);
        CreateManager({{"m_nMaxCountMenuMap", c.cap}, {"m_nMaxCountPause", c.cap}, {"m_nMaxCountMenuWin", c.cap},
                       {"m_nMaxCountMenuLose", c.cap}});
        EXPECT_EQ(Requests(c.place, 9), c.shown);
        if (c.cap == 0) {
            EXPECT_EQ(Counter(c.place), 1);  // the counter stayed put
        }
    }
}

TEST_F(InterstitialRulesTest, WinAndLoseBelowTheLevelGateNeitherShowNorCount) {
    CreateSettings(4);  // the gate is level 5
    // With a cap of 2, five counted requests would show at 2 and 4, so the empty lists below can
    // only come from the gate.
    CreateManager({{"m_nMaxCountMenuWin", 2}, {"m_nMaxCountMenuLose", 2}});
    EXPECT_TRUE(Requests(ShowAdsMenu::Win, 5).empty());
    EXPECT_TRUE(Requests(ShowAdsMenu::Lose, 5).empty());
    EXPECT_EQ(manager->m_nCountMenuWin, 1);
    EXPECT_EQ(manager->m_nCountMenuLose, 1);
    // The level changes under the same manager, so the gate has to be checked at each request and
    // not once at creation.
    levels->level = 5;
    // Counting starts afresh at the gate: the 2nd request there shows.
    EXPECT_EQ(Requests(ShowAdsMenu::Win, 4), (std::vector<int>{2, 4}));
}

TEST_F(InterstitialRulesTest, TheStartScreenShowsAtMostOncePerRun) {
    CreateSettings(1);
    CreateManager({{"m_nMaxCountMenuHome", 2}});
    EXPECT_EQ(Requests(ShowAdsMenu::MainMenu, 8), (std::vector<int>{2}));
    EXPECT_FALSE(manager->bIsOpenFirstInThisSession);
    // The counter starts at 1, reaches the cap of 2 and goes back to 1 with the show on request 2.
    // Requests 3 to 8 then add six, which makes 7.
    EXPECT_EQ(manager->m_nCountMenuHome, 7);  // later requests only count
}

TEST_F(InterstitialRulesTest, FreeCoinWithNothingLoadedRequestsANewOneAndLogs) {
    CreateSettings(1);
    CreateManager();
    testsupport::LogCapture log;
    auto before = Interstitial();
    // The manager already requests an interstitial when it is created, so the test compares with
    // this baseline and not with zero.
    int loads = network->LoadsOf(AdFormat::Interstitial);
    manager->ShowInterstitialAds(ShowAdsMenu::FreeCoin);
    EXPECT_EQ(network->ShowsOf(AdFormat::Interstitial), 0);
    EXPECT_EQ(network->LoadsOf(AdFormat::Interstitial), loads + 1);
    EXPECT_NE(Interstitial(), before);
    EXPECT_TRUE(log.Contains("=> Interstitial is not load!"));
}

TEST_F(InterstitialRulesTest, FreeCoinShowsEveryTimeBelowTheGateAndAShowReplacesTheObject) {
    CreateSettings(1);
    CreateManager();
    EXPECT_EQ(Requests(ShowAdsMenu::FreeCoin, 4), (std::vector<int>{1, 2, 3, 4}));
    auto shown = network->shows.back();
    // The manager must already hold a different object from the one just shown, because a shown
    // interstitial cannot be used again.
    EXPECT_NE(Interstitial(), shown);
    EXPECT_FALSE(Interstitial()->IsLoaded());
    EXPECT_EQ(manager->timeShowed, now);
}

TEST_F(InterstitialRulesTest, WithInterstitialsSwitchedOffNothingIsRequestedOrShown) {
    CreateSettings(10);
    CreateManager({{"m_bIsUseInterstitialAds", false}});
    // FreeCoin is the strictest choice here: it has no level gate and asks for a new ad when none
    // is loaded, so zero loads must come from the switch.
    manager->ShowInterstitialAds(ShowAdsMenu::FreeCoin);
    EXPECT_EQ(network->LoadsOf(AdFormat::Interstitial), 0);
    EXPECT_FALSE(manager->CheckAdmobFull_Available());
    EXPECT_EQ(manager->m_pInterstitialAds, nullptr);
}

TEST_F(InterstitialRulesTest, EachRequestCarriesTheGamesKeywordAndBackgroundColour) {
    CreateSettings(1);
    CreateManager();
    auto ad = Interstitial();
    // The next lines dereference the object, so the test has to stop here if there is none.
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->lastRequest().keywords, (std::vector<std::string>{"game"}));
    EXPECT_EQ(ad->lastRequest().extras.at("color_bg"), "9B30FF");
}

} // namespace
