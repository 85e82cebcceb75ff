#pragma once
// The map's top bar (coins, free coins, return) and bottom bar (settings, games services, play
// the newest level).
#include "engine/Behaviour.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class PopupOpener;

class UITopLevelSelect : public engine::Behaviour {
public:
    static constexpr int kSortingOrder = 50;
    engine::Ref<engine::Text> txtCoin;
    engine::Ref<PopupOpener> videoFreeCoinPopup;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RefreshView();
    void CoinButtonClick();
    void OnSubmitScoreClick() {}

private:
    bool subscribed_ = false;
};

class UIBottomLevelSelect : public engine::Behaviour {
public:
    static constexpr int kSortingOrder = 50;
    engine::Ref<engine::GameObject> objPanelGoogleServices;
    engine::Ref<engine::GameObject> objPanelSetting;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    // The level the play button offers: the newest one, within the levels the game has.
    static int CurrentLevel();

private:
    std::string googleServicesPath_, settingPath_;
};
