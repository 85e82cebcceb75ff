// The map's two chests: readiness at the map's set-up, the claim, the hint panel, and the prize
// panel's draw, grant and timing.
#include "screens/ScreensFixture.h"

#include "engine/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "screens/map/UIChest.h"
#include "screens/panels/UIGetProps.h"
#include "screens/panels/UIGiftboxTip.h"

using namespace screenstest;
using PropType = UIGetProps::PropType;

namespace {

// Both chests are read from the live scene at the moment of the call, never kept in the fixture,
// because the tests open the map again after changing the saved data. That second opening matters:
// a chest works out its readiness when the map is set up, so most tests here go open, change the
// record, open, press. A press on a ready chest leads to the prize panel, a press on one that is
// not ready to the hint.
class ChestTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        NotFirstLaunch();
    }
    // Looks the chest up by its path with no null check, so the map has to be open before this is
    // called.
    UIChest* LevelChest() { return Find("CanvasUI2/ChestToon")->GetComponent<UIChest>(); }
    UIChest* StarChest() { return Find("CanvasUI2/ChestStar")->GetComponent<UIChest>(); }
    std::string Label(UIChest* c) { return c->textChestTarget->text; }
    // Gives null while the prize panel is not open, so a test can assert its absence as well as
    // its presence.
    UIGetProps* Props() {
        engine::GameObject* p = Panel(UIType::GetProps);
        return p ? p->GetComponent<UIGetProps>() : nullptr;
    }
    UIGiftboxTip* Tip() {
        engine::GameObject* p = Panel(UIType::GiftboxTip);
        return p ? p->GetComponent<UIGiftboxTip>() : nullptr;
    }
    // Changes the saved record and nothing on screen; a chest already set up keeps its old label
    // until the map is opened again.
    void SetStars(int n) {
        Data().gameData.playerStarTaskData.currentStar = n;
        Data().SaveData();
    }
    // Closes whichever of the two panels is open, then runs a frame. Without it the next press
    // would meet a panel left over from the step before.
    void ClosePanels() {
        for (UIType t : {UIType::GetProps, UIType::GiftboxTip})
            if (UIManager::Instance->GetPanel(t)) UIManager::Instance->HidePanel(t, true);
        Step(1);
    }
    // Press and release fall in separate frames, so one call costs two frames. The prize timing
    // below counts on that.
    void PointerPress() {
        engine::Input::QueueMouseButton(0, true, {10, 10});
        Step(1);
        engine::Input::QueueMouseButton(0, false, {10, 10});
        Step(1);
    }
};

// The target itself is enough: progress 20 against target 20 makes the chest ready. The claim
// marks the first task and moves the label to 40 at once, and 20 is short of 40, so the same chest
// is now shut.
TEST_F(ChestTest, TheLevelChestIsReadyAtItsTargetAndMovesToTheNextTaskOnItsClaim) {
    Open("LevelSelect");
    Data().SetLevelProgress(20);
    Open("LevelSelect");
    UIChest* chest = LevelChest();
    EXPECT_EQ(Label(chest), "20");
    EXPECT_TRUE(chest->toBeClaimed);
    EXPECT_TRUE(chest->TransComplete->gameObject()->activeSelf());
    Press("CanvasUI2/ChestToon");
    ASSERT_NE(Props(), nullptr);
    EXPECT_EQ(Props()->propType, PropType::BlueChest);
    EXPECT_EQ(Props()->amount, 1);
    // The entry at index 0 is the task with target 20, the one the chest showed before the press.
    EXPECT_TRUE(Data().PlayerLevelTaskData()[0].claimed);
    EXPECT_EQ(Label(chest), "40");
    EXPECT_FALSE(chest->toBeClaimed);
    EXPECT_TRUE(chest->TransUnComplete->gameObject()->activeSelf());
    ClosePanels();
    Press("CanvasUI2/ChestToon");  // not ready: the hint
    ASSERT_NE(Tip(), nullptr);
    EXPECT_EQ(Tip()->targetLevel, 40);
}

// Progress 45 is past both 20 and 40. One press pays for target 20 only: the label goes on to 40,
// but the chest stays shut even though 45 would satisfy it, so a second press cannot claim twice
// on one visit. The next opening compares 45 with 40 and makes it ready.
TEST_F(ChestTest, ALevelChestPastSeveralTargetsIsReadyAgainOnlyAtTheNextSetUp) {
    Open("LevelSelect");
    Data().SetLevelProgress(45);
    Open("LevelSelect");
    EXPECT_EQ(Label(LevelChest()), "20");
    EXPECT_TRUE(LevelChest()->toBeClaimed);
    Press("CanvasUI2/ChestToon");
    ClosePanels();
    EXPECT_EQ(Label(LevelChest()), "40");
    EXPECT_FALSE(LevelChest()->toBeClaimed);
    Open("LevelSelect");
    EXPECT_EQ(Label(LevelChest()), "40");
    EXPECT_TRUE(LevelChest()->toBeClaimed);
}

TEST_F(ChestTest, TheStarChestFillsTowardTwentyStars) {
    Open("LevelSelect");
    SetStars(19);
    Open("LevelSelect");
    EXPECT_EQ(Label(StarChest()), "19/20");
    // 19 of 20 stars gives 19 / 20 = 0.95.
    EXPECT_FLOAT_EQ(StarChest()->imageStarProgress->fillAmount, 0.95f);
    EXPECT_FALSE(StarChest()->toBeClaimed);
    Press("CanvasUI2/ChestStar");
    ASSERT_NE(Tip(), nullptr);
    EXPECT_EQ(Tip()->giftType, UIGiftboxTip::Type::Red);
    ClosePanels();

    // 23 is more than the chest needs, which tests two things: the bar stops at full, where 23 /
    // 20 would be 1.15, and the surplus survives the claim.
    SetStars(23);
    Open("LevelSelect");
    EXPECT_TRUE(StarChest()->toBeClaimed);
    EXPECT_FLOAT_EQ(StarChest()->imageStarProgress->fillAmount, 1.0f);
    Press("CanvasUI2/ChestStar");
    ASSERT_NE(Props(), nullptr);
    EXPECT_EQ(Props()->propType, PropType::RedChest);
    // The claim takes 20 stars off and does not reset the count: 23 - 20 = 3, which is also where
    // the next round starts, at "3/20".
    EXPECT_EQ(Data().PlayerStarTaskData().currentStar, 3);
    EXPECT_EQ(Label(StarChest()), "3/20");
    EXPECT_FALSE(StarChest()->toBeClaimed);
}

TEST_F(ChestTest, TheHintNamesTheLevelThatOpensTheLevelChest) {
    Open("LevelSelect");
    // Claims the six tasks 20, 40, 60, 80, 100 and 120 straight in the record, with no prize
    // panel. The level progress is not raised, so the chest at 140 is not ready and the press
    // brings the hint.
    for (int target = 20; target <= 120; target += 20) Data().ClaimLevelTask(target);
    Open("LevelSelect");
    EXPECT_EQ(Label(LevelChest()), "140");
    Press("CanvasUI2/ChestToon");
    Step(1);
    ASSERT_NE(Tip(), nullptr);
    auto* blue = Find("CanvasUI2/PanelGiftboxTip(Clone)/Content/TextContentBlue");
    EXPECT_TRUE(blue->activeSelf());
    // The red text may be missing or merely hidden; both pass. The null check comes first so that
    // activeSelf is not called on a missing object.
    EXPECT_FALSE(Find("CanvasUI2/PanelGiftboxTip(Clone)/Content/TextContentRed") != nullptr &&
                 Find("CanvasUI2/PanelGiftboxTip(Clone)/Content/TextContentRed")->activeSelf());
    EXPECT_EQ(blue->GetComponent<engine::Text>()->text, "Reach <size=28><color=#FDFF56FF>Level 140</color></size> to open!");
    EXPECT_EQ(TextAt("CanvasUI2/PanelGiftboxTip(Clone)/Content/TextTitle"), "Toon Chest");
    // A second click while the hint is open changes nothing.
    Press("CanvasUI2/ChestToon");
    EXPECT_EQ(CountObjectsWith("PanelGiftboxTip(Clone)"), 1);
}

// A world has 300 levels and a task comes every 20, so a world holds 15 tasks. Once the first
// world's are claimed, the list must grow by the next 15 or the chest would have no target to
// show.
TEST_F(ChestTest, TheLevelChestGoesOnInTheNextWorld) {
    UseLevelCount(3000);
    Open("LevelSelect");
    for (int target = 20; target <= 300; target += 20) Data().ClaimLevelTask(target);
    // Level 301 is the first of the second world. The next target is 320, so the chest has a new
    // goal but is not ready.
    Data().SetLevelProgress(301);
    Open("LevelSelect");
    EXPECT_FALSE(LevelChest()->toBeClaimed);
    EXPECT_EQ(Label(LevelChest()), "320");
    // 15 tasks for levels 20 to 300 and 15 more for 320 to 600.
    ASSERT_EQ(Data().PlayerLevelTaskData().size(), 30u) << "the second world's tasks";
    EXPECT_EQ(Data().PlayerLevelTaskData().back().targetLevel, 600);
    Press("CanvasUI2/ChestToon");
    ASSERT_NE(Tip(), nullptr);
    EXPECT_EQ(Tip()->targetLevel, 320);
    ClosePanels();
    Data().SetLevelProgress(321);
    Open("LevelSelect");
    EXPECT_TRUE(LevelChest()->toBeClaimed);
    EXPECT_EQ(Label(LevelChest()), "320");
}

TEST_F(ChestTest, WithEveryTaskOfTheMapClaimedTheLevelChestStaysShut) {
    UseLevelCount(3000);
    Open("LevelSelect");
    Data().SetLevelProgress(3001);
    // The tasks have to be in the list before the loop can mark them: 3000 / 20 = 150 entries.
    // Marking a shorter list would leave later targets to be added unclaimed.
    Data().AddLevelTasksThrough(3000);
    for (auto& task : Data().gameData.playerLevelTaskDatas) task.claimed = true;
    Data().SaveData();
    Open("LevelSelect");
    EXPECT_EQ(Data().PlayerLevelTaskData().size(), 150u);
    EXPECT_FALSE(LevelChest()->toBeClaimed);
    EXPECT_EQ(Label(LevelChest()), "Done");
    // With no target left there is neither a prize nor a level to name in a hint, so the press
    // must open neither panel.
    Press("CanvasUI2/ChestToon");
    EXPECT_EQ(Tip(), nullptr);
    EXPECT_EQ(Props(), nullptr);
}

// The first number, 0 to 99, picks the group and the second, 0 to 2, the prize within it. With k =
// 2, a draw of 69 gives index 2 and a draw of 70 gives 3 + 2 = 5. The function is static and needs
// no scene, hence a plain TEST.
TEST(PrizeDrawTest, SeventyInAHundredDrawsComeFromTheFirstThreePrizes) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(UIGetProps::PrizeIndex(0, k), k);
        EXPECT_EQ(UIGetProps::PrizeIndex(69, k), k);
        EXPECT_EQ(UIGetProps::PrizeIndex(70, k), 3 + k);
        EXPECT_EQ(UIGetProps::PrizeIndex(99, k), 3 + k);
    }
}

TEST_F(ChestTest, ThePrizeBoxOpensOnThePressGrantsItsPrizeAndACoinAndClosesItself) {
    Open("LevelSelect");
    Data().SetLevelProgress(20);
    Open("LevelSelect");
    Press("CanvasUI2/ChestToon");
    Step(1);
    UIGetProps* props = Props();
    ASSERT_NE(props, nullptr);
    ASSERT_EQ(props->propStructs.size(), 6u);
    EXPECT_FALSE(props->TransProps->gameObject()->activeSelf());  // the prize waits in the box
    // The draw a seeded generator gives, worked out the same way.
    engine::Random::InitState(77);
    // The two draws must come in the order the panel makes them, the number out of a hundred
    // first; swapped, the same seed would give another prize.
    int r = engine::Random::Range(0, 100), k = engine::Random::Range(0, 3);
    PropType expected = props->propStructs[static_cast<size_t>(UIGetProps::PrizeIndex(r, k))].propType;
    // Seeds again so that the panel's own draws repeat the two just made. Nothing that draws a
    // random number may come between here and the press.
    engine::Random::InitState(77);
    // A full copy, taken before the press, because the checks below need the old counts after the
    // live record has changed.
    GameData before = Data().gameData;

    PointerPress();
    EXPECT_TRUE(props->isClicked);
    EXPECT_TRUE(props->TransProps->gameObject()->activeSelf());
    EXPECT_EQ(props->textPropCount->text, "x1");
    const GameData& now = Data().gameData;
    // Each difference is multiplied by a comparison that is 1 for the expected prize and 0 for the
    // others, so five terms vanish. The sum is 1 exactly when the expected prize's own counter
    // rose by one.
    int granted = (now.gameBeforeItemColRowBreaker - before.gameBeforeItemColRowBreaker) * (expected == PropType::BeforeColRow) +
                  (now.gameBeforeItemBombBreaker - before.gameBeforeItemBombBreaker) * (expected == PropType::BeforeBomb) +
                  (now.gameBeforeItemRainbow - before.gameBeforeItemRainbow) * (expected == PropType::BeforeSame) +
                  (now.singleBoosterCount - before.singleBoosterCount) * (expected == PropType::Hammer) +
                  (now.bombBoosterCount - before.bombBoosterCount) * (expected == PropType::Bomb) +
                  (now.sameBoosterCount - before.sameBoosterCount) * (expected == PropType::Same);
    EXPECT_EQ(granted, 1) << UIGetProps::PropTypeName(expected);
    EXPECT_EQ(Data().CoinCount(), before.coinCount);  // the coin comes as the prize grows
    PointerPress();  // further presses do nothing; about 0.05 s after the first one now
    // Times run from the first press: about 0.05 + 0.9 = 0.95 s here, still without the coin, then
    // 1.05 s after the next step, with it. The extra press must not have brought the coin forward.
    StepSeconds(0.9f);
    EXPECT_EQ(Data().CoinCount(), before.coinCount);
    StepSeconds(0.1f);
    EXPECT_EQ(Data().CoinCount(), before.coinCount + 1);
    // Now at about 1.85 s with the panel still open; the last step reaches 2.05 s, by which time
    // it has closed itself.
    StepSeconds(0.8f);
    EXPECT_NE(Props(), nullptr);
    StepSeconds(0.2f);
    EXPECT_EQ(Props(), nullptr);
}

// Only the chest kinds have a box to open. A coin panel shows its amount without the "x" and is
// gone within the two frames of a press, with no wait of two seconds.
TEST_F(ChestTest, APrizePanelOfAnotherKindClosesOnThePress) {
    Open("LevelSelect");
    UIManager::Instance->ShowPanel(UIType::GetProps);
    Props()->SetPropType(PropType::Coin, 30);
    Step(1);
    EXPECT_EQ(Props()->textPropCount->text, "30");
    int coins = Data().CoinCount();
    PointerPress();
    EXPECT_EQ(Props(), nullptr);
    // The press adds no coins: for this kind the panel displays an amount and does not grant it.
    EXPECT_EQ(Data().CoinCount(), coins);
}

} // namespace
