#pragma once
// Shared bits of the interface and scene-switch tests: a headless engine with a resource folder
// of its own in front of the packed resources, the click sound, and a "CanvasUI2" canvas.
#include "support/EngineFixture.h"
#include "support/TestMedia.h"

#include "engine/AtomicFile.h"
#include "engine/Resources.h"
#include "engine/SceneBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/events/Messenger.h"
#include "foundation/resources/ResMgr.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace uitest {

using testsupport::SilentWav;

class UiFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Messenger::Cleanup();
        engine::AudioClip::ClearCache();
        engine::AudioRecorder::Clear();
    }
    void TearDown() override {
        engine::AudioClip::ClearCache();
        EngineFixture::TearDown();
        Messenger::Cleanup();
    }
    void Write(const std::string& rel, const std::string& bytes) { WriteResource(rel, bytes); }
    void WriteJson(const std::string& rel, const nlohmann::json& j) { Write(rel, j.dump(2)); }
    // A scene file of the test's own, registered with the engine.
    void WriteScene(const std::string& name, const nlohmann::json& objects) {
        WriteJson("Scenes/" + name + ".json", {{"objects", objects}});
        engine().RegisterScene(name);
    }

    // The resource cache and the music and sound player, with the click sound.
    void StartAudio() {
        Write("Sound/sound_button_clicked.wav", SilentWav(0.05f));
        engine::GameObject::Create("ResMgr")->AddComponent<ResMgr>();
        audio_ = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        Step(1);
        engine::AudioRecorder::Clear();
    }
    static int Clicks() {
        int n = 0;
        for (auto& e : engine::AudioRecorder::Of("oneshot")) n += e.clip == "sound_button_clicked";
        return n;
    }

    // The interface canvas that panels and popups hang under.
    engine::GameObject* MakeCanvasUI2() {
        nlohmann::json desc = {{"name", "CanvasUI2"},
                               {"components",
                                {{{"type", "Canvas"}, {"renderMode", "ScreenSpaceOverlay"}},
                                 {{"type", "CanvasScaler"}, {"referenceResolution", {540, 960}}, {"matchWidthOrHeight", 1}}}}};
        return engine::SceneBuilder::Build(desc, nullptr, "test");
    }

    static std::shared_ptr<engine::Sprite> Pic(const std::string& name) {
        auto s = engine::Sprite::Create(engine::Texture::White(), {0, 0, 4, 4});
        s->name = name;
        return s;
    }

    AudioManager* audio_ = nullptr;
};

} // namespace uitest
