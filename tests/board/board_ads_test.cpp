// What the board asks of the ads manager as a level starts: the screen record when it is made,
// and the banner before its first frame when the network is there.
#include "board/BoardFixture.h"
#include "support/FakeAds.h"

#include "data/settings/ConfigureGame.h"
#include "engine/Scene.h"
#include "engine/SceneBuilder.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "services/ads/AdmobManager.h"

#include <cstdlib>

namespace boardtest {
namespace {

class BoardAdsTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::GameObject::Create("ConfigureGame")->AddComponent<ConfigureGame>();
        engine::SceneBuilder::Build({{"name", "AdmobManager"}, {"components", {{{"type", "AdmobManager"}}}}}, nullptr, "test");
        Step(1);
    }
    void TearDown() override {
        BoardTest::TearDown();
        unsetenv("GAME_NETWORK");
    }
    static std::vector<std::string> ScreenRecords() {
        std::vector<std::string> out;
        for (auto& e : sdk::AnalyticsSink::ReadAll())
            if (e.value("event", "") == "Player_Current_Screen") out.push_back(e.value("value", ""));
        return out;
    }
    testsupport::FakeAdsInstalled fakeAds;
    std::shared_ptr<testsupport::FakeAdNetwork> ads = fakeAds.network;
};

TEST_F(BoardAdsTest, ALevelStartRecordsTheScreenAndShowsTheBannerOnline) {
    setenv("GAME_NETWORK", "online", 1);
    ASSERT_TRUE(BuildLevel(7));
    auto screens = ScreenRecords();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0], AdmobManager::ScreenPropertyValue(engine::SceneManager::GetActiveSceneName(), 7));
    EXPECT_TRUE(AdmobManager::Instance->m_bIsShowBannerOnLoad);
    EXPECT_EQ(ads->bannerVisibility, std::vector<bool>{true});  // level 7 is past the level gate
}

TEST_F(BoardAdsTest, OfflineTheBannerIsNotAskedFor) {
    setenv("GAME_NETWORK", "offline", 1);
    ASSERT_TRUE(BuildLevel(7));
    EXPECT_EQ(ScreenRecords().size(), 1u);
    EXPECT_FALSE(AdmobManager::Instance->m_bIsShowBannerOnLoad);
    EXPECT_TRUE(ads->bannerVisibility.empty());
}

} // namespace
} // namespace boardtest
