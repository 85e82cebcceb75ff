#include "services/games/GooglePlayGameManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "services/standin/StandInCalls.h"

namespace {
const char* kService = "GooglePlayGameManager";

class ManagerHooks final : public IGamesServicesHooks {
public:
    explicit ManagerHooks(GooglePlayGameManager* m) : m_(m) {}
    bool IsLoggedIn() override { return GooglePlayGameManager::IsLoggedIn(); }
    void setLeaderboard_Coin(int coins) override { m_->setLeaderboard_Coin(coins); }
    void setLeaderboard_Star(int stars) override { m_->setLeaderboard_Star(stars); }
    void setUnlockAchievement(eTypeAchievement kind) override { m_->setUnlockAchievement(kind); }

private:
    GooglePlayGameManager* m_;
};
} // namespace

bool GooglePlayGameManager::IsLoggedIn() { return false; }

void GooglePlayGameManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Log::Info("GooglePlayGameManager: a second copy removes itself; the first stays");
        engine::Destroy(gameObject());
        return;
    }
    Instance = engine::Ref<GooglePlayGameManager>(this);
    engine::DontDestroyOnLoad(gameObject());
    hooks_ = std::make_unique<ManagerHooks>(this);
    GamesServicesHooks::Install(hooks_.get());
}

void GooglePlayGameManager::OnDestroy() {
    if (Instance.get() != this) return;
    Instance.reset();
    GamesServicesHooks::Install(nullptr);
    hooks_.reset();
}

void GooglePlayGameManager::Notify(const std::string& text) {
    strMes = text;
    OnAction_ShowNotif.Invoke();
}

void GooglePlayGameManager::SaveToCloud(const std::string& filename) {
    StandInCalls::Record(kService, "SaveToCloud", filename);
    if (!IsLoggedIn()) Notify("Loggin Failse");
}

void GooglePlayGameManager::LoadFromCloud() {
    StandInCalls::Record(kService, "LoadFromCloud");
    if (!IsLoggedIn()) Notify("Loggin Failse");
}

void GooglePlayGameManager::setLeaderboard_Coin(int coins) { StandInCalls::Record(kService, "setLeaderboard_Coin", std::to_string(coins)); }

void GooglePlayGameManager::setLeaderboard_Star(int iStar) { StandInCalls::Record(kService, "setLeaderboard_Star", std::to_string(iStar)); }

void GooglePlayGameManager::setUnlockAchievement(eTypeAchievement kind) {
    StandInCalls::Record(kService, "setUnlockAchievement", AchievementName(kind));
}

ENGINE_REGISTER_COMPONENT(GooglePlayGameManager)
