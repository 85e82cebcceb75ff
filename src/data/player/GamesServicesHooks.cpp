/*
 * Keeps one process-wide pointer to the installed games services and falls back to an
 * implementation that only logs, so Get has something to return at any time. The achievement
 * functions map a kind to its preference name and compare a value with thresholds to pick the next
 * unlock to ask for.
 */
#include "data/player/GamesServicesHooks.h"

#include "engine/Log.h"
#include "engine/Prefs.h"

#include <iterator>

namespace {

class LoggingGamesServices final : public IGamesServicesHooks {
public:
    bool IsLoggedIn() override { return false; }
    void setLeaderboard_Coin(int coins) override {
        engine::Log::Info("Games services not connected: coin score ", coins, " not posted");
    }
    void setUnlockAchievement(eTypeAchievement kind) override {
        engine::Log::Info("Games services not connected: achievement ", AchievementName(kind), " not unlocked");
    }
};

LoggingGamesServices& Fallback() {
    static LoggingGamesServices s;
    return s;
}

IGamesServicesHooks*& Current() {
    static IGamesServicesHooks* current = nullptr;
    return current;
}

} // namespace

const char* AchievementName(eTypeAchievement kind) {
    // Indexed by the enum's numeric value, so the order has to follow the values 0 to 20. Renaming
    // an entry loses touch with the mark stored under the old name.
    static constexpr const char* kNames[] = {
        "WIN_50",
        "REACH_5000_COINS", "REACH_10000_COINS", "REACH_15000_COINS", "REACH_20000_COINS",
        "REACH_30000_COINS", "REACH_50000_COINS", "REACH_100000_COINS",
        "REACH_LEVEL_100", "REACH_LEVEL_200", "REACH_LEVEL_500", "REACH_LEVEL_1000",
        "REACH_LEVEL_1500", "REACH_LEVEL_2000", "REACH_LEVEL_2500", "REACH_LEVEL_3000",
        "COLLECT_1000_STARS", "COLLECT_2000_STARS", "COLLECT_5000_STARS", "COLLECT_7500_STARS",
        "COLLECT_9000_STARS",
    };
    auto i = static_cast<size_t>(kind);
    return i < std::size(kNames) ? kNames[i] : "";
}

std::optional<eTypeAchievement> FirstUnlockDue(int value, std::span<const AchievementThreshold> walk) {
    // The comparison is strict: with above = 5000, 5000 is not due and 5001 is. The same kind
    // comes back on later calls until its mark is set.
    for (const AchievementThreshold& t : walk)
        if (value > t.above && engine::Prefs::GetInt(AchievementName(t.kind), 0) == 0) return t.kind;
    return std::nullopt;
}

namespace GamesServicesHooks {
IGamesServicesHooks& Get() { return Current() ? *Current() : Fallback(); }
void Install(IGamesServicesHooks* hooks) { Current() = hooks; }
} // namespace GamesServicesHooks
