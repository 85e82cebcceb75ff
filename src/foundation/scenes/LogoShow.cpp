/*
 * Plays two configured animations in turn on the skeleton of its own object: Start plays the first
 * once and schedules Idle, which loops the second.
 */
#include "foundation/scenes/LogoShow.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

void LogoShow::Configure(const nlohmann::json& s) {
    strAction_Create = s.value("strAction_Create", strAction_Create);
    strAction_Ideal = s.value("strAction_Ideal", strAction_Ideal);
}

// Invoke in Start refers to Idle by this name, so it is registered beforehand.
void LogoShow::Awake() { RegisterInvokable("Idle", [this] { Idle(); }); }

void LogoShow::Start() {
    skeletonAnimation = engine::Ref<engine::SkeletonGraphic>(GetComponent<engine::SkeletonGraphic>());
    auto* state = skeletonAnimation ? skeletonAnimation->GetAnimationState() : nullptr;
    if (!state) {
        engine::Log::Error("LogoShow: no skeletal animation on ", gameObject()->name());
        return;
    }
    state->SetAnimation(0, strAction_Create, false);
    // Timed by the constant, not by the animation's end: an opening of another length needs
    // another kCreateLength.
    Invoke("Idle", kCreateLength);
}

void LogoShow::Idle() {
    if (auto* state = skeletonAnimation ? skeletonAnimation->GetAnimationState() : nullptr) state->SetAnimation(0, strAction_Ideal, true);
}

ENGINE_REGISTER_COMPONENT(LogoShow)
