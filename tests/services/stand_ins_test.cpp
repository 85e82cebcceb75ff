// The service stand-ins the screens call: one ads manager, the loading canvas's banner hook, the
// screen record and the partner layer's record.
#include "support/EngineFixture.h"

#include "engine/Prefs.h"
#include "foundation/scenes/UICanvasLoading.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "services/ads/AdmobManager.h"
#include "services/events/PellumEventManager.h"
#include "services/standin/StandInCalls.h"

using engine::GameObject;

namespace {

class StandInTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StandInCalls::Clear();
    }
    // Makes a new object on each call, even under a name already in use, which the test of two
    // managers needs.
    template <class T> T* Make(const char* name) { return GameObject::Create(name)->AddComponent<T>(); }
};

TEST_F(StandInTest, TheFirstAdsManagerStaysAndALaterOneRemovesItself) {
    auto* ads = Make<AdmobManager>("AdmobManager");
    // Held as a Ref because the component is gone after the steps; the Ref then tests false where
    // a plain pointer would dangle.
    engine::Ref<AdmobManager> ads2(Make<AdmobManager>("AdmobManager"));
    Step(2);
    EXPECT_EQ(AdmobManager::Instance.get(), ads);
    EXPECT_FALSE(ads2);
    EXPECT_TRUE(ads->gameObject()->survivesSceneLoads());
}

// The hook exists as long as the manager does: callers have to test it before calling, as it is
// empty again once the manager is destroyed.
TEST_F(StandInTest, TheLoadingCanvasHidesTheBannerThroughTheAdsManager) {
    Make<AdmobManager>("AdmobManager");
    ASSERT_TRUE(UICanvasLoading::hideBannerAd);
    UICanvasLoading::hideBannerAd();
    EXPECT_EQ(StandInCalls::Details("AdmobManager", "ShowBanner"), std::vector<std::string>{"false"});
    engine::Destroy(AdmobManager::Instance->gameObject());
    // The destruction takes effect during a step, so the hook is checked after it.
    Step(1);
    EXPECT_FALSE(UICanvasLoading::hideBannerAd);
}

// The level number counts in "Play" only; the 3 given for the other scenes leaves no trace.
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

TEST_F(StandInTest, ThePartnerLayerRecordsTheStreakItWouldSend) {
    // The streak is read from the preferences, while the level below comes as an argument.
    engine::Prefs::SetInt("/CONTINUOUS_LOGIN_DAYS/", 3);
    PellumEventManager::Instance()->PellumContinuousLoginDay();
    PellumEventManager::Instance()->PellumStartLevel(4);
    EXPECT_EQ(StandInCalls::Details("PellumEventManager", "PellumContinuousLoginDay"), std::vector<std::string>{"3"});
    EXPECT_EQ(StandInCalls::Details("PellumEventManager", "PellumStartLevel"), std::vector<std::string>{"4"});
}

} // namespace
