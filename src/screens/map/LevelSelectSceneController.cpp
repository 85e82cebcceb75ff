/*
 * Runs when the map scene starts: Init settles the daily login state first, then Start looks at
 * what the last level left behind. After a win or a replay request it loads a level through
 * LevelLoader and opens the level panel. The requests come in as static flags, so they do not
 * depend on this object having existed when they were set, and the level number is the one
 * LevelLoader still holds. Update serves only a test switch.
 */
#include "screens/map/LevelSelectSceneController.h"

#include "screens/panels/UILevelInfo.h"

#include "data/level/LevelLoader.h"
#include "data/player/GameClock.h"
#include "data/player/GameDataManager.h"
#include "data/player/InitScript.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "foundation/ui/UIManager.h"
#include "services/events/PellumEventManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

void LevelSelectSceneController::Configure(const nlohmann::json& s) {
    testDailyReward = s.value("testDailyReward", testDailyReward);
    testLastRewardTime = s.value("testLastRewardTime", testLastRewardTime);
    testNowRewardTime = s.value("testNowRewardTime", testNowRewardTime);
}

void LevelSelectSceneController::Start() {
    Init();
    gameDataManager = GameDataManager::Instance.get();
    // Each flag is cleared before it is acted on, so the next opening of the map does not repeat
    // the request. A win goes before a replay.
    if (win) {
        win = false;
        LoadNextLevel();
    } else if (onReplay) {
        onReplay = false;
        ReplayLevel();
    }
}

void LevelSelectSceneController::Init() {
    GameDataManager* data = GameDataManager::Instance.get();
    GameClock::Date today = GameClock::Today();
    // The block runs once per date: it marks today as launched, and later starts on the same date
    // skip it.
    if (!InitScript::IsLaunchGameSomeday(today)) {
        if (data) data->SetDailyRewardDays(data->DailyRewardDays() + 1);
        // 0 makes the reward panel due again; the test below sets 1 when it opens the panel.
        InitScript::SetLoginRewardLaunch(0);
        InitScript::SetLaunchGameSomeday(today);
        // Going through sys_days makes the step back correct across month and year ends. A mark on
        // yesterday continues the login streak; without one the streak is reset.
        GameClock::Date yesterday{std::chrono::sys_days{today} - std::chrono::days{1}};
        if (InitScript::IsLaunchGameSomeday(yesterday))
            InitScript::AddContinuousLoginDays();
        else
            InitScript::ResetContinuousLoginDays();
        PellumEventManager::Instance()->PellumContinuousLoginDay();
    }
    if (GameDataManager::SceneJumpFromPlayScene && !InitScript::IsLoginRewardLaunch()) {
        InitScript::SetLoginRewardLaunch(1);
        if (UIManager::Instance) UIManager::Instance->ShowPanel(UIType::DailyReward);
    }
}

// Won 5 with progress 9 gives 6. Won 20 of 20 with progress 21 gives 21, past the total, so 0. The
// cap at progress keeps the offer within what the player has reached.
int LevelSelectSceneController::NextLevelAfterWin(int won, int progress, int totalLevels) {
    // Every level the game has, not only the first world's: past the last one nothing opens.
    int next = std::min(won + 1, progress);
    return next >= 1 && next <= totalLevels ? next : 0;
}

void LevelSelectSceneController::LoadNextLevel() {
    if (!LevelLoader::Instance || !GameDataManager::Instance) return;
    int next = NextLevelAfterWin(LevelLoader::Instance->level, GameDataManager::Instance->LevelProgress(),
                                 GameDataManager::Instance->totalLevelNum);
    if (next == 0) return;
    // A level that fails to load opens no panel.
    if (!LevelLoader::Instance->LoadLevel(next, false)) return;
    UILevelInfo::Open();
}

void LevelSelectSceneController::ReplayLevel() {
    if (!LevelLoader::Instance) return;
    int level = LevelLoader::Instance->level;
    if (!LevelLoader::Instance->LoadLevel(level, false)) return;
    UILevelInfo::Open();
}

void LevelSelectSceneController::Update() {
    if (!testDailyReward) return;
    // Switched off first, so the test runs once per setting and not on every frame.
    testDailyReward = false;
    TestDailyReward();
}

void LevelSelectSceneController::TestDailyReward() {
    auto last = GameClock::ParseDate(testLastRewardTime);
    auto now = GameClock::ParseDate(testNowRewardTime);
    if (!last || !now) {
        engine::Log::Error("LevelSelectSceneController: test dates \"", testLastRewardTime, "\" and \"", testNowRewardTime, "\" are not dates");
        return;
    }
    auto days = (std::chrono::sys_days{*now} - std::chrono::sys_days{*last}).count();
    engine::Log::Info("Daily reward test: ", days, " days");
    // The reward day moves on by one however many days lie between the dates; equal or reversed
    // dates only write the log line.
    if (days > 0 && GameDataManager::Instance) {
        GameDataManager::Instance->SetDailyRewardDays(GameDataManager::Instance->DailyRewardDays() + 1);
        if (UIManager::Instance) UIManager::Instance->ShowPanel(UIType::DailyReward);
    }
}

ENGINE_REGISTER_COMPONENT(LevelSelectSceneController)
