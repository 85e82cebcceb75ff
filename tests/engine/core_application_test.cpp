/*
 * Checks which addresses the engine agrees to open and how it reports the network. The first test
 * goes from the plain yes or no of IsAllowedURL to OpenURL with an opener that records instead of
 * opening. Both tests change process-wide state, the opener and GAME_NETWORK, and put it back
 * before they end.
 */
#include "engine/Application.h"
#include "support/EngineFixture.h"

using engine::Application;

TEST(ApplicationTest, OnlyHttpsPagesAndStoreLinksAreOpened) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.org/apps/details?id=com.example.game", true},
        {"market://details?id=com.example.game_2", true},
        {"http://example.org", false},
        {"file:///etc/passwd", false},
        {"market://details?id=com.example;rm -rf", false},
        {"market://details?id=", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\"$(reboot)\"", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (auto& c : cases) EXPECT_EQ(Application::IsAllowedURL(c.url), c.allowed) << c.url;

    std::vector<std::string> opened;
    // The opener holds a reference to a local, so it has to be taken out again before this test
    // returns.
    Application::SetURLOpener([&](const std::string& u) { opened.push_back(u); });
    testsupport::LogCapture log;
    EXPECT_TRUE(Application::OpenURL("market://details?id=com.example.game"));
    EXPECT_FALSE(Application::OpenURL("http://example.org"));
    Application::SetURLOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.example.game"}));
    // The refused http address accounts for the one error; the address that was opened adds none.
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST(ApplicationTest, ReachabilityCanBeForcedBySetting) {
    setenv("GAME_NETWORK", "offline", 1);
    EXPECT_EQ(Application::internetReachability(), engine::NetworkReachability::NotReachable);
    setenv("GAME_NETWORK", "online", 1);
    EXPECT_EQ(Application::internetReachability(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    unsetenv("GAME_NETWORK");
    EXPECT_FALSE(Application::deviceModel().empty());
}
