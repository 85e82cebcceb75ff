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
// The free-coins popup's two buttons.
constexpr Rgb kVideoButton{0x4c, 0xb0, 0x50};
constexpr Rgb kFullButton{0x3a, 0x78, 0xc2};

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
    // Game time in big steps (the countdown runs on it; each frame is drawn).
    void Seconds(float s) {
        for (float t = 0; t < s; t += 0.1f) engine_->Frame(0.1f);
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
    Seconds(3.3f);  // past the countdown
    EXPECT_EQ(countdown->GetComponent<Text>()->text, "Reward earned: close the ad");
    EXPECT_EQ(finished + skipped, 0);  // waits for its close button
    PressClose();
    Frames(3);
    dynamic_cast<sdk::ads::SimulatedAdNetwork*>(manager_->network())->Flush();
    Seconds(2);
    Save("map_after_rewarded_video.png");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(skipped, 0);
    // The map again, where the ad was.
    EXPECT_TRUE(testsupport::NearColour(At(10, 200), mapCorner, 6));
    EXPECT_FALSE(testsupport::NearColour(At(10, 200), kBackdrop, 6));
}

TEST_F(AdsWindowTest, ClosingTheVideoBeforeItsEndSkipsTheReward) {
    int finished = 0, skipped = 0;
    manager_->ShowRewardVideoAds([&] { ++finished; }, [&] { ++skipped; });
    Seconds(1);
    PressClose();
    Frames(3);
    dynamic_cast<sdk::ads::SimulatedAdNetwork*>(manager_->network())->Flush();
    Seconds(2);  // the 1.5 s close check
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(skipped, 1);
}

TEST_F(AdsWindowTest, TheMapsFreeCoinButtonOpensThePopupWithItsTwoOffers) {
    // the interstitial too
    auto* net = dynamic_cast<sdk::ads::SimulatedAdNetwork*>(manager_->network());
    net->Flush();
    Frames(2);
    ASSERT_TRUE(manager_->CheckAdmobFull_Available());
    GameObject* button = GameObject::Find("CanvasUI2/PanelTop/ButtonFreeCoin");
    ASSERT_NE(button, nullptr);
    button->GetComponent<Button>()->Press();
    Seconds(1);
    Save("free_coins_popup_over_map.png");
    ASSERT_NE(GameObject::Find("FreeCoinByVideo(Clone)"), nullptr);
    EXPECT_TRUE(testsupport::NearColour(At(200, 600), kVideoButton, 12));  // "Full video +50"
    EXPECT_TRUE(testsupport::NearColour(At(200, 705), kFullButton, 12));   // "Short ad +20"
}

} // namespace

// The display's libraries that SDL loads keep a few one-time allocations LeakSanitizer cannot
// name; leaks of our own code are checked by the headless programs, so this one checks memory
// errors only.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
