#pragma once
// Popups: a template whose root carries `Popup`, opened by a `PopupOpener` under "CanvasUI2" over
// a dimming background that fades in; closing plays the close animation, fades the background
// out and removes both after a fixed wait.
#include "engine/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"

#include <memory>
#include <string>

class Popup : public engine::Behaviour {
public:
    engine::Color backgroundColor{10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 0.6f};
    // When set, the background is drawn in white through this material.
    std::shared_ptr<engine::Material> m_pMatBlur;
    engine::Ref<engine::GameObject> m_background;

    static constexpr float kFadeIn = 0.4f;
    static constexpr float kFadeOut = 0.2f;
    static constexpr float kCloseWait = 0.5f;
    static constexpr float kClosedWait = 0.7f;
    static constexpr float kTargetPopupLife = 3.0f;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void OnDestroy() override;

    void Open();
    // "Close" animation, removed 0.5 s later.
    void Close();
    void CloseNoSound();
    // "Closed" animation, removed 0.7 s later.
    void Closed();
    void ClosedNoSound();
    bool closing() const { return closing_; }

private:
    void AddBackground();
    void CloseWith(const char* openState, const char* closeState, float wait, bool sound);
    engine::Routine IEDestroyAfter(float seconds);
    bool closing_ = false;
};

class PopupOpener : public engine::Behaviour {
public:
    // Template path of the popup.
    std::string popupPrefab;
    engine::Ref<engine::Canvas> m_canvas;

    void Configure(const nlohmann::json& settings) override;
    void Start() override;
    // Opens a new copy; returns it (nothing when the template or the canvas is missing).
    virtual engine::GameObject* OpenPopup(bool bIsPlaySound);
};

// Plays the click sound once the current frame has ended.
engine::Routine IEPlayClickSoundAtEndOfFrame();
