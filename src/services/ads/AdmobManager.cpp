#include "services/ads/AdmobManager.h"

#include "data/level/LevelLoader.h"
#include "data/settings/ConfigureGame.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "foundation/scenes/UICanvasLoading.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "services/standin/StandInCalls.h"

namespace {
const char* kService = "AdmobManager";

const char* PlaceName(ShowAdsMenu place) {
    switch (place) {
    case ShowAdsMenu::MainMenu: return "MainMenu";
    case ShowAdsMenu::Map: return "Map";
    case ShowAdsMenu::WorldSelect: return "WorldSelect";
    case ShowAdsMenu::Gameplay: return "Gameplay";
    case ShowAdsMenu::Win: return "Win";
    case ShowAdsMenu::Lose: return "Lose";
    case ShowAdsMenu::UpLevel: return "UpLevel";
    case ShowAdsMenu::Pause: return "Pause";
    case ShowAdsMenu::FreeCoin: return "FreeCoin";
    }
    return "?";
}
} // namespace

bool AdsAction::Run() const {
    if (!fn_) return false;
    if (bound_ && owner_.expired()) {
        engine::Log::Info("Admob: the rewarded video's caller is gone; its callback is dropped");
        return false;
    }
    fn_();
    return true;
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

bool AdmobManager::CanShowAd() {
    if (!LevelLoader::Instance || !ConfigureGame::Instance) return false;
    return LevelLoader::Instance->level >= ConfigureGame::Instance->iMinLevel_ShowAdsFull;
}

void AdmobManager::ShowInterstitialAds(ShowAdsMenu place) { StandInCalls::Record(kService, "ShowInterstitialAds", PlaceName(place)); }

bool AdmobManager::CheckVideoAdsAvailable() { return Instance && standInVideoLoaded && !showing_; }

void AdmobManager::ShowVideoAds(std::function<void()> ok, std::function<void()> fail) {
    if (!CheckVideoAdsAvailable()) return;
    StandInCalls::Record(kService, "ShowVideoAds");
    pendingOk_ = AdsAction(std::move(ok));
    pendingSkip_ = AdsAction(std::move(fail));
    showing_ = true;
    standInVideoLoaded = false;
}

void AdmobManager::ShowVideoAds(const engine::Object& owner, std::function<void()> ok, std::function<void()> fail) {
    if (!CheckVideoAdsAvailable()) return;
    StandInCalls::Record(kService, "ShowVideoAds");
    pendingOk_ = AdsAction(owner, std::move(ok));
    pendingSkip_ = AdsAction(owner, std::move(fail));
    showing_ = true;
    standInVideoLoaded = false;
}

bool AdmobManager::FinishStandInVideo(bool rewarded) {
    if (!showing_) return false;
    showing_ = false;
    AdsAction run = rewarded ? pendingOk_ : pendingSkip_;
    pendingOk_ = {};
    pendingSkip_ = {};
    run.Run();
    return true;
}

void AdmobManager::LogLevelComplete(const std::string& operation, const std::string& event, int level) {
    StandInCalls::Record(kService, operation, std::to_string(level));
    std::string version = ConfigureGame::Instance ? ConfigureGame::Instance->strAppVersion_AND : std::string();
    sdk::AnalyticsSink::Write("analytics", "event", event, {{"params", {{"Version", version}, {"Level", std::to_string(level)}}}});
}

void AdmobManager::firebase_AnalyticLogEvent_WIN(int iLevel) { LogLevelComplete("firebase_AnalyticLogEvent_WIN", "AND_LevelComplete_WIN", iLevel); }
void AdmobManager::firebase_AnalyticLogEvent_LOSE(int iLevel) { LogLevelComplete("firebase_AnalyticLogEvent_LOSE", "AND_LevelComplete_LOSE", iLevel); }

ENGINE_REGISTER_COMPONENT(AdmobManager)
