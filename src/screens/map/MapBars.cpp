/*
 * Wires the two bars of the map screen to their panels and to the player's record. Each bar raises
 * its canvas in Awake, finds its buttons by path and attaches what they do; a button that is not
 * found is left out. The top bar writes the coin count in Start and again on the refresh message
 * until it is destroyed. The bottom bar opens panels found by path and leads the play button
 * through LevelLoader to the level panel.
 */
#include "screens/map/MapBars.h"

#include "screens/panels/UILevelInfo.h"


#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/ui/UIEvent.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "foundation/events/Messenger.h"
#include "foundation/ui/Popup.h"
#include "foundation/ui/UIManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {
// Null when the path or the button on it is missing; the callers test for that.
engine::Button* ButtonAt(engine::Component* self, const char* path) {
    engine::Transform* t = self->transform()->Find(path);
    return t ? t->GetComponent<engine::Button>() : nullptr;
}

// Uses the object's own canvas or adds one, and turns on overrideSorting so that the bar is sorted
// by the order given here. Both bars pass 50.
void SortAbove(engine::Component* self, int order) {
    auto* canvas = self->GetComponent<engine::Canvas>();
    if (!canvas) canvas = self->gameObject()->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
}

void OpenFreeCoins() {
    if (UIManager::Instance) UIManager::Instance->ShowPanel(UIType::Store);
}
} // namespace

void UITopLevelSelect::Awake() {
    SortAbove(this, kSortingOrder);
    if (auto* b = ButtonAt(this, "ButtonFreeCoin")) b->onClick.AddListener(OpenFreeCoins);
    if (auto* b = ButtonAt(this, "Coin/btnPlusCoin")) b->onClick.AddListener(OpenFreeCoins);
    if (engine::Transform* t = transform()->Find("Coin/Text")) txtCoin = engine::Ref<engine::Text>(t->GetComponent<engine::Text>());
    if (auto* b = ButtonAt(this, "Button_SubmitScore")) b->onClick.AddListener([this] { OnSubmitScoreClick(); });
    // Used by CoinButtonClick; when the bar has no such component the click opens nothing.
    videoFreeCoinPopup = engine::Ref<PopupOpener>(GetComponent<PopupOpener>());
}

void UITopLevelSelect::Start() {
    Messenger::AddListener(MessageEvents::UI_Refresh, Callback::Of<UITopLevelSelect>(this, &UITopLevelSelect::RefreshView));
    // Remembers that the listener was added, so that OnDestroy removes it only then. A callback
    // left behind would still name a destroyed bar.
    subscribed_ = true;
    if (txtCoin && GameDataManager::Instance) txtCoin->text = std::to_string(GameDataManager::Instance->CoinCount());
}

void UITopLevelSelect::OnDestroy() {
    if (!subscribed_) return;
    Messenger::RemoveListener(MessageEvents::UI_Refresh, Callback::Of<UITopLevelSelect>(this, &UITopLevelSelect::RefreshView));
    subscribed_ = false;
}

void UITopLevelSelect::RefreshView() {
    if (!GameDataManager::Instance) return;
    int coins = GameDataManager::Instance->CoinCount();
    engine::Log::Info("UITopLevelSelect: coins ", coins);
    if (txtCoin) txtCoin->text = std::to_string(coins);
}

void UITopLevelSelect::CoinButtonClick() {
    // One free-coin popup at a time: while an object of this name is found, a further click does
    // nothing.
    if (engine::GameObject::Find("FreeCoinByVideo(Clone)")) return;
    if (videoFreeCoinPopup) videoFreeCoinPopup->OpenPopup(true);
}

// The paths start empty and are resolved in Awake, so they must be set before it. A path left
// empty gives no panel, and its button then does nothing.
void UIBottomLevelSelect::Configure(const nlohmann::json& s) {
    googleServicesPath_ = s.value("objPanelGoogleServices", googleServicesPath_);
    settingPath_ = s.value("objPanelSetting", settingPath_);
}

int UIBottomLevelSelect::CurrentLevel() {
    if (!GameDataManager::Instance) return 1;
    // Progress 21 in a game of 20 levels gives 20, and progress 0 gives 1. The outer max also
    // holds the result at 1 when the total is 0.
    return std::max(1, std::min(GameDataManager::Instance->LevelProgress(), GameDataManager::Instance->totalLevelNum));
}

void UIBottomLevelSelect::Awake() {
    SortAbove(this, kSortingOrder);
    // A path from this bar, or "/NAME" for a scene root (the games-services panel is a canvas of
    // its own), shown or not.
    auto object = [this](const std::string& path) -> engine::Ref<engine::GameObject> {
        if (path.empty()) return nullptr;
        if (path[0] != '/') return engine::Ref<engine::GameObject>(engine::ResolveObjectPath(gameObject(), path));
        engine::GameObject* found = nullptr;
        // For "/Panel" this takes the root named "Panel". The first match wins, and a root already
        // due to be destroyed is passed over, so the button does not hold on to a panel that is
        // going away.
        if (engine::Engine* e = engine::Engine::Current())
            for (auto& root : e->roots())
                if (!found && root->name() == path.substr(1) && !root->IsDestroyRequested()) found = root.get();
        return engine::Ref<engine::GameObject>(found);
    };
    objPanelGoogleServices = object(googleServicesPath_);
    objPanelSetting = object(settingPath_);
    if (auto* b = ButtonAt(this, "ButtonGoogleServices"))
        b->onClick.AddListener([this] {
            if (objPanelGoogleServices) objPanelGoogleServices->SetActive(true);
        });
    if (auto* b = ButtonAt(this, "BtnSetting"))
        b->onClick.AddListener([this] {
            if (objPanelSetting) objPanelSetting->SetActive(true);
        });
    if (auto* b = ButtonAt(this, "btnPlayLevelCurrent")) {
        // Labelled once, when the bar is made.
        int level = CurrentLevel();
        if (auto* label = b->GetComponentInChildren<engine::Text>(true)) label->text = "PLAY lv " + std::to_string(level);
        b->onClick.AddListener([] {
            // Worked out anew at each click, so the level loaded follows the player's progress at
            // that moment and not the number on the label. The panel opens only if the load
            // succeeds.
            int level = CurrentLevel();
            if (LevelLoader::Instance && LevelLoader::Instance->LoadLevel(level, false)) UILevelInfo::Open();
        });
    }
}

ENGINE_REGISTER_COMPONENT(UITopLevelSelect)
ENGINE_REGISTER_COMPONENT(UIBottomLevelSelect)
