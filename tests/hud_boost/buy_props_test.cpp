// The buy-boosters popup: its opening and closing fades, the price by booster, a purchase that the
// coins pay or do not, the purchase event, the reward panel that holds a second purchase back,
// and the coin text that follows the player's coins.
#include "hud_boost/BoostFixture.h"

#include "screens/panels/UIVideoReward.h"

#include "engine/ui/Canvas.h"

using namespace hudboost;

namespace {

// Each test opens a level through PlayLevel, which sets the owned boosters and coins, then opens
// the popup either directly or with a button press. Time moves only through Step and StepSeconds,
// so a check with no step before it sees what the call itself did.
class BuyPropsTest : public BoostFixture {
protected:
    // Waits 0.8 s so that the opening is over before the test acts; the first test finds the
    // backdrop at its full alpha 0.7 s after Show.
    void Offer(BoosterType t) {
        popup->Show(t);
        StepSeconds(0.8f);
    }
    // Null when no reward panel is open as well as when the panel lacks the component, so a caller
    // may dereference the result only while a panel is up.
    UIVideoReward* Reward() const {
        engine::GameObject* g = RewardPanel();
        return g ? g->GetComponent<UIVideoReward>() : nullptr;
    }
    // The ASSERT returns from this helper only; the calling test runs on after a failure here.
    void CloseReward() {
        UIManager::Instance->HidePanel(UIType::VideoReward, true);
        Step(2);
        ASSERT_EQ(RewardPanel(), nullptr);
    }
};

TEST_F(BuyPropsTest, OpeningDarkensTheScreenAndSlidesTheDialogUpClosingUndoesIt) {
    PlayLevel(16);
    EXPECT_FALSE(PopupOpen()) << "the popup waits closed";
    const int dialogSounds = Shots("sound_dialog_out");
    popup->Show(BoosterType::BombDestroy);
    EXPECT_EQ(Shots("sound_dialog_out"), dialogSounds + 1);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(popup->transform()->parent(), nullptr) << "a screen of its own, not the bar's small rectangle";
    EXPECT_TRUE(popup->GetComponent<engine::Canvas>()->isRootCanvas());
    // No frame has run since Show, so Show itself must place the dialog at its start height and
    // clear the backdrop.
    EXPECT_EQ(popup->contentGo->transform()->localPosition().y, popup->startPosTrans->localPosition().y);
    EXPECT_EQ(popup->Backdrop()->color.a, 0.0f);
    StepSeconds(0.3f);
    EXPECT_GT(popup->Backdrop()->color.a, 0.0f);
    EXPECT_LT(popup->Backdrop()->color.a, UIBuyProps::kBackdropAlpha);
    // 0.7 s after Show in all: the fade and the slide have both ended.
    StepSeconds(0.4f);
    EXPECT_NEAR(popup->Backdrop()->color.a, UIBuyProps::kBackdropAlpha, 1e-3);
    EXPECT_NEAR(popup->contentGo->transform()->localPosition().y, popup->endPosTrans->localPosition().y, 1e-2);
    EXPECT_EQ(popup->textMagicPrice->text, "500");
    EXPECT_EQ(popup->imageBooster->sprite, popup->spriteBombBooster);

    popup->OnClose();
    StepSeconds(0.3f);
    EXPECT_TRUE(PopupOpen()) << "open while the backdrop fades";
    auto* group = popup->contentGo->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_LT(group->alpha, 1.0f);
    StepSeconds(0.4f);
    EXPECT_FALSE(PopupOpen());
    // The closed popup rests at the start height with its group at alpha 0, so the next opening
    // has to undo that alpha.
    EXPECT_EQ(popup->contentGo->transform()->localPosition().y, popup->startPosTrans->localPosition().y);
    EXPECT_EQ(group->alpha, 0.0f);

    // The next opening shows the dialog again.
    popup->Show(BoosterType::SingleDestroy);
    // Read straight after Show: a dialog whose alpha was not reset would slide up unseen.
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(popup->textMagicPrice->text, "400");
}

TEST_F(BuyPropsTest, AnOpeningDuringTheCloseStaysOpen) {
    PlayLevel(16);
    Offer(BoosterType::SameDestroy);
    popup->OnClose();
    // At 0.3 s the first close is still fading and its end is still to come. The 1.0 s after the
    // new Show goes past that moment, so a close that was not cancelled would shut the popup here.
    StepSeconds(0.3f);
    popup->Show(BoosterType::SingleDestroy);
    StepSeconds(1.0f);
    EXPECT_TRUE(PopupOpen()) << "the earlier close's end does not shut the new opening";
    EXPECT_NEAR(popup->Backdrop()->color.a, UIBuyProps::kBackdropAlpha, 1e-3);
    EXPECT_NEAR(popup->contentGo->transform()->localPosition().y, popup->endPosTrans->localPosition().y, 1e-2);
}

TEST_F(BuyPropsTest, TooFewCoinsOpenTheFreeCoinsPopupAndChangeNothing) {
    // The second argument is the owned count of the single booster and the last one the coins: 399
    // is one short of its price of 400.
    PlayLevel(16, 2, 3, 3, 399);
    Offer(BoosterType::SingleDestroy);
    const int buySounds = Shots("sound_buy_magic");
    Press(popup->btnBuyBooster);
    Step(3);
    // The sound belongs to the press, not to a completed purchase, so it plays here too.
    EXPECT_EQ(Shots("sound_buy_magic"), buySounds + 1);
    EXPECT_EQ(FreeCoinPopups(), 1);
    EXPECT_EQ(Data().CoinCount(), 399);
    EXPECT_EQ(Data().SingleBoosterCount(), 2);
    EXPECT_EQ(RewardPanel(), nullptr);
    EXPECT_TRUE(PopupOpen()) << "the buy popup stays behind the free-coins popup";
    // rfind from position 0 can match only at the start of the string, so this says that no event
    // begins with the purchase prefix.
    for (auto& e : DesignEvents()) EXPECT_EQ(e.rfind("BUY_BoosterItem", 0), std::string::npos) << e;
}

TEST_F(BuyPropsTest, ExactlyThePriceLeavesNoCoinsAndThreeMoreOfTheBooster) {
    // With none owned the bar's item shows its buy button, which opens the popup; the purchase
    // takes the count from 0 to 3 and hides that button again.
    PlayLevel(16, 0, 3, 3, 400);
    UIBoosterItem* hammer = ItemOf(BoosterType::SingleDestroy);
    ASSERT_TRUE(Shown(hammer->btnBuy.get()));
    Press(hammer->btnBuy);
    StepSeconds(0.8f);
    Press(popup->btnBuyBooster);
    Step(2);
    EXPECT_EQ(Data().CoinCount(), 0);
    EXPECT_EQ(Data().SingleBoosterCount(), 3);
    EXPECT_EQ(FreeCoinPopups(), 0);
    ASSERT_NE(Reward(), nullptr);
    EXPECT_EQ(Reward()->rewardMap, (UIVideoReward::RewardMap{{VideoRewardType::Hammer, 3}}));
    EXPECT_EQ(popup->txtCoinCount->text, "0");
    EXPECT_EQ(hammer->textAmount->text, "3") << "the bar was redrawn";
    EXPECT_FALSE(Shown(hammer->btnBuy.get()));
    EXPECT_TRUE(PopupOpen()) << "the popup stays open after a purchase";
}

// The prices follow from the coins left out of 1000: 400, 500 and 600. The coins are also part of
// the event text, so the event must be written after the payment.
TEST_F(BuyPropsTest, EachBoosterIsPaidAndRecordedWithTheCoinsLeft) {
    struct Case {
        BoosterType type;
        VideoRewardType kind;
        const char* event;
        int left;
    } cases[] = {
        {BoosterType::SingleDestroy, VideoRewardType::Hammer, "BUY_BoosterItem_SingleDestroy:Level 12:Current Coin 600", 600},
        {BoosterType::BombDestroy, VideoRewardType::Bomb, "BUY_BoosterItem_BombDestroy:Level 12:Current Coin 500", 500},
        {BoosterType::SameDestroy, VideoRewardType::Same, "BUY_BoosterItem_SameDestroy:Level 12:Current Coin 400", 400},
    };
    PlayLevel(12, 1, 1, 1);
    for (auto c : cases) {
        SCOPED_TRACE(c.event);
        // Set anew for each case, so the coins left do not depend on the purchases before it.
        Data().SetCoinCount(1000);
        const int owned = Data().GetBoosterItemAmount(c.type);
        Offer(c.type);
        Press(popup->btnBuyBooster);
        Step(1);
        EXPECT_EQ(Data().CoinCount(), c.left);
        EXPECT_EQ(Data().GetBoosterItemAmount(c.type), owned + 3);
        // Guards the call of back() below, which is undefined on an empty list.
        ASSERT_FALSE(DesignEvents().empty());
        EXPECT_EQ(DesignEvents().back(), c.event);
        ASSERT_NE(Reward(), nullptr);
        EXPECT_EQ(Reward()->rewardMap, (UIVideoReward::RewardMap{{c.kind, 3}}));
        // The reward panel must go before the next case, since an open one holds the next purchase
        // back.
        CloseReward();
        ClosePopup();
    }
}

TEST_F(BuyPropsTest, ASecondPurchaseWhileTheRewardPanelIsOpenBuysNothing) {
    PlayLevel(16, 0, 0, 0, 2000);
    Offer(BoosterType::BombDestroy);
    Press(popup->btnBuyBooster);
    Step(1);
    ASSERT_EQ(Data().CoinCount(), 1500);
    // Counted after the first purchase has sent its event, so an equal size later means the second
    // press sent none.
    const size_t events = DesignEvents().size();
    StepSeconds(0.5f);
    const int buySounds = Shots("sound_buy_magic");
    Press(popup->btnBuyBooster);
    Step(1);
    EXPECT_EQ(Shots("sound_buy_magic"), buySounds + 1) << "the buy sound has played";
    EXPECT_EQ(Data().CoinCount(), 1500);
    EXPECT_EQ(Data().BombBoosterCount(), 3);
    EXPECT_EQ(DesignEvents().size(), events);
    EXPECT_EQ(Reward()->rewardMap, (UIVideoReward::RewardMap{{VideoRewardType::Bomb, 3}}));
    // Once that panel is gone the next purchase goes through.
    CloseReward();
    // The popup was never closed, so the same button buys again: 1500 - 500 = 1000 coins and 3 + 3
    // = 6 bombs.
    Press(popup->btnBuyBooster);
    Step(1);
    EXPECT_EQ(Data().CoinCount(), 1000);
    EXPECT_EQ(Data().BombBoosterCount(), 6);
}

TEST_F(BuyPropsTest, ThePlusCoinButtonOpensTheFreeCoinsPopupAndTheCoinTextFollowsThePlayer) {
    PlayLevel(16, 3, 3, 3, 120);
    Offer(BoosterType::SameDestroy);
    EXPECT_EQ(popup->txtCoinCount->text, "120");
    Press(popup->btnPlusCoin);
    Step(3);
    EXPECT_EQ(FreeCoinPopups(), 1);
    EXPECT_TRUE(PopupOpen());
    Data().SetCoinCount(170);  // the free coins arrive while the popup is open
    // No frame runs between the change and this check, so the text has to be updated during
    // SetCoinCount and not by a later frame.
    EXPECT_EQ(popup->txtCoinCount->text, "170");
}

TEST_F(BuyPropsTest, TheCloseButtonClosesThePopup) {
    PlayLevel(16);
    Offer(BoosterType::SingleDestroy);
    const int clicks = Shots("sound_button_clicked");
    Press(popup->btnClose);
    EXPECT_EQ(Shots("sound_button_clicked"), clicks + 1);
    // Longer than the closing fade, which the first test finds finished 0.7 s after OnClose.
    StepSeconds(1.0f);
    EXPECT_FALSE(PopupOpen());
}

} // namespace
