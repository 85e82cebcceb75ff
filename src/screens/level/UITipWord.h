#pragma once
// The big word over the board (reshuffle, level complete, no more moves, no more time): it bounces
// in over a dark backdrop, holds and shrinks away.
#include "board/controller/BoardViews.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"

#include <string>

class UITipWord : public UITipWordView {
public:
    static constexpr float kGrow = 0.7f;
    static constexpr float kHold = 0.7f;
    static constexpr float kBackdropTime = 1.8f;

    engine::Ref<engine::Image> imageWord;
    engine::Ref<engine::GameObject> objDarkBg;
    std::string darkBgPath = "DarkBg";

    UITipWord();
    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Show(const std::string& wordPath, float delay) override;
    void Show();
    void DisActiveBg();

    // The words that bring the score burst with them.
    static bool HasBurst(const std::string& wordPath);
};
