/*
 * Builds the starting record of a new player and compares two records by their saved fields.
 */
#include "data/player/GameData.h"

std::vector<PlayerLevelTaskData> GameData::NewLevelTasks() {
    std::vector<PlayerLevelTaskData> tasks;
    // The step is also the first target, so no task is made for level 0; 300 / 20 gives 15
    // entries.
    for (int level = kLevelTaskStep; level <= 300; level += kLevelTaskStep) tasks.emplace_back(level, false);
    return tasks;
}

// Fields not set here keep their defaults from the class, and dictVideoDatas stays empty until
// CreateStaticData fills it.
GameData GameData::NewRecord(int initialLevelProgress) {
    GameData d;
    d.lifeAmount = 5;
    d.coinCount = 1000;
    d.singleBoosterCount = 5;
    d.bombBoosterCount = 5;
    d.sameBoosterCount = 5;
    d.levelProgress = initialLevelProgress;
    d.playerLevelTaskDatas = NewLevelTasks();
    d.playerStarTaskData = PlayerStarTaskData{};
    return d;
}

// The fields are listed by hand, so a new saved field must be added here or its changes go
// unnoticed. A NaN in totalPayMoney would make a record differ even from itself.
bool GameData::SameSavedFields(const GameData& o) const {
    return coinCount == o.coinCount && levelProgress == o.levelProgress &&
           singleBoosterCount == o.singleBoosterCount && bombBoosterCount == o.bombBoosterCount &&
           sameBoosterCount == o.sameBoosterCount && gameBeforeItemColRowBreaker == o.gameBeforeItemColRowBreaker &&
           gameBeforeItemBombBreaker == o.gameBeforeItemBombBreaker && gameBeforeItemRainbow == o.gameBeforeItemRainbow &&
           removeAds == o.removeAds && totalPayMoney == o.totalPayMoney && lifeAmount == o.lifeAmount &&
           lastLifeDownTime == o.lastLifeDownTime && lastRunGameDate == o.lastRunGameDate &&
           lastDailyRewardDate == o.lastDailyRewardDate && dailyRewardDays == o.dailyRewardDays &&
           levelStarList == o.levelStarList && playerLevelTaskDatas == o.playerLevelTaskDatas &&
           playerStarTaskData == o.playerStarTaskData;
}
