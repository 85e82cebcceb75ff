/*
 * Plays the part of an ad network: it decides the result of each load by a random draw and passes
 * shown ads to a presenter. Load and Show post the ad's Notify calls to the worker, whose tasks
 * hold the ad by shared pointer until they have run. One full-screen ad can be up at a time;
 * presenting_ is set in Show and cleared in Closed, which the presenter reaches through its
 * callback. The mutex guards the configuration and the random generator.
 */
#include "sdk/ads/SimulatedAdNetwork.h"

#include "engine/Log.h"
#include "sdk/ads/SimulatedAdScreen.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace sdk::ads {

SimulatedAdConfig SimulatedAdConfig::FromJson(const nlohmann::json& s, SimulatedAdConfig c) {
    if (!s.is_object()) return c;
    // Checks the type before reading the value, then the range, and leaves the field as it was on
    // failure. The cast goes to the field's own type, so a seed of 7.9 becomes 7.
    auto number = [&](const char* key, auto& field, double lo, double hi) {
        auto it = s.find(key);
        if (it == s.end()) return;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi) {
            engine::Log::Error("Simulated ad network: setting ", key, " must be a number from ", lo, " to ", hi,
                               "; keeping ", field);
            return;
        }
        field = static_cast<std::decay_t<decltype(field)>>(it->get<double>());
    };
    number("latency", c.latencySeconds, 0, 60);
    number("fillRate", c.fillRate, 0, 1);
    number("adSeconds", c.adSeconds, 0.1, 120);
    number("seed", c.seed, 0, 4294967295.0);
    if (auto it = s.find("autoClose"); it != s.end()) {
        if (it->is_boolean()) c.autoClose = it->get<bool>();
        else engine::Log::Error("Simulated ad network: setting autoClose must be true or false");
    }
    if (auto it = s.find("outcome"); it != s.end()) {
        std::string v = it->is_string() ? it->get<std::string>() : "";
        if (v == "watch") c.outcome = Outcome::Watch;
        else if (v == "skip") c.outcome = Outcome::Skip;
        else if (v == "fail") c.outcome = Outcome::FailToShow;
        else engine::Log::Error("Simulated ad network: outcome must be \"watch\", \"skip\" or \"fail\"");
    }
    return c;
}

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdConfig config, std::unique_ptr<AdPresenter> presenter)
    : config_(config),
      random_(config.seed ? config.seed : std::random_device{}()),
      presenter_(presenter ? std::move(presenter) : std::make_unique<EngineAdPresenter>()) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

SimulatedAdConfig SimulatedAdNetwork::config() const {
    std::lock_guard lock(mutex_);
    return config_;
}

void SimulatedAdNetwork::SetConfig(const SimulatedAdConfig& config) {
    std::lock_guard lock(mutex_);
    bool reseed = config.seed != config_.seed;
    config_ = config;
    // A change to seed 0 leaves the generator running from where it is.
    if (reseed && config.seed) random_.seed(config.seed);
}

void SimulatedAdNetwork::Load(std::shared_ptr<Ad> ad, const AdRequest&) {
    if (ad->format() == AdFormat::Banner) presenter_->TrackBanner(std::static_pointer_cast<BannerView>(ad));
    double latency;
    bool filled;
    {
        std::lock_guard lock(mutex_);
        latency = config_.latencySeconds;
        // The draw is at least 0 and below 1, so a rate of 1 always fills and a rate of 0 never
        // does. It is made now, so a later SetConfig does not change this load.
        filled = std::uniform_real_distribution<double>(0, 1)(random_) < config_.fillRate;
    }
    worker_.Post(
        [ad, filled] {
            if (filled) ad->NotifyLoaded();
            else ad->NotifyFailedToLoad({"No fill.", "simulated ad network: no ad for unit " + ad->unitId()});
        },
        latency);
}

void SimulatedAdNetwork::Show(std::shared_ptr<Ad> ad) {
    SimulatedAdConfig c = config();
    auto fail = [&](std::string why) {
        worker_.Post([ad, why] { ad->NotifyFailedToShow({why, "simulated ad network"}); });
    };
    if (ad->format() == AdFormat::Banner) return;
    // Tested before MarkShown, so an ad refused here keeps its load and can be shown later.
    if (presenting_) return fail("Another ad is on screen.");
    if (!ad->IsLoaded()) return fail("The ad is not ready yet.");
    ad->MarkShown();
    if (c.outcome == SimulatedAdConfig::Outcome::FailToShow) return fail("The simulated network failed to show the ad.");

    // Must come before Present, which may call back before it returns when there is no screen; set
    // afterwards, the flag would stay true and block later ads.
    presenting_ = true;
    worker_.Post([ad] {
        ad->NotifyOpened();
        ad->NotifyImpression();
        ad->NotifyPaid({"USD", kPaidMicros});
    });
    AdPresentation p;
    p.format = ad->format();
    p.unitId = ad->unitId();
    p.seconds = c.adSeconds;
    // With 5 seconds, Watch closes at 5 and counts as completed, while Skip closes at 2.5 and does
    // not.
    if (c.autoClose) p.closeAfter = c.outcome == SimulatedAdConfig::Outcome::Watch ? c.adSeconds : c.adSeconds * 0.5f;
    // Weak, so an open ad does not keep the network alive. The network must itself be owned by a
    // shared_ptr, or this is empty and the close goes unreported.
    std::weak_ptr<SimulatedAdNetwork> self = weak_from_this();
    presenter_->Present(p, [self, ad](bool completed) {
        if (auto net = self.lock()) net->Closed(ad, completed);
    });
}

void SimulatedAdNetwork::Closed(const std::shared_ptr<Ad>& ad, bool completed) {
    presenting_ = false;
    worker_.Post([ad, completed] {
        // The reward is raised before the close, so a close handler can already know whether it
        // was earned.
        if (completed && ad->format() == AdFormat::Rewarded) ad->NotifyReward({"coins", 1});
        ad->NotifyClosed();
    });
}


} // namespace sdk::ads
