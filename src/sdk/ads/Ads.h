#pragma once
// The advertising SDK as the game uses it: a banner view, interstitials, rewarded ads and app-open
// ads, each loaded with an ad request and raising its events from the ad network's thread. The
// network behind them is an `AdNetwork`: the simulated one of the desktop build, or a fake in
// tests. Ad objects are shared: the network keeps the ones it is working on alive until their
// events have been raised.
#include "sdk/ads/AdEvent.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk::ads {

struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

struct AdError {
    std::string message;
    std::string responseInfo;
};

struct AdValue {
    std::string currencyCode;
    int64_t value = 0;  // in millionths of the currency
};

struct Reward {
    std::string type;
    double amount = 0;
};

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
enum class AdSize { Banner, SmartBanner };
enum class AdPosition { Top, Bottom };
enum class ScreenOrientation { Portrait, Landscape };

const char* AdFormatName(AdFormat format);

class AdNetwork;

// What every ad object shares. The Notify operations are the network's side: it calls them from
// its own thread, and each raises the ad's event of that name.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    Ad(AdFormat format, std::string unitId, std::weak_ptr<AdNetwork> network);
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    // A load finished and the ad has not been shown since.
    bool IsLoaded() const { return loaded_.load(); }
    const AdRequest& lastRequest() const { return request_; }

    virtual void NotifyLoaded();
    virtual void NotifyFailedToLoad(const AdError& error);
    virtual void NotifyOpened() {}
    virtual void NotifyClosed() {}
    virtual void NotifyFailedToShow(const AdError&) {}
    virtual void NotifyReward(const Reward&) {}
    virtual void NotifyImpression() {}
    virtual void NotifyPaid(const AdValue&) {}
    // The network took the loaded ad for a show.
    void MarkShown() { loaded_ = false; }

protected:
    void StartLoad(const AdRequest& request);
    void StartShow();
    std::shared_ptr<AdNetwork> network() const { return network_.lock(); }

private:
    AdFormat format_;
    std::string unitId_;
    std::weak_ptr<AdNetwork> network_;
    std::atomic<bool> loaded_{false};
    AdRequest request_;
};

class BannerView : public Ad {
public:
    static std::shared_ptr<BannerView> Create(std::weak_ptr<AdNetwork> network, std::string unitId, AdSize size,
                                              AdPosition position);
    BannerView(std::weak_ptr<AdNetwork> network, std::string unitId, AdSize size, AdPosition position);

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool visible() const { return visible_.load(); }

    void LoadAd(const AdRequest& request) { StartLoad(request); }
    void Show();
    void Hide();

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;

    void NotifyLoaded() override;
    void NotifyFailedToLoad(const AdError& error) override;

private:
    AdSize size_;
    AdPosition position_;
    std::atomic<bool> visible_{true};
};

// What interstitials and rewarded ads share: loaded again and again, shown full screen.
class FullScreenAd : public Ad {
public:
    using Ad::Ad;

    void LoadAd(const AdRequest& request) { StartLoad(request); }
    void Show() { StartShow(); }

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<const AdError&> OnAdFailedToShow;
    AdEvent<const AdValue&> OnPaidEvent;

    void NotifyLoaded() override;
    void NotifyFailedToLoad(const AdError& error) override;
    void NotifyOpened() override { OnAdOpening.Raise(); }
    void NotifyClosed() override { OnAdClosed.Raise(); }
    void NotifyFailedToShow(const AdError& error) override { OnAdFailedToShow.Raise(error); }
    void NotifyPaid(const AdValue& value) override { OnPaidEvent.Raise(value); }
};

class InterstitialAd : public FullScreenAd {
public:
    static std::shared_ptr<InterstitialAd> Create(std::weak_ptr<AdNetwork> network, std::string unitId);
    InterstitialAd(std::weak_ptr<AdNetwork> network, std::string unitId)
        : FullScreenAd(AdFormat::Interstitial, std::move(unitId), std::move(network)) {}
};

class RewardedAd : public FullScreenAd {
public:
    static std::shared_ptr<RewardedAd> Create(std::weak_ptr<AdNetwork> network, std::string unitId);
    RewardedAd(std::weak_ptr<AdNetwork> network, std::string unitId)
        : FullScreenAd(AdFormat::Rewarded, std::move(unitId), std::move(network)) {}

    AdEvent<const Reward&> OnUserEarnedReward;
    void NotifyReward(const Reward& reward) override { OnUserEarnedReward.Raise(reward); }
};

class AppOpenAd : public Ad {
public:
    // Gives the loaded ad, or nothing and the error, from the network's thread.
    using LoadCompletion = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
    static void Load(std::weak_ptr<AdNetwork> network, std::string unitId, ScreenOrientation orientation,
                     const AdRequest& request, LoadCompletion completion);
    AppOpenAd(std::weak_ptr<AdNetwork> network, std::string unitId, ScreenOrientation orientation)
        : Ad(AdFormat::AppOpen, std::move(unitId), std::move(network)), orientation_(orientation) {}

    ScreenOrientation orientation() const { return orientation_; }
    void Show() { StartShow(); }

    AdEvent<> OnAdDidDismissFullScreenContent;
    AdEvent<const AdError&> OnAdFailedToPresentFullScreenContent;
    AdEvent<> OnAdDidPresentFullScreenContent;
    AdEvent<> OnAdDidRecordImpression;
    AdEvent<const AdValue&> OnPaidEvent;

    void NotifyLoaded() override;
    void NotifyFailedToLoad(const AdError& error) override;
    void NotifyOpened() override { OnAdDidPresentFullScreenContent.Raise(); }
    void NotifyClosed() override { OnAdDidDismissFullScreenContent.Raise(); }
    void NotifyFailedToShow(const AdError& error) override { OnAdFailedToPresentFullScreenContent.Raise(error); }
    void NotifyImpression() override { OnAdDidRecordImpression.Raise(); }
    void NotifyPaid(const AdValue& value) override { OnPaidEvent.Raise(value); }

private:
    ScreenOrientation orientation_;
    std::mutex completionMutex_;
    LoadCompletion completion_;
    LoadCompletion TakeCompletion();
};

// The network behind the ad objects. Load and Show are called on the main thread; the network
// answers later, from its own thread, through the ad's Notify operations.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void Load(std::shared_ptr<Ad> ad, const AdRequest& request) = 0;
    // Shows a loaded full-screen ad (or raises its failure to show).
    virtual void Show(std::shared_ptr<Ad> ad) = 0;
    // A banner's visibility changed.
    virtual void SetBannerVisible(std::shared_ptr<BannerView> /*banner*/, bool /*visible*/) {}
};

} // namespace sdk::ads
