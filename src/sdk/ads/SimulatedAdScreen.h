#pragma once
// What the simulated ad network draws: a full-screen test ad with its kind, a countdown and a
// close button, and a test banner strip at the bottom of the screen. Both live on one canvas that
// survives scene switches and sits above every other canvas. In a headless run the ad closes by
// itself after its time.
//
// A full-screen ad covers the game as it does on a phone: while it is shown it takes every press
// and key (the back key closes it as its close button does), and the app counts as paused, so the
// game's clock stands still until it closes.
#include "engine/Behaviour.h"
#include "sdk/ads/SimulatedAdNetwork.h"

#include <functional>
#include <memory>

namespace engine {
class Text;
}

namespace sdk::ads {

// One full-screen test ad.
class SimulatedAdScreen : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "SimulatedAdScreen";
    static constexpr int kSortingOrder = 32000;

    // Builds the ad on the screen; nothing (and `closed(false)` at once) without an engine.
    static SimulatedAdScreen* Open(const AdPresentation& ad, std::function<void(bool completed)> closed);

    void Update() override;
    void OnDestroy() override;
    // The close button, and the back key: watched to the end of its countdown the ad counts as
    // completed, else as skipped.
    void Close();
    float elapsed() const { return elapsed_; }
    const AdPresentation& presentation() const { return ad_; }

private:
    void ShowCountdown();
    // Ends the cover: the input goes back to the game and the app resumes.
    void Uncover();
    AdPresentation ad_;
    int inputToken_ = 0;
    bool covering_ = false;
    std::function<void(bool)> closed_;
    engine::Ref<engine::Text> countdown_;
    float elapsed_ = 0;
    int shownSecond_ = -1;
    bool done_ = false;
};

// The test banner: shown while the tracked banner view is loaded and visible.
class SimulatedBannerStrip : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "SimulatedBanner";
    std::weak_ptr<BannerView> banner;
    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> strip_;
    int shownSize_ = -1;  // the size laid out, -1 while hidden
};

// The presenter the simulated network uses unless told otherwise.
class EngineAdPresenter : public AdPresenter {
public:
    void Present(const AdPresentation& ad, std::function<void(bool completed)> closed) override;
    // The network hands over the banner view it loads; the strip follows it.
    void TrackBanner(std::shared_ptr<BannerView> banner) override;
};

} // namespace sdk::ads
