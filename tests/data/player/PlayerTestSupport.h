#pragma once
// Shared bits of the player record tests: fixture files, a record with every field set, and a
// headless engine with the record's manager on it.
#include "data/player/GameData.h"
#include "data/player/GameDataManager.h"
#include "engine/AtomicFile.h"
#include "engine/Prefs.h"
#include "engine/SceneBuilder.h"
#include "foundation/events/Messenger.h"
#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace playertest {

inline constexpr const char* kTestKey = "testkeytestkeytestkeytestkeytest";

inline std::string Fixture(const std::string& name) {
    auto text = engine::ReadWholeFile(std::filesystem::path(TEST_FIXTURES_DIR) / "save" / name);
    EXPECT_TRUE(text) << "missing fixture " << name;
    return text.value_or("");
}

// The record of the fixture "known_record.json".
inline GameData KnownRecord() {
    GameData d;
    d.coinCount = 1234;
    d.levelProgress = 7;
    d.singleBoosterCount = 5;
    d.bombBoosterCount = 4;
    d.sameBoosterCount = 3;
    d.gameBeforeItemColRowBreaker = 2;
    d.gameBeforeItemBombBreaker = 1;
    d.gameBeforeItemRainbow = 0;
    d.removeAds = false;
    d.totalPayMoney = 1.5f;
    d.lifeAmount = 4;
    d.lastLifeDownTime = "2026-12-26 08:04:43";
    d.lastDailyRewardDate = "2026-12-25";
    d.dailyRewardDays = 3;
    d.levelStarList = {3, 2, 1};
    d.playerLevelTaskDatas = {{20, true}, {40, false}};
    d.playerStarTaskData = {12, false};
    return d;
}

// The same record as the game reads it back: the star list has one entry per level.
inline GameData KnownRecordAsRead() {
    GameData d = KnownRecord();
    d.levelStarList.resize(3000, 0);
    return d;
}

// A headless engine whose user data folder is fresh, with helpers to make the manager.
class PlayerFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ListenToRefresh();
    }
    void TearDown() override {
        GameDataManager::SceneJumpFromPlayScene = false;
        EngineFixture::TearDown();
        Messenger::Cleanup();
    }

    // The manager as a scene object would make it, with its scene settings.
    GameDataManager* CreateManager(nlohmann::json settings = nlohmann::json::object()) {
        settings["type"] = "GameDataManager";
        nlohmann::json desc = {{"name", "GameDataManager"}, {"components", nlohmann::json::array({settings})}};
        engine::GameObject* go = engine::SceneBuilder::Build(desc, nullptr, "test");
        return go ? go->GetComponent<GameDataManager>() : nullptr;
    }

    // A restart of the game: preferences flushed, a new engine, a new manager.
    GameDataManager* RestartWithManager(nlohmann::json settings = nlohmann::json::object()) {
        engine::Prefs::Save();
        Restart();
        ListenToRefresh();
        return CreateManager(std::move(settings));
    }

    std::filesystem::path SaveFolder() const { return dataFolder() / "Save"; }
    std::filesystem::path SavePath() const { return SaveFolder() / "GameData.sav"; }
    std::filesystem::path BackupPath() const { return SaveFolder() / "GameData.sav.bak"; }

    int refreshes = 0;

private:
    void ListenToRefresh() {
        Messenger::Cleanup();
        refreshes = 0;
        Messenger::AddListener(MessageEvents::UI_Refresh, Callback::Keyed(this, "count", [this] { ++refreshes; }));
    }
};

} // namespace playertest
