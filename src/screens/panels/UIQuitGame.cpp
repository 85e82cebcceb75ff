/*
 * Wires two small panels to their scene objects and carries out what their buttons ask for.
 * UIQuitGame fades its backdrop and content in together from a coroutine, and its button ends the
 * application. RatePage animates in on its first frame; its button records the rating and starts
 * the hide animation, and the scene switch waits for that animation's end in OnFrameCloseComplete.
 */
#include "screens/panels/UIQuitGame.h"

#include "screens/panels/PanelKit.h"

#include "data/level/Configure.h"
#include "data/player/InitScript.h"
#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/scenes/LoadingManager.h"
#include "screens/map/LevelSelectSceneController.h"

using namespace panelkit;

void UIQuitGame::OnPanelCreated() {
    BaseUIPanel::OnPanelCreated();
    btnQuit = PartAt<engine::Button>(this, "Content/ButtonQuit");
    OnClick(btnQuit, [this] { OnQuitButton(); });
}

void UIQuitGame::OnQuitButton() { engine::Application::Quit(); }

void UIQuitGame::Show() { StartCoroutine(AnimShow()); }

engine::Routine UIQuitGame::AnimShow() {
    auto* backdrop = GetComponent<engine::Image>();
    engine::GameObject* content = ObjectAt(this, "Content");
    engine::CanvasGroup* group = content ? content->GetComponent<engine::CanvasGroup>() : nullptr;
    // The fade drives a CanvasGroup, so the content gets one if its layout has none.
    if (content && !group) group = content->AddComponent<engine::CanvasGroup>();
    float a = 0;
    if (backdrop) backdrop->color = {0, 0, 0, 0};
    if (group) group->alpha = 0;
    // The value climbs by 2 per second towards 152/255, about 0.596. Dividing by that target
    // brings the content to full opacity just as the backdrop reaches its partial one.
    while (a < kBackdropAlpha) {
        a += 2 * engine::Time::deltaTime();
        if (backdrop) backdrop->color.a = a;
        if (group) group->alpha = a / kBackdropAlpha;
        co_await engine::NextFrame();
    }
}

void RatePage::OnPanelCreated() {
    BaseUIPanel::OnPanelCreated();
    btnRate = PartAt<engine::Button>(this, "Content/ButtonRate");
    OnClick(btnRate, [this] { OnBtnRate(); });
}

void RatePage::OnPanelFirstFrame() {
    BaseUIPanel::OnPanelFirstFrame();
    AnimShow();
}

void RatePage::OnBtnRate() {
    InitScript::SetFirstShowRate();
    OnClose();
}

void RatePage::OnClose() { AnimHide(); }

void RatePage::OnFrameCloseComplete() {
    // The end of the hide animation leaves once; a second end (the animation played again) does
    // not switch again.
    if (leaving_) return;
    leaving_ = true;
    // The win flag is set in the load callback, and only if the loaded scene has a map controller.
    LoadingManager::Instance()->LoadScene(Configure::LevelSelect, [](const std::string&, LoadSceneMode) {
        if (engine::FindObjectOfType<LevelSelectSceneController>()) LevelSelectSceneController::win = true;
    });
}

ENGINE_REGISTER_COMPONENT(UIQuitGame)
ENGINE_REGISTER_COMPONENT(RatePage)
