#pragma once
// Widens the play scene's orthographic camera so that the board's width always fits the screen;
// the design width comes from the level's column count.
#include "engine/Behaviour.h"

#include <string>

class GameCamera : public engine::Behaviour {
public:
    // Scaled together with the camera (may be missing).
    engine::Ref<engine::Transform> background;
    float devWidth = 11.5f;

    // The design width for a column count (the current one for 12 columns or more).
    static float DevWidthForColumns(int columns, float current);

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void UpdateOrtho();

private:
    std::string backgroundPath_;
};
