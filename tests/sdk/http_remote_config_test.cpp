// The HTTP client and the desktop remote configuration, against a server on loopback.
#include "support/EngineFixture.h"
#include "support/TestHttpServer.h"

#include "sdk/http/HttpClient.h"
#include "sdk/remote/HttpRemoteConfig.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace sdk::remote;
using sdk::http::HttpClient;

namespace {

TEST(HttpClientTest, OnlyHttpsOrPlainHttpToThisMachineIsAsked) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://config.example.org/game.json", true}, {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},                   {"http://[::1]:9/x", true},
        {"http://config.example.org/game.json", false}, {"file:///etc/passwd", false},
        {"ftp://example.org/x", false},                  {"not a url", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpClient::IsAllowedUrl(c.url), c.allowed) << c.url;
    auto r = HttpClient::Get("http://example.org/x");
    EXPECT_FALSE(r.transportOk);
    EXPECT_NE(r.error.find("refused"), std::string::npos);
}

TEST(HttpClientTest, AReplyGivesStatusBodyAndHeadersAndATooLongOneIsAnError) {
    testsupport::TestHttpServer http;
    http.server().Get("/small", [](const httplib::Request&, httplib::Response& res) {
        res.status = 201;
        res.set_header("X-Test", "yes");
        res.set_content("hello", "text/plain");
    });
    http.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(5000, 'x'), "text/plain");
    });
    ASSERT_TRUE(http.Start());
    auto r = HttpClient::Get(http.Url("/small"));
    ASSERT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.body, "hello");
    EXPECT_EQ(r.headers["x-test"], "yes");
    sdk::http::Options small;
    small.maxBytes = 1000;
    auto big = HttpClient::Get(http.Url("/big"), small);
    EXPECT_FALSE(big.transportOk);
    EXPECT_TRUE(big.body.empty());
    EXPECT_NE(big.error.find("larger than 1000"), std::string::npos);
}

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

class HttpRemoteConfigTest : public ::testing::Test {
protected:
    // Runs the service's calls to their end.
    DependencyStatus Check(HttpRemoteConfig& rc) {
        DependencyStatus got = DependencyStatus::UnavailableOther;
        rc.CheckDependenciesAsync([&](DependencyStatus s) { got = s; });
        rc.Flush();
        return got;
    }
    TaskStatus Fetch(HttpRemoteConfig& rc) {
        TaskStatus got = TaskStatus::Canceled;
        rc.FetchAsync(std::chrono::seconds(0), [&](TaskStatus t) { got = t; });
        rc.Flush();
        return got;
    }
    bool Activate(HttpRemoteConfig& rc) {
        bool got = false;
        rc.ActivateAsync([&](bool a) { got = a; });
        rc.Flush();
        return got;
    }
};

TEST_F(HttpRemoteConfigTest, TheDependencyCheckNeedsAUsableAddress) {
    HttpRemoteConfig none("");
    EXPECT_EQ(Check(none), DependencyStatus::UnavailableDisabled);
    HttpRemoteConfig plain("http://config.example.org/x");
    EXPECT_EQ(Check(plain), DependencyStatus::UnavailableInvalid);
    HttpRemoteConfig ok("https://config.example.org/x");
    EXPECT_EQ(Check(ok), DependencyStatus::Available);
}

TEST_F(HttpRemoteConfigTest, FetchedValuesCountOnlyOnceActivatedAndMissingKeysReadTheirDefault) {
    testsupport::TestHttpServer http;
    http.server().Get("/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"MaxCountMenuWin": 3})", "application/json");
    });
    ASSERT_TRUE(http.Start());
    HttpRemoteConfig rc(http.Url("/config"));
    auto now = std::chrono::system_clock::time_point(std::chrono::hours(500000));
    rc.SetClock([&] { return now; });
    rc.SetDefaultsAsync({{"MaxCountMenuWin", 1}, {"MaxCountMenuLose", 1}});
    EXPECT_EQ(Fetch(rc), TaskStatus::RanToCompletion);
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(rc.Info().fetchTime, now);
    EXPECT_EQ(rc.GetLongValue("MaxCountMenuWin"), 1);  // not active yet
    EXPECT_TRUE(Activate(rc));
    EXPECT_EQ(rc.GetLongValue("MaxCountMenuWin"), 3);
    EXPECT_EQ(rc.GetLongValue("MaxCountMenuLose"), 1);
    EXPECT_EQ(rc.GetLongValue("unknown"), 0);
    EXPECT_FALSE(Activate(rc));  // nothing new
}

TEST_F(HttpRemoteConfigTest, AThrottlingServerStopsFetchesUntilItsRetryTime) {
    testsupport::TestHttpServer http;
    std::atomic<int> hits{0};
    http.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.status = 429;
        res.set_header("Retry-After", "120");
    });
    ASSERT_TRUE(http.Start());
    HttpRemoteConfig rc(http.Url("/config"));
    auto now = std::chrono::system_clock::time_point(std::chrono::hours(500000));
    rc.SetClock([&] { return now; });
    EXPECT_EQ(Fetch(rc), TaskStatus::Faulted);
    ConfigInfo info = rc.Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(info.throttledEndTime, now + std::chrono::seconds(120));
    now += std::chrono::seconds(60);
    EXPECT_EQ(Fetch(rc), TaskStatus::Faulted);
    EXPECT_EQ(hits.load(), 1);  // refused without asking
    now += std::chrono::seconds(61);
    Fetch(rc);
    EXPECT_EQ(hits.load(), 2);
}

TEST_F(HttpRemoteConfigTest, ServerErrorsAndBadRepliesAreFailuresThatKeepTheValues) {
    testsupport::TestHttpServer http;
    http.server().Get("/down", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    http.server().Get("/bad", [](const httplib::Request&, httplib::Response& res) { res.set_content("[]", "application/json"); });
    ASSERT_TRUE(http.Start());
    testsupport::LogCapture log;
    for (const char* path : {"/down", "/bad", "/missing"}) {
        HttpRemoteConfig rc(http.Url(path));
        rc.SetDefaultsAsync({{"k", 5}});
        EXPECT_EQ(Fetch(rc), TaskStatus::Faulted) << path;
        EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Error) << path;
        EXPECT_FALSE(Activate(rc));
        EXPECT_EQ(rc.GetLongValue("k"), 5);
    }
    EXPECT_TRUE(log.Contains("not a JSON object"));
}

TEST(UtcTextTest, TimesAreWrittenInUtc) {
    auto t = std::chrono::sys_days(std::chrono::year(2026) / 12 / 26) + std::chrono::hours(8) + std::chrono::minutes(4) +
             std::chrono::seconds(43);
    EXPECT_EQ(UtcText(t), "2026-12-26 08:04:43 UTC");
}

} // namespace
