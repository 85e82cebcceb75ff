#pragma once
// The ads manager on a network of the test's own: loads and shows are recorded, and the test
// raises the ad events from a thread of its own, as a real network does. The manager then holds
// them until its next frame, when they run on the main thread in arrival order.
#include "support/EngineFixture.h"

#include "data/level/LevelLoader.h"
#include "data/settings/ConfigureGame.h"
#include "engine/SceneBuilder.h"
#include "sdk/ads/Ads.h"
#include "sdk/remote/RemoteConfig.h"
#include "services/ads/AdmobManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <thread>
#include <vector>

namespace adstest {

using namespace sdk::ads;

class FakeAdNetwork : public AdNetwork {
public:
    void Load(std::shared_ptr<Ad> ad, const AdRequest&) override {
        std::lock_guard lock(m_);
        loads.push_back(ad);
    }
    void Show(std::shared_ptr<Ad> ad) override {
        std::lock_guard lock(m_);
        ad->MarkShown();
        shows.push_back(ad);
    }
    int LoadsOf(AdFormat f) const {
        std::lock_guard lock(m_);
        int n = 0;
        for (auto& a : loads) n += a->format() == f;
        return n;
    }
    int ShowsOf(AdFormat f) const {
        std::lock_guard lock(m_);
        int n = 0;
        for (auto& a : shows) n += a->format() == f;
        return n;
    }
    template <class T> std::shared_ptr<T> LastLoaded(AdFormat f) const {
        std::lock_guard lock(m_);
        for (auto it = loads.rbegin(); it != loads.rend(); ++it)
            if ((*it)->format() == f) return std::static_pointer_cast<T>(*it);
        return nullptr;
    }

    std::vector<std::shared_ptr<Ad>> loads, shows;

private:
    mutable std::mutex m_;
};

// Runs `events` on a thread of its own and waits for it to end.
inline void FromNetworkThread(const std::function<void()>& events) {
    std::thread t(events);
    t.join();
}

// A remote-configuration service that answers nothing: the manager's remote settings stay out
// of the way of the ads tests.
class SilentRemoteConfig : public sdk::remote::RemoteConfigService {
public:
    void CheckDependenciesAsync(std::function<void(sdk::remote::DependencyStatus)>) override {}
    void SetDefaultsAsync(std::map<std::string, int64_t>) override {}
    void FetchAsync(std::chrono::seconds, std::function<void(sdk::remote::TaskStatus)>) override {}
    void ActivateAsync(std::function<void(bool)>) override {}
    int64_t GetLongValue(const std::string&) const override { return 0; }
    sdk::remote::ConfigInfo Info() const override { return {}; }
};

class AdsFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        network = std::make_shared<FakeAdNetwork>();
        AdmobManager::networkFactory = [n = network] { return n; };
        AdmobManager::remoteConfigFactory = [] { return std::make_shared<SilentRemoteConfig>(); };
        now = std::chrono::system_clock::time_point(std::chrono::hours(480000));
        AdmobManager::utcClock = [this] { return now; };
    }
    void TearDown() override {
        EngineFixture::TearDown();
        AdmobManager::networkFactory = nullptr;
        AdmobManager::remoteConfigFactory = nullptr;
        AdmobManager::utcClock = nullptr;
    }

    // The app settings and the level holder at `level`.
    void CreateSettings(int level) {
        settings = engine::GameObject::Create("ConfigureGame")->AddComponent<ConfigureGame>();
        levels = engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
        levels->level = level;
    }
    // The manager as the scene makes it, past its first frame.
    AdmobManager* CreateManager(nlohmann::json s = nlohmann::json::object()) {
        s["type"] = "AdmobManager";
        nlohmann::json desc = {{"name", "AdmobManager"}, {"components", nlohmann::json::array({s})}};
        engine::GameObject* go = engine::SceneBuilder::Build(desc, nullptr, "test");
        manager = go ? go->GetComponent<AdmobManager>() : nullptr;
        Step(1);
        return manager;
    }
    // Raises `events` from the network's side and lets the manager deliver them.
    void Deliver(const std::function<void()>& events) {
        FromNetworkThread(events);
        Step(1);
    }
    std::shared_ptr<RewardedAd> Rewarded() const { return network->LastLoaded<RewardedAd>(AdFormat::Rewarded); }
    std::shared_ptr<InterstitialAd> Interstitial() const { return manager->m_pInterstitialAds; }
    void LoadRewarded() {
        auto ad = Rewarded();
        Deliver([ad] { ad->NotifyLoaded(); });
    }
    void LoadInterstitial() {
        auto ad = Interstitial();
        Deliver([ad] { ad->NotifyLoaded(); });
    }

    std::shared_ptr<FakeAdNetwork> network;
    std::chrono::system_clock::time_point now;
    ConfigureGame* settings = nullptr;
    LevelLoader* levels = nullptr;
    AdmobManager* manager = nullptr;
};

} // namespace adstest
