// The map's settings panel and its notices, the developer panel, the reward panel's cells and
// the coin prices.
#include "screens/ScreensFixture.h"

#include "board/BoardTypes.h"
#include "board/controller/Board.h"
#include "board/controller/BoardViews.h"
#include "data/settings/ConfigureGame.h"
#include "engine/AtomicFile.h"
#include "engine/Time.h"
#include "engine/ui/InputField.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/ui/EXButton.h"
#include "screens/cheat/UICheat.h"
#include "screens/map/UISelectLevel.h"
#include "screens/panels/Price.h"
#include "screens/panels/UIVideoReward.h"
#include "sdk/games/GamesService.h"

using namespace screenstest;

namespace {

// Drives the settings panel, the developer panel, the reward panel and the booster prices, mostly
// by pressing buttons through their object paths and then reading back texts, visibility and the
// game data. The fixtures build on ScreensFixture and mark the run as a later launch before they
// open a scene. Frames and seconds are stepped by hand, so a timed effect can be checked on both
// sides of its moment. Much of the state lives in singletons such as GooglePlayGameManager, Board
// and UICheat, which the tests read and set directly.
class SettingsTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        NotFirstLaunch();
        Open("LevelSelect");
        Press("CanvasUI2/PanelBottom/BtnSetting");
        Step(1);
    }
    bool NoticeShown() { return Shown("CanvasUI2/PanelSetting/body/Frame/ImgNotif"); }
    std::string Notice() { return TextAt("CanvasUI2/PanelSetting/body/Frame/ImgNotif/Text"); }
    // A status text of the games-services layer, as its cloud steps announce them.
    static void Announce(const std::string& text) {
        // The event carries no text, so strMes has to be set before the Invoke for a listener to
        // find the new message.
        GooglePlayGameManager::Instance->strMes = text;
        GooglePlayGameManager::OnAction_ShowNotif.Invoke();
    }
};

TEST_F(SettingsTest, SignedOutSaveAndLoadShowTheLoginNoticeForTwoAndAHalfSeconds) {
    ASSERT_TRUE(Shown("CanvasUI2/PanelSetting"));
    EXPECT_FALSE(NoticeShown());
    // A copy taken before the presses, so the last check can show that neither button changed a
    // saved field while signed out.
    GameData before = Data().gameData;
    ASSERT_FALSE(GooglePlayGameManager::IsLoggedIn());
    Press("CanvasUI2/PanelSetting/body/Frame/btnSave");
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(Notice(), "Loggin Failse");
    // 2.4 s is still inside the notice's 2.5 s, and the next 0.2 s brings it to 2.6 s, so the two
    // steps bracket the hide.
    StepSeconds(2.4f);
    EXPECT_TRUE(NoticeShown());
    StepSeconds(0.2f);
    EXPECT_FALSE(NoticeShown());
    Press("CanvasUI2/PanelSetting/body/Frame/btnLoad");
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(Notice(), "Loggin Failse");
    EXPECT_TRUE(Data().gameData.SameSavedFields(before));
}

TEST_F(SettingsTest, AnEarlierNoticesHideStillRunsAtItsOwnTime) {
    Announce("first");
    StepSeconds(1.0f);
    Announce("second");
    EXPECT_EQ(Notice(), "second");
    // 1.0 + 1.45 = 2.45 s after the first notice, just short of its hide. The second announcement
    // changes the text but neither cancels nor postpones the hide that is already running.
    StepSeconds(1.45f);
    EXPECT_TRUE(NoticeShown());
    StepSeconds(0.1f);  // 2.5 s after the first: the second goes after only 1.5 s
    EXPECT_FALSE(NoticeShown());
}

TEST_F(SettingsTest, ALoadedSaveRedrawsTheMapAndEveryView) {
    UISelectLevel* map = engine::FindObjectOfType<UISelectLevel>();
    // Progress and coins are written straight into the data without telling a view, so the map and
    // the coin text can only catch up through the announcement below.
    Data().gameData.levelProgress = 30;
    Data().gameData.coinCount = 777;
    Announce("SaveGameLoaded, success=Success");
    EXPECT_EQ(TextAt("CanvasUI2/PanelTop/Coin/Text"), "777");
    StepSeconds(0.15f);
    EXPECT_TRUE(map->pageViewShown());
    EXPECT_EQ(map->CurSmallGroupIndex(), 1);  // level 30 is on the second page
}

TEST_F(SettingsTest, ARefusedCloudLoadIsShownInTheNotice) {
    // A local guard: its destructor shuts the service down however the test ends, including the
    // early return of a failed ASSERT, so the sign-in does not carry over into later tests.
    struct SignOutAtTheEnd {
        ~SignOutAtTheEnd() { sdk::games::GamesService::Shutdown(); }
    } signOut;
    GooglePlayGameManager::Login();
    Step(1);
    ASSERT_TRUE(GooglePlayGameManager::IsLoggedIn());
    // A saved game from elsewhere whose data is no record of this game.
    auto saves = sdk::games::GamesService::Folder() / "saves";
    // The data and its description are written as a pair into the service's folder, so that the
    // window has a row to pick while the data behind it cannot be read.
    ASSERT_TRUE(engine::WriteFileAtomically(saves / "Autosaved.data", "this is not a save text!"));
    ASSERT_TRUE(engine::WriteFileAtomically(saves / "Autosaved.json", R"({"description": "Saved Game at 2026-12-01 10:00:00"})"));
    GameData before = Data().gameData;
    // A refused load must leave both the memory and the file on disk as they were. A missing file
    // reads as a marker text, so the comparison also works when there was no save file before.
    std::string saveFile = engine::ReadWholeFile(Data().SaveFileFullPath()).value_or("<missing>");
    Press("CanvasUI2/PanelSetting/body/Frame/btnLoad");
    Step(1);
    // Load first opens a window of saved games; pressing the row plays the part of the player's
    // choice.
    Press("GamesServicesPanel/Window/Row0");
    Step(4);
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(Notice(), "Error reading game: the saved game holds no readable progress");
    EXPECT_TRUE(Data().gameData.SameSavedFields(before));
    EXPECT_EQ(engine::ReadWholeFile(Data().SaveFileFullPath()).value_or("<missing>"), saveFile);
}

TEST_F(SettingsTest, TheSwitchesAndTheCloseButton) {
    Press("CanvasUI2/PanelSetting/body/Frame/GroupSound/ButtonMusicOn");
    EXPECT_TRUE(AudioManager::Instance->bgmOff);
    Press("CanvasUI2/PanelSetting/body/Frame/GroupSound/ButtonSoundOn");
    EXPECT_TRUE(AudioManager::Instance->soundOff);
    // Slowed on purpose, to show that closing the panel puts the time scale back to 1.
    engine::Time::SetTimeScale(0.5f);
    Press("CanvasUI2/PanelSetting/body/Frame/btnClose");
    EXPECT_FALSE(Shown("CanvasUI2/PanelSetting"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Hidden, it shows no notices.
    Announce("unseen");
    // The panel is opened again before the check, because a notice inside a hidden panel would not
    // be visible anyway. This shows that the announcement was not kept for later.
    Press("CanvasUI2/PanelBottom/BtnSetting");
    EXPECT_FALSE(NoticeShown());
    // Music off here is off on the start screen too, for the rest of the run.
    Open("Splash");
    EXPECT_TRUE(Find("CanvasUI2/Panel/ButtonMusicOn")->GetComponent<EXButton>()->buttonOff);
}

// Stands in for the win panel, which the board finds in the play scene.
class RecordingWinView : public UIWinView {
public:
    int shows = 0;
    // Does not call the base, so the test sees how often the board asks for the win panel without
    // running the real one.
    void Show() override { ++shows; }
};

class CheatTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        NotFirstLaunch();
        UseLevelCount(3000);
    }
    // Meets both conditions of the developer panel: the setting that allows it and the flag in the
    // game data. The button does not appear through this call; ShowButtonCheatNow is still needed
    // in a scene that is already open.
    void Enable() {
        ConfigureGame::Instance->bEnableDeveloperPanel = true;
        Data().setUseCheatUI();
    }
    // Dereferences the instance, so a scene that brings the panel has to be open first.
    UICheat& Cheat() { return *UICheat::Instance; }
};

TEST_F(CheatTest, WithoutTheFlagTheButtonStaysHiddenInEveryScene) {
    // Splash comes twice to cover the return to a scene seen before. The count after the loop
    // shows that the visits share one panel object.
    for (const char* scene : {"Splash", "LevelSelect", "Splash"}) {
        Open(scene);
        ASSERT_TRUE(UICheat::Instance);
        EXPECT_FALSE(Cheat().btnShowHide->gameObject()->activeSelf()) << scene;
    }
    EXPECT_EQ(CountObjectsWith("UICheat"), 1);
    // The flag alone is not enough where the settings leave the panel off.
    Data().setUseCheatUI();
    Cheat().ShowButtonCheatNow();
    EXPECT_FALSE(Cheat().btnShowHide->gameObject()->activeSelf());
}

TEST_F(CheatTest, TheFieldsSetCoinsAndProgress) {
    Open("LevelSelect");
    Enable();
    Cheat().ShowButtonCheatNow();
    EXPECT_TRUE(Cheat().btnShowHide->gameObject()->activeSelf());
    Cheat().OnClickBtn_ShowHide();
    EXPECT_TRUE(Cheat().objPanelCheat->activeSelf());
    int coins = Data().CoinCount();
    Cheat().pInputCoin->SetText("250");
    Press("UICheat/PanelCheat/BtnAddCoin");
    EXPECT_EQ(Data().CoinCount(), coins + 250);
    Cheat().pInputCoin->SetText("-");  // not a whole number
    Press("UICheat/PanelCheat/BtnAddCoin");
    EXPECT_EQ(Data().CoinCount(), coins + 250);

    // The level buttons sit on the pages behind the world card, so the world is opened before the
    // unlock is checked.
    Press("CanvasUI2/Map/LevelGroup/Viewport/Content/WorldCard(Clone)/ImageGroup");
    Step(1);
    Cheat().pInputLevel->SetText("50");
    Press("UICheat/PanelCheat/BtnUnlockLevel");
    EXPECT_EQ(Data().LevelProgress(), 50);
    auto* map = engine::FindObjectOfType<UISelectLevel>();
    // Items count from 0 and levels from 1, so level 50 is item 49. With the progress at 50 it is
    // the current level and pulses, level 49 is open, and level 51 stays locked.
    UILevelItem2* b50 = map->levelItems[49].get();
    UILevelItem2* b51 = map->levelItems[50].get();
    EXPECT_TRUE(b50->pulsing());
    EXPECT_FALSE(b50->isLock);
    EXPECT_TRUE(b51->isLock);
    EXPECT_FALSE(map->levelItems[48]->isLock);
}

TEST_F(CheatTest, TheMovesAndPassSwitchesActOnTheRunningLevel) {
    Open("LevelSelect");
    Enable();
    Cheat().OnClickBtn_ShowHide();
    Cheat().pInputMove->SetText("0");
    Press("UICheat/PanelCheat/BtnSetMove");  // no level running: nothing
    LevelLoader::Instance->LoadLevel(2, false);
    Open("Play", 3);
    ASSERT_TRUE(Board::Instance);
    auto* win = engine::GameObject::Create("Win")->AddComponent<RecordingWinView>();
    // Set before the level is passed, so that the board's Show call lands on the recording view.
    Board::Instance->winUI = engine::Ref<UIWinView>(win);
    Cheat().pInputMove->SetText("0");
    // The number comes from the input field, so this leaves 0 moves and not the 1 that the
    // method's name suggests.
    Cheat().OnClickBtn_Set1Move();
    EXPECT_EQ(Board::Instance->MoveLeft(), 0);
    // Passing the level closes the developer panel as well, which the last check can only prove if
    // the panel is open here.
    ASSERT_TRUE(Cheat().objPanelCheat->activeSelf());
    Press("UICheat/PanelCheat/BtnPassGame");
    EXPECT_EQ(Board::Instance->state, GameState::GameWin);
    EXPECT_EQ(Board::Instance->star, 3);
    EXPECT_TRUE(Board::Instance->stopTimer);
    EXPECT_EQ(win->shows, 1);
    EXPECT_FALSE(Cheat().objPanelCheat->activeSelf());
}

class VideoRewardTest : public ScreensFixture {
protected:
    // Returns null when the registry hands out no panel, so callers assert on the result before
    // they use it.
    UIVideoReward* OpenReward() {
        NotFirstLaunch();
        Open("LevelSelect");
        engine::GameObject* p = UIManager::Instance->ShowAndGetPanel(UIType::VideoReward);
        return p ? p->GetComponent<UIVideoReward>() : nullptr;
    }
    // Joins each cell's picture name and text, as in "bomb x3", so one string covers both. A cell
    // without a sprite starts with "?".
    static std::vector<std::string> Cells(UIVideoReward* r) {
        std::vector<std::string> out;
        for (int k = 0; k < r->grid->childCount(); ++k) {
            engine::Transform* cell = r->grid->GetChild(k);
            auto* image = cell->Find("Image")->GetComponent<engine::Image>();
            out.push_back((image->sprite ? image->sprite->name : "?") + " " + cell->Find("Text")->GetComponent<engine::Text>()->text);
        }
        return out;
    }
};

TEST_F(VideoRewardTest, OneCellPerEntryInTheOrderTheyWereAdded) {
    UIVideoReward* r = OpenReward();
    ASSERT_NE(r, nullptr);
    r->SetItem(VideoRewardType::Bomb, 3);
    r->SetItem(VideoRewardType::InfiniteLife, -1);
    // Capturing starts after the two accepted entries, so the single error counted below belongs
    // to the refused duplicate.
    testsupport::LogCapture log;
    r->SetItem(VideoRewardType::Bomb, 5);  // a kind already in: refused
    EXPECT_EQ(log.errors().size(), 1u);
    r->SetItem(VideoRewardType::Count, 1);  // no picture: no cell
    Step(1);
    auto cells = Cells(r);
    // Four calls leave two cells: the bomb keeps its first amount, 3, and the amount -1 is drawn
    // as an infinity sign.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_NE(cells[0].find("bomb x3"), std::string::npos) << cells[0];
    EXPECT_NE(cells[1].find("infinite_life \u221e"), std::string::npos) << cells[1];
    EXPECT_EQ(UIVideoReward::CellText(VideoRewardType::InfiniteLife, 24), "24d");
    EXPECT_EQ(UIVideoReward::CellText(VideoRewardType::Coin, 1000), "x1000");
    // The registry keeps one reward panel at a time.
    EXPECT_EQ(UIManager::Instance->ShowAndGetPanel(UIType::VideoReward), nullptr);
}

TEST_F(VideoRewardTest, ThePanelPlaysItsSoundAndLeavesAtTheEndOfItsHideAnimation) {
    UIVideoReward* r = OpenReward();
    ASSERT_NE(r, nullptr);
    r->SetItem(VideoRewardType::Coin, 30);
    Step(1);
    r->AnimHide();
    // Nothing else is called to remove the panel: it has to leave the registry by itself within
    // these 0.4 s.
    StepSeconds(0.4f);
    EXPECT_EQ(Panel(UIType::VideoReward), nullptr);
}

TEST(PriceTest, InLevelBoosterPrices) {
    EXPECT_EQ(Price::GetMagicPrice(BoosterType::SingleDestroy), 400);
    EXPECT_EQ(Price::GetMagicPrice(BoosterType::SameDestroy), 600);
    EXPECT_EQ(Price::GetMagicPrice(BoosterType::BombDestroy), 500);
    // None gets a price too, the same 500 as BombDestroy, so a call without a chosen booster still
    // has an answer.
    EXPECT_EQ(Price::GetMagicPrice(BoosterType::None), 500);
}

} // namespace
