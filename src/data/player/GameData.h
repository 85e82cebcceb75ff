#pragma once
// The player's record. Its saved fields, in declaration order, are the keys of the save file
// (IOHelper); the two maps at the end live in memory only.
#include "data/player/VideoADData.h"

#include <map>
#include <string>
#include <vector>

class PlayerLevelTaskData {
public:
    PlayerLevelTaskData() = default;
    PlayerLevelTaskData(int target, bool isClaimed) : targetLevel(target), claimed(isClaimed) {}
    bool operator==(const PlayerLevelTaskData&) const = default;

    int targetLevel = 0;
    bool claimed = false;
};

class PlayerStarTaskData {
public:
    bool operator==(const PlayerStarTaskData&) const = default;

    int currentStar = 0;
    bool claimed = false;
};

class GameData {
public:
    // The constructor's record: 5 lives, everything else zero, false or empty. A new player's
    // record is made by NewRecord.
    GameData() = default;

    // A new player's record: 1000 coins, 5 of each booster, the given progress, the 15 level
    // chest tasks. The video slots are the manager's to add (CreateStaticData).
    static GameData NewRecord(int initialLevelProgress);
    // A level-chest task every 20 levels.
    static constexpr int kLevelTaskStep = 20;
    // The 15 unclaimed level-chest tasks of the first world: 20, 40, ..., 300.
    static std::vector<PlayerLevelTaskData> NewLevelTasks();

    // The saved fields only; the two maps are not compared.
    bool SameSavedFields(const GameData& o) const;

    int coinCount = 0;
    int levelProgress = 0;
    int singleBoosterCount = 0;
    int bombBoosterCount = 0;
    int sameBoosterCount = 0;
    int gameBeforeItemColRowBreaker = 0;
    int gameBeforeItemBombBreaker = 0;
    int gameBeforeItemRainbow = 0;
    bool removeAds = false;
    float totalPayMoney = 0;
    int lifeAmount = 5;
    std::string lastLifeDownTime;
    std::string lastRunGameDate;
    std::string lastDailyRewardDate;
    int dailyRewardDays = 0;
    std::vector<int> levelStarList;
    std::vector<PlayerLevelTaskData> playerLevelTaskDatas;
    PlayerStarTaskData playerStarTaskData;

    std::map<std::string, int> dictPlayerIdAndImage;
    std::map<VideoADPosition, VideoADData> dictVideoDatas;
};

// Scratch of the next level: the pre-level boosters granted by the pre-level panel's video
// (0 line breaker, 1 bomb, 2 rainbow piece).
class GamePlayTempData {
public:
    void Reset() { magicSelectList.clear(); }

    std::vector<int> magicSelectList;
};
