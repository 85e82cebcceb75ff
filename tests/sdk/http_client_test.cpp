// The HTTP client: which addresses it fetches, results only in a later frame, the size cap, the
// time-out on the stepped clock, and cancelling.
#include "sdk/http/HttpClient.h"
#include "support/EngineFixture.h"
#include "support/LocalHttpServer.h"
#include "support/NetworkSteps.h"

#include <optional>

using sdk::http::HttpClient;
using sdk::http::Options;
using sdk::http::Response;
using testsupport::LocalHttpServer;
using testsupport::Route;

namespace {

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
    std::optional<Response> Fetch(const std::string& url, Options options = {}) {
        std::optional<Response> got;
        HttpClient::Instance().Get(url, options, [&](const Response& r) { got = r; });
        EXPECT_FALSE(got) << "a result inside the call";
        testsupport::StepUntil(engine(), [&] { return got.has_value(); }, 2000);
        return got;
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
        HttpClient::AllowLoopbackHttp(c.loopbackAllowed);
        std::string why;
        EXPECT_EQ(HttpClient::IsAllowedUrl(c.url, &why), c.fetched) << c.url;
        if (!c.fetched) {
            EXPECT_FALSE(why.empty()) << c.url;
        }
    }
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
    auto r = Fetch("file:///etc/hostname");
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_NE(r->error.find("only https"), std::string::npos) << r->error;
}

TEST_F(HttpClientTest, AnErrorStatusIsAFailure) {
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
    StepSeconds(1.5f);
    EXPECT_FALSE(got);
    StepSeconds(0.6f);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_TRUE(got->timedOut);
    EXPECT_EQ(HttpClient::Instance().pending(), 0);
}

TEST_F(HttpClientTest, ACancelledRequestNeverAnswers) {
    LocalHttpServer server(std::vector<Route>{{"/hello", "hi"}});
    bool called = false;
    int id = HttpClient::Instance().Get(server.base() + "hello", {}, [&](const Response&) { called = true; });
    HttpClient::Instance().Cancel(id);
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
    Step();
    Restart();
    server.ReleaseStalls();
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_FALSE(called);
    EXPECT_EQ(HttpClient::Instance().pending(), 0);
}

} // namespace
