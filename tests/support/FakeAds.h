#pragma once
// An ad network of the test's own for the ads manager (FakeAdsInstalled below): loads and
// shows are recorded, banner visibility too, and the test raises the ad events itself, from a
// thread of its own as a real network does (FromNetworkThread). The manager holds them until its
// next frame, when they run on the main thread in arrival order. With `fill` set, every load
// succeeds at once.
#include "sdk/ads/Ads.h"
#include "sdk/ads/SimulatedAdNetwork.h"
#include "sdk/remote/RemoteConfig.h"
#include "services/ads/AdmobManager.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class FakeAdNetwork : public sdk::ads::AdNetwork {
public:
    void Load(std::shared_ptr<sdk::ads::Ad> ad, const sdk::ads::AdRequest&) override {
        {
            std::lock_guard lock(m_);
            loads.push_back(ad);
        }
        if (fill) ad->NotifyLoaded();
    }
    void Show(std::shared_ptr<sdk::ads::Ad> ad) override {
        std::lock_guard lock(m_);
        ad->MarkShown();
        shows.push_back(ad);
    }
    int LoadsOf(sdk::ads::AdFormat f) const {
        std::lock_guard lock(m_);
        int n = 0;
        for (auto& a : loads) n += a->format() == f;
        return n;
    }
    int ShowsOf(sdk::ads::AdFormat f) const {
        std::lock_guard lock(m_);
        int n = 0;
        for (auto& a : shows) n += a->format() == f;
        return n;
    }
    template <class T> std::shared_ptr<T> LastLoaded(sdk::ads::AdFormat f) const {
        std::lock_guard lock(m_);
        for (auto it = loads.rbegin(); it != loads.rend(); ++it)
            if ((*it)->format() == f) return std::static_pointer_cast<T>(*it);
        return nullptr;
    }

    void SetBannerVisible(std::shared_ptr<sdk::ads::BannerView>, bool visible) override {
        std::lock_guard lock(m_);
        bannerVisibility.push_back(visible);
    }

    std::vector<std::shared_ptr<sdk::ads::Ad>> loads, shows;
    std::vector<bool> bannerVisibility;  // each Show (true) and Hide (false) of a banner view
    bool fill = false;

private:
    mutable std::mutex m_;
};

// Runs `events` on a thread of its own and waits for it to end.
inline void FromNetworkThread(const std::function<void()>& events) {
    std::thread t(events);
    t.join();
}

// A remote-configuration service that answers nothing: the manager's remote settings stay out
// of the way of the tests.
class SilentRemoteConfig : public sdk::remote::RemoteConfigService {
public:
    void CheckDependenciesAsync(std::function<void(sdk::remote::DependencyStatus)>) override {}
    void SetDefaultsAsync(std::map<std::string, int64_t>) override {}
    void FetchAsync(std::chrono::seconds, std::function<void(sdk::remote::TaskStatus)>) override {}
    void ActivateAsync(std::function<void(bool)>) override {}
    int64_t GetLongValue(const std::string&) const override { return 0; }
    sdk::remote::ConfigInfo Info() const override { return {}; }
};

// While it lives, every ads manager made talks to `network` and its remote settings stay silent.
struct FakeAdsInstalled {
    std::shared_ptr<FakeAdNetwork> network = std::make_shared<FakeAdNetwork>();
    FakeAdsInstalled() {
        AdmobManager::networkFactory = [n = network] { return n; };
        AdmobManager::remoteConfigFactory = [] { return std::make_shared<SilentRemoteConfig>(); };
    }
    ~FakeAdsInstalled() {
        AdmobManager::networkFactory = nullptr;
        AdmobManager::remoteConfigFactory = nullptr;
    }
    FakeAdsInstalled(const FakeAdsInstalled&) = delete;
    FakeAdsInstalled& operator=(const FakeAdsInstalled&) = delete;
};

// The desktop build's own simulated network, with its ad screen, for tests through what a player
// sees: loads answer at once and fill; a shown ad waits for its close button or the back key. Call
// before the ads manager is made (it takes the network when it wakes).
inline std::shared_ptr<sdk::ads::SimulatedAdNetwork> UseSimulatedAds(float adSeconds = 5) {
    sdk::ads::SimulatedAdConfig c;
    c.latencySeconds = 0;
    c.fillRate = 1;
    c.adSeconds = adSeconds;
    c.autoClose = false;
    c.seed = 1;
    auto network = std::make_shared<sdk::ads::SimulatedAdNetwork>(c);
    AdmobManager::networkFactory = [network] { return network; };
    return network;
}

} // namespace testsupport
