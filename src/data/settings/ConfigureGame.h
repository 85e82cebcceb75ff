#pragma once
// App-wide settings that the rest of the game reads directly through ConfigureGame::Instance:
// base scores, version texts, thresholds for ads, the rating prompt and the skip button, revive
// prices, video coin rewards, the rating dialog's texts and three per-run counters. The scene
// object may set any field by its name; six are replaced by remote settings after a fetch.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"

#include <string>

class ConfigureGame : public engine::Behaviour {
public:
    static inline engine::SingleInstance<ConfigureGame> Instance;

    bool bIsBuildForTest = false;
    std::string strAppVersion_AND = "1.0.0-1";
    std::string strAppVersion_IOS = "1.0.0-1";
    std::string strPackageID_AND = "org.cookiecascade.game";
    std::string strPackageID_IOS = "org.cookiecascade.game";
    // The store's web address; a package's page is this + "/store/apps/details?id=" + the id.
    static constexpr const char* kDefaultStoreWebAddress = "https://play.google.com";
    std::string strStoreWebAddress = kDefaultStoreWebAddress;
    std::string strAppName = "Cookie Cascade";
    std::string strLEVEL_VERSION = "1";
    std::string strTimeBuilded = "2026-12-26";
    int iMinLevel_ShowRate = 20;
    int iMinLevel_ShowAdsFull = 5;
    int iMax_RateCount = 5;
    int iShowRate_Model = 1;
    int iShowRate_TimeNumber = 8;
    int iMinRevive_ShowSkipButton = -1;
    int m_iNumLevelPlayed = 0;
    bool m_bIsShowRateThisSession = false;
    std::string common_give_5_start_prompt3 =
        "I am a programmer working very hard to give you the best free application. Your 5-star review is worth "
        "more than all money. Please write a nice review in Google Play to encourage me to improve the app in next "
        "versions";
    std::string dialog_rate_title3 = "Rate me 5 stars";
    std::string dialog_rate_dislike3 = "Dislike it";
    std::string dialog_rate_nothanks3 = "No, thanks";
    std::string dialog_rate_fivestar3 = "5 stars!";
    bool bIsCheckOpenGameCount = false;
    int admobCoin = 50;
    int altAdsCoin = 50;
    int admobFullCoin = 20;
    int iReplayPrice = 900;
    int iReplayPriceNext = 300;
    // Where the remote settings are fetched from; empty: no network.
    std::string strRemoteConfigURL;
    // The developer panel and its hidden entries (start screen, map level jump) only work when
    // this is set; the shipped settings leave it off.
    bool bEnableDeveloperPanel = false;
    int scoreItem = 1;
    int finishedScoreItem = 2;

    static constexpr const char* KEY_BEST_LEVEL = "BEST_LEVEL_";

    // Whether the developer tools may be reached (false without settings).
    static bool DeveloperPanelEnabled();

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void OnDestroy() override;
};

// Coin amounts of a few rewards.
struct CoinAward {
    static constexpr int LevelFinish = 10;
    static constexpr int WatchVideo = 30;
    static constexpr int ToonChest = 30;
};
