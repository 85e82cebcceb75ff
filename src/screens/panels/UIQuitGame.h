#pragma once
// The quit confirmation: its backdrop and content fade in over about 0.3 s; its quit button quits
// the game. Nothing in the game opens it.
#include "foundation/ui/BaseUIPanel.h"

#include "engine/Routine.h"
#include "engine/ui/Selectable.h"

class UIQuitGame : public BaseUIPanel {
public:
    static constexpr float kBackdropAlpha = 152 / 255.0f;

    engine::Ref<engine::Button> btnQuit;

    void OnPanelCreated() override;
    void Show() override;
    UIType GetUIType() const override { return UIType::QuitGame; }
    void OnQuitButton();

private:
    engine::Routine AnimShow();
};

// A rating page: its rate button marks the rating as shown and closes; at the end of its hide
// animation it returns to the map, which then opens the next level's pre-level panel.
class RatePage : public BaseUIPanel {
public:
    engine::Ref<engine::Button> btnRate;

    void OnPanelCreated() override;
    void OnPanelFirstFrame() override;
    void OnClose() override;
    void OnFrameCloseComplete() override;
    UIType GetUIType() const override { return UIType::RatePage; }
    void OnBtnRate();

private:
    bool leaving_ = false;
};
