#pragma once
// The desktop build's ad network. It serves no real ads: a load succeeds or fails after a set
// latency by a fill rate, and a shown interstitial, rewarded video or app-open ad is a test screen
// with a countdown and a close button (see SimulatedAdScreen). Every event is raised from the
// network's own thread, as a real network does, so the game's hand-over to the main thread is
// exercised for real.
#include "sdk/ads/Ads.h"
#include "sdk/async/TimedWorker.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <random>

namespace sdk::ads {

struct SimulatedAdConfig {
    enum class Outcome { Watch, Skip, FailToShow };
    // Seconds from a load request to its result.
    double latencySeconds = 1.0;
    // Share of loads that succeed, 0..1.
    double fillRate = 1.0;
    // What a shown full-screen ad does when it closes by itself: watched to the end, closed
    // half-way (no reward), or failing to show at all.
    Outcome outcome = Outcome::Watch;
    // Length of a full-screen ad (its countdown).
    float adSeconds = 5;
    // Close by itself after its time (headless runs); otherwise it waits for its close button.
    bool autoClose = false;
    // Seed of the fill decisions; 0 picks one at random.
    uint32_t seed = 0;

    // Reads the fields present in `settings` ("latency", "fillRate", "outcome": "watch" | "skip" |
    // "fail", "adSeconds", "autoClose", "seed"); bad values are logged and keep `base`'s.
    static SimulatedAdConfig FromJson(const nlohmann::json& settings, SimulatedAdConfig base);
};

// One full-screen ad on screen.
struct AdPresentation {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    float seconds = 5;      // the countdown
    float closeAfter = -1;  // closes by itself after this long; below 0 waits for the close button
};

// Puts ads on the screen; called on the main thread.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // `closed(completed)` runs on the main thread when the ad goes; `completed` says whether its
    // countdown ran out first.
    virtual void Present(const AdPresentation& ad, std::function<void(bool completed)> closed) = 0;
    // A banner view starts loading; the presenter draws it while it is loaded and visible.
    virtual void TrackBanner(std::shared_ptr<BannerView> /*banner*/) {}
};

class SimulatedAdNetwork final : public AdNetwork, public std::enable_shared_from_this<SimulatedAdNetwork> {
public:
    // Without a presenter the ads go on the engine's screen (SimulatedAdScreen).
    explicit SimulatedAdNetwork(SimulatedAdConfig config, std::unique_ptr<AdPresenter> presenter = nullptr);
    ~SimulatedAdNetwork() override;

    void Load(std::shared_ptr<Ad> ad, const AdRequest& request) override;
    void Show(std::shared_ptr<Ad> ad) override;

    SimulatedAdConfig config() const;
    void SetConfig(const SimulatedAdConfig& config);
    // A full-screen ad is on screen.
    bool presenting() const { return presenting_.load(); }
    // Waits until every event due now has been raised (tests).
    void Flush() { worker_.Flush(); }

    // What a paid event reports for one shown ad.
    static constexpr int64_t kPaidMicros = 1500;

private:
    void Closed(const std::shared_ptr<Ad>& ad, bool completed);

    mutable std::mutex mutex_;
    SimulatedAdConfig config_;
    std::mt19937 random_;
    std::unique_ptr<AdPresenter> presenter_;
    std::atomic<bool> presenting_{false};
    TimedWorker worker_;  // last: stops before the rest goes
};

} // namespace sdk::ads
