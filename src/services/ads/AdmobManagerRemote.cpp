// The ads manager's second duty: the remote settings (defaults, fetch, activation, copying the
// ten values) and the two analytics services.
#include "services/ads/AdmobManager.h"

#include "data/level/LevelLoader.h"
#include "data/settings/ConfigureGame.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "sdk/remote/HttpRemoteConfig.h"

#include <algorithm>
#include <cstdint>

using namespace sdk::remote;

namespace {

// Levels run from 1 to this; a level gate above it keeps its feature off.
constexpr int kLastLevel = 3000;

struct Range {
    int lo, hi;
};

// What each remote value may sensibly be. A cap of 0 means never; the rating and ad gates
// beyond the last level mean never; -1 switches the skip button off; the rating spacing is a
// divisor, so never 0. Any rating model is meaningful (0, 1, anything else: never).
Range RangeOf(const std::string& key) {
    // Searching backwards from position 0 tests a prefix, so the four MaxCount keys share this row
    // and a new key that starts the same way would join it.
    if (key.rfind("MaxCount", 0) == 0) return {0, 9999};
    if (key == "min_level_show_rate") return {0, kLastLevel};
    // One past the last level is allowed so that the gate can stand out of reach: a remote 5000
    // becomes 3001, while levels stop at 3000.
    if (key == "min_level_show_adsfull") return {1, kLastLevel + 1};
    if (key == "min_revive_show_skip_button") return {-1, 999};
    if (key == "max_rate_count") return {0, 999};
    if (key == "showrate_timenumber") return {1, 999};
    // This spans all 32-bit values, so a key without a row above, such as showrate_model, passes
    // the clamp unchanged.
    return {INT32_MIN, INT32_MAX};
}

} // namespace

// DisplayData asks the service for these same strings, so a renamed key has to change here, there
// and, if it has a row, in RangeOf. The defaults lie inside their ranges, so a default that is
// read back causes no warning.
const std::vector<std::pair<std::string, int>>& AdmobManager::RemoteDefaults() {
    static const std::vector<std::pair<std::string, int>> table = {
        {"MaxCountMenuHome", 999},      {"MaxCountMenuWin", 1},        {"MaxCountMenuLose", 1},
        {"MaxCountPause", 999},         {"min_level_show_rate", 15},   {"min_level_show_adsfull", 5},
        {"min_revive_show_skip_button", 1}, {"max_rate_count", 5},     {"showrate_model", 1},
        {"showrate_timenumber", 8},
    };
    return table;
}

// A factory, when set, takes precedence and may return null, which ends the setup quietly.
// Otherwise the HTTP service gets the configured URL, or an empty one without app settings. The
// rest runs through callbacks: dependency check, defaults, fetch, activation, copy.
void AdmobManager::StartRemoteSettings() {
    if (remoteConfigFactory) {
        remote_ = remoteConfigFactory();
    } else {
        std::string url = ConfigureGame::Instance ? ConfigureGame::Instance->strRemoteConfigURL : std::string();
        auto http = std::make_shared<HttpRemoteConfig>(url);
        if (utcClock) http->SetClock(utcClock);
        remote_ = http;
    }
    if (!remote_) return;
    // The callback holds the service weakly, so a service that stores its own callback is not kept
    // alive by it. The inbox is shared, so a late callback still has a valid place to post.
    std::weak_ptr<RemoteConfigService> service = remote_;
    std::shared_ptr<MainThreadInbox> inbox = inbox_;
    auto status = dependencyStatus_;
    engine::Ref<AdmobManager> self(this);
    remote_->CheckDependenciesAsync([service, inbox, status, self](DependencyStatus s) {
        status->store(s);
        if (s == DependencyStatus::Available) InitializeFirebase(service, inbox, self);
        else engine::Log::Error("Could not resolve all Firebase dependencies: ", DependencyStatusName(s));
    });
}

void AdmobManager::InitializeFirebase(const std::weak_ptr<RemoteConfigService>& weak,
                                      const std::shared_ptr<MainThreadInbox>& inbox, const engine::Ref<AdmobManager>& self) {
    // Locking keeps the service alive for the length of this call. If it is gone already, neither
    // the defaults nor the fetch is started.
    std::shared_ptr<RemoteConfigService> service = weak.lock();
    if (!service) return;
    std::map<std::string, int64_t> defaults;
    for (auto& [key, value] : RemoteDefaults()) defaults[key] = value;
    service->SetDefaultsAsync(std::move(defaults));
    engine::Log::Info("RemoteConfig configured and ready!");
    FetchDataAsync(*service, inbox, self);
}

void AdmobManager::FetchDataAsync(RemoteConfigService& service, const std::shared_ptr<MainThreadInbox>& inbox,
                                  const engine::Ref<AdmobManager>& self) {
    engine::Log::Info("Fetching data...");
    // The callback does no more than post, because it may run off the main thread. The manager
    // handle is tested inside the posted work, at the moment that work runs.
    service.FetchAsync(std::chrono::seconds(0), [inbox, self](TaskStatus task) {
        inbox->Post([self, task] {
            if (AdmobManager* m = self.get()) m->FetchComplete(task);
        });
    });
}

// The task status chooses the first log line and nothing else; the service's record of its last
// fetch decides what follows. Success alone leads on to DisplayData, so after a failed or pending
// fetch the settings keep their values.
void AdmobManager::FetchComplete(TaskStatus task) {
    if (task == TaskStatus::Canceled) engine::Log::Info("Fetch canceled.");
    else if (task == TaskStatus::Faulted) engine::Log::Info("Fetch encountered an error.");
    else engine::Log::Info("Fetch completed successfully!");
    if (!remote_) return;
    ConfigInfo info = remote_->Info();
    switch (info.lastFetchStatus) {
    case LastFetchStatus::Success: {
        std::shared_ptr<MainThreadInbox> inbox = inbox_;
        engine::Ref<AdmobManager> self(this);
        // The activation result is ignored: DisplayData is posted either way and reads whatever
        // the service then holds.
        remote_->ActivateAsync([inbox, self](bool) {
            inbox->Post([self] {
                if (AdmobManager* m = self.get()) m->DisplayData();
            });
        });
        engine::Log::Info("Remote data loaded and ready (last fetch time ", UtcText(info.fetchTime), ").");
        break;
    }
    case LastFetchStatus::Failure:
        if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
            engine::Log::Info("Fetch throttled until ", UtcText(info.throttledEndTime));
        else if (info.lastFetchFailureReason == FetchFailureReason::Error)
            engine::Log::Info("Fetch failed for unknown reason");
        break;
    case LastFetchStatus::Pending: engine::Log::Info("Latest Fetch call still pending."); break;
    }
}

// Six values go to the app settings and four to the manager's own caps. Without app settings the
// six are skipped with a warning, and the caps are still copied.
void AdmobManager::DisplayData() {
    if (!remote_) return;
    // Narrows first and clamps second: 4294967297 has the low bits 1 and reads as 1, while -5 for
    // min_revive_show_skip_button becomes -1 with a warning. The warning shows the narrowed
    // number.
    auto read = [&](const std::string& key) {
        // The value's low 32 bits, as the service hands out 64-bit integers.
        auto low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(remote_->GetLongValue(key))));
        Range r = RangeOf(key);
        int v = std::clamp<int>(low, r.lo, r.hi);
        if (v != low) engine::Log::Warning("Remote setting ", key, " = ", low, " is out of range; using ", v);
        return v;
    };
    if (ConfigureGame* c = ConfigureGame::Instance.get()) {
        c->iMinLevel_ShowRate = read("min_level_show_rate");
        c->iMax_RateCount = read("max_rate_count");
        c->iShowRate_Model = read("showrate_model");
        c->iShowRate_TimeNumber = read("showrate_timenumber");
        c->iMinLevel_ShowAdsFull = read("min_level_show_adsfull");
        c->iMinRevive_ShowSkipButton = read("min_revive_show_skip_button");
    } else {
        engine::Log::Warning("Remote settings: no app settings to copy into");
    }
    m_nMaxCountMenuHome = read("MaxCountMenuHome");
    m_nMaxCountMenuWin = read("MaxCountMenuWin");
    m_nMaxCountMenuLose = read("MaxCountMenuLose");
    m_nMaxCountPause = read("MaxCountPause");
}

// --- analytics ---

namespace {
// Winning level 12 gives Complete_Level the text "Win_level_12". Without app settings the version
// is sent as an empty text.
void LogLevelComplete(const char* event, const char* prefix, int level) {
    std::string version = ConfigureGame::Instance ? ConfigureGame::Instance->strAppVersion_AND : std::string();
    sdk::Analytics::LogEvent(event, {{"Version", version},
                                     {"Complete_Level", prefix + std::to_string(level)},
                                     {"Devices_Model", engine::Application::deviceModel()}});
}
} // namespace

void AdmobManager::firebase_AnalyticLogEvent_WIN(int iLevel) { LogLevelComplete("AND_LevelComplete_WIN", "Win_level_", iLevel); }

void AdmobManager::firebase_AnalyticLogEvent_LOSE(int iLevel) {
    LogLevelComplete("AND_LevelComplete_LOSE", "Lose_level_", iLevel);
}

// The search is case-sensitive: "PlayScene" at level 7 gives "AND_PlayScene_Level_7", while "Map"
// gives "AND_Map" and ignores the level.
std::string AdmobManager::ScreenPropertyValue(const std::string& sceneName, int level) {
    std::string value = "AND_" + sceneName;
    if (sceneName.find("Play") != std::string::npos) value += "_Level_" + std::to_string(level);
    return value;
}

void AdmobManager::firebase_AnalyticHitScreen() {
    int level = LevelLoader::Instance ? LevelLoader::Instance->level : 0;
    sdk::Analytics::SetUserProperty("Player_Current_Screen",
                                    ScreenPropertyValue(engine::SceneManager::GetActiveSceneName(), level));
}
