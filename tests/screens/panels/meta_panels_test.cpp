// The panels nothing in the game opens yet, opened directly: the store with its rows, the rank
// panel with the player's rows, the discount offers; and the reward panel that gathers every
// grant made while it is open.
#include "screens/panels/PlayPanelsFixture.h"

#include "engine/ui/Canvas.h"
#include "data/player/InitScript.h"
#include "engine/ui/Image.h"
#include "screens/panels/UIDiscount.h"
#include "screens/panels/UIQuitGame.h"
#include "screens/panels/WatchVideo.h"
#include "screens/panels/UIRank.h"
#include "screens/panels/UIStore.h"
#include "screens/panels/UIVideoReward.h"

using namespace screenstest;

namespace {

// Tests start from one of two places: OnMap gives the level select scene with no board, while
// PlayLevel from the base fixture gives a running board for panels that read or change one.
class MetaPanelsTest : public PlayPanelsFixture {
protected:
    // Leaves `board` null, so a test that starts here must not touch it.
    void OnMap() {
        NotFirstLaunch();
        Open("LevelSelect");
    }
    // Shows the panel through the manager, runs two frames and then looks for its script. A
    // missing panel is recorded with EXPECT because a function that returns a value cannot use
    // ASSERT; the caller gets null and has to assert on it. Null also comes back when the panel
    // exists but carries no T.
    template <class T> T* OpenPanel(UIType type) {
        engine::GameObject* p = UIManager::Instance->ShowAndGetPanel(type);
        EXPECT_NE(p, nullptr);
        Step(2);
        return p ? p->GetComponent<T>() : nullptr;
    }
};

TEST(StorePriceTest, PricesAreDollarsWithoutTrailingZeros) {
    EXPECT_EQ(UIStoreItem::PriceText(0.99f), "$0.99");
    // One decimal stays when the second is zero, and a whole price loses its point too, as 5.0
    // shows below.
    EXPECT_EQ(UIStoreItem::PriceText(19.9f), "$19.9");
    EXPECT_EQ(UIStoreItem::PriceText(5.0f), "$5");
}

TEST_F(MetaPanelsTest, OneRewardPanelGathersEveryGrantWhileItIsOpen) {
    OnMap();
    UIVideoReward* first = UIVideoReward::OpenForGrant();
    ASSERT_NE(first, nullptr);
    first->AddGrant(VideoRewardType::Coin, 100);
    Step(2);  // drawn
    UIVideoReward* second = UIVideoReward::OpenForGrant();
    EXPECT_EQ(second, first) << "the open panel takes the second grant";
    second->AddGrant(VideoRewardType::BeforeBomb, 3);
    second->AddGrant(VideoRewardType::Coin, 50);
    Step(1);
    // Grants of one type add up under one key: 100 + 50 coins give 150, where a replaced entry
    // would read 50.
    EXPECT_EQ(first->rewardMap, (UIVideoReward::RewardMap{{VideoRewardType::Coin, 150}, {VideoRewardType::BeforeBomb, 3}}));
    EXPECT_EQ(CountObjectsWith("PanelVideoReward(Clone)"), 1);
    EXPECT_EQ(UIVideoReward::CellText(VideoRewardType::Coin, 150), "x150");
    // An amount of -1 on InfiniteLife prints the infinity sign instead of "x-1".
    EXPECT_EQ(UIVideoReward::CellText(VideoRewardType::InfiniteLife, -1), "\u221e");
}

TEST_F(MetaPanelsTest, TheStoreShowsItsRowsPricesAndThePlayersCoins) {
    OnMap();
    Data().SetCoinCount(1234);
    auto* store = OpenPanel<UIStore>(UIType::Store);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->textCoinCount->text, "1234");
    EXPECT_EQ(store->GetComponent<engine::Canvas>()->sortingOrder, UIStore::kSortingOrderElsewhere);
    int priced = 0;
    // The `true` takes in inactive rows as well, so a row that is switched off still has to carry
    // a price.
    for (auto* row : store->gameObject()->GetComponentsInChildren<UIStoreItem>(true)) {
        ASSERT_TRUE(row->textPrice);
        // rfind with position 0 can match only at the very start, so this is a "starts with $"
        // check.
        EXPECT_EQ(row->textPrice->text.rfind("$", 0), 0u) << row->itemName;
        ++priced;
    }
    // Without a lower bound the loop above would pass on a store with no rows at all.
    EXPECT_GE(priced, 6);
}

TEST_F(MetaPanelsTest, TheStoreOverALevelSitsAboveTheBoardsPanels) {
    PlayLevel(2, 9);
    auto* store = OpenPanel<UIStore>(UIType::Store);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetComponent<engine::Canvas>()->sortingOrder, UIStore::kSortingOrderPlay);
}

TEST_F(MetaPanelsTest, TheRankPanelListsTheStoredRowsAndThePlayersOwn) {
    OnMap();
    Data().isConnectedToGoogle = true;
    Data().RankDataList = {{"Ana", "1", "120", "", "p1"}, {"Bo", "2", "90", "", "p2"}, {"Cy", "3", "40", "", "p3"},
                           {"Di", "4", "10", "", "p4"}};
    // Shares the id "p4" with the fourth row. The list still has four rows, and the player's own
    // row is a separate item that reads "You" rather than the stored "me".
    Data().PlayerRankData = {"me", "4", "10", "", "p4"};
    auto* rank = OpenPanel<UIRank>(UIType::Rank);
    ASSERT_NE(rank, nullptr);
    auto rows = rank->TransContent->gameObject()->GetComponentsInChildren<UIRankItem>(true);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[0]->imageRank1->activeSelf()) << "a medal for the first three";
    EXPECT_FALSE(rows[3]->textRank.get() == nullptr);
    EXPECT_EQ(rows[3]->textRank->text, "4");
    // The third field of the stored row is the level count: 90 levels * 3 stars = 270.
    EXPECT_EQ(rows[1]->textStar->text, "270") << "three stars a level";
    ASSERT_TRUE(rank->playerRankItem);
    EXPECT_EQ(rank->playerRankItem->textName->text, "You");
    // A level field that is not a number gives a dash.
    EXPECT_EQ(UIRankItem::StarText({"x", "", "n/a", "", ""}), "-");
}

TEST_F(MetaPanelsTest, EveryDiscountOfferOpensSellsNothingAndCloses) {
    OnMap();
    for (UIType type : {UIType::Discount0099, UIType::Discount0499, UIType::Discount1999, UIType::Discount4999,
                        UIType::Discount9999}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto* offer = OpenPanel<UIDiscount>(type);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->GetUIType(), type);
        offer->btnBuy->Press();
        EXPECT_FALSE(offer->btnBuy->interactable()) << "the buy button only goes dead";
        // The close is not immediate. After the second that follows, the manager holds no panel of
        // this type, so each offer is checked to be gone before the next one opens.
        offer->OnClose();
        StepSeconds(1.0f);
        EXPECT_EQ(UIManager::Instance->GetPanel(type), nullptr);
    }
    // The 9.99 tier has its template and no script of its own.
    engine::GameObject* plain = UIManager::Instance->ShowAndGetPanel(UIType::Discount0999);
    ASSERT_NE(plain, nullptr);
    // OpenPanel<UIDiscount> would return null for this tier, which is why the manager is called
    // directly and the object itself is checked.
    EXPECT_EQ(plain->GetComponent<BaseUIPanel>(), nullptr);
}

TEST_F(MetaPanelsTest, TheQuitPanelFadesInAndItsButtonEndsTheApp) {
    OnMap();
    auto* quit = OpenPanel<UIQuitGame>(UIType::QuitGame);
    ASSERT_NE(quit, nullptr);
    StepSeconds(1.0f);
    EXPECT_NEAR(quit->GetComponent<engine::Image>()->color.a, UIQuitGame::kBackdropAlpha, 0.05f);
    EXPECT_FALSE(engine::Engine::Current()->quitting());
    quit->btnQuit->Press();
    // No frame runs between the press and this check, so the press itself must mark the engine as
    // quitting.
    EXPECT_TRUE(engine::Engine::Current()->quitting());
}

TEST_F(MetaPanelsTest, TheRatePageRemembersTheRatingAndLeavesForTheMapOnce) {
    OnMap();
    auto* rate = OpenPanel<RatePage>(UIType::RatePage);
    ASSERT_NE(rate, nullptr);
    EXPECT_TRUE(InitScript::CheckFirstShowRate()) << "not rated yet";
    // Capturing starts before the press so that a complaint about a repeated scene request, from
    // either of the two close callbacks below, would be caught.
    testsupport::LogCapture log;
    rate->btnRate->Press();
    // Checked before the close callbacks run: the rating is remembered by the press, not by the
    // panel's closing.
    EXPECT_FALSE(InitScript::CheckFirstShowRate());
    rate->OnFrameCloseComplete();
    rate->OnFrameCloseComplete();  // the hide ending twice
    StepSeconds(3.0f);
    EXPECT_FALSE(log.Contains("asked for while"));
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LevelSelect");
}

TEST_F(MetaPanelsTest, TheOlderWatchVideoPanelRevivesTheBoard) {
    PlayLevel(2, 9);
    board->SetMoveLeft(0);
    auto* watch = OpenPanel<WatchVideo>(UIType::WatchVideo);
    ASSERT_NE(watch, nullptr);
    StepSeconds(1.0f);
    watch->ButtonWatchVideo->Press();
    // The moves go from 0 to 5 within the press: no frame is stepped and no rewarded show is
    // finished in between.
    EXPECT_EQ(board->MoveLeft(), 5);
    EXPECT_TRUE(watch->panelRaycastMask->activeSelf()) << "no second press reaches the panel while it closes";
    StepSeconds(1.5f);
    EXPECT_FALSE(watch->gameObject()->activeSelf());
}

} // namespace
