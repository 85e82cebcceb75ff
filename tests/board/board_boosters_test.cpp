// The booster bar and the three boosters: arming, switching and disarming from the booster buttons
// and the bar's own buttons (the keys 1, 2 and 3), the buy popup when none is owned, the tutorial's
// booster step, and each booster used through a press on a piece and on an empty cell: its effect,
// its input mask, the booster it spends, the move it does not spend, and a board that comes back
// to rest.
#include "board/BoardFixture.h"

#include "board/controller/Booster.h"
#include "board/pieces/Overlays.h"
#include "data/player/GameDataManager.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/ui/UIManager.h"
#include "sdk/analytics/AnalyticsSink.h"

#include "engine/SceneBuilder.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"


#include <nlohmann/json.hpp>

namespace boardtest {
namespace {

using K = ItemType;

// A checkerboard of two colours: a cell holds a 4 where row plus column is even and a 5 elsewhere,
// so no two equal pieces touch and nothing lines up at rest. A move still exists: swapping (0,1)
// with (1,1) gives row 0 three 4s in a row. BuildGrid leaves refill on, so destroyed pieces are
// replaced.
const std::vector<std::string> kQuiet = {"45454", "54545", "45454", "54545", "45454"};

// Stands in for a booster button and records what the bar tells it. The flag holds the outcome of
// the last Select or Deselect, so a test can check the final state without caring how often the
// bar deselected everything on the way.
struct FakeBoosterItem : UIBoosterItemView {
    int selects = 0, deselects = 0, refreshes = 0;
    bool selected = false;
    void Select() override {
        ++selects;
        selected = true;
    }
    void Deselect() override {
        ++deselects;
        selected = false;
    }
    void RefreshView() override { ++refreshes; }
};

// Keeps the offered boosters in call order instead of opening a popup, so an empty list proves
// that nothing was offered.
struct FakeBuy : UIBuyPropsView {
    std::vector<BoosterType> offered;
    void Show(BoosterType t) override { offered.push_back(t); }
};

// Adds to the board fixture what a booster use touches: the player's counts, the panel manager and
// its canvas, audio, and a bar with three recorded buttons. Tests arm through the bar, press a
// cell, step the clock to either side of an expected moment, and finish with ExpectAtRest.
class BoosterTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::SceneBuilder::Build({{"name", "GameDataManager"}, {"components", {{{"type", "GameDataManager"}}}}}, nullptr, "test");
        data = GameDataManager::Instance.get();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null data manager.
        ASSERT_TRUE(data);
        // Each booster starts at three, so one use reads as 2 and two uses as 1, and the count
        // stays clear of the none-owned case unless a test asks for it.
        data->SetSingleBoosterCount(3);
        data->SetBombBoosterCount(3);
        data->SetSameBoosterCount(3);
        engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
        // The play scene's panel canvas, where the input mask opens.
        engine::SceneBuilder::Build({{"name", "CanvasUI2"},
                                     {"components",
                                      {{{"type", "Canvas"}, {"renderMode", "ScreenSpaceOverlay"}, {"sortingOrder", 100}},
                                       {{"type", "CanvasScaler"}, {"referenceResolution", {540, 960}}, {"matchWidthOrHeight", 1}}}}},
                                    nullptr, "test");
        audio = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        engine::GameObject* barObject = engine::GameObject::Create("Booster");
        bar = barObject->AddComponent<Booster>();
        buy = barObject->AddComponent<FakeBuy>();
        hammerItem = MakeItem(barObject, "BoosterSingle", BoosterType::SingleDestroy);
        bombItem = MakeItem(barObject, "BoosterBomb", BoosterType::BombDestroy);
        sameItem = MakeItem(barObject, "BoosterSame", BoosterType::SameDestroy);
        ASSERT_TRUE(BuildGrid(kQuiet));
        ASSERT_EQ(board->boosterUI.get(), bar) << "the board takes the scene's booster bar";
    }

    FakeBoosterItem* MakeItem(engine::GameObject* parent, const char* name, BoosterType type) {
        auto* item = engine::GameObject::Create(name, parent->transform())->AddComponent<FakeBoosterItem>();
        item->boosterType = type;
        return item;
    }

    // Hides the fixture's method of the same name. The cell must hold a piece, since its item is
    // dereferenced. The cell's pointer is cleared together with the destroy so that it does not go
    // on naming a dead piece, and one frame is stepped afterwards.
    void Empty(int i, int j) {
        engine::Destroy(Cell(i, j)->item()->gameObject());
        Cell(i, j)->SetItem(nullptr);
        Step(1);
    }
    // T cannot be deduced from the arguments, so callers name it, as in AddOverlay<Lock>.
    // Parenting alone does not register the overlay: the caller still has to set the cell's
    // lockScript or jelly.
    template <class T> T* AddOverlay(Node* cell, decltype(T::type) type) {
        T* o = engine::GameObject::Create("overlay", cell->transform())->AddComponent<T>();
        o->type = type;
        return o;
    }
    // Counts exact matches over everything the sink holds. The level is part of the event name, so
    // a use on a BuildGrid board is looked up with "Level 950" at its end.
    int Sent(const std::string& event) const {
        int n = 0;
        for (auto& e : sdk::AnalyticsSink::ReadAll())
            if (e.value("event", "") == event) ++n;
        return n;
    }
    // The mask counts as open for as long as the manager returns a panel for it, which lets the
    // timing tests poll this once per frame.
    bool MaskOpen() const { return UIManager::Instance->GetPanel(UIType::RaycastMask) != nullptr; }
    // Everything a booster use raises is down again.
    void ExpectAtRest() {
        // Settling comes first because the counters and locks below are raised while a cascade
        // runs. A failed ASSERT here leaves only this helper, so the calling test carries on with
        // its own checks.
        ASSERT_TRUE(SettleBoard());
        EXPECT_EQ(board->matchCount, 0);
        EXPECT_EQ(board->FlyingItem(), 0);
        EXPECT_FALSE(board->swapLock());
        EXPECT_FALSE(board->inRainbowDestroy());
        EXPECT_FALSE(board->inBreakerEffect);
        EXPECT_FALSE(MaskOpen());
        EXPECT_EQ(bar->boosterType, BoosterType::None);
    }

    // Plain pointers to scene objects made in SetUp; the fixture does not delete them itself.
    GameDataManager* data = nullptr;
    AudioManager* audio = nullptr;
    Booster* bar = nullptr;
    FakeBuy* buy = nullptr;
    FakeBoosterItem *hammerItem = nullptr, *bombItem = nullptr, *sameItem = nullptr;
};

// --- the bar ---

TEST_F(BoosterTest, AButtonArmsItsBoosterASecondPressDisarmsAndAnotherSwitches) {
    // The type goes None, SingleDestroy, BombDestroy, None over the three presses. All three are
    // allowed because three of each booster are owned, which is why no offer may appear at the
    // end.
    bar->OnBoosterClick(hammerItem);
    EXPECT_EQ(bar->boosterType, BoosterType::SingleDestroy);
    EXPECT_TRUE(hammerItem->selected);
    bar->OnBoosterClick(bombItem);
    EXPECT_EQ(bar->boosterType, BoosterType::BombDestroy);
    EXPECT_FALSE(hammerItem->selected) << "every button is deselected before the new one is selected";
    EXPECT_TRUE(bombItem->selected);
    bar->OnBoosterClick(bombItem);
    EXPECT_EQ(bar->boosterType, BoosterType::None);
    EXPECT_FALSE(bombItem->selected);
    EXPECT_FALSE(bar->currentOpenBooster);
    EXPECT_TRUE(buy->offered.empty());
}

TEST_F(BoosterTest, AButtonWithNoneOwnedOffersItAndArmsNothing) {
    data->SetSameBoosterCount(0);
    bar->OnBoosterClick(sameItem);
    EXPECT_EQ(bar->boosterType, BoosterType::None);
    EXPECT_FALSE(sameItem->selected);
    EXPECT_EQ(buy->offered, std::vector<BoosterType>{BoosterType::SameDestroy});
}

TEST_F(BoosterTest, TheBarRedrawsItsButtonsWhenThePlayersDataChanges) {
    // Refreshes are compared with a baseline, so earlier redraws do not matter. One changed count
    // must redraw each button exactly once, including the one whose own count stayed the same.
    const int before = hammerItem->refreshes;
    data->SetSingleBoosterCount(7);
    EXPECT_EQ(hammerItem->refreshes, before + 1);
    EXPECT_EQ(sameItem->refreshes, before + 1);
}

TEST_F(BoosterTest, TheKeysPressTheBarsOwnButtonsWhichTheSwapLockHolds) {
    level()->level = 16;  // every booster open
    PressKey(engine::KeyCode::Alpha1);
    EXPECT_EQ(bar->boosterType, BoosterType::SingleDestroy);
    PressKey(engine::KeyCode::Alpha2);
    EXPECT_EQ(bar->boosterType, BoosterType::BombDestroy) << "from another booster it switches";
    PressKey(engine::KeyCode::Alpha2);
    EXPECT_EQ(bar->boosterType, BoosterType::None);
    // While the turn holds the swap lock nothing is armed or disarmed.
    board->SetSwapLock(true);
    PressKey(engine::KeyCode::Alpha3);
    EXPECT_EQ(bar->boosterType, BoosterType::None);
    board->SetSwapLock(false);
    PressKey(engine::KeyCode::Alpha3);
    EXPECT_EQ(bar->boosterType, BoosterType::SameDestroy);
    // The lock is taken again with a booster armed, since the first half only shows that arming is
    // held back; here the same key would otherwise disarm.
    board->SetSwapLock(true);
    PressKey(engine::KeyCode::Alpha3);
    EXPECT_EQ(bar->boosterType, BoosterType::SameDestroy);
}

TEST_F(BoosterTest, TheKeysNeverArmABoosterTheLevelStillLocks) {
    // The hammer opens at level 7, the bomb at 8, the same-colour booster at 16.
    struct Case { int level; engine::KeyCode key; BoosterType armed; } cases[] = {
        {2, engine::KeyCode::Alpha1, BoosterType::None},          {6, engine::KeyCode::Alpha1, BoosterType::None},
        {7, engine::KeyCode::Alpha1, BoosterType::SingleDestroy}, {7, engine::KeyCode::Alpha2, BoosterType::None},
        {8, engine::KeyCode::Alpha2, BoosterType::BombDestroy},   {12, engine::KeyCode::Alpha3, BoosterType::None},
        {16, engine::KeyCode::Alpha3, BoosterType::SameDestroy},
    };
    // The bar is reset for each row because an armed booster survives a refused key. Without it,
    // the hammer armed by the level 7 row would still be armed in the next row, which expects
    // None.
    for (auto c : cases) {
        SCOPED_TRACE(c.level);
        level()->level = c.level;
        bar->SetBoosterType(BoosterType::None);
        PressKey(c.key);
        EXPECT_EQ(bar->boosterType, c.armed);
    }
    // Locked with none owned: no buy popup either, as the locked button offers none.
    data->SetSameBoosterCount(0);
    // Level 12 is below the 16 this booster needs, and none is owned, so both reasons to refuse
    // hold at once; the lock has to win, or the popup would be offered.
    level()->level = 12;
    PressKey(engine::KeyCode::Alpha3);
    EXPECT_TRUE(buy->offered.empty());
    // The test-levels switch lifts the locks for the keys as for the buttons.
    data->useTestScreen = true;
    // Level 2 refused this same key in the table above, so the switch is the only thing that can
    // let it arm now.
    level()->level = 2;
    bar->SetBoosterType(BoosterType::None);
    PressKey(engine::KeyCode::Alpha1);
    EXPECT_EQ(bar->boosterType, BoosterType::SingleDestroy);
}

TEST_F(BoosterTest, TheBarsOwnHammerButtonWithNoHammerGlowsAndOffersItButArmsNothing) {
    engine::GameObject* glow = engine::GameObject::Create("glow", bar->transform());
    // The glow starts switched off, so finding it active after the click shows that the bar lit
    // it.
    glow->SetActive(false);
    bar->fxHammer = glow;
    data->SetSingleBoosterCount(0);
    bar->OnSingleBoosterClick();
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_EQ(buy->offered, std::vector<BoosterType>{BoosterType::SingleDestroy});
    EXPECT_EQ(bar->boosterType, BoosterType::None);
    // Disarming through SetBoosterType puts the armed booster's glow out.
    data->SetSingleBoosterCount(1);
    bar->OnSingleBoosterClick();
    ASSERT_EQ(bar->boosterType, BoosterType::SingleDestroy);
    // Lit by hand, so that the check after disarming does not depend on whether arming lights the
    // glow.
    glow->SetActive(true);
    bar->SetBoosterType(BoosterType::None);
    EXPECT_FALSE(glow->activeSelf());
}

TEST_F(BoosterTest, ABoosterTutorialAdvancesWhenItsBoosterIsChosenAndUsesItOnItsCell) {
    level()->hasHelp = true;
    level()->helpMagic = "hammer";
    // The tutorial's cell is the same one pressed below. Choosing the booster clears the bar's
    // help flag, while the board's own flag stays until that press closes the help.
    level()->helpMagicPoint = {2, 3};
    board->inNewbieHelp = true;
    bar->inHelp = true;
    bar->OnBoosterClick(hammerItem);
    EXPECT_EQ(help->helpSteps, 1);
    EXPECT_FALSE(bar->inHelp);
    ASSERT_EQ(bar->boosterType, BoosterType::SingleDestroy);
    // A Ref tests false once its piece is gone, so the later check accepts both a piece still
    // shrinking and one already removed.
    engine::Ref<Item> target(Cell(2, 3)->item());
    const int runs = board->cascadeRunsStarted();
    PressCell(2, 3);
    ASSERT_FALSE(help->closes.empty());
    EXPECT_TRUE(help->closes.back());
    EXPECT_FALSE(board->inNewbieHelp);
    // The two waits add up to 0.75 s: the first passes the match pass at 0.3 s, and the second
    // passes the hammer's blow at 0.65 s.
    StepSeconds(0.35f);
    EXPECT_GT(board->cascadeRunsStarted(), runs) << "the match pass 0.3 s after the use";
    StepSeconds(0.4f);
    EXPECT_TRUE(!target || target->destroying);
    ExpectAtRest();
    EXPECT_EQ(data->SingleBoosterCount(), 2);
}

// --- the boosters on the board ---

TEST_F(BoosterTest, TheHammerBreaksOnePieceWithoutHurtingItsNeighboursAndSpendsNoMove) {
    // The stone sits directly above the target, where damage to neighbours would reach it; the
    // same stone is hit in the monster test below.
    Item* stone = Place(1, 2, K::Stone1Layer);
    engine::Ref<Item> target(Cell(2, 2)->item());
    const int moves = board->MoveLeft();
    // Taken before the press, so the frames the press itself needs count toward the measured time;
    // the tolerance of three steps below allows for them.
    const float start = engine::Time::time();
    bar->OnBoosterClick(hammerItem);
    PressCell(2, 2);
    EXPECT_EQ(Sent("USE_BoosterItem_SingleDestroy:Level 950"), 1);
    EXPECT_TRUE(audio->dictAudioRuntimeDatas.count("Sound/sound_magic_hammer"));
    EXPECT_TRUE(MaskOpen());
    EXPECT_TRUE(engine::GameObject::Find("hammer(Clone)"));
    // The waits of 0.6 s and 0.1 s put one check on each side of the blow at 0.65 s, so a blow
    // that comes too early fails as well as one that comes too late.
    StepSeconds(0.6f);
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->destroying) << "the blow comes 0.65 s in";
    StepSeconds(0.1f);
    EXPECT_TRUE(!target || target->destroying);
    EXPECT_EQ(bar->boosterType, BoosterType::None) << "disarmed as the blow lands";
    EXPECT_EQ(data->SingleBoosterCount(), 2);
    EXPECT_FALSE(hammerItem->selected);
    // The mask is held 1.15 s from the start.
    while (MaskOpen() && engine::Time::time() - start < 3) Step(1);
    // The loop above gives up at 3 s, so a mask that never closes fails this comparison instead of
    // hanging the test.
    EXPECT_NEAR(engine::Time::time() - start, 1.15f, 3 * kStep);
    ExpectAtRest();
    EXPECT_EQ(Cell(1, 2)->item(), stone) << "no neighbour damage";
    EXPECT_EQ(board->MoveLeft(), moves);
    EXPECT_TRUE(Cell(2, 2)->item()) << "the hole is refilled";
    EXPECT_FALSE(engine::GameObject::Find("hammer(Clone)")) << "its animation is gone";
}

TEST_F(BoosterTest, TheHammerOnAMonsterForcesItAndHurtsItsNeighbours) {
    Place(1, 2, K::Stone1Layer);
    Item* monster = Place(2, 2, K::Monster);
    engine::Ref<Item> m(monster);
    bar->OnBoosterClick(hammerItem);
    PressCell(2, 2);
    StepSeconds(0.7f);
    EXPECT_TRUE(!m || m->destroying);
    StepSeconds(0.2f);
    Item* above = Cell(1, 2)->item();
    // The hit may show in three ways by now: the cell is empty, another piece has taken its place,
    // or the stone is still there and being destroyed.
    EXPECT_TRUE(!above || above->type != K::Stone1Layer || above->destroying) << "the stone beside it takes the hit";
    ExpectAtRest();
}

TEST_F(BoosterTest, TheHammerOnALockedRainbowBreaksTheLockAndAFreeRainbowFiresAlone) {
    Item* locked = Place(2, 2, K::CookieRainbow);
    Lock* lock = AddOverlay<Lock>(Cell(2, 2), LockType::Lock1);
    Cell(2, 2)->lockScript = lock;
    bar->OnBoosterClick(hammerItem);
    PressCell(2, 2);
    // This is past the 1.15 s for which the mask is held, so the whole use is over and the rainbow
    // has had its chance to go off.
    StepSeconds(1.2f);
    EXPECT_FALSE(Cell(2, 2)->lockScript) << "the lock takes the blow";
    EXPECT_EQ(Cell(2, 2)->item(), locked);
    EXPECT_FALSE(locked->rainbowDestroying);
    ExpectAtRest();

    Item* free = Place(4, 4, K::CookieRainbow);
    bar->OnBoosterClick(hammerItem);
    PressCell(4, 4);
    StepSeconds(0.7f);
    EXPECT_TRUE(free->rainbowDestroying) << "a rainbow with nothing over it goes off by itself";
    ExpectAtRest();
    // Both blows are paid for, the one that only broke a lock included: 3 - 2 = 1.
    EXPECT_EQ(data->SingleBoosterCount(), 1);
}

TEST_F(BoosterTest, TheHammerOnAnEmptyCellTakesOneJellyLayerAndRefusesACellWithoutJelly) {
    Empty(2, 2);
    Jelly* jelly = AddOverlay<Jelly>(Cell(2, 2), JellyType::Jelly2);
    Cell(2, 2)->jelly = jelly;
    Empty(3, 3);
    bar->OnBoosterClick(hammerItem);
    PressCell(3, 3);
    // Longer than a whole hammer use, so an accepted press would have shown by now. The booster
    // stays armed after the refusal, and the next press needs no new click on the button.
    StepSeconds(1.5f);
    EXPECT_EQ(data->SingleBoosterCount(), 3) << "no jelly, no use";
    EXPECT_EQ(bar->boosterType, BoosterType::SingleDestroy);
    PressCell(2, 2);
    StepSeconds(0.7f);
    EXPECT_EQ(jelly->type, JellyType::Jelly1);
    ExpectAtRest();
    EXPECT_EQ(data->SingleBoosterCount(), 2);
    // A single record for two presses: the refused one leaves no trace in the analytics either.
    EXPECT_EQ(Sent("USE_BoosterItem_SingleDestroy:Level 950"), 1);
}

TEST_F(BoosterTest, TheBombOnAPieceExplodesItsDiamond) {
    // From the centre (2,2), the edge cell (0,2) is 2 steps away and lies in the diamond, while
    // the corner (0,0) is 2 + 2 = 4 steps away and must survive.
    engine::Ref<Item> centre(Cell(2, 2)->item()), edge(Cell(0, 2)->item()), corner(Cell(0, 0)->item());
    bar->OnBoosterClick(bombItem);
    PressCell(2, 2);
    EXPECT_TRUE(audio->dictAudioRuntimeDatas.count("Sound/sound_magic_bomb_fly"));
    StepSeconds(0.8f);
    EXPECT_FALSE(centre->destroying) << "the bomb lands 0.85 s in";
    StepSeconds(0.15f);
    EXPECT_TRUE(!centre || centre->destroying);
    EXPECT_TRUE(!edge || edge->destroying) << "two cells away, in the diamond";
    ASSERT_TRUE(corner);
    EXPECT_FALSE(corner->destroying);
    EXPECT_EQ(Sent("USE_BoosterItem_BombDestroy:Level 950"), 1);
    ExpectAtRest();
    EXPECT_EQ(data->BombBoosterCount(), 2);
}

TEST_F(BoosterTest, TheBombOnAnEmptyCellExplodesTheDiamondAroundIt) {
    Empty(2, 2);
    // Left and below are each two steps from the empty centre, in different directions, and the
    // corner is four steps away, so the blast must have the diamond's shape without a piece at its
    // middle.
    engine::Ref<Item> left(Cell(2, 0)->item()), below(Cell(4, 2)->item()), corner(Cell(4, 4)->item());
    const float start = engine::Time::time();
    bar->OnBoosterClick(bombItem);
    PressCell(2, 2);
    StepSeconds(0.95f);
    EXPECT_TRUE(!left || left->destroying);
    EXPECT_TRUE(!below || below->destroying);
    ASSERT_TRUE(corner);
    EXPECT_FALSE(corner->destroying);
    while (MaskOpen() && engine::Time::time() - start < 3) Step(1);
    // The bomb holds the mask for 1.35 s, 0.2 s longer than the hammer, just as its landing at
    // 0.85 s comes 0.2 s after the hammer's blow.
    EXPECT_NEAR(engine::Time::time() - start, 1.35f, 3 * kStep);
    ExpectAtRest();
    EXPECT_EQ(data->BombBoosterCount(), 2);
}

TEST_F(BoosterTest, TheSameColourBoosterClearsEveryPlainPieceOfTheTouchedColour) {
    // On this grid the split gives 13 fours and 12 fives. The lists are filled before the use,
    // because refilled pieces may bring new 4s that are no part of the check.
    std::vector<engine::Ref<Item>> fours, fives;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) (Cell(i, j)->item()->color == 4 ? fours : fives).emplace_back(Cell(i, j)->item());
    bar->OnBoosterClick(sameItem);
    PressCell(0, 0);
    StepSeconds(0.8f);
    for (auto& p : fours) EXPECT_TRUE(p && !p->destroying) << "the colour goes 0.85 s in";
    // One piece every 0.05 s after a first 0.1 s.
    StepSeconds(0.1f + 13 * 0.07f);
    // Thirteen pieces at 0.05 s need about 0.65 s after the first 0.1 s; the wait allows 0.07 s
    // for each, 0.91 s in all, to leave room for frame rounding.
    for (auto& p : fours) EXPECT_TRUE(!p || p->destroying);
    for (auto& p : fives) EXPECT_TRUE(p && !p->destroying);
    ExpectAtRest();
    EXPECT_EQ(data->SameBoosterCount(), 2);
    EXPECT_EQ(Sent("USE_BoosterItem_SameDestroy:Level 950"), 1);
    EXPECT_FALSE(engine::GameObject::Find("magicSame(Clone)"));
}

TEST_F(BoosterTest, TheSameColourBoosterOnABreakerTurnsItsColourIntoBreakersFirst) {
    Item* bomb = Place(0, 0, K::Cookie4BombBreaker);
    ASSERT_EQ(bomb->color, 4);
    engine::Ref<Item> other(Cell(2, 2)->item());
    ASSERT_EQ(other->color, 4);
    bar->OnBoosterClick(sameItem);
    PressCell(0, 0);
    // The moment matters: the colour is taken at 0.85 s and the first piece goes about 0.1 s
    // later, so at 0.9 s the other 4 has already changed type but still exists.
    StepSeconds(0.9f);
    EXPECT_TRUE(other && other->type == K::Cookie4BombBreaker);
    ExpectAtRest();
}

TEST_F(BoosterTest, APressIsRefusedWhilePiecesAreBeingDestroyedAndOnWhatTheBoosterCannotTake) {
    bar->OnBoosterClick(sameItem);
    Item* stone = Place(1, 1, K::Stone1Layer);
    PressCell(1, 1);
    // Long enough for a use to take effect, since the colour would start to go at 0.85 s. The
    // booster remains armed for the second refusal.
    StepSeconds(1.5f);
    EXPECT_EQ(data->SameBoosterCount(), 3) << "a stone has no colour";
    EXPECT_EQ(Cell(1, 1)->item(), stone);
    // A piece shrinking away holds every press.
    Cell(4, 4)->item()->Destroy(false, false);
    // The piece at (0,0) is one this booster accepts in the tests above, so the refusal can only
    // come from the piece being destroyed at the far corner.
    PressCell(0, 0);
    StepSeconds(1.5f);
    EXPECT_EQ(data->SameBoosterCount(), 3);
    EXPECT_EQ(bar->boosterType, BoosterType::SameDestroy);
    EXPECT_EQ(Sent("USE_BoosterItem_SameDestroy:Level 950"), 0);
}

TEST_F(BoosterTest, ABoosterWhoseCountWentToNoneMeanwhileLeavesTheCountAtNone) {
    bar->OnBoosterClick(bombItem);
    data->SetBombBoosterCount(0);  // a cloud load, say, between arming and the press
    PressCell(2, 2);
    ExpectAtRest();
    // The use must not take the count below zero: 0 stays 0 and does not become -1.
    EXPECT_EQ(data->BombBoosterCount(), 0);
}

TEST_F(BoosterTest, WhileTheMaskIsUpAPressUsesNothingElse) {
    bar->OnBoosterClick(hammerItem);
    PressCell(0, 0);
    ASSERT_TRUE(MaskOpen());
    // The board's centre, on the screen under the mask.
    engine::Ref<Item> other(Cell(2, 2)->item());
    PressCell(2, 2);
    // Past the 0.65 s at which a second blow would land, so an untouched piece shows that the
    // press never got through.
    StepSeconds(0.7f);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->destroying);
    ExpectAtRest();
    // Two presses but one use paid for: 3 - 1 = 2.
    EXPECT_EQ(data->SingleBoosterCount(), 2);
}

} // namespace
} // namespace boardtest
