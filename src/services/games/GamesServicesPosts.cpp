/*
 * Posts star totals and level wins to the leaderboards and picks the achievement that goes with
 * them, all through the signed-in GooglePlayGameManager.
 */
#include "services/games/GamesServicesPosts.h"

#include "engine/Prefs.h"
#include "services/games/GooglePlayGameManager.h"

namespace GamesServicesPosts {
namespace {

constexpr AchievementThreshold kStarAchievements[] = {
    {eTypeAchievement::COLLECT_1000_STARS, 1000}, {eTypeAchievement::COLLECT_2000_STARS, 2000},
    {eTypeAchievement::COLLECT_5000_STARS, 5000}, {eTypeAchievement::COLLECT_7500_STARS, 7500},
    {eTypeAchievement::COLLECT_9000_STARS, 9000},
};

struct LevelAchievement {
    int level;
    eTypeAchievement kind;
};
constexpr LevelAchievement kLevelAchievements[] = {
    {100, eTypeAchievement::REACH_LEVEL_100},   {200, eTypeAchievement::REACH_LEVEL_200},
    {500, eTypeAchievement::REACH_LEVEL_500},   {1000, eTypeAchievement::REACH_LEVEL_1000},
    {1500, eTypeAchievement::REACH_LEVEL_1500}, {2000, eTypeAchievement::REACH_LEVEL_2000},
    {2500, eTypeAchievement::REACH_LEVEL_2500}, {3000, eTypeAchievement::REACH_LEVEL_3000},
};

// The sign-in state belongs to the platform and not to the manager object, so the manager can
// still be null after the first test.
GooglePlayGameManager* SignedInManager() {
    if (!GooglePlayGameManager::IsLoggedIn()) return nullptr;
    return GooglePlayGameManager::Instance.get();
}

} // namespace

void StarsImproved(int totalStars) {
    GooglePlayGameManager* games = SignedInManager();
    if (!games) return;
    games->setLeaderboard_Star(totalStars);
    // The lookup yields one achievement at most, so a total that passes several thresholds at once
    // catches up over later calls.
    if (auto due = FirstUnlockDue(totalStars, kStarAchievements)) games->setUnlockAchievement(*due);
}

void NewestLevelWon(int level) {
    GooglePlayGameManager* games = SignedInManager();
    if (!games) return;
    games->setLeaderboard_Level(level);
    // These wins advance a counted achievement, so no mark is consulted. None of the five levels
    // is in the table below, hence the early return.
    if (level == 10 || level == 20 || level == 30 || level == 40 || level == 50) {
        games->setUnlockAchievement(eTypeAchievement::WIN_50);
        return;
    }
    // Levels are matched exactly: 100 can unlock, 101 cannot. The preference name is the one
    // setUnlockAchievement writes after a confirmed unlock.
    for (const LevelAchievement& a : kLevelAchievements)
        if (a.level == level && engine::Prefs::GetInt(AchievementName(a.kind), 0) == 0) games->setUnlockAchievement(a.kind);
}

} // namespace GamesServicesPosts
