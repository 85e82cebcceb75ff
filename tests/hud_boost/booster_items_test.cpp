// The level's booster buttons: the lock by level, the count and the buy button, arming the bar
// through a press, and the buy popup opened from a button with none owned.
#include "hud_boost/BoostFixture.h"

#include "board/pieces/Item.h"
#include "board/pieces/Node.h"

#include "engine/input/Input.h"

using namespace hudboost;

namespace {

class BoosterItemsTest : public BoostFixture {};

TEST(BoosterLockTest, UnlockLevelsByBooster) {
    struct Case {
        BoosterType type;
        int level;
        bool locked;
    } cases[] = {
        {BoosterType::SingleDestroy, 6, true},  {BoosterType::SingleDestroy, 7, false}, {BoosterType::BombDestroy, 7, true},
        {BoosterType::BombDestroy, 8, false},   {BoosterType::SameDestroy, 15, true},   {BoosterType::SameDestroy, 16, false},
        {BoosterType::None, 1, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(ButtonName(c.type)) + " on level " + std::to_string(c.level));
        EXPECT_EQ(UIBoosterItem::LockedOn(c.type, c.level, false), c.locked);
        EXPECT_FALSE(UIBoosterItem::LockedOn(c.type, c.level, true)) << "the test levels lift every lock";
    }
}

TEST_F(BoosterItemsTest, OnLevelSevenTheHammerIsUsableAndTheBombAndSameColourAreLocked) {
    PlayLevel(7, 0, 0, 0);
    UIBoosterItem* hammer = ItemOf(BoosterType::SingleDestroy);
    ASSERT_NE(hammer, nullptr);
    EXPECT_FALSE(Shown(hammer->imageLock.get()));
    EXPECT_TRUE(Shown(hammer->imageItem.get()));
    EXPECT_TRUE(Shown(hammer->btn));
    EXPECT_TRUE(Shown(hammer->btnBuy.get())) << "none owned: the usable hammer offers its buy button";
    for (BoosterType t : {BoosterType::BombDestroy, BoosterType::SameDestroy}) {
        SCOPED_TRACE(ButtonName(t));
        UIBoosterItem* item = ItemOf(t);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(Shown(item->imageLock.get()));
        EXPECT_FALSE(Shown(item->imageItem.get()));
        EXPECT_FALSE(Shown(item->btn));
        EXPECT_FALSE(Shown(item->btnBuy.get())) << "a locked button never offers its buy button";
    }
}

TEST_F(BoosterItemsTest, OnLevelSixteenAllThreeAreUsableAndShowTheirCounts) {
    PlayLevel(16, 2, 5, 1);
    const std::pair<BoosterType, const char*> want[] = {
        {BoosterType::SingleDestroy, "2"}, {BoosterType::BombDestroy, "5"}, {BoosterType::SameDestroy, "1"}};
    for (auto [t, count] : want) {
        SCOPED_TRACE(ButtonName(t));
        UIBoosterItem* item = ItemOf(t);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(Shown(item->imageLock.get()));
        EXPECT_TRUE(Shown(item->imageItem.get()));
        EXPECT_EQ(item->textAmount->text, count);
        EXPECT_FALSE(Shown(item->btnBuy.get()));
        Press(item->btnBoost);
        EXPECT_EQ(bar->boosterType, t) << "a usable button arms its booster";
        EXPECT_TRUE(item->boosterOpened);
        EXPECT_TRUE(Shown(item->effect));
    }
}

TEST_F(BoosterItemsTest, ALockedButtonIgnoresPressesApartFromTheClickAndNeverShowsItsBuyButton) {
    PlayLevel(7, 3, 0, 2);
    UIBoosterItem* bomb = ItemOf(BoosterType::BombDestroy);
    UIBoosterItem* same = ItemOf(BoosterType::SameDestroy);
    const int clicks = Shots("sound_button_clicked");
    Press(bomb->btnBoost);
    StepSeconds(0.5f);
    Press(same->btnBoost);
    EXPECT_EQ(Shots("sound_button_clicked"), clicks + 2) << "the click sound still plays";
    EXPECT_EQ(bar->boosterType, BoosterType::None);
    EXPECT_FALSE(bomb->boosterOpened);
    EXPECT_FALSE(same->boosterOpened);
    EXPECT_FALSE(PopupOpen()) << "a locked bomb with none owned offers nothing either";
    // A change of the player's data redraws the counts; the buy button stays hidden.
    Data().SetBombBoosterCount(0);
    Messenger::Broadcast(MessageEvents::UI_Refresh);
    EXPECT_EQ(bomb->textAmount->text, "0");
    EXPECT_FALSE(Shown(bomb->btnBuy.get()));
    EXPECT_FALSE(Shown(same->btnBuy.get()));
}

TEST_F(BoosterItemsTest, TheTestLevelsSwitchLiftsTheLock) {
    PlayLevel(2, 3, 3, 3, 0, true);
    UIBoosterItem* same = ItemOf(BoosterType::SameDestroy);
    EXPECT_FALSE(Shown(same->imageLock.get()));
    Press(same->btnBoost);
    EXPECT_EQ(bar->boosterType, BoosterType::SameDestroy);
}

TEST_F(BoosterItemsTest, WithNoneOwnedBothButtonsOpenThePopupForThatBooster) {
    PlayLevel(16, 3, 3, 0, 50);
    UIBoosterItem* same = ItemOf(BoosterType::SameDestroy);
    EXPECT_TRUE(Shown(same->btnBuy.get()));
    EXPECT_FALSE(Shown(ItemOf(BoosterType::BombDestroy)->btnBuy.get()));
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "the booster button" : "the buy button");
        Press(k == 0 ? same->btnBoost : same->btnBuy);
        ASSERT_TRUE(PopupOpen());
        EXPECT_EQ(popup->currentBoosterType, BoosterType::SameDestroy);
        EXPECT_EQ(popup->currentBoosterPrice, 600);
        EXPECT_EQ(popup->textMagicPrice->text, "600");
        EXPECT_EQ(popup->imageBooster->sprite, popup->spriteSameBooster);
        EXPECT_EQ(popup->txtCoinCount->text, "50");
        EXPECT_EQ(bar->boosterType, BoosterType::None) << "nothing is armed";
        ClosePopup();
    }
}

TEST_F(BoosterItemsTest, APressOnTheArmedButtonDisarmsItAndAnotherSwitches) {
    PlayLevel(16);
    UIBoosterItem* hammer = ItemOf(BoosterType::SingleDestroy);
    UIBoosterItem* bomb = ItemOf(BoosterType::BombDestroy);
    Press(hammer->btnBoost);
    ASSERT_EQ(bar->boosterType, BoosterType::SingleDestroy);
    EXPECT_TRUE(hammer->imgAnim->enabled()) << "the armed booster's picture bobs";
    StepSeconds(0.3f);
    Press(bomb->btnBoost);
    EXPECT_EQ(bar->boosterType, BoosterType::BombDestroy);
    EXPECT_FALSE(hammer->boosterOpened);
    EXPECT_FALSE(Shown(hammer->effect));
    EXPECT_FALSE(hammer->imgAnim->enabled());
    EXPECT_EQ(hammer->imageItem->transform()->localScale().x, 1.0f) << "the picture is back at its size";
    Press(bomb->btnBoost);
    EXPECT_EQ(bar->boosterType, BoosterType::None);
    EXPECT_FALSE(bomb->boosterOpened);
}

TEST_F(BoosterItemsTest, AnArmedButtonsBoosterIsUsedOnTheBoardAndItsCountDrops) {
    PlayLevel(16, 2, 3, 3);
    UIBoosterItem* hammer = ItemOf(BoosterType::SingleDestroy);
    Press(hammer->btnBoost);
    ASSERT_EQ(bar->boosterType, BoosterType::SingleDestroy);
    Item* piece = nullptr;
    for (const auto& c : Board::Instance->nodes)
        if (c && c->item() && c->item()->IsFruit() && !c->item()->dropping) {
            piece = c->item();
            break;
        }
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(Board::Instance->UseArmedBooster(piece->gameObject()));
    StepSeconds(2.0f);
    EXPECT_EQ(Data().SingleBoosterCount(), 1);
    EXPECT_EQ(hammer->textAmount->text, "1");
    EXPECT_EQ(bar->boosterType, BoosterType::None);
    EXPECT_FALSE(hammer->boosterOpened) << "the button is deselected after the use";
}

TEST_F(BoosterItemsTest, TheKeysStillArmTheBarAndAKeyWithNoneOwnedOpensThePopup) {
    PlayLevel(16, 1, 0, 1);
    auto key = [this](engine::KeyCode k) {
        engine::Input::QueueKey(k, true);
        Step(1);
        engine::Input::QueueKey(k, false);
        Step(1);
    };
    key(engine::KeyCode::Alpha1);
    EXPECT_EQ(bar->boosterType, BoosterType::SingleDestroy);
    EXPECT_TRUE(Shown(ItemOf(BoosterType::SingleDestroy)->effect)) << "the key's glow is the button's effect";
    key(engine::KeyCode::Alpha1);
    EXPECT_EQ(bar->boosterType, BoosterType::None);
    key(engine::KeyCode::Alpha3);
    EXPECT_EQ(bar->boosterType, BoosterType::SameDestroy);
    key(engine::KeyCode::Alpha2);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(popup->currentBoosterType, BoosterType::BombDestroy);
}

} // namespace

namespace {

TEST_F(BoosterItemsTest, ButtonsOnNoCanvasStandDownAndTheKeysStillArmTheBar) {
    // A bottom bar without a canvas of its own: the buttons have no interface to be laid out in.
    const nlohmann::json bare = {{"name", "UIBottom"},
                                 {"children", {{{"name", "Content"}, {"children", {{{"template", "Prefabs/PlayScene/Booster"}}}}}}}};
    WriteResource(std::string(testsupport::kBottomBarTemplate) + ".json", bare.dump());
    testsupport::LogCapture log;
    PlayLevel(16);
    for (BoosterType t : {BoosterType::SingleDestroy, BoosterType::BombDestroy, BoosterType::SameDestroy}) {
        SCOPED_TRACE(ButtonName(t));
        engine::Transform* button = bar->transform()->Find(ButtonName(t));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->gameObject()->activeSelf());
    }
    EXPECT_TRUE(log.Contains("is on no interface canvas"));
    EXPECT_TRUE(bar->boosterItems.empty());
    engine::Input::QueueKey(engine::KeyCode::Alpha2, true);
    Step(1);
    engine::Input::QueueKey(engine::KeyCode::Alpha2, false);
    Step(1);
    EXPECT_EQ(bar->boosterType, BoosterType::BombDestroy);
}

} // namespace
