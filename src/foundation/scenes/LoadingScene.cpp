/*
 * Finds five images by configured path, then runs a timed sequence over the overlay image. Awake
 * fills the image references that the coroutines use. IEStart sets the pace by fixed waits and
 * runs the two fades beside itself, so a missing image changes nothing in the timing.
 */
#include "foundation/scenes/LoadingScene.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/UIEvent.h"
#include "foundation/util/Yielders.h"

#include <nlohmann/json.hpp>

namespace {
// Same order as the refs array in Awake: paths_, this table and that array share one index.
const char* const kFields[5] = {"imgSplash", "imgBG", "imgLoadingBar", "imgFrameLoading", "imgFade"};
}

void LoadingScene::Configure(const nlohmann::json& s) {
    for (int i = 0; i < 5; ++i) paths_[i] = s.value(kFields[i], std::string());
}

void LoadingScene::Awake() {
    engine::Ref<engine::Image>* refs[5] = {&imgSplash, &imgBG, &imgLoadingBar, &imgFrameLoading, &imgFade};
    for (int i = 0; i < 5; ++i) {
        if (paths_[i].empty()) continue;
        engine::GameObject* go = engine::ResolveObjectPath(gameObject(), paths_[i]);
        if (!go) go = engine::GameObject::Find(paths_[i]);
        auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
        if (!image) engine::Log::Error("LoadingScene: no image at \"", paths_[i], "\" for ", kFields[i]);
        *refs[i] = engine::Ref<engine::Image>(image);
    }
}

void LoadingScene::Start() { StartCoroutine(IEStart()); }

engine::Routine LoadingScene::IEStart() {
    StartCoroutine(IEFadeIn());
    co_await Yielders::GetWaitForSeconds(kShowTime);
    StartCoroutine(IEFadeOut());
    // IEFadeOut adds one alpha per second, so this one-second wait gives it about the time it
    // needs; the load is asked for roughly 3.5 seconds after the start.
    co_await Yielders::GetWaitForSeconds(kAfterFadeOut);
    engine::SceneManager::LoadScene(kNextScene);
}

engine::Routine LoadingScene::IEFadeIn() {
    float alpha = 1;
    if (imgFade) imgFade->color = {0, 0, 0, alpha};
    while (alpha > 0) {
        co_await engine::NextFrame();
        alpha -= engine::Time::deltaTime();
        // The last step can overshoot: alpha 0.01 less a 0.02 frame gives -0.01, which is drawn as
        // 0.
        if (imgFade) imgFade->color = {0, 0, 0, alpha < 0 ? 0 : alpha};
    }
}

engine::Routine LoadingScene::IEFadeOut() {
    float alpha = 0;
    if (imgFade) imgFade->color = {0, 0, 0, alpha};
    while (alpha < 1) {
        co_await engine::NextFrame();
        alpha += engine::Time::deltaTime();
        if (imgFade) imgFade->color = {0, 0, 0, alpha > 1 ? 1 : alpha};
    }
}

engine::Routine LoadingScene::IELoading() {
    if (imgLoadingBar) imgLoadingBar->fillAmount = 0;
    for (int i = 0; i < kLoadingSteps; ++i) {
        if (imgLoadingBar) imgLoadingBar->fillAmount += 1.0f / kLoadingSteps;
        co_await Yielders::EndOfFrame();
    }
    engine::SceneManager::LoadScene(kNextScene);
}

ENGINE_REGISTER_COMPONENT(LoadingScene)
