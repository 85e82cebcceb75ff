/*
 * Turns a combo kind into an animation name and plays it on the skeleton graphic of the same
 * object. Awake must have fetched the animation state first; until then, or without a graphic, a
 * request does nothing.
 */
#include "screens/level/ComboActionController.h"

#include "engine/ComponentRegistry.h"

#include <nlohmann/json.hpp>

void ComboActionController::Configure(const nlohmann::json& s) {
    combo1_ActionName = s.value("combo1_ActionName", combo1_ActionName);
    combo2_ActionName = s.value("combo2_ActionName", combo2_ActionName);
    combo3_ActionName = s.value("combo3_ActionName", combo3_ActionName);
    combo4_ActionName = s.value("combo4_ActionName", combo4_ActionName);
    combo5_ActionName = s.value("combo5_ActionName", combo5_ActionName);
    NoMoves_ActionName = s.value("NoMoves_ActionName", NoMoves_ActionName);
}

void ComboActionController::Awake() {
    spineAnimation = engine::Ref<engine::SkeletonGraphic>(GetComponent<engine::SkeletonGraphic>());
    if (spineAnimation) {
        spineAnimation->Initialize(false);
        spineState = spineAnimation->player.state;
    }
}

const std::string& ComboActionController::ActionNameOf(ComboType eType) const {
    switch (eType) {
    case ComboType::COMBO_2: return combo2_ActionName;
    case ComboType::COMBO_3: return combo3_ActionName;
    case ComboType::COMBO_4: return combo4_ActionName;
    case ComboType::COMBO_5: return combo5_ActionName;
    case ComboType::NO_MOVES: return NoMoves_ActionName;
    // COMBO_1 lands here, and so does a number outside the enum that came in through the int
    // overload.
    default: return combo1_ActionName;
    }
}

void ComboActionController::runComboAction(ComboType eType) {
    // Track 0 is used for each praise, so a new one replaces the one still playing. With the
    // default names, kind 2 is COMBO_3 and plays "great".
    if (spineState) spineState->SetAnimation(0, ActionNameOf(eType), false);
}

ENGINE_REGISTER_COMPONENT(ComboActionController)
