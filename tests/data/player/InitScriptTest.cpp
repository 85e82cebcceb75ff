// Preference counters across simulated days, and the fixed date texts they use.
#include "data/player/GameClock.h"
#include "data/player/InitScript.h"
#include "engine/Prefs.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <clocale>

using engine::Prefs;
using GameClock::MakeDateTime;

namespace {

// Checks the day-based preference counters and the date texts by pinning the clock, acting, and
// reading the results back through the InitScript getters or as raw Prefs keys, which fixes the
// stored key texts as well. The fixture holds the clock helpers and the opening steps that move
// the login streak. A test that works with days sets the clock first, since the day keys are built
// from GameClock::Today(). The last test needs no fixture, as it prints and parses given texts
// without asking for the current time.
class InitScriptTest : public testsupport::EngineFixture {
protected:
    // The pinned time is shared by the whole process, so it is dropped here before the engine goes
    // down; otherwise the next test would start on this one's day.
    void TearDown() override {
        GameClock::SetNow(std::nullopt);
        EngineFixture::TearDown();
    }

    void SetDay(int year, unsigned month, unsigned day, int hour = 10) {
        GameClock::SetNow(MakeDateTime(year, month, day, hour));
    }

    // What the world map does at each opening (first opening of a day moves the day counters).
    void OpenMap() {
        GameClock::Date today = GameClock::Today();
        // This check must come before today is marked below, or the first opening of a day would
        // look like a second one and the streak would never move.
        if (InitScript::IsLaunchGameSomeday(today)) return;
        InitScript::SetLoginRewardLaunch(0);
        InitScript::SetLaunchGameSomeday(today);
        // Going through sys_days makes the step a calendar step: 2027-01-01 minus one day gives
        // 2026-12-31, and 2027-03-01 gives 2027-02-28.
        auto yesterday = GameClock::Date{std::chrono::sys_days{today} - std::chrono::days(1)};
        if (InitScript::IsLaunchGameSomeday(yesterday))
            InitScript::AddContinuousLoginDays();
        else
            InitScript::ResetContinuousLoginDays();
    }
};

} // namespace

TEST_F(InitScriptTest, EmptyStoreMeansNothingHappenedYet) {
    SetDay(2026, 12, 26);
    EXPECT_EQ(InitScript::GetContinuousLoginDays(), 0);
    EXPECT_FALSE(InitScript::IsLaunchGameSomeday(GameClock::Today()));
    EXPECT_FALSE(InitScript::IsLoginRewardLaunch());
    EXPECT_EQ(InitScript::IsWatchedVideo(InitScript::VIDEO_WIN), 0);
    EXPECT_FALSE(InitScript::IsAllVideoWatched());
    EXPECT_TRUE(InitScript::CheckFirstShowRate());
    EXPECT_EQ(InitScript::GetTotalPayTimes(), 0);
    EXPECT_FALSE(InitScript::IsInfiniteLife());
}

TEST_F(InitScriptTest, LoginStreakAcrossDays) {
    struct Visit {
        int year;
        unsigned month, day;
        int streak;
    };
    // Consecutive days raise the streak (the first day resets it); a missed day resets it; a
    // second opening on the same day changes nothing; month and year ends are consecutive too.
    const Visit visits[] = {
        {2026, 12, 29, 0}, {2026, 12, 30, 1}, {2026, 12, 30, 1}, {2026, 12, 31, 2},
        {2027, 1, 1, 3},   {2027, 1, 3, 0},   {2027, 1, 4, 1},   {2027, 2, 28, 0},
        {2027, 3, 1, 1},
    };
    // The visits share one store, so their order matters: 2027-01-03 gives 0 because 01-02 was
    // never opened, and 2027-03-01 gives 1 because 02-28 was, 2027 being no leap year.
    for (const Visit& v : visits) {
        SetDay(v.year, v.month, v.day);
        OpenMap();
        EXPECT_EQ(InitScript::GetContinuousLoginDays(), v.streak)
            << GameClock::DateText(GameClock::Today());
    }
    // Every launch day keeps its own key.
    EXPECT_EQ(Prefs::GetInt("[/LAUNCH_GAME_SOMEDAY/][2026-12-29]"), 1);
    EXPECT_EQ(Prefs::GetInt("[/LAUNCH_GAME_SOMEDAY/][2027-01-01]"), 1);
    // The opening on 01-03 asked about 01-02, so this also shows that asking does not create the
    // key.
    EXPECT_FALSE(Prefs::HasKey("[/LAUNCH_GAME_SOMEDAY/][2027-01-02]"));
}

TEST_F(InitScriptTest, StreakSurvivesARestart) {
    SetDay(2026, 12, 25);
    OpenMap();
    SetDay(2026, 12, 26);
    OpenMap();
    // The day marks and the streak have to be flushed before the restart; 12-25 gives 0, 12-26
    // gives 1, and 12-27 reaches 2 only if both came back.
    Prefs::Save();
    Restart();
    SetDay(2026, 12, 27);
    OpenMap();
    EXPECT_EQ(InitScript::GetContinuousLoginDays(), 2);
}

TEST_F(InitScriptTest, FreeCoinVideosAreCountedPerDay) {
    SetDay(2026, 12, 26, 23);
    InitScript::AddFreeCoinsVideoTimesSomeday(GameClock::Today(), 1);
    InitScript::AddFreeCoinsVideoTimesSomeday(GameClock::Today(), 2);
    // One second past midnight is enough to change the key: the count of 1 + 2 = 3 stays with
    // 12-26 and the new day starts at 0.
    GameClock::SetNow(MakeDateTime(2026, 12, 27, 0, 0, 1));
    EXPECT_EQ(InitScript::GetFreeCoinsVideoTimesSomeday(GameClock::Today()), 0);
    InitScript::AddFreeCoinsVideoTimesSomeday(GameClock::Today(), 1);
    EXPECT_EQ(Prefs::GetInt("/FREE_COINS_VIDEO_TIMES_TODAY/2026-12-26"), 3);
    EXPECT_EQ(Prefs::GetInt("/FREE_COINS_VIDEO_TIMES_TODAY/2026-12-27"), 1);
}

TEST_F(InitScriptTest, DayKeysDoNotDependOnTheLocale) {
    SetDay(2026, 3, 4);
    std::string before = InitScript::LaunchGameSomedayKey(GameClock::Today());
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The text is copied because a later setlocale call may overwrite the buffer that the pointer
    // refers to.
    std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(InitScript::LaunchGameSomedayKey(GameClock::Today()), before);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(before, "[/LAUNCH_GAME_SOMEDAY/][2026-03-04]");
}

TEST_F(InitScriptTest, WatchedVideosAndCounters) {
    InitScript::SetWatchedVideo(InitScript::VIDEO_LIFE);
    // Marking the same kind twice still reads 1, so this is a flag and not a count.
    InitScript::SetWatchedVideo(InitScript::VIDEO_LIFE);
    EXPECT_EQ(InitScript::IsWatchedVideo(InitScript::VIDEO_LIFE), 1);
    EXPECT_EQ(Prefs::GetInt("/IS_VIDEO_WATCH/VIDEO_LIFE"), 1);
    for (const char* kind : {InitScript::VIDEO_DAILY_LOGIN, InitScript::VIDEO_FREECOIN, InitScript::VIDEO_BEFOREITEM,
                             InitScript::VIDEO_GAMEGIFT})
        InitScript::SetWatchedVideo(kind);
    EXPECT_FALSE(InitScript::IsAllVideoWatched());
    InitScript::SetWatchedVideo(InitScript::VIDEO_WIN);
    EXPECT_TRUE(InitScript::IsAllVideoWatched());

    InitScript::AddTotalPayTime(2);
    InitScript::AddTotalPayTime(1);
    EXPECT_EQ(InitScript::GetTotalPayTimes(), 3);
    InitScript::SetFirstShowRate();
    EXPECT_FALSE(InitScript::CheckFirstShowRate());
    InitScript::SetLoginRewardLaunch(1);
    EXPECT_TRUE(InitScript::IsLoginRewardLaunch());
    EXPECT_EQ(Prefs::GetInt("/IS_LOGIN_REWARD_LAUNCH"), 1);
}

TEST_F(InitScriptTest, UnlimitedLivesAddUpAndRunOut) {
    SetDay(2026, 12, 26, 10);
    InitScript::SetInfiniteLifeTime(2);
    GameClock::SetNow(MakeDateTime(2026, 12, 26, 10, 30));
    // The second grant is added to the running end, not to the current time: 10:00 + 2 h = 12:00,
    // then + 2 h = 14:00, where counting from 10:30 would give 12:30.
    InitScript::SetInfiniteLifeTime(2);
    EXPECT_EQ(Prefs::GetString("/INFINITE_LIFE_TIME_UNTIL/"), "2026-12-26 14:00:00");
    GameClock::SetNow(MakeDateTime(2026, 12, 26, 13, 59, 59));
    EXPECT_TRUE(InitScript::IsInfiniteLife());
    // The end itself is already outside: 13:59:59 is still unlimited, 14:00:00 is not.
    GameClock::SetNow(MakeDateTime(2026, 12, 26, 14, 0, 0));
    EXPECT_FALSE(InitScript::IsInfiniteLife());
}

TEST_F(InitScriptTest, NoLifeLimitWinsOverTheEndTime) {
    // An end time long past would give false on its own, so the true below can come only from the
    // no-limit mark.
    Prefs::SetString("/INFINITE_LIFE_TIME_UNTIL/", "2000-01-01 00:00:00");
    InitScript::SetNoLifeLimit();
    EXPECT_TRUE(InitScript::IsInfiniteLife());
}

TEST_F(InitScriptTest, UnreadableEndTimeCountsAsOver) {
    SetDay(2026, 12, 26);
    Prefs::SetString("/INFINITE_LIFE_TIME_UNTIL/", "26/12/2026 10:00");
    testsupport::LogCapture log;
    EXPECT_FALSE(InitScript::IsInfiniteLife());
    EXPECT_FALSE(log.errors().empty());
}

TEST(GameClockText, DatesAndTimesReadBackAndBadTextsAreRefused) {
    auto moment = MakeDateTime(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(GameClock::DateTimeText(moment), "2024-02-29 23:59:58");
    EXPECT_EQ(GameClock::ParseDateTime("2024-02-29 23:59:58"), moment);
    EXPECT_EQ(GameClock::DateText(GameClock::Date{std::chrono::floor<std::chrono::days>(moment)}), "2024-02-29");
    EXPECT_TRUE(GameClock::ParseDate("2026-12-26"));
    // The parser takes one fixed shape and real calendar dates: a missing time, month 13, 29
    // February outside a leap year, hour 24, a T separator, a one-digit month and a signed year
    // are refused.
    for (const char* bad : {"", "2026-12-26 ", "2026-13-01 00:00:00", "2025-02-29 00:00:00", "2026-12-26 24:00:00",
                            "2026-12-26T10:00:00", "26.12.2026 10:00:00", "2026-1-26 10:00:00", "+026-12-26 10:00:00"})
        EXPECT_FALSE(GameClock::ParseDateTime(bad)) << bad;
    EXPECT_FALSE(GameClock::ParseDate("2026-02-30"));
}
