#pragma once
// Small counters and flags kept in the preferences store rather than in the player record: the
// launch days and the login streak, the daily-reward offer, watched video kinds, purchases, the
// first rating, free-coin videos per day and unlimited lives. Nothing is cached: every call reads
// or writes the store.
#include "data/player/GameClock.h"

#include <string>

class InitScript {
public:
    static constexpr const char* CONTINUOUS_LOGIN_DAYS = "/CONTINUOUS_LOGIN_DAYS/";
    static constexpr const char* LAUNCH_GAME_SOMEDAY = "/LAUNCH_GAME_SOMEDAY/";
    static constexpr const char* TOTAL_PAY_TIMES = "/TOTAL_PAY_TIMES/";
    static constexpr const char* FREE_COINS_VIDEO_TIMES_TODAY = "/FREE_COINS_VIDEO_TIMES_TODAY/";
    static constexpr const char* IS_LOGIN_REWARD_LAUNCH = "/IS_LOGIN_REWARD_LAUNCH";
    static constexpr const char* IS_VIDEO_WATCH = "/IS_VIDEO_WATCH/";
    static constexpr const char* FIRST_SHOW_RATE = "/FIRST_SHOW_RATE/";
    static constexpr const char* INFINITE_LIFE_TIME_UNTIL = "/INFINITE_LIFE_TIME_UNTIL/";
    static constexpr const char* NO_LIFE_LIMIT = "/NO_LIFE_LIMIT/";

    // Video kinds, used as the suffix of IS_VIDEO_WATCH.
    static constexpr const char* VIDEO_DAILY_LOGIN = "VIDEO_DAILY_LOGIN";
    static constexpr const char* VIDEO_FREECOIN = "VIDEO_FREECOIN";
    static constexpr const char* VIDEO_BEFOREITEM = "VIDEO_BEFOREITEM";
    static constexpr const char* VIDEO_LIFE = "VIDEO_LIFE";
    static constexpr const char* VIDEO_GAMEGIFT = "VIDEO_GAMEGIFT";
    static constexpr const char* VIDEO_WIN = "VIDEO_WIN";

    static int GetContinuousLoginDays();
    static void AddContinuousLoginDays();
    static void ResetContinuousLoginDays();

    static bool IsLaunchGameSomeday(GameClock::Date date);
    static void SetLaunchGameSomeday(GameClock::Date date);

    static bool IsLoginRewardLaunch();
    static void SetLoginRewardLaunch(int value);

    static int IsWatchedVideo(const std::string& kind);
    static void SetWatchedVideo(const std::string& kind);
    static bool IsAllVideoWatched();

    static void AddTotalPayTime(int times);
    static int GetTotalPayTimes();

    static void SetFirstShowRate();
    static bool CheckFirstShowRate();

    static int GetFreeCoinsVideoTimesSomeday(GameClock::Date date);
    static void AddFreeCoinsVideoTimesSomeday(GameClock::Date date, int times);

    static void SetNoLifeLimit();
    static int GetNoLifeLimit();
    static void SetInfiniteLifeTime(int hours);
    static GameClock::DateTime GetInfiniteLifeTime();
    static bool IsInfiniteLife();

    // The per-day keys, for whoever needs to look at the store directly.
    static std::string LaunchGameSomedayKey(GameClock::Date date);
    static std::string FreeCoinsVideoTimesKey(GameClock::Date date);
};
