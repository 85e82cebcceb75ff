#pragma once
// The developer panel for trying levels: add coins, set the level progress, set the moves left
// in the running level, pass the running level. Its show/hide button appears only after the
// start screen's hidden entry was pressed enough times in this run, and only where the app
// settings enable the developer panel. Lives for the whole run; one instance.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

#include <optional>
#include <string>

class Board;

class UICheat : public engine::Behaviour {
public:
    static inline engine::SingleInstance<UICheat> Instance;

    engine::Ref<engine::Button> btnShowHide;
    engine::Ref<engine::GameObject> objPanelCheat;
    engine::Ref<engine::InputField> pInputCoin, pInputMove, pInputLevel;
    engine::Ref<Board> board;
    bool useCheat = true;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowButtonCheatNow();
    void OnClickBtn_ShowHide();
    void OnClickBtn_AddCoin();
    void OnClickBtn_UnlockLevel();
    void OnClickBtn_Set1Move();
    void OnPassGame();
    Board* GetBoard();

    // The whole-number value of a field, or nothing.
    static std::optional<int> ValueOf(const engine::InputField* field);

private:
    std::string showHidePath_ = "ButtonShowHide", panelPath_ = "PanelCheat";
    std::string coinPath_ = "PanelCheat/InputCoin", movePath_ = "PanelCheat/InputMove", levelPath_ = "PanelCheat/InputLevel";
};
