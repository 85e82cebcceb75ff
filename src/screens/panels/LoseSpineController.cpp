/*
 * Start hides the fail text, plays the entrance once and starts a coroutine, which switches to the
 * looping stand and shows the text.
 */
#include "screens/panels/LoseSpineController.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/UIEvent.h"
#include "foundation/util/Yielders.h"

#include <nlohmann/json.hpp>

void LoseSpineController::Configure(const nlohmann::json& s) {
    Show = s.value("Show", Show);
    Stand = s.value("Stand", Stand);
    textPath_ = s.value("objTextFail", textPath_);
}

void LoseSpineController::Start() {
    // A reference that is already set wins over the configured path.
    if (!objTextFail && !textPath_.empty()) objTextFail = engine::Ref<engine::GameObject>(engine::ResolveObjectPath(gameObject(), textPath_));
    if (objTextFail) objTextFail->SetActive(false);
    spineAnimation = engine::Ref<engine::SkeletonGraphic>(GetComponent<engine::SkeletonGraphic>());
    spineState = spineAnimation ? spineAnimation->GetAnimationState() : nullptr;
    ShowSpine();
}

void LoseSpineController::ShowSpine() {
    if (spineState) spineState->SetAnimation(0, Show, false);
    StartCoroutine(StandSpine());
}

engine::Routine LoseSpineController::StandSpine() {
    co_await Yielders::GetWaitForSeconds(kStandAfter);
    // The wait is a fixed 1.33 s, not the entrance's own length, so a longer entrance is cut short
    // here. Without a skeleton the text still appears.
    if (spineState) spineState->SetAnimation(0, Stand, true);
    if (objTextFail) objTextFail->SetActive(true);
}

ENGINE_REGISTER_COMPONENT(LoseSpineController)
