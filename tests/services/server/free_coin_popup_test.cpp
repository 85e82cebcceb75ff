// The free-coins-by-video popup: its offers, the coins each watched ad grants, its notices and
// sounds, and handlers that never outlive the popup.
#include "services/ads/AdsTestSupport.h"
#include "support/TestMedia.h"

#include "data/player/GameDataManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/events/Messenger.h"
#include "foundation/resources/ResMgr.h"
#include "foundation/ui/Popup.h"
#include "foundation/ui/UIManager.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "services/server/VideoFreeCoinController.h"

using namespace adstest;

namespace {

// Fixture that builds the small scene the popup needs: sounds, canvas, player data, UI manager and
// ad manager. A test loads ads, opens the popup through UIManager, presses an offer and then plays
// the network's part by delivering callbacks. Coins, notices, sounds and analytics events are the
// results it compares.
class FreeCoinPopupTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // Messenger, clip cache and recorder are shared by the whole process, so leftovers of an
        // earlier test are cleared before anything here uses them.
        Messenger::Cleanup();
        engine::AudioClip::ClearCache();
        engine::AudioRecorder::Clear();
        CreateSettings(12);
        // Two different amounts, so the coin count tells which kind of ad has paid.
        settings->admobCoin = 50;
        settings->admobFullCoin = 20;
        // Short silent clips under the names the game plays; their content does not matter, since
        // sounds are checked through the recorder.
        WriteResource("Sound/CoinAdd.wav", testsupport::SilentWav(0.05f));
        WriteResource("Sound/sound_button_clicked.wav", testsupport::SilentWav(0.05f));
        engine::GameObject::Create("ResMgr")->AddComponent<ResMgr>();
        engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        nlohmann::json canvas = {{"name", "CanvasUI2"},
                                 {"components", {{{"type", "Canvas"}, {"renderMode", "ScreenSpaceOverlay"}}}}};
        engine::SceneBuilder::Build(canvas, nullptr, "test");
        nlohmann::json data = {{"name", "GameDataManager"}, {"components", {{{"type", "GameDataManager"}}}}};
        player = engine::SceneBuilder::Build(data, nullptr, "test")->GetComponent<GameDataManager>();
        // The opener and the manager sit on the same object, and the opener is given the popup's
        // own template.
        nlohmann::json ui = {{"name", "UIManager"},
                             {"components",
                              {{{"type", "PopupOpener"}, {"popupPrefab", VideoFreeCoinController::kTemplate}}, {{"type", "UIManager"}}}}};
        engine::SceneBuilder::Build(ui, nullptr, "test");
        CreateManager();
        player->SetCoinCount(0);
        // Cleared a second time so that sounds made while the scene was built or the coins were
        // set do not count.
        engine::AudioRecorder::Clear();
    }
    void TearDown() override {
        // The scene goes first, then the shared cache and messenger that its objects were using.
        AdsFixture::TearDown();
        engine::AudioClip::ClearCache();
        Messenger::Cleanup();
    }

    // Returns null if no popup appeared after one frame. The result is also kept in `popup` for
    // the helpers below.
    VideoFreeCoinController* Open() {
        UIManager::Instance->ShowMenu_FreeCoinByVideo();
        Step(1);
        auto* g = engine::GameObject::Find("FreeCoinByVideo(Clone)");
        popup = g ? g->GetComponent<VideoFreeCoinController>() : nullptr;
        return popup;
    }
    void Press(const std::string& button) {
        auto* b = popup->transform()->Find("Content/" + button);
        ASSERT_NE(b, nullptr);
        b->gameObject()->GetComponent<engine::Button>()->Press();
    }
    // One second lets the closing finish and the object go. After that `popup` must not be used
    // until the next Open().
    void Close() {
        popup->GetComponent<Popup>()->Close();
        StepSeconds(1);
    }
    static int CoinSounds() {
        int n = 0;
        for (auto& e : engine::AudioRecorder::Of("oneshot")) n += e.clip == "CoinAdd";
        return n;
    }
    // An empty result covers both a missing and a hidden notice, so comparing with "" means that
    // nothing is on the screen.
    std::string Notice() const { return popup->txNotif && popup->txNotif->gameObject()->activeSelf() ? popup->txNotif->text : ""; }
    // Plays the ad that was shown last through to its close.
    void CloseShownInterstitial() {
        ASSERT_FALSE(network->shows.empty());
        // The shared pointer is copied into the callback, so the ad stays alive until the delivery
        // has run.
        auto shown = network->shows.back();
        Deliver([shown] {
            shown->NotifyOpened();
            shown->NotifyClosed();
        });
    }

    GameDataManager* player = nullptr;
    VideoFreeCoinController* popup = nullptr;
};

TEST_F(FreeCoinPopupTest, OffersShowOnlyForAdsLoadedWhenThePopupOpened) {
    ASSERT_TRUE(Open());
    EXPECT_FALSE(popup->pObjPack_AdmobAds->activeSelf());
    EXPECT_FALSE(popup->pObjPack_AdmobAds_Full->activeSelf());
    // Both ads arrive while the popup is open. The offers must stay hidden until it is opened
    // again, because their state is decided at opening.
    LoadRewarded();
    LoadInterstitial();
    StepSeconds(1);
    EXPECT_FALSE(popup->pObjPack_AdmobAds->activeSelf());
    EXPECT_FALSE(popup->pObjPack_AdmobAds_Full->activeSelf());
    Close();
    ASSERT_TRUE(Open());
    EXPECT_TRUE(popup->pObjPack_AdmobAds->activeSelf());
    EXPECT_TRUE(popup->pObjPack_AdmobAds_Full->activeSelf());
}

// The two offers read differently: each button says what kind of ad it shows and what it pays.
TEST_F(FreeCoinPopupTest, EachOfferSaysItsAdAndWhatItPays) {
    LoadRewarded();
    LoadInterstitial();
    StepSeconds(1);
    ASSERT_TRUE(Open());
    // A missing pack or text gives an empty string, so a broken template shows up as a failed
    // comparison and not as a crash.
    auto label = [&](const std::string& pack) {
        auto* t = popup->transform()->Find("Content/" + pack + "/Text");
        auto* text = t ? t->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : std::string();
    };
    EXPECT_EQ(label("PackVideo"), "Full video +50");
    EXPECT_EQ(label("PackFull"), "Short ad +20");
}

TEST_F(FreeCoinPopupTest, AWatchedVideoGrantsOnceWithItsEventNoticeAndTwoCoinSounds) {
    LoadRewarded();
    ASSERT_TRUE(Open());
    Press("PackVideo");
    Step(2);
    EXPECT_EQ(CoinSounds(), 1);  // one frame after the press
    StepSeconds(5);              // the video plays
    auto ad = Rewarded();
    // The reward comes before the close; a close without one is treated as a skipped video.
    Deliver([ad] {
        ad->NotifyOpened();
        ad->NotifyReward({"coins", 1});
        ad->NotifyClosed();
    });
    Step(1);
    // The grant is the 50 from the settings, not the amount of 1 that the network reports.
    EXPECT_EQ(player->CoinCount(), 50);
    EXPECT_EQ(CoinSounds(), 2);
    auto events = sdk::AnalyticsSink::ReadAll();
    ASSERT_FALSE(events.empty());
    // The coin figure in the event is the count after the grant: 0 + 50 = 50.
    EXPECT_EQ(events.back()["event"], "WATCHADSFREECOIN_AdmobVideo:CurLevel_12:CurCoin_50:AddAmount_50");
    EXPECT_EQ(Notice(), "");
    // The notice waits about half a second after the grant and is gone 2.1 seconds later. The last
    // three seconds would reveal a second, late grant.
    StepSeconds(0.5f);
    EXPECT_EQ(Notice(), " Successful get rewarded \n +50 coins! ");
    StepSeconds(2.1f);
    EXPECT_EQ(Notice(), "");
    StepSeconds(3);
    EXPECT_EQ(player->CoinCount(), 50);
}

TEST_F(FreeCoinPopupTest, ASkippedVideoGrantsNothingAndSaysSo) {
    LoadRewarded();
    ASSERT_TRUE(Open());
    Press("PackVideo");
    auto ad = Rewarded();
    Deliver([ad] {
        ad->NotifyOpened();
        ad->NotifyClosed();
    });
    // The skip notice comes later than the one for a reward: 1.5 and 0.5 seconds of waiting, plus
    // 0.1 as a margin.
    StepSeconds(1.5f + 0.5f + 0.1f);
    EXPECT_EQ(Notice(), "Video was skipped.\n You lose your Reward!");
    EXPECT_EQ(player->CoinCount(), 0);
}

TEST_F(FreeCoinPopupTest, WithNoVideoLoadedThePressOnlyReloadsAndPlaysTheSound) {
    ASSERT_TRUE(Open());
    // The count is taken first because opening may already have asked for ads; the press must add
    // exactly one load.
    int loads = network->LoadsOf(AdFormat::Rewarded);
    popup->OnClickBtn_ShowAdmobVideoAds();  // its button is hidden; the handler as it stands
    Step(2);
    EXPECT_EQ(network->LoadsOf(AdFormat::Rewarded), loads + 1);
    EXPECT_EQ(CoinSounds(), 1);
    StepSeconds(3);
    // No video was shown, so the notice about a skipped one must not appear either.
    EXPECT_EQ(Notice(), "");
    EXPECT_EQ(player->CoinCount(), 0);
}

TEST_F(FreeCoinPopupTest, TwoInterstitialsInOneOpeningGrantTwice) {
    LoadInterstitial();
    ASSERT_TRUE(Open());
    // The popup stays open for both rounds, and its button is still there although the first ad
    // has been used up. Loading a new one at the end of the round gives the next press something
    // to show, and 2 x 20 makes 40.
    for (int i = 0; i < 2; ++i) {
        Press("PackFull");
        Step(1);
        CloseShownInterstitial();
        Step(2);
        LoadInterstitial();
    }
    EXPECT_EQ(player->CoinCount(), 40);
    auto events = sdk::AnalyticsSink::ReadAll();
    EXPECT_EQ(events.back()["event"], "WATCHADSFREECOIN_AdmobFull:CurLevel_12:CurCoin_40:AddAmount_20");
}

TEST_F(FreeCoinPopupTest, AnInterstitialLoadedAfterAFruitlessPressStillPays) {
    ASSERT_TRUE(Open());
    popup->OnClickBtn_ShowAdmobVideoAdsFull();  // nothing loaded: the manager replaces its interstitial
    Step(2);
    LoadInterstitial();
    // The first press left the manager with a different interstitial, so the popup must listen to
    // that new one. If it stayed with the old ad, the close below would pay nothing.
    popup->OnClickBtn_ShowAdmobVideoAdsFull();
    Step(1);
    CloseShownInterstitial();
    EXPECT_EQ(player->CoinCount(), 20);
}

TEST_F(FreeCoinPopupTest, AClosedPopupIsNeverReachedByAnAdThatEndsLater) {
    LoadInterstitial();
    LoadRewarded();
    ASSERT_TRUE(Open());
    Press("PackFull");
    Step(1);
    // Taken before the video is pressed, as back() means the latest ad shown.
    auto interstitial = network->shows.back();
    Press("PackVideo");
    Step(1);
    auto video = Rewarded();
    // Closed while both ads are still running, which leaves their callbacks to arrive with no
    // popup to receive them.
    Close();
    ASSERT_EQ(engine::GameObject::Find("FreeCoinByVideo(Clone)"), nullptr);
    // The popup has to take its handler off the ad itself, because the ad lives longer than the
    // popup does.
    EXPECT_EQ(std::static_pointer_cast<InterstitialAd>(interstitial)->OnAdClosed.count(), 0);
    Deliver([interstitial, video] {
        interstitial->NotifyClosed();
        video->NotifyOpened();
        video->NotifyReward({"coins", 1});
        video->NotifyClosed();
    });
    // Longer than the delays seen in the other tests, so a grant or notice that was still waiting
    // would have run by now.
    StepSeconds(3);
    EXPECT_EQ(player->CoinCount(), 0);
}

TEST_F(FreeCoinPopupTest, OpeningWhileOneIsOpenDoesNothing) {
    ASSERT_TRUE(Open());
    UIManager::Instance->ShowMenu_FreeCoinByVideo();
    // Asking for the store panel must not bring up another copy of the popup either.
    UIManager::Instance->ShowPanel(UIType::Store);
    Step(1);
    int popups = 0;
    // Counts by name over all objects, since a search by name gives just one object and would hide
    // a second popup.
    engine().ForEachObject([&](engine::GameObject* g) { popups += g->name() == "FreeCoinByVideo(Clone)"; });
    EXPECT_EQ(popups, 1);
}

} // namespace
