#pragma once
// The ads manager on a network of the test's own (FakeAds.h), past its first frame, with the app
// settings, the level holder and a fixed UTC clock.
#include "support/EngineFixture.h"
#include "support/FakeAds.h"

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
using testsupport::FakeAdNetwork;
using testsupport::FromNetworkThread;
using testsupport::SilentRemoteConfig;

class AdsFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fakeAds = std::make_unique<testsupport::FakeAdsInstalled>();
        network = fakeAds->network;
        now = std::chrono::system_clock::time_point(std::chrono::hours(480000));
        AdmobManager::utcClock = [this] { return now; };
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fakeAds.reset();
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

    std::unique_ptr<testsupport::FakeAdsInstalled> fakeAds;
    std::shared_ptr<FakeAdNetwork> network;
    std::chrono::system_clock::time_point now;
    ConfigureGame* settings = nullptr;
    LevelLoader* levels = nullptr;
    AdmobManager* manager = nullptr;
};

} // namespace adstest
