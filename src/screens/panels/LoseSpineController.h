#pragma once
// The character of a loss screen: it plays its entrance once, then stands looping, and the text
// under it shows once it stands.
#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "engine/anim/Skeleton.h"

#include <string>

class LoseSpineController : public engine::Behaviour {
public:
    static constexpr float kStandAfter = 1.33f;

    std::string Show = "show";
    std::string Stand = "stand";
    engine::Ref<engine::SkeletonGraphic> spineAnimation;
    engine::AnimationState* spineState = nullptr;
    engine::Ref<engine::GameObject> objTextFail;

    void Configure(const nlohmann::json& settings) override;
    void Start() override;
    void ShowSpine();

private:
    engine::Routine StandSpine();
    std::string textPath_;
};
