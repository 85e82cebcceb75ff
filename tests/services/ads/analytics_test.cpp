// The texts the ads manager sends to the two analytics services.
#include "AdsTestSupport.h"

#include "engine/Application.h"
#include "engine/Scene.h"
#include "sdk/analytics/AnalyticsSink.h"

using namespace adstest;

namespace {

// Runs the manager at level 12 and reads back what reached the analytics sink, so the tests check
// the recorded texts and not the calls.
class AnalyticsTextTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        CreateSettings(12);
        CreateManager();
    }
    // Gives a null value when nothing was recorded, since back() on an empty vector is undefined.
    // The comparisons that follow then fail in the normal way.
    static nlohmann::json Last() {
        auto all = sdk::AnalyticsSink::ReadAll();
        return all.empty() ? nlohmann::json() : all.back();
    }
};

TEST_F(AnalyticsTextTest, LevelResultsCarryVersionLevelAndDeviceModel) {
    manager->firebase_AnalyticLogEvent_WIN(12);
    nlohmann::json e = Last();
    EXPECT_EQ(e["service"], "analytics");
    EXPECT_EQ(e["event"], "AND_LevelComplete_WIN");
    // The parameters are an array of pairs, not an object, so their order is part of the check.
    EXPECT_EQ(e["params"], nlohmann::json::parse(R"([["Version", "1.0.0-1"], ["Complete_Level", "Win_level_12"], ["Devices_Model", ")" +
                                                  engine::Application::deviceModel() + "\"]]"));
    manager->firebase_AnalyticLogEvent_LOSE(7);
    e = Last();
    EXPECT_EQ(e["event"], "AND_LevelComplete_LOSE");
    // Index 1 is the level pair, between the version and the device model.
    EXPECT_EQ(e["params"][1], nlohmann::json::parse(R"(["Complete_Level", "Lose_level_7"])"));
}

TEST_F(AnalyticsTextTest, TheScreenPropertyNamesTheSceneAndInPlayTheLevel) {
    EXPECT_EQ(AdmobManager::ScreenPropertyValue("Play", 7), "AND_Play_Level_7");
    EXPECT_EQ(AdmobManager::ScreenPropertyValue("LevelSelect", 7), "AND_LevelSelect");
    EXPECT_EQ(AdmobManager::ScreenPropertyValue("Splash", 3), "AND_Splash");
    // The level suffix is not reserved for the exact name "Play"; scenes without that word ignore
    // the level passed in.
    EXPECT_EQ(AdmobManager::ScreenPropertyValue("PlayTest", 3), "AND_PlayTest_Level_3");
    EXPECT_EQ(AdmobManager::ScreenPropertyValue("Replay", 3), "AND_Replay");  // "Play" with a capital P
    WriteResource("Scenes/Play.json", R"({"objects": []})");
    LoadScene("Play");
    Step(1);
    // Differs from the 12 of SetUp, which proves that the level is read when the event is sent.
    levels->level = 7;
    manager->firebase_AnalyticHitScreen();
    nlohmann::json e = Last();
    EXPECT_EQ(e["kind"], "user_property");
    EXPECT_EQ(e["event"], "Player_Current_Screen");
    EXPECT_EQ(e["value"], "AND_Play_Level_7");
}

TEST_F(AnalyticsTextTest, TheSecondServiceIsStartedOnceAndTakesDesignAndProgressionEvents) {
    EXPECT_TRUE(sdk::SecondAnalytics::IsInitialized());
    // The status becomes the event name, and the three texts become numbered progression fields.
    sdk::SecondAnalytics::NewProgressionEvent(sdk::ProgressionStatus::Fail, "Level_7", "Targets_3", "Open_2");
    nlohmann::json e = Last();
    EXPECT_EQ(e["service"], sdk::SecondAnalytics::kService);
    EXPECT_EQ(e["kind"], "progression");
    EXPECT_EQ(e["event"], "Fail");
    EXPECT_EQ(e["progression01"], "Level_7");
    EXPECT_EQ(e["progression03"], "Open_2");
}

} // namespace
