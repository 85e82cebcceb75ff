#pragma once
// The in-level interface's window tests: each starts and ends with an empty sprite cache (a test's
// pictures never reach the next one); a level test also holds the level loader itself, ready for
// LoadLevel before the play scene loads.
#include "support/GameWindowFixture.h"
#include "support/PixelCheck.h"

#include "data/level/LevelLoader.h"
#include "engine/render/Sprite.h"

namespace testsupport {

class HudWindowFixture : public GameWindowFixture {
protected:
    void SetUp() override {
        engine::Sprite::ClearCache();
        GameWindowFixture::SetUp();
    }
    void TearDown() override {
        GameWindowFixture::TearDown();
        engine::Sprite::ClearCache();
    }
};

class LevelWindowFixture : public HudWindowFixture {
protected:
    void SetUp() override {
        HudWindowFixture::SetUp();
        if (IsSkipped()) return;
        engine::GameObject* holder = engine::GameObject::Create("LevelLoader");
        holder->AddComponent<LevelLoader>();
        engine::DontDestroyOnLoad(holder);
    }
};

// Pixel checks shared by the interface's window tests, and the top bar's colours
// (tools/make_hud_top_art.py) that more than one of them looks for.
namespace hud {
inline ::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 24) { return NearColour(got, want, tolerance); }
constexpr Rgb kBarBlue{0x3a, 0x78, 0xc2};
constexpr Rgb kTrack{0x2b, 0x1d, 0x3a};
} // namespace hud

} // namespace testsupport
