// The pre-level panel and its purchase panel: slots by level, picks, the purchase at its price,
// too few coins on the map and in "Play", the video's draw, one switch to "Play" and the close.
#include "screens/panels/PlayPanelsFixture.h"

#include "foundation/scenes/LoadingManager.h"
#include "screens/panels/UIBuyGameBeforeItem.h"
#include "screens/panels/UILevelInfo.h"
#include "screens/panels/UIVideoReward.h"

using namespace screenstest;

namespace {

// These tests open the pre-level panel over the map or over a running board, press its slots and
// buttons, and check the picks, booster counts, coins, open panels and active scene. The helper
// prepares the saved data and loads the level before it opens the panel, because the slots depend
// on both. Picks are kept in one list in the game data's temporary part, which the tests read
// directly. Pressing a slot that is open but holds no booster leads to the purchase panel, whose
// outcome with too few coins differs between the map and "Play".
class PreLevelPanelTest : public PlayPanelsFixture {
protected:
    // `own`: how many of each booster the player has (-1: as they are).
    UILevelInfo* OpenOnMap(int level, int own = -1) {
        NotFirstLaunch();
        if (engine::SceneManager::GetActiveSceneName() != "LevelSelect") Open("LevelSelect");
        // Booster counts are set before the panel opens; the default of -1 keeps those left by an
        // earlier call in the same test.
        if (own >= 0) OwnAll(own);
        Data().SetLevelProgress(std::max(level, 1));
        LevelLoader::Instance->LoadLevel(level, false);
        UILevelInfo::Open();
        Step(3);
        engine::GameObject* p = Panel(UIType::LevelInfo);
        EXPECT_NE(p, nullptr);
        // Null comes back when no panel opened, so callers can stop with an assertion.
        return p ? p->GetComponent<UILevelInfo>() : nullptr;
    }
    // The slot's kind is used as its child index, so the children of the container must stand in
    // the order of the kinds. An empty part gives the slot itself; a path that is not found gives
    // null.
    static engine::GameObject* SlotPart(UILevelInfo* panel, int kind, const std::string& part) {
        engine::Transform* slot = panel->magicSelectContainer->GetChild(kind);
        engine::Transform* t = part.empty() ? slot : slot->Find(part);
        return t ? t->gameObject() : nullptr;
    }
    static void PressSlot(UILevelInfo* panel, int kind) { SlotPart(panel, kind, "")->GetComponent<engine::Button>()->Press(); }
    static std::vector<int>& Picked() { return GameDataManager::Instance->tempData.magicSelectList; }
    void OwnAll(int n) {
        Data().SetGameBeforeItemColRowBreaker(n);
        Data().SetGameBeforeItemBombBreaker(n);
        Data().SetGameBeforeItemRainbow(n);
    }
};

TEST(PreLevelRulesTest, SlotsOpenByTheLevelFileUntilLevel35AndTheVideoDraw) {
    // Below level 35 the list decides: at level 34, {0} opens ColRow but not Bomb. From 35 on even
    // an empty list leaves Rainbow open.
    EXPECT_FALSE(UILevelInfo::SlotOpen(UILevelInfo::Bomb, 34, {0}));
    EXPECT_TRUE(UILevelInfo::SlotOpen(UILevelInfo::ColRow, 34, {0}));
    EXPECT_TRUE(UILevelInfo::SlotOpen(UILevelInfo::Rainbow, 35, {}));
    // Both sides of each border are tried: 0 to 69 gives kind 0, 70 to 89 kind 1, and 90 to 99
    // kind 2, so 70, 20 and 10 of a hundred values.
    struct Case { int r, kind; } cases[] = {{0, 0}, {69, 0}, {70, 1}, {89, 1}, {90, 2}, {99, 2}};
    for (auto c : cases) EXPECT_EQ(UILevelInfo::VideoKind(c.r), c.kind) << c.r;
}

TEST_F(PreLevelPanelTest, SlotsGlowFromTheirLevelWhenOneIsOwned) {
    // With one of each owned, the glow starts at level 12 for kind 0, at 20 for kind 1 and at 35
    // for kind 2; level 11 shows none.
    struct Case { int level; bool glow[3]; } cases[] = {
        {11, {false, false, false}}, {12, {true, false, false}}, {20, {true, true, false}}, {35, {true, true, true}}};
    for (auto c : cases) {
        SCOPED_TRACE(c.level);
        UILevelInfo* panel = OpenOnMap(c.level, 1);
        ASSERT_NE(panel, nullptr);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(panel->objGlow[k]->activeSelf(), c.glow[k]) << k;
        if (c.level >= UILevelInfo::kAllSlotsLevel) {
            for (int k = 0; k < 3; ++k) EXPECT_FALSE(SlotPart(panel, k, "ImageLock")->activeSelf()) << k;
        }
        // The panel is closed and given a second to go, so that the next level is checked on a
        // newly opened one.
        panel->ClosePanel();
        StepSeconds(1.0f);
    }
    // Level 35 has every slot open, so a missing glow here can come only from owning none.
    UILevelInfo* panel = OpenOnMap(35, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(panel->objGlow[k]->activeSelf()) << "none owned: no glow";
        EXPECT_TRUE(panel->imagePlus[k]->activeSelf()) << "none owned: the plus";
    }
}

TEST_F(PreLevelPanelTest, PickAndUnpickAndALockedSlotCannotBePicked) {
    UILevelInfo* panel = OpenOnMap(35, 2);
    PressSlot(panel, UILevelInfo::Bomb);
    EXPECT_EQ(Picked(), std::vector<int>{UILevelInfo::Bomb});
    EXPECT_TRUE(SlotPart(panel, UILevelInfo::Bomb, "ImageNumber/ImageGou")->activeSelf());
    // The same press toggles: the kind leaves the list again and the check mark goes with it.
    PressSlot(panel, UILevelInfo::Bomb);
    EXPECT_TRUE(Picked().empty());
    EXPECT_FALSE(SlotPart(panel, UILevelInfo::Bomb, "ImageNumber/ImageGou")->activeSelf());

    // Level 2 opens no slot beyond what its file allows.
    panel->ClosePanel();
    StepSeconds(1.0f);
    // No count is passed, so the two of each booster are still owned; it is the lock that stops
    // the pick, not an empty stock.
    panel = OpenOnMap(2);
    int locked = 0;
    for (int k = 0; k < 3; ++k) {
        if (!SlotPart(panel, k, "ImageLock")->activeSelf()) continue;
        ++locked;
        PressSlot(panel, k);
        EXPECT_TRUE(Picked().empty()) << "locked slot " << k;
        // A locked slot must not offer a purchase either.
        EXPECT_EQ(Panel(UIType::BuyBeforeItem), nullptr);
    }
    // Without this the test would pass with nothing checked if no slot were locked.
    EXPECT_GT(locked, 0);
}

TEST_F(PreLevelPanelTest, APurchaseTakesTheExactPriceFirstAndTooFewCoinsGrantNothing) {
    UILevelInfo* panel = OpenOnMap(35, 0);
    // The purse holds exactly the price, so a purchase must accept equality: 500 - 500 leaves 0.
    Data().SetCoinCount(UIBuyGameBeforeItem::PriceOf(UILevelInfo::Bomb));
    PressSlot(panel, UILevelInfo::Bomb);
    Step(2);
    auto* buy = Panel(UIType::BuyBeforeItem)->GetComponent<UIBuyGameBeforeItem>();
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->currentPropPrice, 500);
    EXPECT_EQ(buy->textBuyPrice->text, "500");
    buy->btnBuy->Press();
    Step(2);
    EXPECT_EQ(Data().CoinCount(), 0);
    EXPECT_EQ(Data().GameBeforeItemBombBreaker(), UIBuyGameBeforeItem::kAmount);
    // Broke now: the second press grants nothing and the map offers coins in place of both panels.
    buy->btnBuy->Press();
    Step(3);
    EXPECT_EQ(Data().GameBeforeItemBombBreaker(), UIBuyGameBeforeItem::kAmount);
    EXPECT_EQ(Data().CoinCount(), 0);
    EXPECT_EQ(Panel(UIType::LevelInfo), nullptr);
    EXPECT_EQ(CountObjectsWith("FreeCoinByVideo(Clone)"), 1);
}

TEST_F(PreLevelPanelTest, TooFewCoinsInPlayKeepsThePreLevelPanel) {
    PlayLevel(35, 40);
    OwnAll(0);
    // 10 coins are below the ColRow price of 400, so the very first press on buy must fail and
    // leave the purse at 10.
    Data().SetCoinCount(10);
    UILevelInfo::Open();
    Step(3);
    auto* panel = Panel(UIType::LevelInfo)->GetComponent<UILevelInfo>();
    PressSlot(panel, UILevelInfo::ColRow);
    Step(2);
    auto* buy = Panel(UIType::BuyBeforeItem)->GetComponent<UIBuyGameBeforeItem>();
    EXPECT_EQ(buy->currentPropPrice, 400);
    buy->btnBuy->Press();
    Step(3);
    EXPECT_EQ(Data().GameBeforeItemColRowBreaker(), 0);
    EXPECT_EQ(Data().CoinCount(), 10);
    EXPECT_NE(Panel(UIType::LevelInfo), nullptr) << "over the board the pre-level panel stays";
    EXPECT_EQ(CountObjectsWith("FreeCoinByVideo(Clone)"), 1);
}

TEST_F(PreLevelPanelTest, TheVideoWaitMakesOneSwitchAndGrantsOneBooster) {
    ads->fill = true;
    UILevelInfo* panel = OpenOnMap(12, 0);
    StepSeconds(1.0f);
    // The video is offered from the level gate of the ads on; reopen once the video has loaded.
    panel->ClosePanel();
    StepSeconds(1.0f);
    // Still none owned, so the single pick counted below comes from the video.
    panel = OpenOnMap(12);
    ASSERT_TRUE(panel->btnWatchVideo->gameObject()->activeSelf());
    panel->btnWatchVideo->Press();
    FinishVideo(true);
    // The reward has put the panel into its wait before the switch to "Play"; the two calls below
    // fall inside that wait.
    ASSERT_TRUE(panel && panel->starting());
    EXPECT_EQ(Picked().size(), 1u);
    // Capturing starts before the extra press and the close, so a second scene switch asked for by
    // either would show up in the log.
    testsupport::LogCapture log;
    panel->btnPlay->Press();  // during the wait: dead
    panel->ClosePanel();
    StepSeconds(3.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Play");
    EXPECT_FALSE(log.Contains("asked for while"));
}

TEST_F(PreLevelPanelTest, CloseReturnsToTheMapFromTheMapAndFromPlay) {
    UILevelInfo* panel = OpenOnMap(3);
    // On the map the close only removes the panel and the scene stays; from "Play" below, the same
    // call has to switch scenes, hence the longer wait.
    panel->ClosePanel();
    StepSeconds(1.0f);
    EXPECT_EQ(Panel(UIType::LevelInfo), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LevelSelect");

    PlayLevel(3, 9);
    UILevelInfo::Open();
    Step(3);
    Panel(UIType::LevelInfo)->GetComponent<UILevelInfo>()->ClosePanel();
    StepSeconds(3.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LevelSelect");
}

} // namespace
