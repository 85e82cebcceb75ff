#pragma once
// One level button of the map's page view: its number, locked / current / passed look, up to
// three stars and the difficult mark. A click on an open level loads it and opens the pre-level
// panel. The current level's marker pulses.
#include "engine/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UILevelItem2 : public engine::Behaviour {
public:
    static constexpr float kPulseWait = 0.5f, kPulseGrow = 0.5f, kPulseHold = 0.35f, kPulseShrink = 0.5f, kPulseRest = 1.0f;
    static constexpr float kPulseScale = 1.25f;

    int level = 0;
    bool isLock = false;
    int star = 0;
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::Image> imageLevelCurOpen;
    engine::Ref<engine::Image> imageLevelLock;
    engine::Ref<engine::GameObject> objStarActive1, objStarActive2, objStarActive3;
    engine::Ref<engine::GameObject> objDiffLevel;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Set(int levelNumber);
    void RefreshView();
    void InitStar();
    void OnClick();

    // Whether the current marker is pulsing (one pulse at most).
    bool pulsing() const { return pulse_ && pulse_->IsActive(); }

private:
    void FindParts();
    void StartPulse();
    void StopPulse();
    engine::TweenPtr pulse_;
    std::string diffPath_ = "ImageDiff";
    bool subscribed_ = false;
};
