/*
 * Draws the simulated ads on a canvas of their own, built from JSON descriptions. A full-screen ad
 * captures input and reports a pause when it opens, counts down in Update, and ends through Close
 * or OnDestroy; done_ makes sure that only one of them reports the result, and covering_ that
 * input and pause are given back once. The banner works by polling instead: a strip looks at its
 * banner view in each LateUpdate and shows, hides or resizes itself to match.
 */
#include "sdk/ads/SimulatedAdScreen.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneBuilder.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace sdk::ads {
namespace {

using nlohmann::json;

// Builds the "rect" part of an object description; the pivot defaults to the centre.
json Rect(json anchorMin, json anchorMax, json size, json position, json pivot = {0.5, 0.5}) {
    return {{"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"size", size}, {"position", position}, {"pivot", pivot}};
}

json TextObject(const std::string& name, const std::string& text, int size, const std::string& color, json rect,
                bool bold = false) {
    return {{"name", name},
            {"rect", rect},
            {"components",
             json::array({{{"type", "Text"},
                           {"text", text},
                           {"fontSize", size},
                           {"fontStyle", bold ? "Bold" : "Normal"},
                           {"alignment", "MiddleCenter"},
                           {"color", color}}})}};
}

const char* Title(AdFormat f) {
    switch (f) {
    case AdFormat::Rewarded: return "Rewarded video";
    case AdFormat::AppOpen: return "App-open ad";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Banner: return "Banner";
    }
    return "";
}

// The canvas the network draws on, made on first use in the running engine.
engine::GameObject* Host() {
    // Kept between calls so that full-screen ads and the banner strip share one canvas. While it
    // is empty, each call tries to build the canvas again, so a call made before the engine runs
    // does no lasting harm.
    static engine::Ref<engine::GameObject> host;
    if (host) return host.get();
    if (!engine::Engine::Current()) return nullptr;
    json desc = {{"name", "SimulatedAdNetwork"},
                 {"components",
                  json::array({{{"type", "Canvas"}, {"renderMode", "ScreenSpaceOverlay"}, {"sortingOrder", SimulatedAdScreen::kSortingOrder}},
                               {{"type", "CanvasScaler"},
                                {"uiScaleMode", "ScaleWithScreenSize"},
                                {"referenceResolution", {540, 960}},
                                {"matchWidthOrHeight", 1},
                                {"screenMatchMode", "Expand"}}})}};
    engine::GameObject* g = engine::SceneBuilder::Build(desc, nullptr, "simulated ad network");
    if (!g) return nullptr;
    // Keeps the canvas, and an ad open on it, through a scene change.
    engine::DontDestroyOnLoad(g);
    host = engine::Ref<engine::GameObject>(g);
    return g;
}

} // namespace

// Builds the ad's objects, attaches the screen component and starts the countdown. When nothing
// can be shown it returns null after calling closed(false), so the network still learns that the
// ad is over and accepts the next one.
SimulatedAdScreen* SimulatedAdScreen::Open(const AdPresentation& ad, std::function<void(bool)> closed) {
    engine::GameObject* host = Host();
    if (!host) {
        engine::Log::Warning("Simulated ad network: no screen to show the ad on");
        if (closed) closed(false);
        return nullptr;
    }
    // Anchor and pivot are both the top right corner, so the 84 by 84 button sits 24 units in from
    // each edge.
    json close = {{"name", "ButtonClose"},
                  {"rect", Rect({1, 1}, {1, 1}, {84, 84}, {-24, -24}, {1, 1})},
                  {"components", json::array({{{"type", "Image"}, {"color", "#e0502a"}}, {{"type", "Button"}}})},
                  {"children", json::array({TextObject("Label", "X", 44, "#ffffff", {{"stretch", true}}, true)})}};
    // The text rows are anchored to both sides of the card, so their width is relative to it: -40
    // on a card 460 wide gives 420.
    json card = {{"name", "Card"},
                 {"rect", Rect({0.5, 0.5}, {0.5, 0.5}, {460, 520}, {0, 20})},
                 {"components", json::array({{{"type", "Image"}, {"color", "#2b4a6f"}}})},
                 {"children",
                  json::array({TextObject("Badge", "TEST AD", 26, "#ffd35c", Rect({0, 1}, {1, 1}, {-40, 50}, {0, -30}, {0.5, 1}), true),
                               TextObject("Title", Title(ad.format), 44, "#ffffff", Rect({0, 1}, {1, 1}, {-40, 70}, {0, -90}, {0.5, 1}), true),
                               {{"name", "Picture"},
                                {"rect", Rect({0.5, 0.5}, {0.5, 0.5}, {150, 150}, {0, 10})},
                                {"components", json::array({{{"type", "Image"}, {"color", "#d9964a"}}})}},
                               TextObject("Note", "Simulated ad network: no real ad", 22, "#c8d6e5",
                                          Rect({0, 0}, {1, 0}, {-40, 40}, {0, 110}, {0.5, 0})),
                               TextObject("Countdown", "", 32, "#ffffff", Rect({0, 0}, {1, 0}, {-40, 60}, {0, 36}, {0.5, 0}), true)})}};
    json desc = {{"name", kObjectName},
                 {"rect", {{"stretch", true}}},
                 {"components", json::array({{{"type", "Image"}, {"color", "#101820"}}})},
                 {"children", json::array({card, close})}};
    engine::GameObject* g = engine::SceneBuilder::Build(desc, host->transform(), "simulated ad");
    if (!g) {
        if (closed) closed(false);
        return nullptr;
    }
    auto* screen = g->AddComponent<SimulatedAdScreen>();
    screen->ad_ = ad;
    screen->closed_ = std::move(closed);
    screen->inputToken_ = engine::Input::Capture();
    // Records that input and pause are now held, which Uncover checks before giving them back.
    screen->covering_ = true;
    engine::Application::NotifyPause(true);
    if (auto* t = g->transform()->Find("Card/Countdown"))
        screen->countdown_ = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
    if (auto* b = g->transform()->Find("ButtonClose")) {
        if (auto* button = b->gameObject()->GetComponent<engine::Button>()) {
            // The listener holds a Ref and tests it, so a click that comes after the screen is
            // gone does nothing.
            engine::Ref<SimulatedAdScreen> self(screen);
            button->onClick.AddListener([self] {
                if (self) self->Close();
            });
        }
    }
    screen->ShowCountdown();
    return screen;
}

void SimulatedAdScreen::ShowCountdown() {
    // Rounds up, so a 5 second ad starts at 5, still shows 1 after 4.2 seconds, and reaches 0 only
    // when the full time has passed. The text is rebuilt only when this whole number changes.
    int left = static_cast<int>(std::ceil(std::max(0.0f, ad_.seconds - elapsed_)));
    if (left == shownSecond_ || !countdown_) return;
    shownSecond_ = left;
    std::string text;
    if (ad_.format == AdFormat::Rewarded)
        text = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned: close the ad";
    else
        text = left > 0 ? "Ad ends in " + std::to_string(left) + " s" : "Close the ad";
    countdown_->text = text;
}

void SimulatedAdScreen::Update() {
    if (done_) return;
    // Unscaled time keeps the countdown going even if the game has set its time scale to 0.
    elapsed_ += engine::Time::unscaledDeltaTime();
    ShowCountdown();
    // A negative closeAfter turns the timed close off, leaving Escape and the close button.
    if (engine::Input::CapturedKeyDown(engine::KeyCode::Escape) || (ad_.closeAfter >= 0 && elapsed_ >= ad_.closeAfter))
        Close();
}

// Reports completion by the time on screen, however the close came about: for a 5 second ad,
// closing after 3 seconds gives false and after 6 gives true.
void SimulatedAdScreen::Close() {
    if (done_) return;
    // Set before anything else, so a second close is ignored and the OnDestroy that follows
    // Destroy does not report the ad again as unwatched.
    done_ = true;
    auto closed = std::move(closed_);
    closed_ = nullptr;
    engine::Destroy(gameObject());
    // The network hears of the close first, so that a resume may show the next ad.
    if (closed) closed(elapsed_ >= ad_.seconds);
    Uncover();
}

void SimulatedAdScreen::Uncover() {
    if (!covering_) return;
    // Cleared before the calls below, so a nested call cannot release the capture twice. Input is
    // released before the resume is announced, so code reacting to the resume no longer finds it
    // captured by this ad.
    covering_ = false;
    engine::Input::ReleaseCapture(inputToken_);
    engine::Application::NotifyPause(false);
}

void SimulatedAdScreen::OnDestroy() {
    // Removed from outside (the engine shutting down): the ad is over, unwatched.
    if (done_) return;
    done_ = true;
    if (auto closed = std::move(closed_)) closed(false);
    Uncover();
}

void SimulatedBannerStrip::LateUpdate() {
    if (!strip_) {
        engine::Transform* t = transform()->Find("Strip");
        if (!t) return;
        strip_ = engine::Ref<engine::GameObject>(t->gameObject());
    }
    // The view is held weakly, so a banner the game has dropped hides its strip. Reading the flags
    // here keeps changes to engine objects on the main thread, although loads finish on the
    // network's.
    auto b = banner.lock();
    bool show = b && b->IsLoaded() && b->visible();
    if (strip_->activeSelf() != show) strip_->SetActive(show);
    // Hidden counts as size -1, so the layout is applied afresh when the banner comes back, even
    // with the same size.
    int size = show ? static_cast<int>(b->size()) : -1;
    if (size == shownSize_) return;
    shownSize_ = size;
    auto* rt = dynamic_cast<engine::RectTransform*>(strip_->transform());
    if (!rt || !show) return;
    // The standard banner is 320x50 in the middle; the smart one spans the width.
    if (b->size() == AdSize::SmartBanner) {
        rt->SetAnchors({0, 0}, {1, 0});
        rt->SetSizeDelta({0, 70});
    } else {
        rt->SetAnchors({0.5f, 0}, {0.5f, 0});
        rt->SetSizeDelta({320, 50});
    }
}

void EngineAdPresenter::Present(const AdPresentation& ad, std::function<void(bool)> closed) {
    SimulatedAdScreen::Open(ad, std::move(closed));
}

void EngineAdPresenter::TrackBanner(std::shared_ptr<BannerView> banner) {
    engine::GameObject* host = Host();
    // Without a canvas the banner is just not drawn; its load goes on and raises its events.
    if (!host) return;
    engine::Transform* t = host->transform()->Find(SimulatedBannerStrip::kObjectName);
    SimulatedBannerStrip* strip = t ? t->gameObject()->GetComponent<SimulatedBannerStrip>() : nullptr;
    if (!strip) {
        // The component goes on the outer object and only the child "Strip" is switched off, so
        // LateUpdate keeps running while the banner is hidden and can show it again.
        json desc = {{"name", SimulatedBannerStrip::kObjectName},
                     {"rect", {{"stretch", true}}},
                     {"children",
                      json::array({{{"name", "Strip"},
                                    {"active", false},
                                    {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}}, {"size", {0, 70}}, {"position", {0, 0}}}},
                                    {"components", json::array({{{"type", "Image"}, {"color", "#f4f4f4"}}})},
                                    {"children", json::array({TextObject("Label", "Test banner", 24, "#333333", {{"stretch", true}})})}}})}};
        engine::GameObject* g = engine::SceneBuilder::Build(desc, host->transform(), "simulated banner");
        if (!g) return;
        strip = g->AddComponent<SimulatedBannerStrip>();
    }
    // There is one strip, so the banner that loaded last replaces the one before it.
    strip->banner = banner;
}

} // namespace sdk::ads
