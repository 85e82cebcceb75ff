// The long-lived managers that every game scene lists: after the first scene kept them, the copies
// the later scenes bring go without a warning.
#include "screens/ScreensFixture.h"

using namespace screenstest;

namespace {

class SceneManagersTest : public ScreensFixture {};

TEST_F(SceneManagersTest, SwitchingScenesWarnsOfNoSecondManager) {
    NotFirstLaunch();
    testsupport::LogCapture log;
    Open("Splash");
    Open("LevelSelect");
    ASSERT_TRUE(LevelLoader::Instance && LevelLoader::Instance->LoadLevel(2, false));
    Open("Play", 3);
    Open("LevelSelect");
    Open("Splash");
    for (const auto& w : log.warnings()) EXPECT_EQ(w.find("is the instance already"), std::string::npos) << w;
    EXPECT_TRUE(log.Contains("GameDataManager: the scene's copy on 'GameDataManager' removes itself"))
        << "the copies still go, with an info line";
}

} // namespace
