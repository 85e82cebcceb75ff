/*
 * Keeps small facts about the player as separate preferences, such as login days, watched videos,
 * payment counts and the end of unlimited lives. A missing number reads as 0, which stands for
 * "not yet", and the counters are raised through AddToInt. Facts about one day carry the date in
 * their key, so a new day starts at 0 without a reset.
 */
#include "data/player/InitScript.h"

#include "engine/Log.h"
#include "engine/Prefs.h"

#include <climits>

using engine::Prefs;

namespace {
// Counters stop at the top of the int range instead of wrapping to a negative value.
int SaturatingAdd(int a, int b) {
    // The sum is formed as a long long because overflowing an int is undefined. INT_MAX plus 1
    // gives INT_MAX.
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

void AddToInt(const std::string& key, int amount) { Prefs::SetInt(key, SaturatingAdd(Prefs::GetInt(key, 0), amount)); }
} // namespace

int InitScript::GetContinuousLoginDays() { return Prefs::GetInt(CONTINUOUS_LOGIN_DAYS, 0); }
void InitScript::AddContinuousLoginDays() { AddToInt(CONTINUOUS_LOGIN_DAYS, 1); }
void InitScript::ResetContinuousLoginDays() { Prefs::SetInt(CONTINUOUS_LOGIN_DAYS, 0); }

std::string InitScript::LaunchGameSomedayKey(GameClock::Date date) {
    return std::string("[") + LAUNCH_GAME_SOMEDAY + "][" + GameClock::DateText(date) + "]";
}
std::string InitScript::FreeCoinsVideoTimesKey(GameClock::Date date) {
    return FREE_COINS_VIDEO_TIMES_TODAY + GameClock::DateText(date);
}

bool InitScript::IsLaunchGameSomeday(GameClock::Date date) { return Prefs::GetInt(LaunchGameSomedayKey(date), 0) != 0; }
void InitScript::SetLaunchGameSomeday(GameClock::Date date) { Prefs::SetInt(LaunchGameSomedayKey(date), 1); }

bool InitScript::IsLoginRewardLaunch() { return Prefs::GetInt(IS_LOGIN_REWARD_LAUNCH, 0) == 1; }
void InitScript::SetLoginRewardLaunch(int value) { Prefs::SetInt(IS_LOGIN_REWARD_LAUNCH, value); }

int InitScript::IsWatchedVideo(const std::string& kind) { return Prefs::GetInt(IS_VIDEO_WATCH + kind, 0); }
void InitScript::SetWatchedVideo(const std::string& kind) {
    // Written only while the value is 0, so any other value already stored is kept.
    if (IsWatchedVideo(kind) == 0) Prefs::SetInt(IS_VIDEO_WATCH + kind, 1);
}
bool InitScript::IsAllVideoWatched() {
    for (const char* kind : {VIDEO_DAILY_LOGIN, VIDEO_FREECOIN, VIDEO_BEFOREITEM, VIDEO_LIFE, VIDEO_GAMEGIFT, VIDEO_WIN})
        if (IsWatchedVideo(kind) == 0) return false;
    return true;
}

void InitScript::AddTotalPayTime(int times) { AddToInt(TOTAL_PAY_TIMES, times); }
int InitScript::GetTotalPayTimes() { return Prefs::GetInt(TOTAL_PAY_TIMES, 0); }

void InitScript::SetFirstShowRate() { Prefs::SetInt(FIRST_SHOW_RATE, 1); }
// True as long as the mark has not been set. Asking does not set it; that takes a call to
// SetFirstShowRate.
bool InitScript::CheckFirstShowRate() { return Prefs::GetInt(FIRST_SHOW_RATE, 0) == 0; }

int InitScript::GetFreeCoinsVideoTimesSomeday(GameClock::Date date) { return Prefs::GetInt(FreeCoinsVideoTimesKey(date), 0); }
void InitScript::AddFreeCoinsVideoTimesSomeday(GameClock::Date date, int times) { AddToInt(FreeCoinsVideoTimesKey(date), times); }

void InitScript::SetNoLifeLimit() { Prefs::SetInt(NO_LIFE_LIMIT, 1); }
int InitScript::GetNoLifeLimit() { return Prefs::GetInt(NO_LIFE_LIMIT, 0); }

GameClock::DateTime InitScript::GetInfiniteLifeTime() {
    // A moment already past serves as the answer for a missing or unreadable preference, so the
    // comparison in IsInfiniteLife comes out false without a special case.
    GameClock::DateTime dayAgo = GameClock::Now() - std::chrono::days(1);
    if (!Prefs::HasKey(INFINITE_LIFE_TIME_UNTIL)) return dayAgo;
    std::string text = Prefs::GetString(INFINITE_LIFE_TIME_UNTIL, "");
    auto until = GameClock::ParseDateTime(text);
    if (!until) {
        engine::Log::Error("Preference ", INFINITE_LIFE_TIME_UNTIL, " holds \"", text,
                           "\", which is no date-time; unlimited lives count as over");
        return dayAgo;
    }
    return *until;
}

bool InitScript::IsInfiniteLife() {
    // The permanent mark is tested first and wins over whatever end time is stored.
    if (GetNoLifeLimit() == 1) return true;
    return GameClock::Now() < GetInfiniteLifeTime();
}

void InitScript::SetInfiniteLifeTime(int hours) {
    // While a timed period is running, new hours are added to its end: 1 hour left plus 2 gives 3.
    GameClock::DateTime from = IsInfiniteLife() ? GetInfiniteLifeTime() : GameClock::Now();
    Prefs::SetString(INFINITE_LIFE_TIME_UNTIL, GameClock::DateTimeText(from + std::chrono::hours(hours)));
}
