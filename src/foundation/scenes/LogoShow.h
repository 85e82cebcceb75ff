#pragma once
// The logo animation of the older start-up: plays its opening once, then idles in a loop.
#include "engine/Behaviour.h"
#include "engine/anim/Skeleton.h"

#include <string>

class LogoShow : public engine::Behaviour {
public:
    std::string strAction_Create;
    std::string strAction_Ideal;
    engine::Ref<engine::SkeletonGraphic> skeletonAnimation;
    static constexpr float kCreateLength = 2.133f;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void Idle();
};
