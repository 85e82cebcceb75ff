#pragma once
// The chest hint panel: says what opens a chest that is not ready yet (a level to reach for the
// level chest, stars to collect for the star chest).
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ui/BaseUIPanel.h"

#include <memory>
#include <string>

class UIGiftboxTip : public BaseUIPanel {
public:
    enum class Type { Blue = 0, Red = 1 };

    Type giftType = Type::Blue;
    int targetLevel = 20;
    std::string textRed = "Collect <size=34><color=#FDFF56FF> 20 stars</color> </size> from levels\nto open!";
    std::string textBlue = "Reach <size=28><color=#FDFF56FF>Level 130</color></size> to open!";
    std::string textRedTitle = "Star Chest";
    std::string textBlueTitle = "Toon Chest";
    std::shared_ptr<engine::Sprite> spriteRed, spriteBlue;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Image> imgGiftbox;
    engine::Ref<engine::Text> txtContentBlue, txtContentRed;

    void Configure(const nlohmann::json& settings) override;
    void OnPanelCreated() override;
    void OnPanelFirstFrame() override;
    UIType GetUIType() const override { return UIType::GiftboxTip; }

    void SetBlue(int level) {
        targetLevel = level;
        giftType = Type::Blue;
    }
    void SetRed() { giftType = Type::Red; }
    void Init();
    // The level chest's hint for a target level.
    static std::string BlueText(int level);
};
