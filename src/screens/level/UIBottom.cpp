/*
 * Runs the bar under the board: a charge meter that fills over time, a button that opens a gift
 * box after a rewarded video, and the world points that go with them. Awake finds the parts and
 * makes the world objects, Start hands the spawn point to the board, and LateUpdate keeps those
 * objects under their interface parts. Charge waits in magicToolProgressFillAmountAdd until Update
 * moves it into the meter. A box arrives through SetGiftbox, and a click runs from OnGiftBox
 * through the video to WatchVideo_Success.
 */
#include "screens/level/UIBottom.h"

#include "screens/level/GiftBox.h"
#include "screens/level/TipText.h"
#include "screens/panels/PanelKit.h"

#include "board/controller/Board.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "foundation/resources/ResMgr.h"
#include "foundation/util/Util.h"
#include "services/ads/AdmobManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace panelkit;

namespace hudbottom {
// Climbs the parents to the nearest canvas and takes its root. Under no canvas, or under a
// world-space one, the position is already a world point and comes back as it is, z included.
// Otherwise it goes from canvas to screen to world, and z is set to 0. A null object gives a
// default vector.
engine::Vector3 WorldPointOf(const engine::GameObject* ui) {
    if (!ui) return {};
    engine::Vector3 at = Util::GetUIItemPosition(ui);
    engine::Canvas* canvas = nullptr;
    for (engine::Transform* t = ui->transform(); t && !canvas; t = t->parent())
        if (auto* c = t->GetComponent<engine::Canvas>()) canvas = c->rootCanvas();
    if (!canvas || canvas->renderMode == engine::Canvas::RenderMode::WorldSpace) return at;
    const engine::Vector3 screen = canvas->WorldToScreen(at);
    engine::Vector3 world = engine::Camera::MainView().ScreenToWorld(screen);
    world.z = 0;
    return world;
}
} // namespace hudbottom

// A missing key keeps the present value, so the header's defaults hold. The paths have to be set
// before Awake, which reads them once; fxRotateSpeed is read each frame.
void UIBottom::Configure(const nlohmann::json& s) {
    fxRotateSpeed = s.value("fxRotateSpeed", fxRotateSpeed);
    contentPath = s.value("contentPath", contentPath);
    effectCenterPath = s.value("effectCenterPath", effectCenterPath);
    effectChargeHitPath = s.value("effectChargeHitPath", effectChargeHitPath);
    progressPath = s.value("progressPath", progressPath);
    chargeHitEffectPath = s.value("chargeHitEffectPath", chargeHitEffectPath);
}

void UIBottom::Awake() {
    transContentBottom = PartAt<engine::RectTransform>(this, contentPath);
    effectCenter = ObjectRef(this, effectCenterPath);
    effectChargeHit = PartAt<engine::ParticleSystem>(this, effectChargeHitPath);
    imageMagicToolProgress = PartAt<engine::Image>(this, progressPath);

    btnGiftbox = PartAt<engine::Button>(this, "Content/Giftbox/Button");
    // Stays disabled until SetGiftbox brings a box.
    SetInteractable(btnGiftbox, false);
    OnClick(btnGiftbox, [this] { OnGiftBox(); });
    textTipCoin = PartAt<engine::Text>(this, "Content/Giftbox/Text");
    SetShown(textTipCoin.get(), false);
    imageTipText = PartAt<engine::Image>(this, "Content/Giftbox/Image");
    SetShown(imageTipText.get(), false);
    imageMagicToolLock = PartAt<engine::Image>(this, "Content/MagicTool/Content/ImageLock");
    SetShown(imageMagicToolLock.get(), false);
    SetBottomPosition();

    // The board looks for "Giftbox/SpawnPoint": a world object of ours, kept under the button.
    spawnRoot_ = engine::Ref<engine::GameObject>(engine::GameObject::Create(spawnPointName));
    // A child of spawnRoot_, so destroying the root in OnDestroy takes the point with it.
    spawnPoint_ = engine::Ref<engine::Transform>(engine::GameObject::Create("SpawnPoint", spawnRoot_->transform())->transform());
    // The burst is drawn in the world, beside the board's flights that set it off.
    if (!effectChargeHit && !chargeHitEffectPath.empty()) {
        ResMgr::AssetRef asset;
        if (ResMgr* rm = ResMgr::GetInstance()) asset = rm->LoadAssetSync(chargeHitEffectPath, engine::AssetType::Template);
        if (engine::GameObject* fx = asset ? engine::Instantiate(asset) : nullptr) {
            chargeHit_ = engine::Ref<engine::GameObject>(fx);
            effectChargeHit = engine::Ref<engine::ParticleSystem>(fx->GetComponent<engine::ParticleSystem>());
            // Keeps the burst quiet until OnHit plays it.
            if (effectChargeHit) effectChargeHit->Stop(true, true);
        }
    }
}

void UIBottom::Start() {
    if (imageMagicToolProgress) {
        // fillAmount then draws as a clockwise sweep from 0 to 1.
        imageMagicToolProgress->type = engine::Image::Type::Filled;
        imageMagicToolProgress->fillMethod = engine::Image::FillMethod::Radial360;
        imageMagicToolProgress->fillClockwise = true;
    }
    SetShown(effectCenter, false);
    if (!board) board = engine::Ref<Board>(Board::Instance.get());
    if (!board) board = engine::Ref<Board>(engine::FindObjectOfType<Board>());
    // The point is placed before the board gets it, so the board does not start with one left
    // where it was created.
    KeepSpawnPointOnButton();
    if (board) board->giftboxSpawnPoint = spawnPoint_;
}

// Both objects are made without the bar as their parent, so they do not go away with it.
void UIBottom::OnDestroy() {
    if (spawnRoot_) engine::Destroy(spawnRoot_.get());
    if (chargeHit_) engine::Destroy(chargeHit_.get());
}

void UIBottom::SetBottomPosition() {
    if (transContentBottom && AdmobManager::isScreenSupportBannerLarge()) transContentBottom->SetAnchoredPosition({0, 17});
}

void UIBottom::Update() {
    const float dt = engine::Time::deltaTime();
    // Pending charge drains at one full meter per second. With 0.1 pending and frames of 0.016,
    // six frames take 0.096 and the seventh takes the remaining 0.004.
    if (magicToolProgressFillAmountAdd > 0) {
        if (effectCenter && !effectCenter->activeSelf()) effectCenter->SetActive(true);
        // Takes no more than is pending: a frame longer than the rest must not carry the meter
        // past where the board's charge put it.
        const float step = std::min(dt, magicToolProgressFillAmountAdd);
        if (imageMagicToolProgress) imageMagicToolProgress->fillAmount += step;
        if (effectCenter) {
            engine::Transform* t = effectCenter->transform();
            // Uses the whole dt, not step, so the last, shorter step does not slow the spin. At
            // 360 degrees per second a frame of 0.016 turns it by 5.76 degrees.
            t->SetLocalEulerZ(t->localEulerZ() - fxRotateSpeed * dt);
        }
        magicToolProgressFillAmountAdd -= step;
    }
    // A full meter starts again from empty, and what went past 1 is dropped: 0.98 plus 0.05 gives
    // 0, not 0.03. Charge still pending goes on filling from there.
    if (imageMagicToolProgress && imageMagicToolProgress->fillAmount >= 1) imageMagicToolProgress->fillAmount = 0;
}

void UIBottom::LateUpdate() { KeepSpawnPointOnButton(); }

void UIBottom::KeepSpawnPointOnButton() {
    if (spawnPoint_ && btnGiftbox) spawnPoint_->SetPosition(hudbottom::WorldPointOf(btnGiftbox->gameObject()));
    if (chargeHit_) chargeHit_->transform()->SetPosition(EffectCenter());
}

// A click counts only while the board waits for a swap and a rewarded video is ready; otherwise it
// does nothing. The box is opened by the success callback, not here.
void UIBottom::OnGiftBox() {
    if (!board || board->state != GameState::WaitUserSwap) return;
    AdmobManager* ads = AdmobManager::Instance.get();
    if (!ads || !ads->CheckAdmob_RewardAvailable()) return;
    ads->ShowRewardVideoAds(*this, [this] { WatchVideo_Success(); }, [this] { WatchVideo_Failse(); });
}

void UIBottom::WatchVideo_Success() {
    // The box may have gone while the video played, hence the test. The event is sent either way,
    // with level 0 when there is no loader.
    if (giftBox) giftBox->OnClick();
    const int level = LevelLoader::Instance ? LevelLoader::Instance->level : 0;
    DesignEvent("WatchAdsSuccess_OpenGiftBox:Level_" + std::to_string(level));
}

void UIBottom::OnHit() {
    if (!effectChargeHit) return;
    // Stopped first so that a hit during a running burst starts it anew.
    effectChargeHit->Stop();
    effectChargeHit->Play();
}

engine::Vector3 UIBottom::EffectCenter() const {
    if (effectCenter) return hudbottom::WorldPointOf(effectCenter.get());
    return MagicToolProgressPosition();
}

engine::Vector3 UIBottom::MagicToolProgressPosition() const {
    return imageMagicToolProgress ? hudbottom::WorldPointOf(imageMagicToolProgress->gameObject()) : engine::Vector3{};
}

// A null box takes the offer back by disabling the button.
void UIBottom::SetGiftbox(GiftBoxView* box) {
    giftBox = engine::Ref<GiftBoxView>(box);
    if (box) box->canClick = true;
    SetInteractable(btnGiftbox, box != nullptr);
}

void UIBottom::GiftboxOpened(GiftBoxView* box) {
    // The comparison keeps an earlier box that opens late from disabling the button for the box
    // that replaced it.
    if (giftBox.get() == box) SetInteractable(btnGiftbox, false);
}

void UIBottom::ShowCoinTip() {
    if (textTipCoin) {
        textTipCoin->gameObject()->SetActive(true);
        TipText::FlyOn(textTipCoin.get());
    }
    if (imageTipText) {
        imageTipText->gameObject()->SetActive(true);
        TipText::FlyOn(imageTipText.get());
    }
    // The coins are paid even if the bar lacks both tip parts.
    if (GameDataManager* data = GameDataManager::Instance.get()) data->SetCoinCount(data->CoinCount() + kGiftboxCoins);
}

ENGINE_REGISTER_COMPONENT(UIBottom)
