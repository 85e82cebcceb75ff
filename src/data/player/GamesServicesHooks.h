#pragma once
// What the player record asks of the games services: whether the player is signed in, the coin
// leaderboard and the achievements. The games-services layer installs its own implementation;
// until it does, the stand-in below reports "signed out" and only logs.
#include <optional>
#include <span>

enum class eTypeAchievement {
    WIN_50 = 0,
    REACH_5000_COINS = 1,
    REACH_10000_COINS = 2,
    REACH_15000_COINS = 3,
    REACH_20000_COINS = 4,
    REACH_30000_COINS = 5,
    REACH_50000_COINS = 6,
    REACH_100000_COINS = 7,
    REACH_LEVEL_100 = 8,
    REACH_LEVEL_200 = 9,
    REACH_LEVEL_500 = 10,
    REACH_LEVEL_1000 = 11,
    REACH_LEVEL_1500 = 12,
    REACH_LEVEL_2000 = 13,
    REACH_LEVEL_2500 = 14,
    REACH_LEVEL_3000 = 15,
    COLLECT_1000_STARS = 16,
    COLLECT_2000_STARS = 17,
    COLLECT_5000_STARS = 18,
    COLLECT_7500_STARS = 19,
    COLLECT_9000_STARS = 20,
};

// The value's name, which is also the name of its unlock mark in the preferences.
const char* AchievementName(eTypeAchievement kind);

// One rung of a threshold walk: the achievement is due once the value is above `above`.
struct AchievementThreshold {
    eTypeAchievement kind;
    int above;
};
// The first rung, in order, that `value` is above and whose unlock mark is still 0; nothing when
// none. So one change unlocks at most one achievement, the lowest first.
std::optional<eTypeAchievement> FirstUnlockDue(int value, std::span<const AchievementThreshold> walk);

class IGamesServicesHooks {
public:
    virtual ~IGamesServicesHooks() = default;
    virtual bool IsLoggedIn() = 0;
    virtual void setLeaderboard_Coin(int coins) = 0;
    // On a confirmed unlock the games services set the preference named like the kind to 1.
    virtual void setUnlockAchievement(eTypeAchievement kind) = 0;
};

namespace GamesServicesHooks {
IGamesServicesHooks& Get();
// Not owned; nullptr puts the logging stand-in back.
void Install(IGamesServicesHooks* hooks);
} // namespace GamesServicesHooks
