#pragma once
// A ripple over the camera's finished frame: a ring spreading from a point of the screen, drawn
// by moving where a fine grid samples the frame. The board starts ripples at its points.
#include "engine/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>

class WaterWaveEffect : public engine::Behaviour, public engine::ImageEffect {
public:
    static inline const std::string kShaderName = "Custom/WaterWaveEffect";

    std::string shader = kShaderName;
    // Made from `shader` before the first frame.
    std::shared_ptr<engine::Material> material;
    float distanceFactor = 60;
    float timeFactor = -30;
    float totalFactor = 1;
    float waveWidth = 0.3f;
    float waveSpeed = 0.3f;
    float waveStartTime = 0;
    // The centre as fractions of the screen from the bottom left.
    engine::Vector4 startPos{0.5f, 0.5f, 0, 0};
    bool enableEffect = false;

    void Configure(const nlohmann::json& settings) override;
    void Start() override;

    void StartWave(engine::Vector3 worldPos);
    // Whether the ring still crosses the screen (the board never stops a ripple it started).
    bool RingOnScreen() const;
    // Puts the current values into the material; the frame is then drawn through it.
    std::shared_ptr<const engine::Material> ImageEffectMaterial() override;
};
