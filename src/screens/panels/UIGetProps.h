#pragma once
// The prize panel of a chest: a closed gift box that opens on the next press, draws one random
// booster or pre-level booster, grants it, flies the prize in and closes itself two seconds
// after the press.
#include "engine/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ui/BaseUIPanel.h"

#include <memory>
#include <string>
#include <vector>

class UIGetProps : public BaseUIPanel {
public:
    enum class PropType { None = 0, BlueChest = 1, RedChest = 2, Coin = 3, BeforeColRow = 4, BeforeBomb = 5, BeforeSame = 6, Hammer = 7, Bomb = 8, Same = 9, Prop = 10 };
    enum class GiftboxType { BlueChest = 0, RedChest = 1 };
    struct PropStruct {
        PropType propType = PropType::None;
        std::shared_ptr<engine::Sprite> propImage;
    };

    static constexpr float kRevealDelay = 1.0f;
    static constexpr float kRevealMove = 0.6f;
    static constexpr float kCloseDelay = 2.0f;

    PropType propType = PropType::None;
    int amount = 1;
    std::vector<PropStruct> propStructs;
    bool isClicked = false;
    engine::Ref<engine::Image> imageProp;
    engine::Ref<engine::Text> textPropCount;
    engine::Ref<engine::Transform> TransProps;
    engine::Ref<engine::Transform> TransPropMoveTarget;
    engine::Ref<engine::GameObject> goGiftbox;
    GiftboxType giftboxType = GiftboxType::BlueChest;

    void Configure(const nlohmann::json& settings) override;
    void OnPanelCreated() override;
    void OnPanelFirstFrame() override;
    void Update() override;
    void OnClose() override;
    UIType GetUIType() const override { return UIType::GetProps; }

    void SetPropType(PropType type, int count) {
        propType = type;
        amount = count;
    }
    // Draws the prize (r < 70: entries 0..2, else 3..5), shows it and grants it. Returns the
    // entry drawn, or -1 when the list cannot serve the draw.
    int RewardProps();
    // The entry a draw of r (0..99) and a pick k (0..2) lands on.
    static int PrizeIndex(int r, int k) { return (r < 70 ? 0 : 3) + k; }
    // Adds `count` of a prize kind to the player record; other kinds grant nothing.
    static void Grant(PropType type, int count);
    void CloseSelf();

    static const char* PropTypeName(PropType t);
    static PropType PropTypeFromName(const std::string& name);

private:
    engine::Routine IEReveal();
};
