#pragma once
// The play-throughs on the headless engine: a fresh user data folder, the real scenes and
// managers, a fixed calendar day and random generator, an ad network of the test's own, and taps
// and keys through the engine's input queue. Nothing is set up that a player would not have: a
// play-through that wants an earlier run's record writes it first.
#include "support/EngineFixture.h"
#include "support/FakeAds.h"
#include "support/Playthroughs.h"

#include "data/player/GameClock.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "foundation/scenes/GameScenes.h"

#include <memory>

namespace testsupport {

class PlaythroughFixture : public EngineFixture, public GameRun {
protected:
    static constexpr float kFrame = 1.0f / 30;

    void SetUp() override {
        EngineFixture::SetUp();
        ads_ = std::make_unique<FakeAdsInstalled>();
        Playthrough::ForgetTheRun();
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
        Playthrough::ForgetTheRun();
    }

    Playthrough& play() override { return *play_; }
    const std::filesystem::path& data() override { return dataFolder(); }
    void Launch() override { engine::SceneManager::LoadScene("Splash"); }
    void Relaunch() override {
        Restart();
        Playthrough::ForgetTheRun();
        DefineGameLayers();
        RegisterGameScenes(engine());
    }
    void WriteResource(const std::string& path, const std::string& bytes) override { EngineFixture::WriteResource(path, bytes); }

    QueuedHands hands_;
    std::unique_ptr<Playthrough> play_;
    std::unique_ptr<FakeAdsInstalled> ads_;
};

} // namespace testsupport
