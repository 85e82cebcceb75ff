/*
 * Lets one long-lived panel change the running game. Configure takes the child paths, Awake claims
 * the single instance, registers the button handlers by name and resolves the parts, and Start
 * decides what is visible. The number handlers share one path: ValueOf reads the field, an
 * unusable value or an absent target ends the call, and only then is the player data or the board
 * changed.
 */
#include "screens/cheat/UICheat.h"

#include "board/controller/Board.h"
#include "data/player/GameDataManager.h"
#include "data/settings/ConfigureGame.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/UIEvent.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <limits>

void UICheat::Configure(const nlohmann::json& s) {
    showHidePath_ = s.value("btnShowHide", showHidePath_);
    panelPath_ = s.value("objPanelCheat", panelPath_);
    coinPath_ = s.value("pInputCoin", coinPath_);
    movePath_ = s.value("pInputMove", movePath_);
    levelPath_ = s.value("pInputLevel", levelPath_);
}

void UICheat::Awake() {
    if (!Instance.Claim(this)) return;
    engine::DontDestroyOnLoad(gameObject());
    using Handler = void (UICheat::*)();
    const std::pair<const char*, Handler> handlers[] = {{"OnClickBtn_ShowHide", &UICheat::OnClickBtn_ShowHide},
                                                        {"OnClickBtn_AddCoin", &UICheat::OnClickBtn_AddCoin},
                                                        {"OnClickBtn_UnlockLevel", &UICheat::OnClickBtn_UnlockLevel},
                                                        {"OnClickBtn_Set1Move", &UICheat::OnClickBtn_Set1Move},
                                                        {"OnPassGame", &UICheat::OnPassGame}};
    for (const auto& entry : handlers) {
        // The member pointer is copied into the callback, because the handlers array is gone once
        // Awake returns.
        Handler fn = entry.second;
        RegisterInvokable(entry.first, [this, fn] { (this->*fn)(); });
    }
    auto object = [this](const std::string& path) { return engine::ResolveObjectPath(gameObject(), path); };
    // A path that leads to no object gives an empty reference, which ValueOf later treats like an
    // empty field.
    auto field = [&](const std::string& path) {
        engine::GameObject* g = object(path);
        return engine::Ref<engine::InputField>(g ? g->GetComponent<engine::InputField>() : nullptr);
    };
    if (engine::GameObject* g = object(showHidePath_)) btnShowHide = engine::Ref<engine::Button>(g->GetComponent<engine::Button>());
    objPanelCheat = engine::Ref<engine::GameObject>(object(panelPath_));
    pInputCoin = field(coinPath_);
    pInputMove = field(movePath_);
    pInputLevel = field(levelPath_);
}

void UICheat::Start() {
    // An object that lost the claim in Awake has resolved none of its parts and must not go on to
    // set up the panel.
    if (Instance.get() != this) return;
    if (objPanelCheat) objPanelCheat->SetActive(false);
    // Without player data the flag becomes false, and the button stays hidden whatever the app
    // settings say.
    useCheat = GameDataManager::Instance && GameDataManager::Instance->useCheatUI;
    if (btnShowHide) btnShowHide->gameObject()->SetActive(useCheat && ConfigureGame::DeveloperPanelEnabled());
}

void UICheat::OnDestroy() {
    Instance.Release(this);
}

// Leaves useCheat out of the decision, so it can show a button that Start has hidden.
void UICheat::ShowButtonCheatNow() {
    if (!ConfigureGame::DeveloperPanelEnabled()) return;
    if (btnShowHide) btnShowHide->gameObject()->SetActive(true);
}

void UICheat::OnClickBtn_ShowHide() {
    if (objPanelCheat) objPanelCheat->SetActive(!objPanelCheat->activeSelf());
}

std::optional<int> UICheat::ValueOf(const engine::InputField* field) {
    if (!field || field->text().empty()) return std::nullopt;
    const std::string& t = field->text();
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    // The parse must reach the end of the text, so "12a" yields nothing while "-5" yields -5. The
    // range check guards the cast where long is wider than int.
    if (!end || *end != '\0' || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

void UICheat::OnClickBtn_AddCoin() {
    auto v = ValueOf(pInputCoin.get());
    if (!v || !GameDataManager::Instance) return;
    // The entry is added to the present count: 100 coins and an entry of 50 ask for 150, and a
    // negative entry lowers the count.
    GameDataManager::Instance->SetCoinCount(GameDataManager::Instance->CoinCount() + *v);
}

void UICheat::OnClickBtn_UnlockLevel() {
    auto v = ValueOf(pInputLevel.get());
    if (!v || !GameDataManager::Instance) return;
    // Here the entry replaces the old progress instead of adding to it.
    GameDataManager::Instance->SetLevelProgress(*v);
}

void UICheat::OnClickBtn_Set1Move() {
    auto v = ValueOf(pInputMove.get());
    Board* b = GetBoard();
    if (!v || !b) return;
    b->SetMoveLeft(*v);
}

void UICheat::OnPassGame() {
    Board* b = GetBoard();
    if (!b) return;
    b->OneKeyPassGame();
    if (objPanelCheat) objPanelCheat->SetActive(false);
}

// Keeps the board between presses; the result can be null, so callers check it before use.
Board* UICheat::GetBoard() {
    // A board of a level that has ended is gone with its scene; look the running one up.
    if (!board || board->IsDestroyRequested()) board = engine::Ref<Board>(Board::Instance.get());
    return board.get();
}

ENGINE_REGISTER_COMPONENT(UICheat)
