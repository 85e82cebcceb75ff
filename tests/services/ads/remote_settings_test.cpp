// The remote settings at start-up against a server on loopback: what is copied, when, and what
// happens without a network, with an empty server, with odd values and when throttled.
#include "AdsTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/NetworkSteps.h"

#include "sdk/remote/HttpRemoteConfig.h"

using namespace adstest;
using namespace sdk::remote;

namespace {

// Serve has to come before StartAndSettle: the address it puts in the settings decides whether the
// service is available at all. StartAndSettle then creates the manager, which runs check, fetch
// and activation, and Read takes all ten values at once for comparison with the two constants.
class RemoteSettingsTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // The factory is cleared before a manager exists, because StartAndSettle creates the
        // manager and so fixes which service it gets.
        AdmobManager::remoteConfigFactory = nullptr;  // the real one, over HTTP
        sdk::http::HttpClient::AllowLoopbackHttp(true);
        CreateSettings(10);
    }
    void TearDown() override {
        // The permission is static and outlives the fixture, so it is withdrawn here or later
        // tests in the same program would inherit it.
        sdk::http::HttpClient::AllowLoopbackHttp(false);
        AdsFixture::TearDown();
    }
    // Serves `body` (with `status`) at /config and points the app settings there.
    void Serve(std::string body, int status = 200, std::string retryAfter = "") {
        testsupport::Route route{"/config", std::move(body), status};
        // An empty text means no header at all, which is different from a header with an empty
        // value.
        if (!retryAfter.empty()) route.headers["Retry-After"] = retryAfter;
        http.SetRoute(route);
        settings->strRemoteConfigURL = http.base() + "config";
    }
    // Starts the manager and lets the check, the fetch and the activation run to their end.
    void StartAndSettle() {
        CreateManager();
        ASSERT_NE(dynamic_cast<HttpRemoteConfig*>(manager->remoteConfig()), nullptr);
        // A real socket takes a varying number of frames, so the wait ends on a condition. The
        // limit of 2000 keeps a request that never finishes from hanging the test.
        testsupport::StepUntil(engine(), [] { return sdk::http::HttpClient::Instance().pending() == 0; }, 2000);
        Step(3);  // the fetch's end and the activation reach the main thread
    }
    // All fields are int, so two swapped entries in Read or in a constant would compile unnoticed.
    // A new field must go in the same position in all of them.
    struct Values {
        int home, win, lose, pause, rate, adsfull, skip, rateCount, model, spacing;
        bool operator==(const Values&) const = default;
    };
    Values Read() const {
        return {manager->m_nMaxCountMenuHome,        manager->m_nMaxCountMenuWin,  manager->m_nMaxCountMenuLose,
                manager->m_nMaxCountPause,           settings->iMinLevel_ShowRate, settings->iMinLevel_ShowAdsFull,
                settings->iMinRevive_ShowSkipButton, settings->iMax_RateCount,     settings->iShowRate_Model,
                settings->iShowRate_TimeNumber};
    }
    // The two sets differ in home, pause, rate and skip (1, 1, 20, -1 against 999, 999, 15, 1).
    // Those four show whether a copy took place; the other six are equal in both.
    static constexpr Values kAppSettings{1, 1, 1, 1, 20, 5, -1, 5, 1, 8};
    static constexpr Values kRemoteDefaults{999, 1, 1, 999, 15, 5, 1, 5, 1, 8};

    testsupport::LocalHttpServer http;
};

TEST_F(RemoteSettingsTest, WithoutAnAddressTheDependenciesAreUnavailableAndTheAppSettingsStay) {
    testsupport::LogCapture log;
    StartAndSettle();
    EXPECT_EQ(manager->dependencyStatus(), DependencyStatus::UnavailableDisabled);
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableDisabled"));
    EXPECT_FALSE(log.Contains("Fetching data..."));
    EXPECT_EQ(Read(), kAppSettings);
}

TEST_F(RemoteSettingsTest, AServerThatSetsNothingBringsTheRemoteDefaults) {
    // An empty object is a valid answer without keys. The fetch succeeds, so the remote defaults
    // replace the app settings: home goes from 1 to 999.
    Serve("{}");
    testsupport::LogCapture log;
    StartAndSettle();
    EXPECT_EQ(manager->dependencyStatus(), DependencyStatus::Available);
    for (const char* line : {"RemoteConfig configured and ready!", "Fetching data...", "Fetch completed successfully!",
                             "Remote data loaded and ready (last fetch time "})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(Read(), kRemoteDefaults);
    EXPECT_EQ(http.hits("/config"), 1);
}

TEST_F(RemoteSettingsTest, ServedValuesAreCopiedAsTheirLow32BitsAndClampedToTheirRange) {
    Serve(R"({"MaxCountMenuHome": 4294967303, "MaxCountMenuWin": -1, "MaxCountMenuLose": 3, "MaxCountPause": "2",
              "min_level_show_rate": 12, "min_level_show_adsfull": 99999, "min_revive_show_skip_button": -7,
              "max_rate_count": 3, "showrate_model": 0, "showrate_timenumber": 0})");
    testsupport::LogCapture log;
    StartAndSettle();
    // 4294967303 is 2^32 + 7, so its low 32 bits give 7. The text "2" is read as 2, while 99999 is
    // lowered to 3001, -7 raised to -1 and the last 0 raised to 1. The model's 0 is within its
    // range and stays.
    EXPECT_EQ(Read(), (Values{7, 0, 3, 2, 12, 3001, -1, 3, 0, 1}));
    EXPECT_TRUE(log.Contains("Remote setting MaxCountMenuWin = -1 is out of range; using 0"));
    // A cap of 0 from the server means never, not every time.
    LoadInterstitial();
    for (int i = 0; i < 3; ++i) manager->ShowInterstitialAds(ShowAdsMenu::Win);
    EXPECT_EQ(network->ShowsOf(AdFormat::Interstitial), 0);
}

TEST_F(RemoteSettingsTest, AThrottledFetchIsLoggedWithItsEndAndCopiesNothing) {
    Serve("{}", 429, "3600");
    testsupport::LogCapture log;
    StartAndSettle();
    EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    // The end is reckoned from the fixture's clock, so the expected text is exact: one hour after
    // now for a Retry-After of 3600.
    auto end = now + std::chrono::seconds(3600);
    EXPECT_TRUE(log.Contains("Fetch throttled until " + UtcText(end)));
    EXPECT_EQ(Read(), kAppSettings);
}

TEST_F(RemoteSettingsTest, AServerErrorIsAFailureForAnUnknownReason) {
    Serve("oops", 500);
    testsupport::LogCapture log;
    StartAndSettle();
    EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
    // A failed fetch must not bring the remote defaults either: home stays 1, where an empty but
    // successful answer gives 999.
    EXPECT_EQ(Read(), kAppSettings);
}

// A service whose activation the test completes by hand.
class HeldActivation : public SilentRemoteConfig {
public:
    // The check and the fetch report success by themselves, from another thread, so the chain runs
    // on until the activation and waits there.
    void CheckDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        FromNetworkThread([done] { done(DependencyStatus::Available); });
    }
    void FetchAsync(std::chrono::seconds, std::function<void(TaskStatus)> done) override {
        FromNetworkThread([done] { done(TaskStatus::RanToCompletion); });
    }
    // The callback is only stored; the activation stays open until the test calls it.
    void ActivateAsync(std::function<void(bool)> done) override { activate = std::move(done); }
    // The cap for Win is 1 in the app settings, so the 4 served for this one key shows the moment
    // of the copy.
    int64_t GetLongValue(const std::string& key) const override { return key == "MaxCountMenuWin" ? 4 : 1; }
    ConfigInfo Info() const override {
        ConfigInfo i;
        i.lastFetchStatus = LastFetchStatus::Success;
        return i;
    }
    std::function<void(bool)> activate;
};

TEST_F(RemoteSettingsTest, ValuesAreCopiedOnlyOnceTheActivationHasCompleted) {
    auto service = std::make_shared<HeldActivation>();
    // The factory hands out the object that the test also holds, so the test can finish the
    // activation of the very service the manager uses.
    AdmobManager::remoteConfigFactory = [service] { return service; };
    CreateManager();
    Step(3);
    // Calling an empty std::function throws, so the test stops here if the chain never reached the
    // activation.
    ASSERT_TRUE(service->activate);
    EXPECT_EQ(manager->m_nMaxCountMenuWin, 1);
    FromNetworkThread([service] { service->activate(false); });  // whatever its result
    EXPECT_EQ(manager->m_nMaxCountMenuWin, 1);                   // not on the service's thread
    // The copy needs a frame of the main thread: the cap goes from 1 to 4 in this step, although
    // the activation reported false.
    Step(1);
    EXPECT_EQ(manager->m_nMaxCountMenuWin, 4);
}

TEST_F(RemoteSettingsTest, TheTenDefaultsAreGivenInTheirOrder) {
    std::vector<std::string> keys;
    // Joining key and value into one text lets a single comparison check names, numbers and order
    // together.
    for (auto& [k, v] : AdmobManager::RemoteDefaults()) keys.push_back(k + "=" + std::to_string(v));
    EXPECT_EQ(keys, (std::vector<std::string>{"MaxCountMenuHome=999", "MaxCountMenuWin=1", "MaxCountMenuLose=1",
                                              "MaxCountPause=999", "min_level_show_rate=15", "min_level_show_adsfull=5",
                                              "min_revive_show_skip_button=1", "max_rate_count=5", "showrate_model=1",
                                              "showrate_timenumber=8"}));
}

} // namespace
