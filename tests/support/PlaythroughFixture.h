#pragma once
// The whole game on the headless engine, played through Playthrough: a fresh user data folder,
// the real scenes and managers, a fixed calendar day and random generator, an ad network of the
// test's own, and taps and keys through the engine's input queue. Nothing is set up that a
// player would not have: a test that wants an earlier run's record writes it first.
#include "support/EngineFixture.h"
#include "support/FakeAds.h"
#include "support/Playthrough.h"

#include "data/player/GameClock.h"
#include "data/player/GameDataManager.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "foundation/events/Messenger.h"
#include "foundation/scenes/GameScenes.h"
#include "screens/map/LevelSelectSceneController.h"

#include <memory>

namespace testsupport {

class PlaythroughFixture : public EngineFixture {
protected:
    static constexpr float kFrame = 1.0f / 30;

    void SetUp() override {
        EngineFixture::SetUp();
        ads_ = std::make_unique<FakeAdsInstalled>();
        Forget();
        GameClock::SetNow(GameClock::MakeDateTime(2026, 12, 26, 9));
        engine::Random::InitState(7);
        DefineGameLayers();
        RegisterGameScenes(engine());
        play_ = std::make_unique<Playthrough>(hands_, [this] { engine().Frame(kFrame); }, kFrame);
    }
    void TearDown() override {
        play_.reset();
        EngineFixture::TearDown();
        ads_.reset();
        GameClock::SetNow(std::nullopt);
        Forget();
    }
    // The game started anew over the same data folder: what one run kept in memory is gone.
    void Relaunch() {
        Restart();
        Forget();
        DefineGameLayers();
        RegisterGameScenes(engine());
    }
    // A later launch: the very first one (straight into level 1) is behind the player.
    static void NotFirstLaunch() { engine::Prefs::SetInt("FIRST_TIME_OPEN", 0); }
    void Launch() { engine::SceneManager::LoadScene("Splash"); }
    Playthrough& play() { return *play_; }

    QueuedHands hands_;
    std::unique_ptr<Playthrough> play_;
    std::unique_ptr<FakeAdsInstalled> ads_;

private:
    static void Forget() {
        Messenger::Cleanup();
        GameDataManager::SceneJumpFromPlayScene = false;
        LevelSelectSceneController::win = false;
        LevelSelectSceneController::onReplay = false;
    }
};

} // namespace testsupport
