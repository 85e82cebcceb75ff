#pragma once
// The frames-per-second label: every half second (by default) it shows the frames counted over
// the time passed. One label for the whole run, kept across scene switches.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"
#include "engine/ui/Text.h"

#include <string>

class ShowStats : public engine::Behaviour {
public:
    static inline engine::SingleInstance<ShowStats> Instance;

    engine::Ref<engine::Text> textFPS;
    float fFPSMeasuringDelat = 0.5f;
    float fTimePassed = 0;
    int iFrameCount = 0;
    float fFPS = 0;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // One frame of `dt` seconds: counts it and, once more than the measuring time has passed,
    // shows the rate and starts over.
    void Count(float dt);
    // "FPS " + the rate cut to a whole number.
    static std::string Label(float fps);
};
