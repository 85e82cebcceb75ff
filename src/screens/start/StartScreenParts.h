#pragma once
// Two small scripts of the start screen: the version label and the background picture that
// covers the screen.
#include "engine/Behaviour.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

class VersionShow : public engine::Behaviour {
public:
    engine::Ref<engine::Text> txVersion;
    void Start() override;
    // "Version " + name + " - " + code + " - " + build time, from "NAME-CODE".
    static std::string Label(const std::string& appVersion, const std::string& buildTime);
};

class BackGroundController : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Sprite>> arrSpriteBG;
    engine::Ref<engine::SpriteRenderer> pSpriteBG;
    engine::Ref<engine::GameObject> objBGFade;

    void Configure(const nlohmann::json& settings) override;
    void Start() override;
    // The scale at which a picture of w x h world units covers a screen seen by an orthographic
    // camera of half-height `ortho`.
    static float CoverScale(float w, float h, float ortho, float screenW, float screenH);
};
