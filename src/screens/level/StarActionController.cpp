/*
 * Plays a star animation, waits for its length in a coroutine, then starts the matching shine on
 * the same track. Both steps get the animation state through State, which looks it up on demand,
 * so runStarAction does not depend on Start having run.
 */
#include "screens/level/StarActionController.h"

#include "engine/ComponentRegistry.h"
#include "foundation/util/Yielders.h"

#include <nlohmann/json.hpp>

void StarActionController::Configure(const nlohmann::json& s) {
    star1ActionName = s.value("star1ActionName", star1ActionName);
    star2ActionName = s.value("star2ActionName", star2ActionName);
    star3ActionName = s.value("star3ActionName", star3ActionName);
    star1GlassActionName = s.value("star1GlassActionName", star1GlassActionName);
    star2GlassActionName = s.value("star2GlassActionName", star2GlassActionName);
    star3GlassActionName = s.value("star3GlassActionName", star3GlassActionName);
}

void StarActionController::Start() { State(); }

engine::AnimationState* StarActionController::State() {
    if (!spineAnimation) {
        spineAnimation = engine::Ref<engine::SkeletonGraphic>(GetComponent<engine::SkeletonGraphic>());
        // The cached raw pointer came from the former graphic, so it is dropped along with it.
        spineState = nullptr;
    }
    if (!spineState && spineAnimation) spineState = spineAnimation->GetAnimationState();
    return spineState;
}

void StarActionController::runStarAction(int iStar) {
    m_iCurStar = iStar;
    // Any count other than 1 or 2 takes the three-star name.
    const std::string& name = iStar == 1 ? star1ActionName : iStar == 2 ? star2ActionName : star3ActionName;
    if (auto* state = State()) state->SetAnimation(0, name, false);
    StartCoroutine(runStarGlassAction());
}

engine::Routine StarActionController::runStarGlassAction() {
    const int star = m_iCurStar;
    // Two stars wait 1.67 seconds; a count outside 1 to 3 has no length and skips the wait.
    if (star >= 1 && star <= 3) co_await Yielders::GetWaitForSeconds(star == 1 ? kStar1Length : star == 2 ? kStar2Length : kStar3Length);
    const std::string& glass = m_iCurStar == 1 ? star1GlassActionName : m_iCurStar == 2 ? star2GlassActionName : star3GlassActionName;
    if (auto* state = State()) state->SetAnimation(0, glass, true);
}

ENGINE_REGISTER_COMPONENT(StarActionController)
