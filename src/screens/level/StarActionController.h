#pragma once
// The win panel's star player: the one-, two- or three-star animation once, then, when it has
// played out, that count's glass shine looping.
#include "screens/panels/UIWin.h"

#include "engine/Routine.h"
#include "engine/anim/Skeleton.h"

#include <string>

class StarActionController : public StarActionView {
public:
    // How long each star animation plays before its shine takes over.
    static constexpr float kStar1Length = 0.967f;
    static constexpr float kStar2Length = 1.67f;
    static constexpr float kStar3Length = 2.33f;

    std::string star1ActionName, star2ActionName, star3ActionName;
    std::string star1GlassActionName, star2GlassActionName, star3GlassActionName;
    engine::Ref<engine::SkeletonGraphic> spineAnimation;
    engine::AnimationState* spineState = nullptr;
    int m_iCurStar = 1;

    void Configure(const nlohmann::json& settings) override;
    void Start() override;
    void runStarAction(int iStar) override;
    engine::Routine runStarGlassAction();

private:
    // The win panel may ask before this object's first frame.
    engine::AnimationState* State();
};
