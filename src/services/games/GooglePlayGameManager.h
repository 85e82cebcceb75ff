#pragma once
// The game's one entry to the games services: sign-in, the level, star and coin leaderboards,
// the 21 achievements, the platform's screens, and the cloud copy of the player's record.
//
// Cloud save and load run one at a time. Each step's status text goes to `strMes` and is announced
// by `OnAction_ShowNotif`; the map's settings panel shows it. A loaded record passes the same
// reading as the save file before it replaces the player's record.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"
#include "engine/ui/UIEvent.h"
#include "sdk/capture/ScreenCapture.h"
#include "sdk/games/GamesService.h"
#include "data/player/GamesServicesHooks.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GooglePlayGameManager : public engine::Behaviour {
public:
    static inline engine::SingleInstance<GooglePlayGameManager> Instance;
    // The start-up sign-in check has run in this run.
    static inline bool isInited = false;
    // Raised after every sign-in result.
    static inline engine::UIEvent<> OnAction_CheckBtnOut;
    // A new cloud-save status text is in strMes.
    static inline engine::UIEvent<> OnAction_ShowNotif;

    // The platform's ids, scene settings.
    std::string strAchievement_Win50Level = "achievement_win_50_levels";
    std::string strAchievement_Reach5000Coins = "achievement_reach_5000_coins";
    std::string strAchievement_Reach10000Coins = "achievement_reach_10000_coins";
    std::string strAchievement_Reach15000Coins = "achievement_reach_15000_coins";
    std::string strAchievement_Reach20000Coins = "achievement_reach_20000_coins";
    std::string strAchievement_Reach30000Coins = "achievement_reach_30000_coins";
    std::string strAchievement_Reach50000Coins = "achievement_reach_50000_coins";
    std::string strAchievement_Reach100000Coins = "achievement_reach_100000_coins";
    std::string strAchievement_ReachLevel100 = "achievement_reach_level_100";
    std::string strAchievement_ReachLevel200 = "achievement_reach_level_200";
    std::string strAchievement_ReachLevel500 = "achievement_reach_level_500";
    std::string strAchievement_ReachLevel1000 = "achievement_reach_level_1000";
    std::string strAchievement_ReachLevel1500 = "achievement_reach_level_1500";
    std::string strAchievement_ReachLevel2000 = "achievement_reach_level_2000";
    std::string strAchievement_ReachLevel2500 = "achievement_reach_level_2500";
    std::string strAchievement_ReachLevel3000 = "achievement_reach_level_3000";
    std::string strAchievement_Collect1000Stars = "achievement_collect_1000_stars";
    std::string strAchievement_Collect2000Stars = "achievement_collect_2000_stars";
    std::string strAchievement_Collect5000Stars = "achievement_collect_5000_stars";
    std::string strAchievement_Collect7500Stars = "achievement_collect_7500_stars";
    std::string strAchievement_Collect9000Stars = "achievement_collect_9000_stars";
    std::string strLeaderBoard_Level = "leaderboard_level";
    std::string strLeaderBoard_Star = "leaderboard_star";
    std::string strLeaderBoard_Coin = "leaderboard_coin";
    // Whether the run signs in by itself when the last sign-in succeeded. The desktop build stands
    // in for the phone, so it does.
    bool bAutoSignInPlatform = true;

    // Cloud-save state.
    bool mSaving = false;
    std::optional<sdk::capture::Image> mScreenImage;
    std::string strMes;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static bool IsLoggedIn();
    static void Init();
    // Starts a sign-in; the result comes later. Nothing new starts while one runs.
    static void Login();

    void setLeaderboard_Level(int iLevel);
    void setLeaderboard_Star(int iStar);
    void setLeaderboard_Coin(int iCoin);
    void setUnlockAchievement(eTypeAchievement pType);
    const std::string& AchievementId(eTypeAchievement pType) const;

    void callShowLeaderboard();
    void callShowLeaderboard_Level();
    void callShowAchievement();
    // Signs out and clears the automatic sign-in of the next run.
    void callSignOut();

    // Saves the player's record into the saved game `filename`.
    void SaveToCloud(const std::string& filename);
    // Lets the player pick a saved game and loads it in place of the player's record.
    void LoadFromCloud();
    // Whether a cloud save or load is running (a new one is refused until it ends).
    bool CloudRequestRunning() const { return running_ != CloudRequest::None; }

    // Steps of the cloud chains, called with the platform's results.
    void SavedGameSelected(sdk::games::PickerStatus status, const sdk::games::SavedGame& game);
    void SavedGameOpened(sdk::games::RequestStatus status, const sdk::games::SavedGame& game);
    void SavedGameWritten(sdk::games::RequestStatus status, const sdk::games::SavedGame& game);
    void SavedGameLoaded(sdk::games::RequestStatus status, const std::vector<uint8_t>& data);
    void CaptureScreenshot();

private:
    enum class CloudRequest { None, Save, Load };
    void Notify(const std::string& text);
    void EndCloudRequest() { running_ = CloudRequest::None; }
    // Wraps a platform result so that it reaches its step only while its own request still runs.
    template <class F> auto ForThisRequest(F step);

    CloudRequest running_ = CloudRequest::None;
    uint64_t requestSerial_ = 0;
    std::unique_ptr<IGamesServicesHooks> hooks_;
};
