// The service stand-ins the screens call: one instance each, the loading canvas's banner hook,
// the screen record, the signed-out cloud notices and the player record's games-services hooks.
#include "support/EngineFixture.h"

#include "data/player/GameDataManager.h"
#include "engine/Prefs.h"
#include "foundation/scenes/UICanvasLoading.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "services/ads/AdmobManager.h"
#include "services/events/PellumEventManager.h"
#include "services/games/GooglePlayGameManager.h"
#include "services/hooks/GamesServicesHooks.h"
#include "services/server/ControllerServer.h"
#include "services/standin/StandInCalls.h"

using engine::GameObject;

namespace {

class StandInTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StandInCalls::Clear();
        GooglePlayGameManager::strMes.clear();
    }
    template <class T> T* Make(const char* name) { return GameObject::Create(name)->AddComponent<T>(); }
};

TEST_F(StandInTest, TheFirstCopyOfEachManagerStaysAndALaterOneRemovesItself) {
    auto* ads = Make<AdmobManager>("AdmobManager");
    auto* games = Make<GooglePlayGameManager>("GooglePlayGameManager");
    auto* server = Make<ControllerServer>("ControllerServer");
    engine::Ref<AdmobManager> ads2(Make<AdmobManager>("AdmobManager"));
    engine::Ref<GooglePlayGameManager> games2(Make<GooglePlayGameManager>("GooglePlayGameManager"));
    engine::Ref<ControllerServer> server2(Make<ControllerServer>("ControllerServer"));
    Step(2);
    EXPECT_EQ(AdmobManager::Instance.get(), ads);
    EXPECT_EQ(GooglePlayGameManager::Instance.get(), games);
    EXPECT_EQ(ControllerServer::Instance.get(), server);
    EXPECT_FALSE(ads2);
    EXPECT_FALSE(games2);
    EXPECT_FALSE(server2);
    int copies = 0;
    engine().ForEachObject([&](GameObject* g) { copies += g->name() == "AdmobManager"; }, true);
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(ads->gameObject()->survivesSceneLoads());
    EXPECT_EQ(StandInCalls::Details("ControllerServer", "StartUp").size(), 1u);
}

TEST_F(StandInTest, TheLoadingCanvasHidesTheBannerThroughTheAdsManager) {
    Make<AdmobManager>("AdmobManager");
    ASSERT_TRUE(UICanvasLoading::hideBannerAd);
    UICanvasLoading::hideBannerAd();
    EXPECT_EQ(StandInCalls::Details("AdmobManager", "ShowBanner"), std::vector<std::string>{"false"});
    engine::Destroy(AdmobManager::Instance->gameObject());
    Step(1);
    EXPECT_FALSE(UICanvasLoading::hideBannerAd);
}

TEST_F(StandInTest, TheScreenRecordNamesTheSceneAndInPlayTheLevel) {
    EXPECT_EQ(AdmobManager::ScreenPropertyValue("Splash", 3), "AND_Splash");
    EXPECT_EQ(AdmobManager::ScreenPropertyValue("LevelSelect", 3), "AND_LevelSelect");
    EXPECT_EQ(AdmobManager::ScreenPropertyValue("Play", 12), "AND_Play_Level_12");
    Make<AdmobManager>("AdmobManager")->firebase_AnalyticHitScreen();
    auto events = sdk::AnalyticsSink::ReadAll();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().value("kind", ""), "user_property");
    EXPECT_EQ(events.back().value("event", ""), "Player_Current_Screen");
}

TEST_F(StandInTest, SignedOutCloudCallsOnlyAnnounceTheLoginNotice) {
    auto* games = Make<GooglePlayGameManager>("GooglePlayGameManager");
    std::vector<std::string> notices;
    int id = GooglePlayGameManager::OnAction_ShowNotif.AddListener([&] { notices.push_back(GooglePlayGameManager::strMes); });
    games->SaveToCloud("Autosaved");
    games->LoadFromCloud();
    GooglePlayGameManager::OnAction_ShowNotif.RemoveListener(id);
    EXPECT_EQ(notices, (std::vector<std::string>{"Loggin Failse", "Loggin Failse"}));
    EXPECT_FALSE(GooglePlayGameManager::IsLoggedIn());
}

TEST_F(StandInTest, ThePlayerRecordsHooksGoThroughTheGamesServicesManagerWhileItLives) {
    Make<GooglePlayGameManager>("GooglePlayGameManager");
    IGamesServicesHooks& hooks = GamesServicesHooks::Get();
    EXPECT_FALSE(hooks.IsLoggedIn());
    hooks.setLeaderboard_Star(12);
    hooks.setUnlockAchievement(eTypeAchievement::COLLECT_1000_STARS);
    EXPECT_EQ(StandInCalls::Details("GooglePlayGameManager", "setLeaderboard_Star"), std::vector<std::string>{"12"});
    EXPECT_EQ(StandInCalls::Details("GooglePlayGameManager", "setUnlockAchievement"), std::vector<std::string>{"COLLECT_1000_STARS"});
    engine::Destroy(GooglePlayGameManager::Instance->gameObject());
    Step(1);
    GamesServicesHooks::Get().setLeaderboard_Star(1);  // the logging fallback again
    EXPECT_EQ(StandInCalls::Count("GooglePlayGameManager", "setLeaderboard_Star"), 1);
}

TEST_F(StandInTest, ThePartnerLayerRecordsTheStreakItWouldSend) {
    engine::Prefs::SetInt("/CONTINUOUS_LOGIN_DAYS/", 3);
    PellumEventManager::Instance()->PellumContinuousLoginDay();
    PellumEventManager::Instance()->PellumStartLevel(4);
    EXPECT_EQ(StandInCalls::Details("PellumEventManager", "PellumContinuousLoginDay"), std::vector<std::string>{"3"});
    EXPECT_EQ(StandInCalls::Details("PellumEventManager", "PellumStartLevel"), std::vector<std::string>{"4"});
}

} // namespace
