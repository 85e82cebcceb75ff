#pragma once
// The games-services layer, as a recording stand-in until it is built: the player is never
// signed in, so a cloud save or load only announces "Loggin Failse", as the real layer does when
// signed out. Every call is logged and recorded (StandInCalls). It also answers the player
// record's games-services hooks (coin and star leaderboards, achievements), which only post while
// signed in. A long-lived scene object with one instance.
#include "services/hooks/GamesServicesHooks.h"

#include "engine/Behaviour.h"
#include "engine/ui/UIEvent.h"

#include <memory>
#include <string>

class GooglePlayGameManager : public engine::Behaviour {
public:
    static inline engine::Ref<GooglePlayGameManager> Instance;
    // A new status text in strMes.
    static inline engine::UIEvent<> OnAction_ShowNotif;
    static inline std::string strMes;

    static bool IsLoggedIn();

    void Awake() override;
    void OnDestroy() override;

    void SaveToCloud(const std::string& filename);
    void LoadFromCloud();
    void setLeaderboard_Coin(int coins);
    void setLeaderboard_Star(int iStar);
    void setUnlockAchievement(eTypeAchievement kind);

    // strMes = text, then OnAction_ShowNotif.
    static void Notify(const std::string& text);

private:
    std::unique_ptr<IGamesServicesHooks> hooks_;
};
