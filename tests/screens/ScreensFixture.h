#pragma once
// The game's own scenes on the headless engine: the start screen, the map and their panels with
// the real managers, a fixed calendar day, and helpers to press buttons and swipe.
#include "support/EngineFixture.h"

#include "data/level/LevelLoader.h"
#include "data/player/GameClock.h"
#include "data/player/GameDataManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/events/Messenger.h"
#include "foundation/scenes/GameScenes.h"
#include "foundation/ui/UIManager.h"
#include "screens/map/LevelSelectSceneController.h"
#include "services/games/GooglePlayGameManager.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "support/FakeAds.h"

#include <nlohmann/json.hpp>

#include <string>

namespace screenstest {

class ScreensFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Messenger::Cleanup();
        // The ads manager of the scenes talks to a network of the test's own.
        fakeAds = std::make_unique<testsupport::FakeAdsInstalled>();
        ads = fakeAds->network;
        GameDataManager::SceneJumpFromPlayScene = false;
        LevelSelectSceneController::win = false;
        LevelSelectSceneController::onReplay = false;
        SetDay(2026, 12, 26);
        DefineGameLayers();
        RegisterGameScenes(engine());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fakeAds.reset();
        GameClock::SetNow(std::nullopt);
        Messenger::Cleanup();
        GameDataManager::SceneJumpFromPlayScene = false;
        LevelSelectSceneController::win = false;
        LevelSelectSceneController::onReplay = false;
    }

    static void SetDay(int y, unsigned m, unsigned d, int hour = 9) { GameClock::SetNow(GameClock::MakeDateTime(y, m, d, hour)); }
    // Not the very first launch: the start screen stays.
    static void NotFirstLaunch() { engine::Prefs::SetInt("FIRST_TIME_OPEN", 0); }

    // The map's world of `levels` levels: the game data manager is read from a template of the
    // test's own, so that the map has as many levels as the test wants.
    void UseLevelCount(int levels) {
        nlohmann::json m = {{"name", "GameDataManager"}, {"components", {{{"type", "GameDataManager"}, {"totalLevelNum", levels}}}}};
        WriteResource("Prefabs/Managers/GameDataManager.json", m.dump());
    }

    void Open(const std::string& scene, int frames = 2) {
        engine::SceneManager::LoadScene(scene);
        Step(frames);
    }

    static GameDataManager& Data() { return *GameDataManager::Instance; }
    static engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
    static engine::Button* ButtonAt(const std::string& path) {
        engine::GameObject* g = Find(path);
        return g ? g->GetComponent<engine::Button>() : nullptr;
    }
    // Presses a button as a click would; fails the test when there is none.
    static void Press(const std::string& path) {
        engine::Button* b = ButtonAt(path);
        ASSERT_NE(b, nullptr) << path;
        b->Press();
    }
    static std::string TextAt(const std::string& path) {
        engine::GameObject* g = Find(path);
        auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* g = Find(path);
        return g && g->activeInHierarchy();
    }
    // A drag event of `dx` pixels on an object's drag relay.
    static void Drag(engine::GameObject* on, float dx);
    static engine::GameObject* Panel(UIType type) { return UIManager::Instance ? UIManager::Instance->GetPanel(type) : nullptr; }
    static int CountObjectsWith(const std::string& name);

    // The values of the analytics screen record, oldest first.
    static std::vector<std::string> ScreenRecords() {
        std::vector<std::string> out;
        for (auto& e : sdk::AnalyticsSink::ReadAll())
            if (e.value("event", "") == "Player_Current_Screen") out.push_back(e.value("value", ""));
        return out;
    }
    // The names of the partner events in the log, oldest first.
    static std::vector<std::string> PartnerEvents(const testsupport::LogCapture& log) {
        std::vector<std::string> out;
        const std::string head = "SendAdjustEvent:Name=";
        for (auto& line : log.all())
            if (line.rfind(head, 0) == 0) out.push_back(line.substr(head.size(), line.find(',') - head.size()));
        return out;
    }

    std::unique_ptr<testsupport::FakeAdsInstalled> fakeAds;
    std::shared_ptr<testsupport::FakeAdNetwork> ads;
};

} // namespace screenstest
