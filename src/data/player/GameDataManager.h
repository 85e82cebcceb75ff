#pragma once
// Owner of the player's record. When its scene object is created it loads the record from the
// save file (or its backup), or makes a new one. Every record setter saves at once and
// broadcasts "UI_Refresh" once so the views redraw. A value the save file's reader would refuse
// (a negative count, a star above 3, a payment beyond the float range) is kept within what it
// accepts, with a logged error, so that the next start never loses the file.
//
// A save file that is there but cannot be read (no permission, an I/O error) is left as it is and
// never written over in that run. A save the disk refuses (a read-only or full folder) is tried
// again after a growing delay, while the game plays on.
#include "data/player/GameData.h"
#include "data/player/RankItemData.h"
#include "engine/AtomicFile.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/SingleInstance.h"

#include <filesystem>
#include <string>
#include <vector>

enum class BoosterType;

class GameDataManager : public engine::Behaviour {
public:
    static inline int LifeRecoveryTime = 1800;  // seconds per life regained
    static inline int MaxLife = 5;
    static inline engine::SingleInstance<GameDataManager> Instance;
    // Set when the player comes back from a level to the map; memory only.
    static inline bool SceneJumpFromPlayScene = false;

    // Developer switches, set on the scene object. Normal play: the save file in use, the rest
    // off. startNewGame deletes every preference and the save folder.
    bool useLocalSaveFile = true;
    bool startNewGame = false;
    bool useTestScreen = false;
    bool TestMode = false;

    GamePlayTempData tempData;
    GameData gameData;
    engine::Vector3 scrollViewContentPos{};
    engine::Vector3 bigLevelGroupContentLocalPosition{};
    engine::Vector3 smallLevelGroupContentLocalPosition{};
    engine::Vector3 bigLevelGroupContentInitialPosition{};
    engine::Vector3 smallLevelGroupContentInitialPosition{};
    bool loadedResources = false;
    int totalLevelNum = 3000;
    // Set in the game's own settings: at creation totalLevelNum becomes the number of level
    // texts the game ships (consecutive from level 1), so the map never offers a missing level.
    bool countShippedLevels = false;
    // The level count the record's values are held to (the full map's, the setting's
    // totalLevelNum), whatever the game ships: a record from a build with more levels reads and
    // saves whole.
    int saveLevelLimit = 3000;
    int initialLevelProgress = 1;
    bool useCheatUI = false;
    bool disableRank = true;
    std::string saveFileName = "GameData.sav";
    std::string saveFileName_Test = "GameData_Test.sav";
    std::vector<RankItemData> RankDataList;
    RankItemData PlayerRankData;
    bool isConnectedToGoogle = false;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The save folder: the user data folder + "/Save".
    std::filesystem::path SaveFilePath() const;
    std::filesystem::path SaveFileFullPath() const { return SaveFilePath() / saveFileName; }

    // Record properties.
    int CoinCount() const { return gameData.coinCount; }
    void SetCoinCount(int value);
    // Coins added to the count, which stops at the largest int rather than wrapping.
    void AddCoins(int amount);
    int LevelProgress() const { return gameData.levelProgress; }
    void SetLevelProgress(int value);
    float TotalPayMoney() const { return gameData.totalPayMoney; }
    void SetTotalPayMoney(float value);
    int DailyRewardDays() const { return gameData.dailyRewardDays; }
    // A value above 7 starts the cycle again at 1.
    void SetDailyRewardDays(int value);
    const std::string& LastDailyRewardDate() const { return gameData.lastDailyRewardDate; }
    void SetLastDailyRewardDate(const std::string& value);
    const std::vector<int>& LevelStarList() const { return gameData.levelStarList; }
    void SetLevelStarList(std::vector<int> value);
    const std::string& LastRunGameDate() const { return gameData.lastRunGameDate; }
    void SetLastRunGameDate(const std::string& value);
    const std::string& LastLifeDownTime() const { return gameData.lastLifeDownTime; }
    void SetLastLifeDownTime(const std::string& value);
    int LifeAmount() const { return gameData.lifeAmount; }
    void SetLifeAmount(int value);
    int SingleBoosterCount() const { return gameData.singleBoosterCount; }
    void SetSingleBoosterCount(int value);
    int BombBoosterCount() const { return gameData.bombBoosterCount; }
    void SetBombBoosterCount(int value);
    int SameBoosterCount() const { return gameData.sameBoosterCount; }
    void SetSameBoosterCount(int value);
    int GameBeforeItemColRowBreaker() const { return gameData.gameBeforeItemColRowBreaker; }
    void SetGameBeforeItemColRowBreaker(int value);
    int GameBeforeItemBombBreaker() const { return gameData.gameBeforeItemBombBreaker; }
    void SetGameBeforeItemBombBreaker(int value);
    int GameBeforeItemRainbow() const { return gameData.gameBeforeItemRainbow; }
    void SetGameBeforeItemRainbow(int value);
    bool RemoveAds() const { return gameData.removeAds; }
    void SetRemoveAds(bool value);
    const std::vector<::PlayerLevelTaskData>& PlayerLevelTaskData() const { return gameData.playerLevelTaskDatas; }
    void SetPlayerLevelTaskData(std::vector<::PlayerLevelTaskData> value);
    const ::PlayerStarTaskData& PlayerStarTaskData() const { return gameData.playerStarTaskData; }
    void SetPlayerStarTaskData(const ::PlayerStarTaskData& value);
    const std::map<std::string, int>& DictPlayerIdAndImage() const { return gameData.dictPlayerIdAndImage; }
    void SetDictPlayerIdAndImage(std::map<std::string, int> value);

    // Chest claims change the record in place; these save at once.
    // Marks the first task at `targetLevel` claimed; false when there is none.
    bool ClaimLevelTask(int targetLevel);
    // Takes `stars` off the star chest's count (never below 0).
    void ClaimStarTask(int stars);
    // The level chest has a task every 20 levels; a new record holds those of the first world.
    // Appends the missing ones up to `lastLevel` (no further than the map's last level) and
    // saves; false when nothing was missing.
    bool AddLevelTasksThrough(int lastLevel);

    // Memory-only properties.
    int bigLevelGroupIndex() const { return _bigLevelGroupIndex; }
    void SetBigLevelGroupIndex(int value);  // ignores values outside 0..9
    int smallLevelGroupIndex() const { return _smallLevelGroupIndex; }
    void SetSmallLevelGroupIndex(int value);  // ignores values outside 0..11
    int lastPlayedLevelNumber() const { return _mLastPlayedLevelNumber; }
    // Ignores values outside 0..totalLevelNum; also writes the preference "lastPlayedLevelNumber".
    void SetLastPlayedLevelNumber(int value);

    // Keeps the record readable, writes it (when the save file is in use), then broadcasts
    // "UI_Refresh".
    void SaveData();
    // The save file could not be read at the start: this run never writes it.
    bool saveFileKept() const { return keepSaveFile_; }
    // The last write of the record failed and waits for its next try.
    bool savePending() const { return savePending_; }
    void LifeDown();
    void LifeUp(bool automatic);
    void LifeInfinity() {}
    int GetPlayerHeadImageIndex(const std::string& playerId);
    void AddPlayerHeadImageIndex(const std::string& playerId, int index);
    int GetBoosterItemAmount(BoosterType type) const;
    void setUseCheatUI() { useCheatUI = true; }
    int CountTotalStars() const;
    // A new set of the five video-ad slots.
    void CreateStaticData();

private:
    void LoadOrCreateRecord();
    void WriteRecord();
    void CountShippedLevels();
    void ReportCoinsToGamesServices();
    static void Refresh();

    int _bigLevelGroupIndex = -1;
    int _smallLevelGroupIndex = -1;
    int _mLastPlayedLevelNumber = 1;
    bool keepSaveFile_ = false;
    bool savePending_ = false;
    engine::WriteRetry saveRetry_{"The save file"};
};
