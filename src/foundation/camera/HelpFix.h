#pragma once
// Swaps the picture of a tutorial object on three early levels.
#include "engine/Behaviour.h"
#include "engine/render/Sprite.h"

#include <array>
#include <memory>
#include <string>

class HelpFix : public engine::Behaviour {
public:
    std::array<std::shared_ptr<engine::Sprite>, 3> sprMagic;
    engine::Ref<engine::GameObject> objMAgic;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void OnEnable() override;

private:
    std::string objPath_;
};
