/*
 * Runs one booster button. Awake finds the bar and the child parts and wires the clicks, Start
 * applies the lock, and RefreshView then draws the count from the player data. A press goes to the
 * bar, while Select and Deselect only switch the button's own highlight. The lock image's
 * visibility is shared state: Start sets it and RefreshView reads it to decide on the buy button.
 */
#include "screens/level/UIBoosterItem.h"

#include "screens/panels/PanelKit.h"

#include "board/controller/Booster.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

using namespace panelkit;

ENGINE_REGISTER_COMPONENT(UIBoosterItem)

namespace {
// Accepts a number or a name. Integers outside 0 to 3, unknown names and other JSON types become
// None, so 4 and "Bomb" both give None.
BoosterType ParseBoosterType(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        const int n = v.get<int>();
        return n >= 0 && n <= 3 ? static_cast<BoosterType>(n) : BoosterType::None;
    }
    if (!v.is_string()) return BoosterType::None;
    const std::string s = v.get<std::string>();
    if (s == "SingleDestroy") return BoosterType::SingleDestroy;
    if (s == "BombDestroy") return BoosterType::BombDestroy;
    if (s == "SameDestroy") return BoosterType::SameDestroy;
    return BoosterType::None;
}

// The search starts at the parent, so a canvas on the button itself does not count, and a disabled
// canvas is passed over.
bool CanvasAbove(const engine::GameObject* g) {
    for (const engine::GameObject* p = g->parentObject(); p; p = p->parentObject())
        if (auto* c = p->GetComponent<engine::Canvas>(); c && c->enabled()) return true;
    return false;
}

bool UseTestScreen() { return GameDataManager::Instance && GameDataManager::Instance->useTestScreen; }
} // namespace

// Can return null when the scene has no bar; OnBoost and OnBuy check for that before using it.
Booster* FindBoosterBar(const engine::GameObject* from) {
    Booster* bar = from ? from->GetComponentInParent<Booster>() : nullptr;
    return bar ? bar : engine::FindObjectOfType<Booster>();
}

int UIBoosterItem::UnlockLevel(BoosterType type) { return Booster::UnlockLevel(type); }

bool UIBoosterItem::LockedOn(BoosterType type, int level, bool useTestScreen) { return Booster::LockedOn(type, level, useTestScreen); }

bool UIBoosterItem::Locked() const { return Booster::LockedNow(boosterType); }

void UIBoosterItem::Configure(const nlohmann::json& s) {
    // An absent key keeps the present type, whereas a key with an unusable value sets it to None.
    if (s.contains("boosterType")) boosterType = ParseBoosterType(s["boosterType"]);
    effectPath_ = s.value("effect", effectPath_);
}

void UIBoosterItem::Awake() {
    // The bottom bar holds the booster bar on its canvas. A button with no canvas above it would
    // lay itself out over the whole screen: it stands down, and the keys still arm the boosters.
    if (!CanvasAbove(gameObject())) {
        engine::Log::Warning("UIBoosterItem: ", gameObject()->name(), " is on no interface canvas; the button is not shown");
        gameObject()->SetActive(false);
        // Leaving here means no part is looked up and no click is wired, so the references stay as
        // they were.
        return;
    }
    // A bar or an effect that was assigned beforehand is kept; the lookup only fills an empty
    // reference.
    if (!boosterScript) boosterScript = engine::Ref<Booster>(FindBoosterBar(gameObject()));
    if (!effect) effect = ObjectRef(this, effectPath_);
    SetShown(effect, false);
    btnBoost = PartAt<engine::Button>(this, "Content/ButtonBooster");
    btnBuy = PartAt<engine::Button>(this, "Content/ButtonBuy");
    btn = ObjectRef(this, "Content/Button");
    textAmount = PartAt<engine::Text>(this, "Content/Button/Text");
    imageItem = PartAt<engine::Image>(this, "Content/Image");
    imageLock = PartAt<engine::Image>(this, "Content/ImageLock");
    imgAnim = PartAt<engine::Animator>(this, "Content/Image");
    OnClick(btnBoost, [this] { OnBoost(); });
    OnClick(btnBuy, [this] { OnBuy(); });
    // The buy button stays hidden until RefreshView knows the count.
    SetShown(btnBuy.get(), false);
    if (imgAnim) imgAnim->SetEnabled(false);
}

void UIBoosterItem::Start() {
    // The lock is decided once per level; with the test levels the button stays as the scene made it.
    if (UseTestScreen()) return;
    // Locking hides the picture, the count's button and the buy button, leaving the lock image in
    // their place.
    if (Locked()) {
        SetShown(imageItem.get(), false);
        SetShown(btn, false);
        SetShown(btnBuy.get(), false);
        SetShown(imageLock.get(), true);
    } else {
        SetShown(imageLock.get(), false);
    }
    // The bar's first redraw may have come before the lock was known.
    RefreshView();
}

void UIBoosterItem::OnBoost() {
    PlayClick();
    // The lock is asked again on each press instead of being read from the lock image, so the
    // press does not depend on what Start has drawn.
    if (Locked()) return;
    if (boosterScript) boosterScript->OnBoosterClick(this);
}

// The purchase window belongs to the bar; without a bar or a window the press has no effect.
void UIBoosterItem::OnBuy() {
    if (boosterScript && boosterScript->buyPropsUI) boosterScript->buyPropsUI->Show(boosterType);
}

void UIBoosterItem::RefreshView() {
    if (GameDataManager* data = GameDataManager::Instance.get()) {
        switch (boosterType) {
        case BoosterType::SingleDestroy: amount = data->SingleBoosterCount(); break;
        case BoosterType::BombDestroy: amount = data->BombBoosterCount(); break;
        case BoosterType::SameDestroy: amount = data->SameBoosterCount(); break;
        // For a type without a counter the last amount stays, as it does when there is no player
        // data; it begins at 0.
        default: break;
        }
    }
    SetText(textAmount, std::to_string(amount));
    // A locked button never offers its buy button.
    const bool lockShown = imageLock && imageLock->gameObject()->activeSelf();
    // An amount of 0 shows the buy button and 3 hides it.
    if (!lockShown) SetShown(btnBuy.get(), amount <= 0);
}

// Enabling the animator sets the picture moving for as long as the booster is armed.
void UIBoosterItem::Select() {
    boosterOpened = true;
    SetShown(effect, true);
    if (imgAnim) imgAnim->SetEnabled(true);
}

void UIBoosterItem::Deselect() {
    boosterOpened = false;
    SetShown(effect, false);
    if (imgAnim) imgAnim->SetEnabled(false);
    // The animator sits on the same object as the picture and may stop partway through a change of
    // scale, so the normal size is put back by hand after it is disabled.
    if (imageItem) imageItem->transform()->SetLocalScale({1, 1, 1});
}
