#pragma once
// The bar under the board: the charge meter of the magic tool, the gift box button that opens a
// box the board brought once its video was watched, and the coin tip an opened box may pay.
#include "board/controller/BoardViews.h"

#include "engine/GameObject.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

class Board;
class GiftBox;

namespace hudbottom {
// The main camera's world point under an interface object's centre (the board's flights are in
// the world, the bars on screen canvases).
engine::Vector3 WorldPointOf(const engine::GameObject* ui);
} // namespace hudbottom

class UIBottom : public UIBottomView {
public:
    static constexpr int kGiftboxCoins = 30;

    engine::Ref<Board> board;
    engine::Ref<engine::RectTransform> transContentBottom;
    engine::Ref<engine::GameObject> effectCenter;
    engine::Ref<engine::ParticleSystem> effectChargeHit;
    engine::Ref<engine::Button> btnGiftbox;
    engine::Ref<GiftBoxView> giftBox;
    engine::Ref<engine::Image> imageMagicToolProgress;
    engine::Ref<engine::Image> imageMagicToolLock;
    engine::Ref<engine::Text> textTipCoin;
    engine::Ref<engine::Image> imageTipText;
    float fxRotateSpeed = 360;

    // Child paths of the scene's parts (the fixed ones are the bar's own).
    std::string contentPath = "Content";
    std::string effectCenterPath = "Content/MagicTool/Content/EffectCenter";
    std::string effectChargeHitPath = "Content/MagicTool/Content/EffectChargeHit";
    std::string progressPath = "Content/MagicTool/Content/ImageProgress";
    // The burst made in the world when the scene gives the bar none of its own.
    std::string chargeHitEffectPath = "Effects/Common/effect_charge_hit";
    // The world point the board's gift box comes to rest on: kept under the gift box button.
    std::string spawnPointName = "Giftbox";

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void SetBottomPosition();
    void OnGiftBox();
    void WatchVideo_Success();
    void WatchVideo_Failse() {}

    void OnHit() override;
    engine::Vector3 EffectCenter() const override;
    engine::Vector3 MagicToolProgressPosition() const override;
    void SetGiftbox(GiftBoxView* box) override;
    void ShowCoinTip() override;

    // The opened box gives the button up until the board brings the next one.
    void GiftboxOpened(GiftBoxView* box);
    // The world object the board's gift box flies to.
    engine::Transform* SpawnPoint() const { return spawnPoint_.get(); }

private:
    void KeepSpawnPointOnButton();
    engine::Ref<engine::GameObject> spawnRoot_;
    engine::Ref<engine::Transform> spawnPoint_;
    engine::Ref<engine::GameObject> chargeHit_;
};
