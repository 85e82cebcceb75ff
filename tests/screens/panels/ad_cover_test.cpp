// A full-screen ad covers the game as it does on a phone: shown by the desktop build's simulated
// network through the real panels, it takes the presses and the back key (the back key closes it as
// its close button does), and the app counts as paused until it closes, so a timed level's clock
// stands still and no app-open ad follows a video at once.
#include "screens/panels/PlayPanelsFixture.h"

#include "board/pieces/Item.h"
#include "data/settings/ConfigureGame.h"
#include "engine/Application.h"
#include "engine/input/Input.h"
#include "screens/level/GiftBox.h"
#include "screens/level/UIBottom.h"
#include "screens/panels/UILevelInfo.h"
#include "screens/panels/UIPause.h"
#include "screens/panels/UIWin.h"

using namespace screenstest;

namespace {

constexpr float kAdSeconds = 5;

class AdCoverTest : public PlayPanelsFixture {
protected:
    void SetUp() override {
        PlayPanelsFixture::SetUp();
        network = testsupport::UseSimulatedAds(kAdSeconds);
    }
    void TearDown() override {
        PlayPanelsFixture::TearDown();
        network.reset();
    }
    // The network's events due now, handed to the main thread and run.
    void Settle() {
        network->Flush();
        Step(2);
    }
    static bool AdShown() { return engine::GameObject::Find("SimulatedAdNetwork/SimulatedAdScreen") != nullptr; }
    // The back key held over several frames, as a player's press lasts.
    void HoldBackKey(int frames = 5) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::QueueKey(engine::KeyCode::Escape, true);
            Step(1);
        }
        engine::Input::QueueKey(engine::KeyCode::Escape, false);
        Step(1);
    }
    // Watches the shown ad to the end of its countdown.
    void WatchToTheEnd() {
        ASSERT_TRUE(AdShown());
        StepSeconds(kAdSeconds + 0.5f);
    }

    std::shared_ptr<sdk::ads::SimulatedAdNetwork> network;
};

TEST_F(AdCoverTest, TheBackKeyUnderTheWinPanelsX2VideoClosesTheVideoAndTheWatchedRewardIsPaid) {
    PlayLevel(2, 9);
    ConfigureGame::Instance->iMinLevel_ShowAdsFull = 1;
    Settle();
    ASSERT_TRUE(AdmobManager::CheckVideoAdsAvailable());
    Data().SetCoinCount(1000);
    board->SetScore(100);
    UIWin* win = PanelOf<UIWin>();
    ASSERT_NE(win, nullptr);
    win->Show();
    Step(1);
    ASSERT_EQ(Data().CoinCount(), 1020) << "the level's purse";
    win->btnWatchVideo->Press();
    Settle();
    WatchToTheEnd();
    HoldBackKey();
    Settle();
    StepSeconds(2.0f);
    EXPECT_FALSE(AdShown());
    EXPECT_EQ(Data().CoinCount(), 1040) << "the watched video doubled the purse";
    EXPECT_FALSE(win->quitting()) << "the back key was the ad's";
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Play");
    // Once the ad is gone the back key is the panel's again: it quits once.
    HoldBackKey();
    EXPECT_TRUE(win->quitting());
    StepSeconds(3.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LevelSelect");
}

TEST_F(AdCoverTest, TheBackKeyUnderThePreLevelPanelsVideoKeepsTheFreeBooster) {
    NotFirstLaunch();
    Open("Splash");
    Open("LevelSelect");
    ConfigureGame::Instance->iMinLevel_ShowAdsFull = 1;
    Data().SetLevelProgress(12);
    Settle();
    LevelLoader::Instance->LoadLevel(12, false);
    UILevelInfo::Open();
    Step(3);
    engine::GameObject* panelObject = Panel(UIType::LevelInfo);
    ASSERT_NE(panelObject, nullptr);
    auto* panel = panelObject->GetComponent<UILevelInfo>();
    ASSERT_TRUE(panel->btnWatchVideo->gameObject()->activeSelf());
    panel->btnWatchVideo->Press();
    Settle();
    WatchToTheEnd();
    HoldBackKey();
    Settle();
    EXPECT_FALSE(AdShown());
    EXPECT_EQ(Panel(UIType::LevelInfo), panelObject) << "the back key did not close the panel under the ad";
    EXPECT_TRUE(panel->starting()) << "the free booster is granted and the level starts";
    EXPECT_EQ(GameDataManager::Instance->tempData.magicSelectList.size(), 1u);
    StepSeconds(3.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Play");
}

TEST_F(AdCoverTest, ATimedLevelsClockStandsStillUnderAVideoAndThePressesAreTheAds) {
    PlayLevel(29, 30);  // 90 s
    ASSERT_TRUE(board->timeMode);
    Settle();
    ASSERT_TRUE(AdmobManager::CheckVideoAdsAvailable());
    auto* bar = PanelOf<UIBottom>();
    ASSERT_NE(bar, nullptr);
    board->generatedGiftbox = true;
    board->StartCoroutine(board->GenerateGiftBoxCoroutine({0, 0, 0}));
    StepSeconds(0.5f);
    ASSERT_TRUE(bar->btnGiftbox->interactable());
    const int left = board->TimeLeft();
    Press("UIBottom/Content/Giftbox/Button");
    Settle();
    ASSERT_TRUE(AdShown());
    EXPECT_TRUE(engine::Application::isPaused());
    // The back key and a press on the board under the ad reach neither the pause panel nor the board.
    const int pauses = board->pauseRequests();
    StepSeconds(1.0f);
    auto touched = [this] {
        int n = 0;
        for (Item* p : board->GetListItem()) n += p->drag || p->inShakeScale;
        return n;
    };
    engine::Input::QueueMouseButton(0, true, {270, 480});
    Step(1);
    EXPECT_EQ(touched(), 0) << "no piece took the press";
    engine::Input::QueueMouseButton(0, false, {270, 480});
    Step(1);
    StepSeconds(kAdSeconds);
    HoldBackKey();
    Settle();
    EXPECT_FALSE(AdShown());
    EXPECT_FALSE(engine::Application::isPaused());
    EXPECT_EQ(board->pauseRequests(), pauses) << "the back key closed the ad, not the level";
    EXPECT_EQ(board->TimeLeft(), left) << "the level lost no second to the video";
    StepSeconds(2.0f);
    EXPECT_LT(board->TimeLeft(), left) << "and its clock goes on after it";
}

TEST_F(AdCoverTest, AVideoPausesTheAppAndItsResumeShowsNoAppOpenAd) {
    PlayLevel(2, 9);
    ConfigureGame::Instance->iMinLevel_ShowAdsFull = 1;
    Settle();
    AdmobManager* ads = AdmobManager::Instance.get();
    ASSERT_TRUE(ads->IsAdAppOpenAvailable()) << "an app-open ad is held";
    std::vector<bool> heard;
    const int listener = engine::Application::AddPauseListener([&](bool p) { heard.push_back(p); });
    int finished = 0;
    ads->ShowRewardVideoAds([&] { ++finished; }, [] {});
    Settle();
    WatchToTheEnd();
    Press("SimulatedAdNetwork/SimulatedAdScreen/ButtonClose");
    Settle();
    StepSeconds(2.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(heard, (std::vector<bool>{true, false})) << "the app was paused while the video covered it";
    EXPECT_FALSE(AdShown()) << "a resume less than 79 s after a video shows no app-open ad";
    EXPECT_FALSE(ads->isShowingAdAppOpen);
    engine::Application::RemovePauseListener(listener);
}

} // namespace
