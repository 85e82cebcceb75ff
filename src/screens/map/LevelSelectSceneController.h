#pragma once
// The map scene's start: the daily login bookkeeping (the reward day moves on at the first map
// opening of each calendar day; the reward panel opens at most once a day, after a return from a
// level in this run), and the pre-level panel of the next level after a win.
#include "engine/Behaviour.h"

#include <string>

class GameDataManager;

class LevelSelectSceneController : public engine::Behaviour {
public:
    // Set from outside before the scene's first frame.
    static inline bool win = false;
    static inline bool onReplay = false;

    bool testDailyReward = false;
    std::string testLastRewardTime = "2018-12-25";
    std::string testNowRewardTime = "2018-12-27";
    GameDataManager* gameDataManager = nullptr;

    void Configure(const nlohmann::json& settings) override;
    void Start() override;
    void Update() override;

    void Init();
    void LoadNextLevel();
    void ReplayLevel();
    void TestDailyReward();
    // The level the map offers after a win on `won` (0: none).
    static int NextLevelAfterWin(int won, int progress, int totalLevels);
};
