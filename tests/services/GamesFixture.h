#pragma once
// A headless game with the player's record and the games-services manager on the desktop games
// platform, in a fresh user data folder.
#include "data/player/PlayerTestSupport.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "sdk/capture/ScreenCapture.h"
#include "sdk/games/GamesPanel.h"
#include "sdk/games/GamesService.h"
#include "services/games/GooglePlayGameManager.h"

#include <nlohmann/json.hpp>

namespace servicestest {

class GamesFixture : public playertest::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        ResetRun();
    }
    void TearDown() override {
        ResetRun();
        sdk::capture::SetFrameSource({});
        PlayerFixture::TearDown();
    }
    // What lives for one run of the game.
    static void ResetRun() {
        sdk::games::GamesService::Shutdown();
        GooglePlayGameManager::isInited = false;
        GooglePlayGameManager::OnAction_CheckBtnOut.RemoveAllListeners();
        GooglePlayGameManager::OnAction_ShowNotif.RemoveAllListeners();
    }

    GooglePlayGameManager* CreateGames(nlohmann::json settings = nlohmann::json::object()) {
        settings["type"] = "GooglePlayGameManager";
        nlohmann::json desc = {{"name", "GooglePlayGameManager"}, {"components", nlohmann::json::array({settings})}};
        engine::GameObject* go = engine::SceneBuilder::Build(desc, nullptr, "test");
        return go ? go->GetComponent<GooglePlayGameManager>() : nullptr;
    }
    // A restart: preferences kept, a new engine, the record's and the games manager.
    GooglePlayGameManager* RestartGame() {
        engine::Prefs::Save();
        ResetRun();
        RestartWithManager();
        GooglePlayGameManager* g = CreateGames();
        Step();
        return g;
    }
    void SignIn() {
        GooglePlayGameManager::Login();
        Step();
        ASSERT_TRUE(GooglePlayGameManager::IsLoggedIn());
    }
    nlohmann::json Table(const char* name) {
        auto text = engine::ReadWholeFile(sdk::games::GamesService::Folder() / name);
        return text ? nlohmann::json::parse(*text) : nlohmann::json::object();
    }
    void PressPanel(const std::string& part) {
        engine::GameObject* go = engine::GameObject::Find("GamesServicesPanel/Window/" + part);
        ASSERT_NE(go, nullptr) << part;
        go->GetComponent<engine::Button>()->Press();
    }
};

} // namespace servicestest
