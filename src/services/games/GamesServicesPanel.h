#pragma once
// The map's games-services panel (leaderboards, achievements, sign-out) and the level-leaderboard
// button. Their handlers are bound to buttons in the scenes.
#include "engine/Behaviour.h"

#include <string>

class VantleModernController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> objBtnSignOut;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Shows the sign-out button exactly while the player is signed in.
    void CheckBtnSighOut();
    void OnClickBtn_Close();
    void OnClickBtn_ShowLearderboard();
    void OnClickBtn_ShowAchievement();
    void OnClickBtn_SignOut();

private:
    std::string signOutPath_ = "Content/ButtonSignOut";
    int listener_ = 0;
};

class BtnRankController : public engine::Behaviour {
public:
    void Awake() override;
    void OnClickBtn_Rank();
};
