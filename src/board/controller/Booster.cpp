/*
 * Turns presses on the booster bar into one armed value, `boosterType`. Configure stores child
 * paths, Awake resolves them to glows and buttons, and Start finds the board, the popup and the
 * item views, so Configure has to come before Awake for its paths to count. A press on an item
 * view goes through OnBoosterClick, which also tracks the open view; a press on one of the bar's
 * own buttons goes through OwnButtonClick, which also drives the glow and respects the swap lock.
 * Both end in OpenBuy when the player owns none of that booster.
 */
#include "board/controller/Booster.h"

#include "board/controller/Board.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/events/Messenger.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/ParticleSystem.h"

#include <nlohmann/json.hpp>

ENGINE_REGISTER_COMPONENT(Booster)

namespace {
// Without player data the amount counts as 0, so a press leads to the buy popup instead of arming.
int Owned(BoosterType type) {
    GameDataManager* data = GameDataManager::Instance.get();
    return data ? data->GetBoosterItemAmount(type) : 0;
}
} // namespace

// A key that is missing or not a string leaves its path as it was, and Awake treats an empty path
// as a part the bar does not have.
void Booster::Configure(const nlohmann::json& s) {
    auto text = [&](const char* key, std::string& out) {
        if (s.contains(key) && s[key].is_string()) out = s[key].get<std::string>();
    };
    text("fxHammer", paths_.fxHammer);
    text("fxBomb", paths_.fxBomb);
    text("fxSame", paths_.fxSame);
    text("btnSingleBooster", paths_.btnSingle);
    text("btnBombBooster", paths_.btnBomb);
    text("btnSameBooster", paths_.btnSame);
}

void Booster::Awake() {
    // An empty path gives null silently; a path that is set but finds nothing is logged as well,
    // since that points to a wrong setting.
    auto part = [this](const std::string& path) -> engine::GameObject* {
        if (path.empty()) return nullptr;
        engine::Transform* t = transform()->Find(path);
        if (!t) engine::Log::Error("Booster: no part at \"", path, "\"");
        return t ? t->gameObject() : nullptr;
    };
    // The handler is passed as a member pointer so that one lambda serves the three buttons. The
    // listener is attached together with the lookup.
    auto button = [&](const std::string& path, void (Booster::*handler)()) -> engine::Ref<engine::Button> {
        engine::GameObject* g = part(path);
        engine::Button* b = g ? g->GetComponent<engine::Button>() : nullptr;
        if (b) b->onClick.AddListener([this, handler] { (this->*handler)(); });
        return engine::Ref<engine::Button>(b);
    };
    // References that are already set win over the paths and are not looked up.
    if (!fxHammer) fxHammer = part(paths_.fxHammer);
    if (!fxBomb) fxBomb = part(paths_.fxBomb);
    if (!fxSame) fxSame = part(paths_.fxSame);
    if (!btnSingleBooster) btnSingleBooster = button(paths_.btnSingle, &Booster::OnSingleBoosterClick);
    if (!btnBombBooster) btnBombBooster = button(paths_.btnBomb, &Booster::OnBombBoosterClick);
    if (!btnSameBooster) btnSameBooster = button(paths_.btnSame, &Booster::OnSameBoosterClick);
}

void Booster::Start() {
    if (!board) board = engine::FindObjectOfType<Board>();
    // The buy popup waits inactive until a booster is offered: look under the bar, then anywhere.
    if (!buyPropsUI) buyPropsUI = gameObject()->GetComponentInChildren<UIBuyPropsView>(true);
    if (!buyPropsUI)
        if (engine::Engine* e = engine::Engine::Current())
            e->ForEachObject([this](engine::GameObject* g) {
                // The walk goes on after a match, so the test on buyPropsUI keeps the first popup
                // found. An object already asked to be destroyed is passed over.
                if (!buyPropsUI && !g->IsDestroyRequested()) buyPropsUI = g->GetComponent<UIBuyPropsView>();
            }, true);
    if (boosterItems.empty())
        for (UIBoosterItemView* item : engine::FindObjectsOfType<UIBoosterItemView>()) boosterItems.emplace_back(item);
    Messenger::AddListener(MessageEvents::UI_Refresh, Callback::Of<Booster>(this, &Booster::RefreshView));
    subscribed_ = true;
    // Draws the current amounts once, as refresh messages sent before the subscription were not
    // received.
    RefreshView();
}

void Booster::OnDestroy() {
    // An object can be destroyed before its Start has run, so the flag guards the removal. The
    // callback names the same object and method as in Start, so that it matches the one added
    // there.
    if (subscribed_) Messenger::RemoveListener(MessageEvents::UI_Refresh, Callback::Of<Booster>(this, &Booster::RefreshView));
}

// With SingleDestroy open, a press on an owned BombDestroy view moves both the selection and
// `boosterType` to it, and a second press on that view returns to None. A press on a view with
// none owned leaves the armed booster untouched.
void Booster::OnBoosterClick(UIBoosterItemView* uIBoosterItem) {
    if (!uIBoosterItem) return;
    // Closing the open view comes before the help step and the ownership test, so it neither moves
    // the help on nor needs a booster in stock.
    if (uIBoosterItem == currentOpenBooster.get()) {
        currentOpenBooster.reset();
        boosterType = BoosterType::None;
        DeselectAllBooster();
        return;
    }
    AdvanceHelp();
    if (Owned(uIBoosterItem->boosterType) <= 0) {
        OpenBuy(uIBoosterItem->boosterType);
        return;
    }
    currentOpenBooster = uIBoosterItem;
    boosterType = uIBoosterItem->boosterType;
    // Clearing has to come before Select, or the new view would lose its mark as well.
    DeselectAllBooster();
    uIBoosterItem->Select();
}

void Booster::DeselectAllBooster() {
    for (auto& item : boosterItems)
        if (item) item->Deselect();
}

// The object is switched on before its particle systems play, and StopEffect stops them before
// switching it off. Null is accepted, because EffectOf gives null for a booster without a glow.
void Booster::StartEffect(engine::GameObject* effect) {
    if (!effect) return;
    effect->SetActive(true);
    for (engine::ParticleSystem* ps : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Play();
}

void Booster::StopEffect(engine::GameObject* effect) {
    if (!effect) return;
    for (engine::ParticleSystem* ps : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Stop();
    effect->SetActive(false);
}

void Booster::RefreshView() {
    for (auto& item : boosterItems)
        if (item) item->RefreshView();
}

engine::GameObject* Booster::EffectOf(BoosterType type) const {
    switch (type) {
    case BoosterType::SingleDestroy: return fxHammer.get();
    case BoosterType::BombDestroy: return fxBomb.get();
    case BoosterType::SameDestroy: return fxSame.get();
    default: return nullptr;
    }
}

int Booster::UnlockLevel(BoosterType type) {
    switch (type) {
    case BoosterType::SingleDestroy: return 7;
    case BoosterType::BombDestroy: return 8;
    case BoosterType::SameDestroy: return 16;
    default: return 0;
    }
}

// SameDestroy opens at 16, so level 15 is locked and level 16 is not.
bool Booster::LockedOn(BoosterType type, int level, bool useTestScreen) { return !useTestScreen && level < UnlockLevel(type); }

// Without a level loader the level counts as 0, which locks the three boosters that have an unlock
// level unless the test switch is on.
bool Booster::LockedNow(BoosterType type) {
    const bool testScreen = GameDataManager::Instance && GameDataManager::Instance->useTestScreen;
    return LockedOn(type, LevelLoader::Instance ? LevelLoader::Instance->level : 0, testScreen);
}

void Booster::OwnButtonClick(BoosterType type) {
    // The glow follows the press even when the steps below leave the armed booster as it was.
    if (boosterType == type) StopEffect(EffectOf(type));
    else StartEffect(EffectOf(type));
    // The help step and the click sound come before the ownership test, so they also happen for a
    // press that ends in the popup.
    AdvanceHelp();
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundButtonClick();
    if (Owned(type) <= 0) {
        OpenBuy(type);
        return;
    }
    // While the turn holds the swap lock the bar's own buttons leave the armed booster alone.
    if (board && board->swapLock()) return;
    // Pressing the armed type again gives None; another type replaces the armed one directly.
    boosterType = boosterType == type ? BoosterType::None : type;
}

void Booster::OnSingleBoosterClick() { OwnButtonClick(BoosterType::SingleDestroy); }
void Booster::OnBombBoosterClick() { OwnButtonClick(BoosterType::BombDestroy); }
void Booster::OnSameBoosterClick() { OwnButtonClick(BoosterType::SameDestroy); }

void Booster::SetBoosterType(BoosterType type) {
    // The glow is looked up by the old type, so it must be stopped before the assignment below.
    if (type == BoosterType::None) StopEffect(EffectOf(boosterType));
    boosterType = type;
}

// Clears the bar's own state; the owned amount is not lowered here.
void Booster::BoostUsed() {
    currentOpenBooster.reset();
    boosterType = BoosterType::None;
    DeselectAllBooster();
}

void Booster::OpenBuy(BoosterType type) {
    if (buyPropsUI) buyPropsUI->Show(type);
    else engine::Log::Warning("Booster: no buy-boosters popup in the scene; none owned, nothing armed");
}

void Booster::AdvanceHelp() {
    if (!inHelp) return;
    // The flag is cleared before the help view is looked up, so one setting of inHelp moves the
    // help at most one step, even when no view is found.
    inHelp = false;
    UINewbieHelpView* help = board ? board->newbieHelpUI.get() : nullptr;
    if (!help) help = engine::FindObjectOfType<UINewbieHelpView>();
    if (help) help->NextHelpStep();
}
