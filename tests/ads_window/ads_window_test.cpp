// The simulated ad network in the real window (Xvfb in CI): a rewarded video shown over the map
// covers it with the test ad, counts down, and pays only when watched to the end. Screenshots are
// kept under the build folder's "screenshots".
#include "support/WindowFixture.h"

#include "data/level/LevelLoader.h"
#include "data/settings/ConfigureGame.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneBuilder.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/scenes/GameScenes.h"
#include "sdk/ads/SimulatedAdNetwork.h"
#include "services/ads/AdmobManager.h"

#include <nlohmann/json.hpp>


using namespace engine;
using testsupport::Rgb;

namespace {

// The test ad's colours (SimulatedAdScreen).
constexpr Rgb kBackdrop{0x10, 0x18, 0x20};
constexpr Rgb kCard{0x2b, 0x4a, 0x6f};
constexpr Rgb kClose{0xe0, 0x50, 0x2a};

class AdsWindowTest : public testsupport::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        DefineGameLayers();
        RegisterGameScenes(*engine_);
        // The long-lived managers first, as the start screen leaves them; the map's own copies
        // then stand aside.
        GameObject::Create("ConfigureGame")->AddComponent<ConfigureGame>();
        GameObject::Create("LevelLoader")->AddComponent<LevelLoader>()->level = 12;
        nlohmann::json ads = {{"name", "AdmobManager"},
                              {"components",
                               {{{"type", "AdmobManager"},
                                 {"simulatedNetwork", {{"latency", 0}, {"adSeconds", 3}, {"autoClose", false}}}}}}};
        manager_ = SceneBuilder::Build(ads, nullptr, "test")->GetComponent<AdmobManager>();
        SceneManager::LoadScene("LevelSelect");
        Frames(3);
        auto* net = dynamic_cast<sdk::ads::SimulatedAdNetwork*>(manager_->network());
        ASSERT_NE(net, nullptr);
        net->Flush();
        Frames(2);
        ASSERT_TRUE(manager_->CheckAdmob_RewardAvailable());
    }
    Rgb At(int x, int y) { return testsupport::Unpack(backend_->ReadPixel(x, y)); }
    void PressClose() {
        auto* close = GameObject::Find("SimulatedAdNetwork/SimulatedAdScreen/ButtonClose");
        ASSERT_NE(close, nullptr);
        close->GetComponent<Button>()->Press();
    }

    AdmobManager* manager_ = nullptr;
};

TEST_F(AdsWindowTest, ARewardedVideoCoversTheMapWithTheTestAdAndPaysWhenWatched) {
    Rgb mapCorner = At(10, 200);
    int finished = 0, skipped = 0;
    manager_->ShowRewardVideoAds([&] { ++finished; }, [&] { ++skipped; });
    Frames(20);
    Save("rewarded_video_over_map.png");
    EXPECT_TRUE(testsupport::NearColour(At(10, 200), kBackdrop, 6));
    EXPECT_TRUE(testsupport::NearColour(At(60, 300), kCard, 6));    // the card, left of its texts
    EXPECT_TRUE(testsupport::NearColour(At(440, 32), kClose, 10));  // the close button's corner
    auto* countdown = GameObject::Find("SimulatedAdNetwork/SimulatedAdScreen/Card/Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->GetComponent<Text>()->text, "Reward in 3 s");
    Frames(200);  // past the countdown
    EXPECT_EQ(countdown->GetComponent<Text>()->text, "Reward earned: close the ad");
    EXPECT_EQ(finished + skipped, 0);  // waits for its close button
    PressClose();
    Frames(3);
    dynamic_cast<sdk::ads::SimulatedAdNetwork*>(manager_->network())->Flush();
    Frames(120);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(skipped, 0);
    // The map again, where the ad was.
    EXPECT_TRUE(testsupport::NearColour(At(10, 200), mapCorner, 6));
    EXPECT_FALSE(testsupport::NearColour(At(10, 200), kBackdrop, 6));
}

TEST_F(AdsWindowTest, ClosingTheVideoBeforeItsEndSkipsTheReward) {
    int finished = 0, skipped = 0;
    manager_->ShowRewardVideoAds([&] { ++finished; }, [&] { ++skipped; });
    Frames(60);
    PressClose();
    Frames(3);
    dynamic_cast<sdk::ads::SimulatedAdNetwork*>(manager_->network())->Flush();
    Frames(120);  // the 1.5 s close check
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(skipped, 1);
}

} // namespace

// The display's libraries that SDL loads keep a few one-time allocations LeakSanitizer cannot
// name; leaks of our own code are checked by the headless programs, so this one checks memory
// errors only.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
