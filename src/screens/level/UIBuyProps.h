#pragma once
// The popup that sells three of a booster for coins. It waits inactive under the booster bar and
// opens for one booster: the backdrop darkens, the dialog slides up from "StartPos" to the height
// of "EndPos", and it shows the booster's picture, its price and the player's coins (kept in step
// through "UI_Refresh"). A purchase that the coins cannot pay opens the free-coins popup instead;
// the popup stays open after a purchase. Opening lifts it to the scene root, where its own canvas
// covers the whole screen wherever the bar is placed.
#include "board/controller/BoardViews.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

class Booster;
class UIFailed;

class UIBuyProps : public UIBuyPropsView {
public:
    static constexpr float kBackdropAlpha = 0.75f;
    static constexpr float kFade = 0.6f;
    static constexpr float kSlide = 0.6f;
    static constexpr float kDialogFadeOut = 0.5f;
    // What one purchase gives.
    static constexpr int kAmount = 3;

    engine::Ref<Booster> boosterUI;
    std::shared_ptr<engine::Sprite> spriteSingleBooster, spriteBombBooster, spriteSameBooster;
    engine::Ref<engine::Image> imageBooster;
    engine::Ref<engine::Text> txtCoinCount;
    engine::Ref<engine::Text> textMagicPrice;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnBuyBooster;
    engine::Ref<engine::Button> btnPlusCoin;
    engine::Ref<engine::GameObject> contentGo;
    engine::Ref<engine::Transform> startPosTrans, endPosTrans;
    BoosterType currentBoosterType = BoosterType::None;
    int currentBoosterPrice = 0;
    // Kept for the scene; nothing reads them.
    engine::Ref<engine::GameObject> fxBuy;
    engine::Ref<UIFailed> failedUI;
    engine::Ref<engine::Button> btnQuit, btnReplay, btnAddCoin;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void Show(BoosterType boosterType) override;
    // Only the opening animation; the offer stays as it was.
    void Show();
    void OnBuy();
    void OnClose();
    void OnPlusCoin();
    void RefreshView();

    // The backdrop: the popup's own image.
    engine::Image* Backdrop() const { return backdrop_.get(); }

private:
    void Open();
    void SlideIn();
    void EnsureContent();
    bool subscribed_ = false;
    engine::Ref<engine::Image> backdrop_;
    std::string imageBoosterPath_ = "Content/ImageBooster";
};
