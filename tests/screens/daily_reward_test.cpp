// The daily reward over simulated days: the day moves on at the first map opening of each day,
// the login streak, the panel only after a return from a level and once a day, the reward table,
// the reward panel it fills and the reminder notification that replaces the one before.
#include "screens/ScreensFixture.h"

#include "data/player/InitScript.h"
#include "screens/panels/UIDailyReward.h"
#include "screens/panels/UIVideoReward.h"
#include "sdk/notifications/LocalNotifications.h"

using namespace screenstest;
using sdk::LocalNotifications;

namespace {

// Time is driven by the fixture's simulated date: OpenMapOn sets the day and then opens the map,
// which is where the cycle day and the login streak move. ShowDay takes the shorter way, writing
// the cycle day into the record and showing the panel directly, so the reward tests need not live
// through a week. Closing the daily panel makes the grant, opens the reward panel and schedules
// the reminder.
class DailyRewardTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        NotFirstLaunch();
    }
    // The date has to be set before the map opens, since the opening is what compares it with the
    // last day seen.
    void OpenMapOn(int day, unsigned month = 12, int year = 2026) {
        SetDay(year, month, static_cast<unsigned>(day));
        Open("LevelSelect");
    }
    // Null while the daily panel is not open, which several tests check for.
    UIDailyReward* Daily() {
        engine::GameObject* p = Panel(UIType::DailyReward);
        return p ? p->GetComponent<UIDailyReward>() : nullptr;
    }
    UIVideoReward* Reward() {
        engine::GameObject* p = Panel(UIType::VideoReward);
        return p ? p->GetComponent<UIVideoReward>() : nullptr;
    }
    // Opens the daily panel on day `days` of the cycle, as the map does.
    UIDailyReward* ShowDay(int days) {
        // The panel is given no argument and takes its day from the record, so the day must be
        // stored before the panel is shown.
        Data().SetDailyRewardDays(days);
        UIManager::Instance->ShowPanel(UIType::DailyReward);
        Step(1);
        return Daily();
    }
};

// The cycle day and the streak follow different rules, and the table has a gap to tell them apart.
// No map is opened on day 4, so on day 5 the streak falls back to 0 while the cycle just takes its
// next step, from 3 to 4.
TEST_F(DailyRewardTest, TheDayMovesOnAtTheFirstMapOpeningOfEachCalendarDay) {
    testsupport::LogCapture log;
    OpenMapOn(1);
    EXPECT_EQ(Data().DailyRewardDays(), 1);  // a new record starts at 0
    EXPECT_EQ(InitScript::GetContinuousLoginDays(), 0);
    OpenMapOn(1);
    EXPECT_EQ(Data().DailyRewardDays(), 1);  // the same day
    // The cycle runs 1 to 7 and wraps: day 8 gives 7 and day 9 gives 1. The streak counts the days
    // after the first, so two days in a row make 1. It climbs through 1 and 2 twice in this table,
    // before and after the gap, yet the events for those lengths are expected once.
    struct Step {
        int day, cycle, streak;
    } steps[] = {{2, 2, 1}, {3, 3, 2}, {5, 4, 0}, {6, 5, 1}, {7, 6, 2}, {8, 7, 3}, {9, 1, 4}, {10, 2, 5}};
    for (auto& s : steps) {
        SCOPED_TRACE(s.day);
        OpenMapOn(s.day);
        EXPECT_EQ(Data().DailyRewardDays(), s.cycle);
        EXPECT_EQ(InitScript::GetContinuousLoginDays(), s.streak);
    }
    // The partner streak events, each once per installation, on the days the streak reached them.
    EXPECT_EQ(PartnerEvents(log), (std::vector<std::string>{"n_login_continue_2d", "n_login_continue_3d", "n_than_3d",
                                                           "n_login_continue_4d", "n_login_continue_5d"}));
}

TEST_F(DailyRewardTest, ThePanelOpensOnlyAfterAReturnFromALevelAndOnceADay) {
    OpenMapOn(1);
    EXPECT_EQ(Daily(), nullptr);  // no level played in this run yet
    // Set by hand in place of really leaving a level. It is not set again before day 2, and the
    // panel still opens there, so one return counts for the later map openings of the run.
    GameDataManager::SceneJumpFromPlayScene = true;
    OpenMapOn(1);
    UIDailyReward* daily = Daily();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->days, 1);
    Press("CanvasUI2/PanelDailyReward(Clone)/Content/ButtonClose");
    OpenMapOn(1);
    EXPECT_EQ(Daily(), nullptr);  // a second return on the same day
    // A new date is enough to offer the panel again, now for cycle day 2.
    OpenMapOn(2);
    ASSERT_NE(Daily(), nullptr);
    EXPECT_EQ(Daily()->days, 2);
}

TEST_F(DailyRewardTest, TheCellsUpToTodayAreCollectedAndTodayGlows) {
    OpenMapOn(1);
    UIDailyReward* daily = ShowDay(4);
    ASSERT_NE(daily, nullptr);
    // Cells are numbered from 0 and days from 1, hence i + 1. On day 4 the cells of days 1 to 4
    // carry the complete mark, those of days 5 to 7 keep their cover, and the glow is on the cell
    // of day 4 alone.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i + 1);
        auto& cell = daily->items[static_cast<size_t>(i)];
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->imageFG->activeSelf(), i + 1 > 4);
        EXPECT_EQ(cell->imageComplete->activeSelf(), i + 1 <= 4);
        EXPECT_EQ(cell->effect_glow->activeSelf(), i + 1 == 4);
    }
    EXPECT_FALSE(daily->btnAD->gameObject()->activeSelf());
}

// Runs through the whole reward table in one scene. The record is not reset between rows, so each
// row compares with its own copy of the data taken just before.
TEST_F(DailyRewardTest, ClosingGrantsTodaysRewardAndShowsIt) {
    OpenMapOn(1);
    // The coins, hammers, bombs and sames are the expected increases, and shown is what the reward
    // panel should list. The last row, day 0, has no reward: nothing is granted, but the reward
    // panel still opens, empty.
    struct Case {
        int day, coins, hammers, bombs, sames;
        UIVideoReward::RewardMap shown;
    } cases[] = {
        {1, 1000, 0, 0, 0, {{VideoRewardType::Coin, 1000}}},
        {2, 0, 2, 0, 0, {{VideoRewardType::Hammer, 2}}},
        {3, 2000, 0, 0, 0, {{VideoRewardType::Coin, 2000}}},
        {4, 0, 0, 2, 0, {{VideoRewardType::Bomb, 2}}},
        {5, 3000, 0, 0, 0, {{VideoRewardType::Coin, 3000}}},
        {6, 5000, 0, 0, 0, {{VideoRewardType::Coin, 5000}}},
        {7, 0, 4, 4, 4, {{VideoRewardType::Bomb, 4}, {VideoRewardType::Hammer, 4}, {VideoRewardType::Same, 4}}},
        {0, 0, 0, 0, 0, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.day);
        GameData before = Data().gameData;
        ShowDay(c.day);
        Press("CanvasUI2/PanelDailyReward(Clone)/Content/ButtonClose");
        Step(2);
        EXPECT_EQ(Data().CoinCount() - before.coinCount, c.coins);
        EXPECT_EQ(Data().SingleBoosterCount() - before.singleBoosterCount, c.hammers);
        EXPECT_EQ(Data().BombBoosterCount() - before.bombBoosterCount, c.bombs);
        EXPECT_EQ(Data().SameBoosterCount() - before.sameBoosterCount, c.sames);
        EXPECT_EQ(Daily(), nullptr);
        UIVideoReward* reward = Reward();
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->rewardMap, c.shown);
        // One cell per entry, in the order granted.
        std::vector<std::string> texts;
        for (int k = 0; k < reward->grid->childCount(); ++k)
            texts.push_back(reward->grid->GetChild(k)->Find("Text")->GetComponent<engine::Text>()->text);
        std::vector<std::string> want;
        // The wanted texts come from the panel's own CellText, so this checks the number and order
        // of the cells, not the wording.
        for (auto& [type, amount] : c.shown) want.push_back(UIVideoReward::CellText(type, amount));
        EXPECT_EQ(texts, want);
        // The reward panel has to be closed before the next row. Left open, it would take the next
        // grant in beside this one, and its map would no longer match a single row.
        Press("CanvasUI2/PanelVideoReward(Clone)/Content/ButtonClose");
        Step(2);
        EXPECT_EQ(Reward(), nullptr);
    }
}

TEST_F(DailyRewardTest, EachCloseReplacesTheReminderNotification) {
    OpenMapOn(1);
    // The hour is fixed at 8 because the expected fire time depends on it: one day after 26
    // December at 8 is 2026-12-27 08:00:00.
    SetDay(2026, 12, 26, 8);
    ShowDay(1);
    Press("CanvasUI2/PanelDailyReward(Clone)/Content/ButtonClose");
    auto scheduled = LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].channel, "channel_id_dailyreward");
    EXPECT_EQ(scheduled[0].title, "Daily Reward is ready \xF0\x9F\x92\xAB\xF0\x9F\x92\xAB\xF0\x9F\x92\xAB");
    EXPECT_EQ(scheduled[0].text, "New bonus gift from Daily Reward");
    EXPECT_EQ(scheduled[0].fireTime, "2026-12-27 08:00:00");
    // The id is kept in the preferences so that the next close can find the pending reminder and
    // cancel it.
    int first = engine::Prefs::GetInt("ID_NOTIF_DAILY_REWARD", 0);
    EXPECT_EQ(first, scheduled[0].id);
    auto channels = LocalNotifications::Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "Channel for Daily Reward");
    EXPECT_EQ(channels[0].importance, sdk::NotificationImportance::High);

    Press("CanvasUI2/PanelVideoReward(Clone)/Content/ButtonClose");
    Step(2);
    ShowDay(2);
    Press("CanvasUI2/PanelDailyReward(Clone)/Content/ButtonClose");
    scheduled = LocalNotifications::Scheduled();
    // Still one pending reminder after two closes. The new one has another id, the stored id
    // follows it, and the cancelled list holds just the first.
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_NE(scheduled[0].id, first);
    EXPECT_EQ(engine::Prefs::GetInt("ID_NOTIF_DAILY_REWARD", 0), scheduled[0].id);
    auto cancelled = LocalNotifications::Cancelled();
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].id, first);
}

TEST_F(DailyRewardTest, WithTheRewardPanelAlreadyOpenTheGrantGoesIntoIt) {
    OpenMapOn(1);
    UIManager::Instance->ShowPanel(UIType::VideoReward);
    UIVideoReward* reward = Reward();
    ASSERT_NE(reward, nullptr);
    // A grant of another type, put in beforehand, shows whether the daily reward is added to the
    // map or overwrites it.
    reward->AddGrant(VideoRewardType::BeforeBomb, 3);
    Step(1);
    int coins = Data().CoinCount();
    ShowDay(1);
    Press("CanvasUI2/PanelDailyReward(Clone)/Content/ButtonClose");
    Step(2);
    EXPECT_EQ(Daily(), nullptr);
    EXPECT_EQ(Data().CoinCount(), coins + 1000);
    EXPECT_EQ(Reward(), reward);  // the same panel, now with both grants
    EXPECT_EQ(reward->rewardMap, (UIVideoReward::RewardMap{{VideoRewardType::BeforeBomb, 3}, {VideoRewardType::Coin, 1000}}));
    EXPECT_EQ(reward->grid->childCount(), 2);
    // The reminder is scheduled on this path too, although no new reward panel had to be opened.
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 1u);
}

TEST_F(DailyRewardTest, TheAdvertButtonGrantsOnceAndSchedulesNothing) {
    OpenMapOn(1);
    UIDailyReward* daily = ShowDay(3);
    int coins = Data().CoinCount();
    // The handler is called directly because the panel keeps this button hidden, so there is
    // nothing to press.
    daily->OnBtnADClick();
    Step(2);
    // 2000 is the plain day 3 reward, the same amount a normal close gives.
    EXPECT_EQ(Data().CoinCount(), coins + 2000);
    EXPECT_EQ(Daily(), nullptr);
    // This is where the path differs from a close: the panel goes and the coins come, but no
    // reminder is scheduled.
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

TEST_F(DailyRewardTest, TheSceneTestSwitchCountsTheDaysBetweenItsDates) {
    OpenMapOn(1);
    auto* controller = engine::FindObjectOfType<LevelSelectSceneController>();
    ASSERT_NE(controller, nullptr);
    int day = Data().DailyRewardDays();
    // The switch works as a one-shot: the controller sees it in a following frame, moves the cycle
    // on by one day, opens the panel and sets the switch back to false.
    controller->testDailyReward = true;
    Step(2);
    EXPECT_FALSE(controller->testDailyReward);
    EXPECT_EQ(Data().DailyRewardDays(), day + 1);
    EXPECT_NE(Daily(), nullptr);
}

} // namespace
