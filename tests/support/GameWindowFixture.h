#pragma once
// The whole game in the real window: its layers and scenes registered, the clock and the random
// generator fixed, the first-launch flow passed, and an ad network of the test's own (the
// simulated one would load a banner over the pictures after a wall-clock delay). Clicks and keys
// reach the game through the window.
#include "support/FakeAds.h"
#include "support/PixelCheck.h"
#include "support/WindowFixture.h"

#include "data/player/GameClock.h"
#include "data/player/GameDataManager.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "foundation/events/Messenger.h"
#include "foundation/scenes/GameScenes.h"

namespace testsupport {

class GameWindowFixture : public WindowFixture {
protected:
    FakeAdsInstalled ads_;
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        engine::Prefs::Reload();
        Messenger::Cleanup();
        GameClock::SetNow(GameClock::MakeDateTime(2026, 12, 26, 9));
        engine::Random::InitState(5);
        DefineGameLayers();
        RegisterGameScenes(*engine_);
        engine::Prefs::SetInt("FIRST_TIME_OPEN", 0);
    }
    void TearDown() override {
        WindowFixture::TearDown();
        GameClock::SetNow(std::nullopt);
        GameDataManager::SceneJumpFromPlayScene = false;
        Messenger::Cleanup();
        engine::Prefs::Reload();
    }
    // A click at a window point (pixels from the top left), as a player's would come.
    void Click(int x, int y) {
        PushMouse(SDL_MOUSEMOTION, x, y);
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        Frames(2);
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
        Frames(2);
    }
    Rgb At(int x, int y) { return Unpack(backend_->ReadPixel(x, y)); }
};

} // namespace testsupport
