#include "services/ads/AdmobManager.h"

#include "data/level/LevelLoader.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "foundation/scenes/UICanvasLoading.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "services/standin/StandInCalls.h"

namespace {
const char* kService = "AdmobManager";
}

void AdmobManager::Awake() {
    if (!Instance.Claim(this)) return;
    engine::DontDestroyOnLoad(gameObject());
    // The loading canvas hides the banner while it covers the screen.
    UICanvasLoading::hideBannerAd = [] {
        if (Instance) Instance->ShowBanner(false);
    };
}

void AdmobManager::OnDestroy() {
    if (Instance.get() != this) return;
    Instance.Release(this);
    UICanvasLoading::hideBannerAd = nullptr;
}

void AdmobManager::ShowBanner(bool bShow) { StandInCalls::Record(kService, "ShowBanner", bShow ? "true" : "false"); }

std::string AdmobManager::ScreenPropertyValue(const std::string& sceneName, int level) {
    std::string value = "AND_" + sceneName;
    if (sceneName.find("Play") != std::string::npos) value += "_Level_" + std::to_string(level);
    return value;
}

void AdmobManager::firebase_AnalyticHitScreen() {
    int level = LevelLoader::Instance ? LevelLoader::Instance->level : 0;
    std::string value = ScreenPropertyValue(engine::SceneManager::GetActiveSceneName(), level);
    StandInCalls::Record(kService, "firebase_AnalyticHitScreen", value);
    sdk::AnalyticsSink::Write("analytics", "user_property", "Player_Current_Screen", {{"value", value}});
}

void AdmobManager::ShowAdAppOpenIfAvailable() { StandInCalls::Record(kService, "ShowAdAppOpenIfAvailable"); }

ENGINE_REGISTER_COMPONENT(AdmobManager)
