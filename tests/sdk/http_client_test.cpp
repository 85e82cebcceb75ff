// The HTTP client: which addresses it fetches, results only in a later frame, the size cap, the
// time-out on the stepped clock, and cancelling.
#include "sdk/http/HttpClient.h"
#include "support/EngineFixture.h"
#include "support/LocalHttpServer.h"
#include "support/NetworkSteps.h"

#include "engine/Time.h"

#include <algorithm>
#include <optional>

using sdk::http::HttpClient;
using sdk::http::Options;
using sdk::http::Response;
using testsupport::LocalHttpServer;
using testsupport::Route;

namespace {

// Allows plain HTTP to loopback for the length of a test, because the local server is reached that
// way, and withdraws it afterwards since the permission is static and would carry over. Tests wait
// in two ways: StepUntil runs frames until a real reply has come in, while StepSeconds moves the
// stepped clock by a set amount to reach or stay short of a time-out.
class HttpClientTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        HttpClient::AllowLoopbackHttp(true);
    }
    void TearDown() override {
        HttpClient::AllowLoopbackHttp(false);
        EngineFixture::TearDown();
    }
    // Asks, checks that nothing was answered inside the call, and runs frames until the callback
    // has stored a reply or the limit is reached. It is empty in the second case, so callers
    // assert on it before reading fields.
    std::optional<Response> Fetch(const std::string& url, Options options = {}) {
        std::optional<Response> got;
        HttpClient::Instance().Get(url, options, [&](const Response& r) { got = r; });
        EXPECT_FALSE(got) << "a result inside the call";
        testsupport::StepUntil(engine(), [&] { return got.has_value(); }, 2000);
        return got;
    }
    // Seven requests to the stalled routes NAME0 .. NAME6 with a 3 s time-out: one more than run
    // at once. Their results land in `got`.
    static std::vector<Route> StalledRoutes(const std::string& name) {
        std::vector<Route> routes;
        // A stalled route takes the request but holds its reply back until the test releases it,
        // so transfers stay busy for as long as the test wants.
        for (int i = 0; i < 7; ++i) routes.push_back({.path = "/" + name + std::to_string(i), .body = "ok", .stall = true});
        return routes;
    }
    static void GetSeven(const LocalHttpServer& server, const std::string& name, std::vector<std::optional<Response>>& got) {
        Options options;
        options.timeoutSeconds = 3;
        // Given its size before the requests go out, because the callbacks write by index into
        // this very vector. Each one copies i, which has moved on by the time a reply comes.
        got.assign(7, std::nullopt);
        for (int i = 0; i < 7; ++i)
            HttpClient::Instance().Get(server.base() + name + std::to_string(i), options, [&got, i](const Response& r) { got[i] = r; });
    }
};

TEST(HttpClientUrls, OnlyHttpsAndWithPermissionLoopbackHttpAreFetched) {
    struct Case {
        const char* url;
        bool loopbackAllowed;
        bool fetched;
    };
    const Case cases[] = {
        {"https://apps.example.org/GetVersion.php", false, true},
        {"https://apps.example.org:8443/a?b=c", false, true},
        {"http://apps.example.org/GetVersion.php", false, false},
        {"http://apps.example.org/GetVersion.php", true, false},
        {"http://127.0.0.1:8080/x", false, false},
        {"http://127.0.0.1:8080/x", true, true},
        {"http://localhost/x", true, true},
        {"http://127.0.0.1.evil.example/x", true, false},
        {"file:///etc/passwd", true, false},
        {"ftp://apps.example.org/list", true, false},
        {"resource:Textures/x", true, false},
        {"", true, false},
        {"https://", false, false},
        {"https://apps.example.org/a b", false, false},
        {"https://apps.example.org/\x01", false, false},
    };
    for (const Case& c : cases) {
        // Set anew for each row, so the rows don't depend on their order.
        HttpClient::AllowLoopbackHttp(c.loopbackAllowed);
        std::string why;
        EXPECT_EQ(HttpClient::IsAllowedUrl(c.url, &why), c.fetched) << c.url;
        // Each refusal must come with a reason, since that text is what a caller can report.
        if (!c.fetched) {
            EXPECT_FALSE(why.empty()) << c.url;
        }
    }
    // This test has no fixture to withdraw the permission, so it does so itself.
    HttpClient::AllowLoopbackHttp(false);
}

TEST_F(HttpClientTest, AReplyArrivesInALaterFrameWithItsBody) {
    LocalHttpServer server(std::vector<Route>{{"/hello", R"({"ok":1})"}});
    auto r = Fetch(server.base() + "hello");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, R"({"ok":1})");
}

TEST_F(HttpClientTest, ARefusedAddressFailsInALaterFrameWithoutARequest) {
    // No server is needed: the address is turned down before any transfer, yet the refusal takes
    // the same path through a later frame, so callers handle one kind of answer.
    auto r = Fetch("file:///etc/hostname");
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_NE(r->error.find("only https"), std::string::npos) << r->error;
}

TEST_F(HttpClientTest, AnErrorStatusIsAFailure) {
    // Without routes, any path is answered with 404.
    LocalHttpServer server;
    auto r = Fetch(server.base() + "missing");
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->status, 404);
    EXPECT_TRUE(r->body.empty());
}

TEST_F(HttpClientTest, AReplyOverTheCapIsRefused) {
    LocalHttpServer server({{"/big", std::string(5000, 'x')}, {"/small", std::string(100, 'y')}});
    Options capped;
    // 5000 bytes exceed this cap and 100 don't. The refused reply carries no partial body that a
    // caller might take for a whole one.
    capped.maxBytes = 1000;
    auto big = Fetch(server.base() + "big", capped);
    ASSERT_TRUE(big);
    EXPECT_FALSE(big->ok);
    EXPECT_TRUE(big->body.empty());
    EXPECT_NE(big->error.find("larger than 1000"), std::string::npos) << big->error;
    auto small = Fetch(server.base() + "small", capped);
    ASSERT_TRUE(small);
    EXPECT_TRUE(small->ok);
}

TEST_F(HttpClientTest, AStalledReplyTimesOutOnTheSteppedClock) {
    LocalHttpServer server({{.path = "/stall", .body = "{}", .stall = true}});
    std::optional<Response> got;
    Options options;
    options.timeoutSeconds = 2;
    HttpClient::Instance().Get(server.base() + "stall", options, [&](const Response& r) { got = r; });
    // 1.5 s is short of the 2 s limit; the 0.6 s below brings it to 2.1 s, just past it.
    StepSeconds(1.5f);
    EXPECT_FALSE(got);
    StepSeconds(0.6f);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_TRUE(got->timedOut);
    EXPECT_EQ(HttpClient::Instance().pending(), 0);
}

TEST_F(HttpClientTest, ARequestWaitingBehindTheRunningOnesCountsItsTimeOutFromItsOwnStart) {
    // Seven slow replies, six transfers at a time, 3 s each: the last waits 2.5 s for its turn.
    LocalHttpServer server(StalledRoutes("slow"));
    std::vector<std::optional<Response>> got;
    GetSeven(server, "slow", got);
    // Waits until the server has seen the sixth request, which proves that all six places are
    // taken before the seventh is checked.
    ASSERT_TRUE(testsupport::StepUntil(engine(), [&] { return server.hits("/slow5") == 1; }, 60));
    EXPECT_EQ(server.hits("/slow6"), 0) << "the seventh waits for a free transfer";
    // Steps to 2.5 s on the engine's clock, less whatever the wait above has used. The six must be
    // released before their 3 s run out.
    StepSeconds(2.5f - engine::Time::realtimeSinceStartup());
    for (int i = 0; i < 6; ++i) server.Release("/slow" + std::to_string(i));
    ASSERT_TRUE(testsupport::StepUntil(engine(), [&] { return std::all_of(got.begin(), got.begin() + 6, [](auto& r) { return r.has_value(); }); }, 60));
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(got[i]);
        EXPECT_TRUE(got[i]->ok) << i << ": " << got[i]->error;
    }
    ASSERT_TRUE(testsupport::StepUntil(engine(), [&] { return server.hits("/slow6") == 1; }, 60));
    // The seventh's own 3 s count from about here. With a start at 2.6 s, the next step of 1.5 s
    // ends at 4.1 s: past 3 s from the request, but only half way through the transfer's own time.
    float started = engine::Time::realtimeSinceStartup();

    // 4 s after it was asked for, but only about 1.5 s into its own transfer: still running.
    StepSeconds(4.0f - started + 0.1f);
    EXPECT_FALSE(got[6]) << (got[6] ? got[6]->error : "");
    server.Release("/slow6");
    ASSERT_TRUE(testsupport::StepUntil(engine(), [&] { return got[6].has_value(); }, 60));
    EXPECT_TRUE(got[6]->ok) << got[6]->error;
    EXPECT_EQ(got[6]->body, "ok");
}

TEST_F(HttpClientTest, AStartedTransferStillTimesOutAfterItsOwnTimeOut) {
    LocalHttpServer server(StalledRoutes("stall"));
    std::vector<std::optional<Response>> got;
    GetSeven(server, "stall", got);
    // The six running ones time out at 3 s; the seventh starts then and times out 3 s later.
    StepSeconds(3.1f);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(got[i]) << i;
        EXPECT_TRUE(got[i]->timedOut) << i;
    }
    EXPECT_FALSE(got[6]);
    // 3.1 + 2.8 = 5.9 s, just under the 6 s at which the seventh may expire. The 0.3 s that follow
    // lead to 6.2 s.
    StepSeconds(2.8f);
    EXPECT_FALSE(got[6]);
    StepSeconds(0.3f);
    ASSERT_TRUE(got[6]);
    EXPECT_TRUE(got[6]->timedOut);
    EXPECT_EQ(HttpClient::Instance().pending(), 0);
}

TEST_F(HttpClientTest, ACancelledRequestNeverAnswers) {
    LocalHttpServer server(std::vector<Route>{{"/hello", "hi"}});
    bool called = false;
    int id = HttpClient::Instance().Get(server.base() + "hello", {}, [&](const Response&) { called = true; });
    HttpClient::Instance().Cancel(id);
    // The network runs in real time, so frames alone might pass too quickly. Waiting for activity
    // in each round gives a reply that wasn't cancelled the chance to arrive and be noticed.
    for (int i = 0; i < 50; ++i) {
        HttpClient::Instance().WaitForActivity(2);
        Step();
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(HttpClient::Instance().pending(), 0);
}

TEST_F(HttpClientTest, ARequestStillRunningWhenTheEngineEndsIsDropped) {
    LocalHttpServer server({{.path = "/stall", .body = "{}", .stall = true}});
    bool called = false;
    HttpClient::Instance().Get(server.base() + "stall", {}, [&](const Response&) { called = true; });
    // Lets the request get under way, so that the restart meets a running transfer.
    Step();
    Restart();
    // The held reply is let go only after the restart. Were the request still alive, the frames
    // below would deliver it to the callback.
    server.ReleaseStalls();
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_FALSE(called);
    EXPECT_EQ(HttpClient::Instance().pending(), 0);
}

} // namespace
