/*
 * Loads the player's record at creation, changes it through setters and keeps it on disk. Awake
 * picks the source of the record: a scratch record, the save file, its backup or a new one. Record
 * setters change memory first and then call SaveData, which brings the values into the readable
 * range, writes them through WriteRecord and broadcasts the refresh. A failed write leaves
 * savePending_ set, and Update tries again when saveRetry_ allows it. Two flags can stop writing:
 * useLocalSaveFile turned off, and keepSaveFile_ after an unreadable file.
 */
#include "data/player/GameDataManager.h"

#include "data/level/ConfigReader.h"
#include "data/player/GameClock.h"
#include "data/player/IOHelper.h"
#include "data/player/InitScript.h"
#include "data/player/SaveFile.h"
#include "data/settings/SceneSetting.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "foundation/events/Messenger.h"
#include "foundation/util/GameHooks.h"
#include "data/player/GamesServicesHooks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

ENGINE_REGISTER_COMPONENT(GameDataManager)

namespace fs = std::filesystem;
using engine::Log;
using engine::Prefs;

namespace {

// Listed by rising coin count; keep that order when adding an entry, as the lookup is asked for
// the first one due.
constexpr AchievementThreshold kCoinAchievements[] = {
    {eTypeAchievement::REACH_5000_COINS, 5000},   {eTypeAchievement::REACH_10000_COINS, 10000},
    {eTypeAchievement::REACH_15000_COINS, 15000}, {eTypeAchievement::REACH_20000_COINS, 20000},
    {eTypeAchievement::REACH_30000_COINS, 30000}, {eTypeAchievement::REACH_50000_COINS, 50000},
    {eTypeAchievement::REACH_100000_COINS, 100000},
};

// The foundation's coin pick-up and tutorial fix reach the record through these.
[[maybe_unused]] const bool kHooksInstalled = [] {
    // This runs during static initialization, before a manager exists. The lambdas therefore look
    // up Instance at each call instead of capturing it, and report a missing manager through
    // nullopt or false.
    GameHooks& hooks = GameHooks::Get();
    hooks.levelProgress = []() -> std::optional<int> {
        if (!GameDataManager::Instance) return std::nullopt;
        return GameDataManager::Instance->LevelProgress();
    };
    hooks.addCoins = [](int amount) {
        if (!GameDataManager::Instance) return false;
        GameDataManager::Instance->AddCoins(amount);
        return true;
    };
    return true;
}();

} // namespace

void GameDataManager::Configure(const nlohmann::json& s) {
    Component::Configure(s);
    // Settings that are not an object leave the members at the defaults given in the class.
    if (!s.is_object()) return;
    auto take = [&](const char* key, auto& field) { TakeSceneSetting(s, "GameDataManager", key, field); };
    take("useLocalSaveFile", useLocalSaveFile);
    take("startNewGame", startNewGame);
    take("useTestScreen", useTestScreen);
    take("TestMode", TestMode);
    take("totalLevelNum", totalLevelNum);
    take("countShippedLevels", countShippedLevels);
    take("initialLevelProgress", initialLevelProgress);
    take("disableRank", disableRank);
}

void GameDataManager::Awake() {
    // An instance that fails the claim stops here, before it can delete, load or write anything.
    if (!Instance.Claim(this)) return;
    engine::DontDestroyOnLoad(gameObject());
    // The engine already paces frames at 60 per second and has no vertical sync to switch off.

    // The record is held to the full map; totalLevelNum may become the shipped count below.
    saveLevelLimit = totalLevelNum;
    // The wipe comes before the load, so LoadOrCreateRecord no longer finds the old save. With the
    // error_code overload a failed delete is logged instead of thrown, and the start goes on with
    // whatever is left on disk.
    if (startNewGame) {
        Log::Warning("Developer switch startNewGame is on: deleting every preference and ", SaveFilePath().string());
        Prefs::DeleteAll();
        Prefs::Save();
        std::error_code ec;
        fs::remove_all(SaveFilePath(), ec);
        if (ec) Log::Error("Cannot delete ", SaveFilePath().string(), ": ", ec.message());
    }

    if (!useLocalSaveFile) {
        // A record for trying things out; it is never written.
        gameData = GameData::NewRecord(1000);
        gameData.coinCount = 99999;
        gameData.singleBoosterCount = 999;
        gameData.bombBoosterCount = useTestScreen ? 999 : 99;
        gameData.sameBoosterCount = useTestScreen ? 999 : 0;
        // NewRecord leaves the video slots empty, so they are added separately.
        CreateStaticData();
    } else {
        LoadOrCreateRecord();
    }
    // Counted after the record is read: the record's own bounds are those of the full map, so a
    // save made with more levels shipped still reads.
    if (countShippedLevels) CountShippedLevels();
    useCheatUI = false;
}

void GameDataManager::Update() {
    // Only a write that failed or was put off sets savePending_, so in normal play this costs one
    // flag test per frame.
    if (savePending_ && saveRetry_.Due(engine::Time::realtimeSinceStartup())) WriteRecord();
}

void GameDataManager::OnDestroy() {
    Instance.Release(this);
}

// Tries the stored record first and makes a new one only when the loader returns no data.
void GameDataManager::LoadOrCreateRecord() {
    fs::path file = SaveFileFullPath();
    SaveFile::LoadResult loaded = SaveFile::Load(file, saveLevelLimit);
    // Must be set before any call to WriteRecord below, since that flag is what keeps the
    // unreadable file from being overwritten.
    keepSaveFile_ = loaded.fileUnreadable;
    if (keepSaveFile_)
        Log::Error("The save file cannot be read, so this run plays ", loaded.data ? "the backup's record" : "a new record",
                   " and never writes over it: progress of this run is not saved");
    if (loaded.data) {
        gameData = std::move(*loaded.data);
        Log::Info("Path Save: ", SaveFilePath().string(), "/", saveFileName);
        // Put the restored record back in place of the broken or missing file.
        if (loaded.source == SaveFile::Source::Backup) WriteRecord();
        return;
    }
    if (loaded.hadBrokenFile) Log::Error("No readable save file is left; starting a new record");
    gameData = GameData::NewRecord(initialLevelProgress);
    // The test screen starts nearly empty: 9 coins and one of each booster.
    if (useTestScreen) {
        gameData.coinCount = 9;
        gameData.singleBoosterCount = 1;
        gameData.bombBoosterCount = 1;
        gameData.sameBoosterCount = 1;
    }
    CreateStaticData();
    // The new record then lives in memory only, and not even the save folder is created.
    if (keepSaveFile_) return;
    IOHelper::CreateDirectory(SaveFilePath());
    WriteRecord();
}

// Shared by SaveData, the load and the retry in Update. It writes the whole record, never a
// difference, so several changes made during a waiting period need just one successful write.
void GameDataManager::WriteRecord() {
    if (keepSaveFile_) return;
    double now = engine::Time::realtimeSinceStartup();
    // After a failed write the next tries wait, longer each time; the record in memory is the
    // newest, and the next try writes it whole.
    if (!saveRetry_.Due(now)) {
        savePending_ = true;
        return;
    }
    engine::WriteOutcome written = IOHelper::WriteData(SaveFileFullPath(), gameData);
    // The outcome is noted on success as well as on failure, because the next Due answer depends
    // on it.
    saveRetry_.Note(written, now);
    savePending_ = !written;
}

// Replaces totalLevelNum even when nothing is found. With 0, AddLevelTasksThrough adds nothing and
// SetLastPlayedLevelNumber accepts only 0. saveLevelLimit keeps the larger bound for the record.
void GameDataManager::CountShippedLevels() {
    int found = ConfigReader::CountConsecutiveLevels(useTestScreen, totalLevelNum);
    if (found == 0) Log::Error("No level text found (", ConfigReader::LevelPath(1, useTestScreen), "): the map offers no level");
    else Log::Info("Levels shipped: ", found);
    totalLevelNum = found;
}

fs::path GameDataManager::SaveFilePath() const { return engine::Paths::UserDataFolder() / "Save"; }

void GameDataManager::Refresh() { Messenger::Broadcast(MessageEvents::UI_Refresh); }

// The order matters: values are clamped before the write, and the broadcast comes last so that
// views read the clamped values. The refresh is sent even when the write was put off or the save
// file is not in use.
void GameDataManager::SaveData() {
    // A value the reader refuses would make the next start set the file aside and fall back to
    // an older backup, losing everything saved since: keep the record readable instead.
    for (const std::string& note : IOHelper::ClampToReadable(gameData, saveLevelLimit))
        Log::Error("GameDataManager: ", note, " (the save file could not hold it)");
    if (useLocalSaveFile) WriteRecord();
    Refresh();
}

// Reporting comes after SaveData, so the games services receive the count as clamped, not the raw
// argument.
void GameDataManager::SetCoinCount(int value) {
    gameData.coinCount = value;
    SaveData();
    ReportCoinsToGamesServices();
}

void GameDataManager::AddCoins(int amount) {
    // The sum is made in long long because int overflow is undefined. With 2147483600 coins,
    // adding 100 stops at 2147483647. A negative amount takes coins away.
    long long sum = static_cast<long long>(gameData.coinCount) + amount;
    SetCoinCount(static_cast<int>(std::clamp(sum, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX))));
}

void GameDataManager::ReportCoinsToGamesServices() {
    IGamesServicesHooks& games = GamesServicesHooks::Get();
    // Nothing is queued while logged out; the next coin change after a login sends the count of
    // that time.
    if (!games.IsLoggedIn()) return;
    int coins = gameData.coinCount;
    games.setLeaderboard_Coin(coins);
    // At most one achievement is unlocked per report.
    if (auto due = FirstUnlockDue(coins, kCoinAchievements)) games.setUnlockAchievement(*due);
}

void GameDataManager::SetLevelProgress(int value) {
    gameData.levelProgress = value;
    SaveData();
}

void GameDataManager::SetTotalPayMoney(float value) {
    // NaN fails every ordered comparison, so a range check cannot be relied on to catch it; it is
    // refused here and neither saved nor broadcast.
    if (std::isnan(value)) {
        Log::Error("GameDataManager: total payment NaN refused; it stays ", gameData.totalPayMoney);
        return;
    }
    gameData.totalPayMoney = value;
    SaveData();
}

void GameDataManager::SetDailyRewardDays(int value) {
    // 7 is kept and 8 becomes 1. Smaller values pass unchanged to the clamping in SaveData.
    gameData.dailyRewardDays = value > 7 ? 1 : value;
    SaveData();
}

void GameDataManager::SetLastDailyRewardDate(const std::string& value) {
    gameData.lastDailyRewardDate = value;
    SaveData();
}

// Taken by value and moved in, so a caller that hands over a temporary pays for no copy. The whole
// list is replaced, not merged.
void GameDataManager::SetLevelStarList(std::vector<int> value) {
    gameData.levelStarList = std::move(value);
    SaveData();
}

void GameDataManager::SetLastRunGameDate(const std::string& value) {
    gameData.lastRunGameDate = value;
    SaveData();
}

void GameDataManager::SetLastLifeDownTime(const std::string& value) {
    gameData.lastLifeDownTime = value;
    SaveData();
}

void GameDataManager::SetLifeAmount(int value) {
    gameData.lifeAmount = value;
    SaveData();
}

void GameDataManager::SetSingleBoosterCount(int value) {
    gameData.singleBoosterCount = value;
    SaveData();
}

void GameDataManager::SetBombBoosterCount(int value) {
    gameData.bombBoosterCount = value;
    SaveData();
}

void GameDataManager::SetSameBoosterCount(int value) {
    gameData.sameBoosterCount = value;
    SaveData();
}

void GameDataManager::SetGameBeforeItemColRowBreaker(int value) {
    gameData.gameBeforeItemColRowBreaker = value;
    SaveData();
}

void GameDataManager::SetGameBeforeItemBombBreaker(int value) {
    gameData.gameBeforeItemBombBreaker = value;
    SaveData();
}

void GameDataManager::SetGameBeforeItemRainbow(int value) {
    gameData.gameBeforeItemRainbow = value;
    SaveData();
}

void GameDataManager::SetRemoveAds(bool value) {
    gameData.removeAds = value;
    SaveData();
}

void GameDataManager::SetPlayerLevelTaskData(std::vector<::PlayerLevelTaskData> value) {
    gameData.playerLevelTaskDatas = std::move(value);
    SaveData();
}

void GameDataManager::SetPlayerStarTaskData(const ::PlayerStarTaskData& value) {
    gameData.playerStarTaskData = value;
    SaveData();
}

void GameDataManager::SetDictPlayerIdAndImage(std::map<std::string, int> value) {
    gameData.dictPlayerIdAndImage = std::move(value);
    SaveData();
}

// Returns right after saving, so the loop never goes on over a list that SaveData may have
// adjusted. Claiming a task that is already claimed also returns true and saves again.
bool GameDataManager::ClaimLevelTask(int targetLevel) {
    for (auto& task : gameData.playerLevelTaskDatas) {
        if (task.targetLevel == targetLevel) {
            task.claimed = true;
            SaveData();
            return true;
        }
    }
    return false;
}

// Continues after the highest target present; gaps below it are not filled. With tasks up to 300,
// lastLevel 345 and 3000 levels, next is 320 and last is 345, so 320 and 340 are added. An empty
// list starts at 20.
bool GameDataManager::AddLevelTasksThrough(int lastLevel) {
    auto& tasks = gameData.playerLevelTaskDatas;
    int next = GameData::kLevelTaskStep;
    for (const auto& task : tasks) next = std::max(next, task.targetLevel + GameData::kLevelTaskStep);
    const int last = std::min(lastLevel, totalLevelNum);
    // Leaving early avoids a needless write and refresh when the list already reaches far enough.
    if (next > last) return false;
    for (; next <= last; next += GameData::kLevelTaskStep) tasks.emplace_back(next, false);
    SaveData();
    return true;
}

// With 25 stars, taking 20 leaves 5; with 15 it leaves 0. The claimed flag is not touched.
void GameDataManager::ClaimStarTask(int stars) {
    auto& task = gameData.playerStarTaskData;
    task.currentStar = task.currentStar > stars ? task.currentStar - stars : 0;
    SaveData();
}

void GameDataManager::SetBigLevelGroupIndex(int value) {
    // The initial -1 means no valid index has been set yet; as it is out of range, the setter
    // cannot bring it back.
    if (value >= 0 && value <= 9) _bigLevelGroupIndex = value;
}

void GameDataManager::SetSmallLevelGroupIndex(int value) {
    if (value >= 0 && value <= 11) _smallLevelGroupIndex = value;
}

// This value belongs to the preferences, not to the record, so there is no SaveData and no
// refresh. 0 is accepted as well as real level numbers.
void GameDataManager::SetLastPlayedLevelNumber(int value) {
    if (value < 0 || value > totalLevelNum) return;
    _mLastPlayedLevelNumber = value;
    Prefs::SetInt("lastPlayedLevelNumber", value);
}

void GameDataManager::LifeDown() {
    if (InitScript::IsInfiniteLife()) return;
    // The recovery time starts with the first life lost from full, so the stamp must be set while
    // lifeAmount still equals MaxLife. Later losses, such as 4 to 3, leave the running time alone.
    // A loss from full therefore saves and broadcasts twice.
    if (gameData.lifeAmount == MaxLife) SetLastLifeDownTime(GameClock::DateTimeText(GameClock::Now()));
    if (gameData.lifeAmount > 0) SetLifeAmount(gameData.lifeAmount - 1);
}

// An automatic gain moves the stamp on by one recovery period instead of setting it to now, so
// time already waited counts towards the next life. With a stamp of 10:00:00 and a gain at
// 10:40:00, the stamp becomes 10:30:00 and ten minutes are kept.
void GameDataManager::LifeUp(bool automatic) {
    if (gameData.lifeAmount > MaxLife - 1) return;
    // The gain that fills the lives skips this, because LifeDown sets a new stamp on the next loss
    // from full. Gains that are not automatic leave the stamp as it is.
    if (gameData.lifeAmount != MaxLife - 1 && automatic) {
        if (auto last = GameClock::ParseDateTime(gameData.lastLifeDownTime))
            SetLastLifeDownTime(GameClock::DateTimeText(*last + std::chrono::seconds(LifeRecoveryTime)));
        else
            Log::Error("Last life loss time \"", gameData.lastLifeDownTime, "\" is no date-time; left as it is");
    }
    // The life is added even when the stamp could not be read.
    SetLifeAmount(gameData.lifeAmount + 1);
}

int GameDataManager::GetPlayerHeadImageIndex(const std::string& playerId) {
    if (gameData.dictPlayerIdAndImage.empty()) SetDictPlayerIdAndImage({});
    auto it = gameData.dictPlayerIdAndImage.find(playerId);
    // -1 stands for a player without an entry, so it should not be stored as a real index.
    return it == gameData.dictPlayerIdAndImage.end() ? -1 : it->second;
}

void GameDataManager::AddPlayerHeadImageIndex(const std::string& playerId, int index) {
    if (gameData.dictPlayerIdAndImage.empty()) SetDictPlayerIdAndImage({});
    // emplace keeps an existing entry: a player stored with 3 stays at 3 when 7 is added.
    gameData.dictPlayerIdAndImage.emplace(playerId, index);
    SaveData();
}

int GameDataManager::GetBoosterItemAmount(BoosterType type) const {
    // BoosterType: None 0, SingleDestroy 1, BombDestroy 2, SameDestroy 3.
    switch (static_cast<int>(type)) {
    case 1: return gameData.singleBoosterCount;
    case 2: return gameData.bombBoosterCount;
    case 3: return gameData.sameBoosterCount;
    default: return 0;
    }
}

int GameDataManager::CountTotalStars() const {
    // An empty list gives 0; stars of 3, 2 and 0 give 5.
    return std::accumulate(gameData.levelStarList.begin(), gameData.levelStarList.end(), 0);
}

void GameDataManager::CreateStaticData() {
    // All slots share one stamp 500 seconds in the past, further back than the largest seconds
    // value below, 300. Keep it larger if a slot is given a longer time.
    std::string lastWatch = GameClock::DateTimeText(GameClock::Now() - std::chrono::seconds(500));
    auto& slots = gameData.dictVideoDatas;
    // Clearing first makes a repeated call replace the set, dropping whatever the old slots had
    // recorded.
    slots.clear();
    auto add = [&](VideoADPosition p, int seconds, int perDay) { slots[p] = VideoADData(p, seconds, lastWatch, perDay); };
    add(VideoADPosition::RightTopBar, 60, 5);
    add(VideoADPosition::LevelInfo, 300, 5);
    add(VideoADPosition::Life, 60, 10);
    add(VideoADPosition::GameWin, 300, 5);
    add(VideoADPosition::Gift, 5, 10);
}
