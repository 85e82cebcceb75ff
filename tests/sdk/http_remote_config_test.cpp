// The desktop remote configuration against a server on loopback: its dependency check, fetch,
// activation, throttling and failures; and an HTTP reply's headers.
#include "sdk/remote/HttpRemoteConfig.h"
#include "support/EngineFixture.h"
#include "support/LocalHttpServer.h"
#include "support/NetworkSteps.h"

#include <gtest/gtest.h>

#include <optional>

using namespace sdk::remote;
using sdk::http::HttpClient;
using testsupport::LocalHttpServer;
using testsupport::Route;

namespace {

// Numbers and digits in quotes are accepted if they are whole and fit 64 signed bits. 4294967303
// is 2^32 + 7 and would shrink to 7 in 32 bits; 18446744073709551615 is 2^64 - 1 and is rejected
// rather than wrapped to -1. A rejected key doesn't spoil the others, whereas a reply that is no
// JSON object gives no values at all. The list of rejected keys may be null.
TEST(RemoteValuesTest, RepliesAreReadAsWholeNumbers) {
    std::vector<std::string> rejected;
    auto v = HttpRemoteConfig::ParseValues(
        R"({"a": 3, "b": "12", "c": 4294967303, "d": -1, "e": 1.5, "f": true, "g": "x", "h": 18446744073709551615})",
        &rejected);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, (std::map<std::string, int64_t>{{"a", 3}, {"b", 12}, {"c", 4294967303LL}, {"d", -1}}));
    EXPECT_EQ(rejected, (std::vector<std::string>{"e", "f", "g", "h"}));
    EXPECT_FALSE(HttpRemoteConfig::ParseValues("[1, 2]", nullptr));
    EXPECT_FALSE(HttpRemoteConfig::ParseValues("{not json", nullptr));
}

TEST(UtcTextTest, TimesAreWrittenInUtc) {
    auto t = std::chrono::sys_days(std::chrono::year(2026) / 12 / 26) + std::chrono::hours(8) + std::chrono::minutes(4) +
             std::chrono::seconds(43);
    EXPECT_EQ(UtcText(t), "2026-12-26 08:04:43 UTC");
}

// Each test makes its own HttpRemoteConfig and talks to it through these helpers. Check and
// Activate expect their answer inside the call, while Fetch runs frames until the server's reply
// is in. Plain HTTP to loopback is allowed during a test and withdrawn after it.
class HttpRemoteConfigTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        HttpClient::AllowLoopbackHttp(true);
    }
    void TearDown() override {
        HttpClient::AllowLoopbackHttp(false);
        EngineFixture::TearDown();
    }
    static DependencyStatus Check(HttpRemoteConfig& rc) {
        // Starts from a status that no test expects, so a callback that never ran can't pass for a
        // right answer.
        DependencyStatus got = DependencyStatus::UnavailableOther;
        rc.CheckDependenciesAsync([&](DependencyStatus s) { got = s; });
        return got;
    }
    std::optional<TaskStatus> Fetch(HttpRemoteConfig& rc) {
        std::optional<TaskStatus> got;
        // A zero duration asks for values of no age at all, so a second call isn't answered from
        // the first one's result. Throttling still holds against it.
        rc.FetchAsync(std::chrono::seconds(0), [&](TaskStatus t) { got = t; });
        testsupport::StepUntil(engine(), [&] { return got.has_value(); }, 2000);
        return got;
    }
    static bool Activate(HttpRemoteConfig& rc) {
        bool got = false;
        rc.ActivateAsync([&](bool a) { got = a; });
        return got;
    }
    // Time as the configuration sees it once a test passes it to SetClock. Tests move it by hand,
    // so two minutes of throttling take no waiting.
    std::chrono::system_clock::time_point now{std::chrono::hours(500000)};
};

TEST_F(HttpRemoteConfigTest, TheDependencyCheckNeedsAUsableAddress) {
    HttpRemoteConfig none("");
    EXPECT_EQ(Check(none), DependencyStatus::UnavailableDisabled);
    // Refused even though the fixture allows loopback HTTP, because this host isn't loopback. None
    // of the three checks contacts a server.
    HttpRemoteConfig plain("http://config.example.org/x");
    EXPECT_EQ(Check(plain), DependencyStatus::UnavailableInvalid);
    HttpRemoteConfig ok("https://config.example.org/x");
    EXPECT_EQ(Check(ok), DependencyStatus::Available);
}

TEST_F(HttpRemoteConfigTest, FetchedValuesCountOnlyOnceActivatedAndMissingKeysReadTheirDefault) {
    LocalHttpServer server({Route{"/config", R"({"MaxCountMenuWin": 3})"}});
    HttpRemoteConfig rc(server.base() + "config");
    rc.SetClock([&] { return now; });
    // Set to differ from the server's 3, so the reads below show which layer answers: the default
    // before activation, the fetched value after it. The second key isn't in the reply and keeps
    // its default throughout.
    rc.SetDefaultsAsync({{"MaxCountMenuWin", 1}, {"MaxCountMenuLose", 1}});
    EXPECT_EQ(Fetch(rc), TaskStatus::RanToCompletion);
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(rc.Info().fetchTime, now);
    EXPECT_EQ(rc.GetLongValue("MaxCountMenuWin"), 1);  // not active yet
    EXPECT_TRUE(Activate(rc));
    EXPECT_EQ(rc.GetLongValue("MaxCountMenuWin"), 3);
    EXPECT_EQ(rc.GetLongValue("MaxCountMenuLose"), 1);
    // A key with neither a fetched value nor a default reads as 0.
    EXPECT_EQ(rc.GetLongValue("unknown"), 0);
    // Activation reports true only when it brings in something new, and nothing was fetched since
    // the last one.
    EXPECT_FALSE(Activate(rc));  // nothing new
}

TEST_F(HttpRemoteConfigTest, AThrottlingServerStopsFetchesUntilItsRetryTime) {
    Route throttled{"/config", "", 429};
    throttled.headers["Retry-After"] = "120";
    LocalHttpServer server({throttled});
    HttpRemoteConfig rc(server.base() + "config");
    rc.SetClock([&] { return now; });
    EXPECT_EQ(Fetch(rc), TaskStatus::Faulted);
    ConfigInfo info = rc.Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(info.throttledEndTime, now + std::chrono::seconds(120));
    // 60 s into a wait of 120 s: the fetch faults and the server's count stays at 1. The further
    // 61 s make 121 s, just past the end, and the next fetch reaches the server again.
    now += std::chrono::seconds(60);
    EXPECT_EQ(Fetch(rc), TaskStatus::Faulted);
    EXPECT_EQ(server.hits("/config"), 1);  // refused without asking
    now += std::chrono::seconds(61);
    Fetch(rc);
    EXPECT_EQ(server.hits("/config"), 2);
}

TEST_F(HttpRemoteConfigTest, AThrottleWithoutARetryTimeLastsAMinute) {
    // 503 throttles just as 429 does. With no Retry-After header, the end time comes from the
    // default constant.
    LocalHttpServer server({Route{"/config", "", 503}});
    HttpRemoteConfig rc(server.base() + "config");
    rc.SetClock([&] { return now; });
    Fetch(rc);
    EXPECT_EQ(rc.Info().throttledEndTime, now + std::chrono::seconds(HttpRemoteConfig::kDefaultThrottleSeconds));
}

TEST_F(HttpRemoteConfigTest, ServerErrorsAndBadRepliesAreFailuresThatKeepTheValues) {
    // Three ways to fail: a server error, a reply that is valid JSON but a list, and "missing",
    // which has no route and gets 404.
    LocalHttpServer server({Route{"/down", "", 500}, Route{"/bad", "[]"}});
    testsupport::LogCapture log;
    for (const char* path : {"down", "bad", "missing"}) {
        // A new object for each path, so no failure or throttle carries over from the one before.
        HttpRemoteConfig rc(server.base() + path);
        rc.SetDefaultsAsync({{"k", 5}});
        EXPECT_EQ(Fetch(rc), TaskStatus::Faulted) << path;
        EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Error) << path;
        // A failed fetch leaves nothing to activate, so the default of 5 stays in force.
        EXPECT_FALSE(Activate(rc));
        EXPECT_EQ(rc.GetLongValue("k"), 5);
    }
    EXPECT_TRUE(log.Contains("not a JSON object"));
}

TEST_F(HttpRemoteConfigTest, RepliesBringTheirHeadersInLowerCase) {
    Route r{"/h", "{}"};
    // Upper case in the name and blanks around the value: the reply must give the name in lower
    // case and the value trimmed.
    r.headers["X-Test-Header"] = "  yes ";
    LocalHttpServer server({r});
    std::optional<sdk::http::Response> got;
    HttpClient::Instance().Get(server.base() + "h", {}, [&](const sdk::http::Response& res) { got = res; });
    ASSERT_TRUE(testsupport::StepUntil(engine(), [&] { return got.has_value(); }, 2000));
    EXPECT_EQ(got->headers["x-test-header"], "yes");
}

} // namespace
