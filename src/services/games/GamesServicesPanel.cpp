/*
 * Connects the buttons of the games-services panel and the rank button to GooglePlayGameManager.
 * Configure may replace the path of the sign-out button, which Awake then resolves, so it has to
 * run first. While the panel is enabled it listens for the manager's sign-in event and updates
 * that button. Clicks do nothing when there is no manager.
 */
#include "services/games/GamesServicesPanel.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "services/games/GooglePlayGameManager.h"

#include <nlohmann/json.hpp>

ENGINE_REGISTER_COMPONENT(VantleModernController)
ENGINE_REGISTER_COMPONENT(BtnRankController)

void VantleModernController::Configure(const nlohmann::json& s) {
    // A missing or non-text setting keeps the default path.
    if (auto it = s.find("objBtnSignOut"); it != s.end() && it->is_string()) signOutPath_ = it->get<std::string>();
}

void VantleModernController::Awake() {
    if (engine::GameObject* go = engine::ResolveObjectPath(gameObject(), signOutPath_))
        objBtnSignOut = engine::Ref<engine::GameObject>(go);
    else
        engine::Log::Error("VantleModernController: no sign-out button at \"", signOutPath_, "\"");
    // The scenes bind buttons by these texts, so the spelling has to stay as it is, even where it
    // looks odd.
    RegisterInvokable("OnClickBtn_Close", [this] { OnClickBtn_Close(); });
    RegisterInvokable("OnClickBtn_ShowLearderboard", [this] { OnClickBtn_ShowLearderboard(); });
    RegisterInvokable("OnClickBtn_ShowAchievement", [this] { OnClickBtn_ShowAchievement(); });
    RegisterInvokable("OnClickBtn_SignOut", [this] { OnClickBtn_SignOut(); });
}

void VantleModernController::OnEnable() {
    // The listener holds a checked handle instead of a bare this. OnDisable removes it by the
    // stored number, so enabling again does not leave two listeners.
    engine::Ref<VantleModernController> self(this);
    listener_ = GooglePlayGameManager::OnAction_CheckBtnOut.AddListener([self] {
        if (self) self->CheckBtnSighOut();
    });
}

void VantleModernController::OnDisable() {
    GooglePlayGameManager::OnAction_CheckBtnOut.RemoveListener(listener_);
    listener_ = 0;
}

// The sign-in event may have fired before this panel was listening, so the button is set once from
// the current state.
void VantleModernController::Start() { CheckBtnSighOut(); }

void VantleModernController::CheckBtnSighOut() {
    if (objBtnSignOut) objBtnSignOut->SetActive(GooglePlayGameManager::IsLoggedIn());
}

void VantleModernController::OnClickBtn_Close() { gameObject()->SetActive(false); }

void VantleModernController::OnClickBtn_ShowLearderboard() {
    if (GooglePlayGameManager::Instance) GooglePlayGameManager::Instance->callShowLeaderboard();
}

void VantleModernController::OnClickBtn_ShowAchievement() {
    if (GooglePlayGameManager::Instance) GooglePlayGameManager::Instance->callShowAchievement();
}

void VantleModernController::OnClickBtn_SignOut() {
    if (GooglePlayGameManager::Instance) GooglePlayGameManager::Instance->callSignOut();
}

void BtnRankController::Awake() { RegisterInvokable("OnClickBtn_Rank", [this] { OnClickBtn_Rank(); }); }

void BtnRankController::OnClickBtn_Rank() {
    if (GooglePlayGameManager::Instance) GooglePlayGameManager::Instance->callShowLeaderboard_Level();
}
