// The record's manager: creation, the setters' saves and refreshes, lives, coin achievements and
// the developer switches.
#include "PlayerTestSupport.h"

#include "data/player/GameClock.h"
#include "data/player/IOHelper.h"
#include "data/player/InitScript.h"
#include "engine/Prefs.h"
#include "data/player/GamesServicesHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace playertest;
namespace fs = std::filesystem;
using engine::Prefs;

namespace {

// Test double for the games service: it records each coin score and unlock request in call order,
// so a test can compare whole sequences. It must outlive the code under test, since Install
// receives its address.
class RecordingGamesServices : public IGamesServicesHooks {
public:
    bool loggedIn = true;
    // While true, an unlock request also sets the achievement's pref to 1, standing in for the
    // service's confirmation. While false the pref stays unset, so the manager sees the unlock as
    // still pending.
    bool confirmUnlocks = true;
    std::vector<int> coinScores;
    std::vector<eTypeAchievement> unlocks;

    bool IsLoggedIn() override { return loggedIn; }
    void setLeaderboard_Coin(int coins) override { coinScores.push_back(coins); }
    void setUnlockAchievement(eTypeAchievement kind) override {
        unlocks.push_back(kind);
        if (confirmUnlocks) Prefs::SetInt(AchievementName(kind), 1);
    }
};

class GameDataManagerTest : public PlayerFixture {
protected:
    // The hooks and the clock are process-wide, so a test that replaces them would affect the next
    // one. A hooks object local to a test body is already destroyed when this runs, so its pointer
    // is cleared before the base teardown.
    void TearDown() override {
        GamesServicesHooks::Install(nullptr);
        GameClock::SetNow(std::nullopt);
        PlayerFixture::TearDown();
    }
};

} // namespace

TEST_F(GameDataManagerTest, FirstStartMakesAndWritesANewRecordThatTheNextStartReads) {
    GameDataManager* m = CreateManager();
    ASSERT_TRUE(m);
    EXPECT_EQ(GameDataManager::Instance.get(), m);
    EXPECT_EQ(m->CoinCount(), 1000);
    EXPECT_EQ(m->LifeAmount(), 5);
    EXPECT_EQ(m->SingleBoosterCount(), 5);
    EXPECT_EQ(m->BombBoosterCount(), 5);
    EXPECT_EQ(m->SameBoosterCount(), 5);
    EXPECT_EQ(m->LevelProgress(), 1);
    EXPECT_EQ(m->PlayerLevelTaskData(), GameData::NewLevelTasks());
    EXPECT_EQ(m->gameData.dictVideoDatas.size(), 5u);
    EXPECT_EQ(m->gameData.dictVideoDatas[VideoADPosition::Life].totalTimesOneDay, 10);
    // The record is on disk straight after creation, before any setter has run.
    ASSERT_TRUE(fs::exists(SavePath()));

    m->SetSameBoosterCount(2);
    // The argument picks the task by its star number, not by position: claiming 20 marks entry 0.
    m->ClaimLevelTask(20);
    // The restart yields a new manager, so m has to be reassigned before it is used again.
    m = RestartWithManager();
    EXPECT_EQ(m->CoinCount(), 1000);
    EXPECT_EQ(m->SameBoosterCount(), 2);
    EXPECT_TRUE(m->PlayerLevelTaskData()[0].claimed) << "a chest claim is saved at once";
    EXPECT_TRUE(m->gameData.dictVideoDatas.empty()) << "video slots are made for new records only";
}

TEST_F(GameDataManagerTest, SecondManagerGoesAway) {
    GameDataManager* first = CreateManager();
    GameDataManager* second = CreateManager();
    ASSERT_TRUE(second);
    // The duplicate still exists when CreateManager returns. It takes one step for it to
    // disappear, and the first manager stays the instance throughout.
    Step();
    EXPECT_EQ(GameDataManager::Instance.get(), first);
    EXPECT_EQ(engine::FindObjectsOfType<GameDataManager>().size(), 1u);
}

// Runs each setter on one shared manager and checks two effects: the new value is in the save
// file, and the views were refreshed exactly once.
TEST_F(GameDataManagerTest, EverySetterSavesAndRefreshesTheViewsOnce) {
    GameDataManager* m = CreateManager();
    struct Case {
        const char* what;
        std::function<void()> set;
        // Receives a record freshly read from disk, so a setter that changes memory without saving
        // fails the check.
        std::function<bool(const GameData&)> saved;
        int refreshes;  // always 1: a second broadcast redraws every view again for nothing
    };
    // Order matters at the end of the table: "star claim" takes 20 from the 25 stars that "star
    // task" stored, leaving 5. A new case that touches the star task must not go between them.
    const Case cases[] = {
        {"coins", [&] { m->SetCoinCount(42); }, [](const GameData& d) { return d.coinCount == 42; }, 1},
        {"progress", [&] { m->SetLevelProgress(9); }, [](const GameData& d) { return d.levelProgress == 9; }, 1},
        {"pay money", [&] { m->SetTotalPayMoney(2.5f); }, [](const GameData& d) { return d.totalPayMoney == 2.5f; }, 1},
        {"reward day", [&] { m->SetDailyRewardDays(4); }, [](const GameData& d) { return d.dailyRewardDays == 4; }, 1},
        {"reward date", [&] { m->SetLastDailyRewardDate("2026-12-26"); },
         [](const GameData& d) { return d.lastDailyRewardDate == "2026-12-26"; }, 1},
        {"stars", [&] { m->SetLevelStarList(std::vector<int>(3000, 1)); },
         [](const GameData& d) { return d.levelStarList.size() == 3000 && d.levelStarList[5] == 1; }, 1},
        {"run date", [&] { m->SetLastRunGameDate("2026-12-24"); },
         [](const GameData& d) { return d.lastRunGameDate == "2026-12-24"; }, 1},
        {"life time", [&] { m->SetLastLifeDownTime("2026-12-24 01:02:03"); },
         [](const GameData& d) { return d.lastLifeDownTime == "2026-12-24 01:02:03"; }, 1},
        {"lives", [&] { m->SetLifeAmount(3); }, [](const GameData& d) { return d.lifeAmount == 3; }, 1},
        {"hammers", [&] { m->SetSingleBoosterCount(7); }, [](const GameData& d) { return d.singleBoosterCount == 7; }, 1},
        {"bombs", [&] { m->SetBombBoosterCount(8); }, [](const GameData& d) { return d.bombBoosterCount == 8; }, 1},
        {"same", [&] { m->SetSameBoosterCount(9); }, [](const GameData& d) { return d.sameBoosterCount == 9; }, 1},
        {"pre line", [&] { m->SetGameBeforeItemColRowBreaker(1); },
         [](const GameData& d) { return d.gameBeforeItemColRowBreaker == 1; }, 1},
        {"pre bomb", [&] { m->SetGameBeforeItemBombBreaker(2); },
         [](const GameData& d) { return d.gameBeforeItemBombBreaker == 2; }, 1},
        {"pre rainbow", [&] { m->SetGameBeforeItemRainbow(3); }, [](const GameData& d) { return d.gameBeforeItemRainbow == 3; }, 1},
        {"no ads", [&] { m->SetRemoveAds(true); }, [](const GameData& d) { return d.removeAds; }, 1},
        {"level tasks", [&] { m->SetPlayerLevelTaskData({{20, true}}); },
         [](const GameData& d) { return d.playerLevelTaskDatas == std::vector<PlayerLevelTaskData>{{20, true}}; }, 1},
        {"star task", [&] { m->SetPlayerStarTaskData({25, true}); },
         [](const GameData& d) { return d.playerStarTaskData == PlayerStarTaskData{25, true}; }, 1},
        {"star claim", [&] { m->ClaimStarTask(20); }, [](const GameData& d) { return d.playerStarTaskData.currentStar == 5; }, 1},
    };
    for (const Case& c : cases) {
        // The counter belongs to the fixture and keeps counting, so it is reset to leave out
        // refreshes from earlier cases.
        refreshes = 0;
        c.set();
        EXPECT_TRUE(c.saved(IOHelper::GetData(SavePath()))) << c.what << " was not saved";
        EXPECT_EQ(refreshes, c.refreshes) << c.what;
    }
}

TEST_F(GameDataManagerTest, EverySettersExtremesSurviveASaveAndAReload) {
    // Each setter gets the most extreme values its type allows; what it stores must be read back
    // from the save file itself (not the backup) at the next start, and nothing is set aside.
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Pairs a setter with the field it writes through member pointers, so one loop can drive all
    // the integer setters.
    struct IntCase {
        const char* what;
        void (GameDataManager::*set)(int);
        int GameData::*field;
        int low, high;  // what kMin and kMax are kept as
    };
    // Negative values become 0 in every row. The upper ends differ: progress stops at 3001, one
    // more than the 3000 entries of the star list, while a reward day that is too large goes back
    // to 1 instead of stopping at 7.
    const IntCase ints[] = {
        {"coins", &GameDataManager::SetCoinCount, &GameData::coinCount, 0, kMax},
        {"progress", &GameDataManager::SetLevelProgress, &GameData::levelProgress, 0, 3001},
        {"reward day", &GameDataManager::SetDailyRewardDays, &GameData::dailyRewardDays, 0, 1},
        {"lives", &GameDataManager::SetLifeAmount, &GameData::lifeAmount, 0, kMax},
        {"hammers", &GameDataManager::SetSingleBoosterCount, &GameData::singleBoosterCount, 0, kMax},
        {"bombs", &GameDataManager::SetBombBoosterCount, &GameData::bombBoosterCount, 0, kMax},
        {"same", &GameDataManager::SetSameBoosterCount, &GameData::sameBoosterCount, 0, kMax},
        {"pre line", &GameDataManager::SetGameBeforeItemColRowBreaker, &GameData::gameBeforeItemColRowBreaker, 0, kMax},
        {"pre bomb", &GameDataManager::SetGameBeforeItemBombBreaker, &GameData::gameBeforeItemBombBreaker, 0, kMax},
        {"pre rainbow", &GameDataManager::SetGameBeforeItemRainbow, &GameData::gameBeforeItemRainbow, 0, kMax},
    };
    GameDataManager* m = CreateManager();
    // Restarts and hands back the record as loaded. The log capture begins before the restart, so
    // a message about an unreadable file is caught. The ".corrupt-1" check shows that no save was
    // set aside. The record is returned by value, so it stays valid after a later restart replaces
    // m.
    auto reloaded = [&](const std::string& what) {
        testsupport::LogCapture log;
        m = RestartWithManager();
        EXPECT_FALSE(log.Contains("cannot be read")) << what;
        EXPECT_FALSE(fs::exists(SavePath().string() + ".corrupt-1")) << what;
        return m->gameData;
    };
    for (const IntCase& c : ints) {
        // The third pair tests the value just below zero, which a check for extremes alone could
        // miss.
        for (auto [value, kept] : {std::pair{kMin, c.low}, std::pair{kMax, c.high}, std::pair{-1, 0}}) {
            testsupport::LogCapture log;
            (m->*c.set)(value);
            // Memory is checked before the reload, so a failure tells a wrong limit apart from a
            // value lost in saving or loading.
            EXPECT_EQ(m->gameData.*c.field, kept) << c.what << " set to " << value;
            EXPECT_EQ(reloaded(c.what).*c.field, kept) << c.what << " set to " << value;
        }
    }
    // Amounts are kept from 0 to 3.0e38, a little below the largest float (about 3.4e38), so
    // infinity and max() both come back as 3.0e38. The comparison is exact: the saved text must
    // give back the very same float.
    for (auto [value, kept] : {std::pair{-kInf, 0.0f}, std::pair{kInf, 3.0e38f}, std::pair{-1.0f, 0.0f},
                               std::pair{std::numeric_limits<float>::max(), 3.0e38f}, std::pair{3.0e38f, 3.0e38f}}) {
        m->SetTotalPayMoney(value);
        EXPECT_EQ(reloaded("pay money").totalPayMoney, kept) << value;
    }
    // A known amount is stored first, so the check after NaN shows that the earlier value was kept
    // and not replaced by 0 or a limit.
    m->SetTotalPayMoney(2.5f);
    m->SetTotalPayMoney(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(reloaded("pay money").totalPayMoney, 2.5f) << "NaN is refused";

    // Each entry is limited to 0 to 3 stars and the list is filled up to 3000 entries: six values
    // go in, 3000 come back, beginning 0, 0, 0, 3, 3, 3.
    m->SetLevelStarList({kMin, -1, 0, 3, 4, kMax});
    std::vector<int> stars = reloaded("stars").levelStarList;
    ASSERT_EQ(stars.size(), 3000u);
    EXPECT_EQ(std::vector<int>(stars.begin(), stars.begin() + 6), (std::vector<int>{0, 0, 0, 3, 3, 3}));
    // Star numbers in tasks have a lower limit of 0 but no upper one below the int maximum, and
    // the claimed flags pass through unchanged.
    m->SetPlayerLevelTaskData({{kMin, false}, {kMax, true}});
    EXPECT_EQ(reloaded("level tasks").playerLevelTaskDatas, (std::vector<PlayerLevelTaskData>{{0, false}, {kMax, true}}));
    m->SetPlayerStarTaskData({kMin, true});
    EXPECT_EQ(reloaded("star task").playerStarTaskData, (PlayerStarTaskData{0, true}));
    // The explicit length 10 is needed because the text contains a zero byte, where a plain C
    // string would end. The rest covers a byte that is not valid UTF-8, quotes that need escaping,
    // and a long value.
    const std::string odd = std::string("caf\xe9 \0 \"x\"", 10) + std::string(5000, 'z');
    m->SetLastRunGameDate(odd);
    m->SetLastDailyRewardDate("");
    m->SetLastLifeDownTime("not a date");
    GameData texts = reloaded("texts");
    // The single byte 0xE9 becomes a three-byte replacement, hence two more: 5010 bytes go in and
    // 5012 come back. The zero byte and the quotes keep their length.
    EXPECT_EQ(texts.lastRunGameDate.size(), odd.size() + 2) << "a bad byte is replaced, the text kept";
    EXPECT_EQ(texts.lastDailyRewardDate, "");
    EXPECT_EQ(texts.lastLifeDownTime, "not a date");
    EXPECT_FALSE(fs::exists(SavePath().string() + ".corrupt-1"));
}

TEST_F(GameDataManagerTest, ASetterOutOfRangeLogsWhatItKept) {
    GameDataManager* m = CreateManager();
    // Capturing starts after the manager exists, so messages from its creation cannot add to the
    // count of one.
    testsupport::LogCapture log;
    m->SetCoinCount(-5);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("coinCount -5 kept as 0"), std::string::npos) << log.errors()[0];
    // Without clearing, the error from -5 would still be listed and the check for a silent valid
    // call would fail.
    log.Clear();
    m->SetCoinCount(5);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(GameDataManagerTest, AddedCoinsStopAtTheLargestCount) {
    GameDataManager* m = CreateManager();
    // Ten below the limit, so adding 50 would overflow an int if it were summed directly. The
    // count must stop at 2147483647.
    m->SetCoinCount(std::numeric_limits<int>::max() - 10);
    m->AddCoins(50);
    EXPECT_EQ(m->CoinCount(), std::numeric_limits<int>::max());
    // A negative amount subtracts, and it starts from the capped count: the 40 coins above the
    // limit are not remembered.
    m->AddCoins(-100);
    EXPECT_EQ(m->CoinCount(), std::numeric_limits<int>::max() - 100);
    m = RestartWithManager();
    EXPECT_EQ(m->CoinCount(), std::numeric_limits<int>::max() - 100);
}

TEST_F(GameDataManagerTest, DailyRewardDayAboveSevenStartsAgain) {
    GameDataManager* m = CreateManager();
    // Day 8 starts the cycle again at 1, while 7 is still a valid day.
    m->SetDailyRewardDays(8);
    EXPECT_EQ(m->DailyRewardDays(), 1);
    m->SetDailyRewardDays(7);
    EXPECT_EQ(m->DailyRewardDays(), 7);
}

TEST_F(GameDataManagerTest, MemoryOnlyIndicesIgnoreValuesOutOfRange) {
    GameDataManager* m = CreateManager();
    m->SetLastPlayedLevelNumber(12);
    // Unlike the saved counts, a bad number here is ignored and not moved to the nearest limit: 12
    // stays both in memory and in the pref.
    for (int bad : {3001, -1}) m->SetLastPlayedLevelNumber(bad);
    EXPECT_EQ(m->lastPlayedLevelNumber(), 12);
    EXPECT_EQ(Prefs::GetInt("lastPlayedLevelNumber"), 12);
    m->SetLastPlayedLevelNumber(3000);
    EXPECT_EQ(Prefs::GetInt("lastPlayedLevelNumber"), 3000);

    // The index is still -1, its value before any valid set, because 10 is refused while 9 is
    // accepted below. The small group index refuses 12 in the same way.
    m->SetBigLevelGroupIndex(10);
    EXPECT_EQ(m->bigLevelGroupIndex(), -1);
    m->SetBigLevelGroupIndex(9);
    m->SetSmallLevelGroupIndex(12);
    EXPECT_EQ(m->bigLevelGroupIndex(), 9);
    EXPECT_EQ(m->smallLevelGroupIndex(), -1);
}

TEST_F(GameDataManagerTest, CoinChangesUnlockAtMostOneCoinAchievementWhileSignedIn) {
    RecordingGamesServices games;
    GamesServicesHooks::Install(&games);
    GameDataManager* m = CreateManager();

    m->SetCoinCount(5000);
    EXPECT_TRUE(games.unlocks.empty()) << "exactly 5000 is not above 5000";
    // With no confirmation the pref stays unset, so both calls ask for the 5000 achievement again.
    // 12000 is also above 10000, but the higher one is not requested while the lower one is
    // pending.
    games.confirmUnlocks = false;
    m->SetCoinCount(12000);
    m->SetCoinCount(12500);
    EXPECT_EQ(games.unlocks, (std::vector<eTypeAchievement>{eTypeAchievement::REACH_5000_COINS,
                                                           eTypeAchievement::REACH_5000_COINS}))
        << "unconfirmed unlocks are tried again";
    games.confirmUnlocks = true;
    games.unlocks.clear();
    // Setting the same count twice is deliberate: the first call unlocks 5000 and the second,
    // finding that confirmed, moves on to 10000. The drop to 100 unlocks nothing.
    m->SetCoinCount(12000);
    m->SetCoinCount(12000);
    m->SetCoinCount(100);
    EXPECT_EQ(games.unlocks, (std::vector<eTypeAchievement>{eTypeAchievement::REACH_5000_COINS,
                                                           eTypeAchievement::REACH_10000_COINS}));
    // Six scores for six calls: every change while signed in is reported, even a repeated or lower
    // count. The list was not cleared with the unlocks, so it goes back to the first 5000.
    EXPECT_EQ(games.coinScores, (std::vector<int>{5000, 12000, 12500, 12000, 12000, 100}));

    // Signed out, the coins are still stored but no score is sent.
    games.loggedIn = false;
    games.coinScores.clear();
    m->SetCoinCount(200000);
    EXPECT_TRUE(games.coinScores.empty());
    EXPECT_EQ(m->CoinCount(), 200000);
}

TEST_F(GameDataManagerTest, LifeDownRecordsTheTimeAtFullLivesAndStopsAtZero) {
    // The clock is fixed before the life is lost, so the recorded time can be compared as exact
    // text.
    GameClock::SetNow(GameClock::MakeDateTime(2026, 12, 26, 8, 4, 43));
    GameDataManager* m = CreateManager();
    m->LifeDown();
    EXPECT_EQ(m->LifeAmount(), 4);
    EXPECT_EQ(m->LastLifeDownTime(), "2026-12-26 08:04:43");
    EXPECT_EQ(IOHelper::GetData(SavePath()).lifeAmount, 4);

    m->SetLifeAmount(0);
    m->LifeDown();
    EXPECT_EQ(m->LifeAmount(), 0);

    // With the limit off, LifeDown leaves the count alone: 5 stays 5, where the first part of the
    // test went to 4.
    InitScript::SetNoLifeLimit();
    m->SetLifeAmount(5);
    m->LifeDown();
    EXPECT_EQ(m->LifeAmount(), 5) << "unlimited lives";
}

TEST_F(GameDataManagerTest, LifeUpMovesTheLossTimeOnAndStopsAtFive) {
    GameDataManager* m = CreateManager();
    m->SetLifeAmount(2);
    // Close to midnight on purpose: regaining a life moves the time on by 30 minutes, so 23:50
    // becomes 00:20 and the date must change too.
    m->SetLastLifeDownTime("2026-12-26 23:50:00");
    m->LifeUp(true);
    EXPECT_EQ(m->LifeAmount(), 3);
    EXPECT_EQ(m->LastLifeDownTime(), "2026-12-27 00:20:00");
    // At five lives a further LifeUp adds nothing.
    m->SetLifeAmount(5);
    m->LifeUp(true);
    EXPECT_EQ(m->LifeAmount(), 5);
}

TEST_F(GameDataManagerTest, BoosterAmountsAndStarTotal) {
    GameDataManager* m = CreateManager();
    // Three different amounts, so a booster type mapped to the wrong counter shows up.
    m->SetSingleBoosterCount(1);
    m->SetBombBoosterCount(2);
    m->SetSameBoosterCount(3);
    // BoosterType: None 0, SingleDestroy 1, BombDestroy 2, SameDestroy 3.
    EXPECT_EQ(m->GetBoosterItemAmount(static_cast<BoosterType>(1)), 1);
    EXPECT_EQ(m->GetBoosterItemAmount(static_cast<BoosterType>(2)), 2);
    EXPECT_EQ(m->GetBoosterItemAmount(static_cast<BoosterType>(3)), 3);
    EXPECT_EQ(m->GetBoosterItemAmount(static_cast<BoosterType>(0)), 0);
    // 3 + 2 + 0 + 1 gives 6, so the entries beyond those given add nothing to the total.
    m->SetLevelStarList({3, 2, 0, 1});
    EXPECT_EQ(m->CountTotalStars(), 6);
}

TEST_F(GameDataManagerTest, PlayerPicturesAreRememberedInMemoryOnly) {
    GameDataManager* m = CreateManager();
    EXPECT_EQ(m->GetPlayerHeadImageIndex("p1"), -1);
    m->AddPlayerHeadImageIndex("p1", 3);
    // The first picture stored for a player wins: adding 4 later does not replace 3. An unknown
    // player gives -1, which is also the answer after a restart.
    m->AddPlayerHeadImageIndex("p1", 4);
    EXPECT_EQ(m->GetPlayerHeadImageIndex("p1"), 3);
    m = RestartWithManager();
    EXPECT_EQ(m->GetPlayerHeadImageIndex("p1"), -1);
}

TEST_F(GameDataManagerTest, WithoutTheSaveFileNothingIsWrittenAndViewsStillRefresh) {
    // Without the save file the manager starts from a different record, with 99999 coins and level
    // 1000.
    GameDataManager* m = CreateManager({{"useLocalSaveFile", false}});
    EXPECT_EQ(m->CoinCount(), 99999);
    EXPECT_EQ(m->LevelProgress(), 1000);
    EXPECT_EQ(m->SameBoosterCount(), 0);
    m->SetSingleBoosterCount(3);
    m->SaveData();
    // One refresh comes from the setter and one from the direct SaveData call, so views are told
    // even though nothing reaches the disk.
    EXPECT_EQ(refreshes, 2);
    EXPECT_FALSE(fs::exists(SaveFolder()));
}

TEST_F(GameDataManagerTest, TestScreensGiveASmallNewRecord) {
    GameDataManager* m = CreateManager({{"useTestScreen", true}});
    EXPECT_EQ(m->CoinCount(), 9);
    EXPECT_EQ(m->SingleBoosterCount(), 1);
    EXPECT_EQ(m->SameBoosterCount(), 1);
}

TEST_F(GameDataManagerTest, NewGameSwitchDeletesDataOnlyWhenSet) {
    GameDataManager* m = CreateManager();
    m->SetCoinCount(4321);
    // A pref outside the record, used to show that the new-game switch clears prefs as well as the
    // save.
    Prefs::SetInt("OPEN_GAME_COUNT", 3);
    // A restart without the switch comes first, to prove that coins and pref survive normally and
    // that the later loss is due to the switch.
    m = RestartWithManager();
    EXPECT_EQ(m->CoinCount(), 4321);
    EXPECT_EQ(Prefs::GetInt("OPEN_GAME_COUNT"), 3);

    m = RestartWithManager({{"startNewGame", true}});
    EXPECT_EQ(m->CoinCount(), 1000);
    EXPECT_FALSE(Prefs::HasKey("OPEN_GAME_COUNT"));
    // The backup has to go too, so that no copy of the old record is left beside the new save.
    EXPECT_FALSE(fs::exists(BackupPath()));
}

TEST_F(GameDataManagerTest, CloudPayloadReplacesTheRecord) {
    GameDataManager* m = CreateManager();
    std::vector<uint8_t> payload = IOHelper::SetData(KnownRecord());
    // This overload decodes bytes in memory instead of opening a path. Assigning gameData directly
    // bypasses the setters, so nothing is written until SaveData is called.
    m->gameData = IOHelper::GetData(std::span<const uint8_t>(payload));
    m->SaveData();
    // The comparison uses the record in its as-read form and covers the saved fields, since
    // memory-only values do not travel through the file.
    EXPECT_TRUE(IOHelper::GetData(SavePath()).SameSavedFields(KnownRecordAsRead()));
}
