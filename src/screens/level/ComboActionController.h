#pragma once
// The praise animation over the board at the end of a turn with chained matches.
#include "board/controller/BoardViews.h"

#include "engine/anim/Skeleton.h"

#include <memory>
#include <string>

enum class ComboType { COMBO_1 = 0, COMBO_2 = 1, COMBO_3 = 2, COMBO_4 = 3, COMBO_5 = 4, NO_MOVES = 5 };

class ComboActionController : public UIComboView {
public:
    std::string combo1_ActionName = "cool";
    std::string combo2_ActionName = "good";
    std::string combo3_ActionName = "great";
    std::string combo4_ActionName = "excellent";
    std::string combo5_ActionName = "perfect";
    std::string NoMoves_ActionName = "no_moves";
    engine::Ref<engine::SkeletonGraphic> spineAnimation;
    std::shared_ptr<engine::AnimationState> spineState;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void runComboAction(ComboType eType);
    void runComboAction(int comboType) override { runComboAction(static_cast<ComboType>(comboType)); }
    // The animation a praise kind plays.
    const std::string& ActionNameOf(ComboType eType) const;
};
