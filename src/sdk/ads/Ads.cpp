/*
 * Passes ad requests from the game to the ad network and the network's answers back to the game's
 * handlers. A load or a full-screen show hands the ad itself, as a shared pointer, to the network,
 * which later calls the ad's Notify operations; the load results set the loaded flag and then
 * raise the event or run the completion. Ads hold the network only weakly, and once it is gone a
 * load or full-screen show fails at once on the caller's thread.
 */
#include "sdk/ads/Ads.h"

#include <utility>

namespace sdk::ads {

const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app-open";
    }
    // Reached only for a value outside the enum, since the switch covers its formats.
    return "";
}

Ad::Ad(AdFormat format, std::string unitId, std::weak_ptr<AdNetwork> network)
    : format_(format), unitId_(std::move(unitId)), network_(std::move(network)) {}

void Ad::NotifyLoaded() { loaded_ = true; }
void Ad::NotifyFailedToLoad(const AdError&) { loaded_ = false; }

void Ad::StartLoad(const AdRequest& request) {
    request_ = request;
    // Cleared before the network is asked, so an earlier load does not count as ready while the
    // new one is under way.
    loaded_ = false;
    if (auto net = network()) {
        net->Load(shared_from_this(), request);
        return;
    }
    NotifyFailedToLoad({"no ad network", ""});
}

void Ad::StartShow() {
    if (auto net = network()) {
        net->Show(shared_from_this());
        return;
    }
    NotifyFailedToShow({"no ad network", ""});
}

std::shared_ptr<BannerView> BannerView::Create(std::weak_ptr<AdNetwork> network, std::string unitId, AdSize size,
                                               AdPosition position) {
    // The ad must be owned by a shared_ptr, because loading and showing call shared_from_this,
    // which throws otherwise.
    return std::make_shared<BannerView>(std::move(network), std::move(unitId), size, position);
}

BannerView::BannerView(std::weak_ptr<AdNetwork> network, std::string unitId, AdSize size, AdPosition position)
    : Ad(AdFormat::Banner, std::move(unitId), std::move(network)), size_(size), position_(position) {}

void BannerView::Show() {
    visible_ = true;
    if (auto net = network()) net->SetBannerVisible(std::static_pointer_cast<BannerView>(shared_from_this()), true);
}

void BannerView::Hide() {
    visible_ = false;
    if (auto net = network()) net->SetBannerVisible(std::static_pointer_cast<BannerView>(shared_from_this()), false);
}

void BannerView::NotifyLoaded() {
    Ad::NotifyLoaded();
    OnAdLoaded.Raise();
}

void BannerView::NotifyFailedToLoad(const AdError& error) {
    Ad::NotifyFailedToLoad(error);
    OnAdFailedToLoad.Raise(error);
}

void FullScreenAd::NotifyLoaded() {
    // The flag is set before the event, so a handler that shows the ad right away finds it loaded.
    Ad::NotifyLoaded();
    OnAdLoaded.Raise();
}

void FullScreenAd::NotifyFailedToLoad(const AdError& error) {
    Ad::NotifyFailedToLoad(error);
    OnAdFailedToLoad.Raise(error);
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::weak_ptr<AdNetwork> network, std::string unitId) {
    return std::make_shared<InterstitialAd>(std::move(network), std::move(unitId));
}

std::shared_ptr<RewardedAd> RewardedAd::Create(std::weak_ptr<AdNetwork> network, std::string unitId) {
    return std::make_shared<RewardedAd>(std::move(network), std::move(unitId));
}

void AppOpenAd::Load(std::weak_ptr<AdNetwork> network, std::string unitId, ScreenOrientation orientation,
                     const AdRequest& request, LoadCompletion completion) {
    auto ad = std::make_shared<AppOpenAd>(std::move(network), std::move(unitId), orientation);
    // Stored before the load starts: without a network StartLoad fails before it returns, and the
    // completion must already be there to hear it.
    ad->completion_ = std::move(completion);
    ad->StartLoad(request);
}

AppOpenAd::LoadCompletion AppOpenAd::TakeCompletion() {
    std::lock_guard lock(completionMutex_);
    // Empties the slot under the lock, so the completion runs at most once, and the caller runs it
    // after the lock is released.
    return std::exchange(completion_, nullptr);
}

void AppOpenAd::NotifyLoaded() {
    Ad::NotifyLoaded();
    if (auto done = TakeCompletion()) done(std::static_pointer_cast<AppOpenAd>(shared_from_this()), std::nullopt);
}

void AppOpenAd::NotifyFailedToLoad(const AdError& error) {
    Ad::NotifyFailedToLoad(error);
    if (auto done = TakeCompletion()) done(nullptr, error);
}

} // namespace sdk::ads
