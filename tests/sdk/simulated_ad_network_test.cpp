// The desktop build's ad network: loads by latency and fill rate, shows through a presenter,
// every event from the network's own thread and in order.
#include "support/EngineFixture.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "sdk/ads/SimulatedAdNetwork.h"
#include "sdk/ads/SimulatedAdScreen.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <thread>

using namespace sdk::ads;

namespace {

// Puts nothing on screen. Each presentation is stored with its close callback, so a test decides
// when the ad ends and whether it was watched. The network owns the presenter through a
// unique_ptr, so the records go into a vector outside it that the test can still read.
class RecordingPresenter : public AdPresenter {
public:
    struct Shown {
        AdPresentation ad;
        std::function<void(bool)> closed;
    };
    std::vector<Shown>* shown;
    explicit RecordingPresenter(std::vector<Shown>* s) : shown(s) {}
    void Present(const AdPresentation& ad, std::function<void(bool)> closed) override { shown->push_back({ad, std::move(closed)}); }
};

// Every event of an ad, with whether it came on the caller's thread.
class EventLog {
public:
    // Runs on the network's thread while the test's thread may be reading, hence the lock. The
    // flag is sticky: one event on the caller's thread keeps it true however many later ones
    // arrive elsewhere.
    void Add(const std::string& e) {
        std::lock_guard lock(m_);
        events_.push_back(e);
        onMain_ = onMain_ || std::this_thread::get_id() == main_;
    }
    // Returns a copy made under the lock, so callers can index and compare it while further events
    // arrive.
    std::vector<std::string> events() const {
        std::lock_guard lock(m_);
        return events_;
    }
    bool anyOnMainThread() const { return onMain_; }

    // The handlers capture this log, so it must live as long as the ad can raise events. Attach it
    // before LoadAd, or the load result may be missed.
    void Watch(RewardedAd& ad) {
        ad.OnAdLoaded.Add([this] { Add("loaded"); });
        ad.OnAdFailedToLoad.Add([this](const AdError& e) { Add("failed to load: " + e.message); });
        ad.OnAdOpening.Add([this] { Add("opening"); });
        ad.OnUserEarnedReward.Add([this](const Reward&) { Add("reward"); });
        ad.OnAdClosed.Add([this] { Add("closed"); });
        ad.OnAdFailedToShow.Add([this](const AdError& e) { Add("failed to show: " + e.message); });
        // Only the currency enters the text, which keeps the expected lists independent of the
        // simulated amount.
        ad.OnPaidEvent.Add([this](const AdValue& v) { Add("paid " + v.currencyCode); });
    }

private:
    mutable std::mutex m_;
    std::vector<std::string> events_;
    // Taken when the log is constructed, so the log has to be created on the thread that no event
    // may use.
    std::thread::id main_ = std::this_thread::get_id();
    bool onMain_ = false;
};

// The order of the members matters: `shown` is built before the presenter gets its address and is
// destroyed after `net` lets go of the network. A copy of this struct would have its own vector
// while the presenter went on filling the first one.
struct Network {
    std::vector<RecordingPresenter::Shown> shown;
    std::shared_ptr<SimulatedAdNetwork> net;
    explicit Network(SimulatedAdConfig c)
        : net(std::make_shared<SimulatedAdNetwork>(c, std::make_unique<RecordingPresenter>(&shown))) {}
};

// Zero latency makes a load due at once, so a Flush after LoadAd is enough to have its result. A
// fill rate of 1.0 fills each request and 0.0 none, which takes chance out of the outcome.
SimulatedAdConfig Quick(double fill = 1.0) {
    SimulatedAdConfig c;
    c.latencySeconds = 0;
    c.fillRate = fill;
    c.seed = 7;
    return c;
}

TEST(SimulatedAdNetworkTest, AFilledLoadReportsLoadedAndAnEmptyOneFailsWithAReason) {
    for (double fill : {1.0, 0.0}) {
        Network n(Quick(fill));
        EventLog log;
        auto ad = RewardedAd::Create(n.net, "unit");
        log.Watch(*ad);
        ad->LoadAd({});
        // Waits until the due jobs have run on the network's thread. Without it the checks below
        // would race with the load.
        n.net->Flush();
        ASSERT_EQ(log.events().size(), 1u);
        if (fill > 0) {
            EXPECT_EQ(log.events()[0], "loaded");
            EXPECT_TRUE(ad->IsLoaded());
        } else {
            EXPECT_EQ(log.events()[0], "failed to load: No fill.");
            EXPECT_FALSE(ad->IsLoaded());
        }
        EXPECT_FALSE(log.anyOnMainThread());
    }
}

TEST(SimulatedAdNetworkTest, ALoadWaitsForItsLatency) {
    SimulatedAdConfig c = Quick();
    // Far longer than the test takes. Flush waits for due jobs only, so it returns at once and the
    // ad must still be unloaded.
    c.latencySeconds = 30;
    Network n(c);
    auto ad = InterstitialAd::Create(n.net, "unit");
    ad->LoadAd({});
    n.net->Flush();  // nothing is due yet
    EXPECT_FALSE(ad->IsLoaded());
}

TEST(SimulatedAdNetworkTest, AShownVideoOpensPaysAndClosesInOrderRewardingOnlyAWatchedOne) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        Network n(Quick());
        EventLog log;
        auto ad = RewardedAd::Create(n.net, "unit");
        log.Watch(*ad);
        ad->LoadAd({});
        n.net->Flush();
        // Show reaches the presenter before it returns, which is why the record is checked without
        // a Flush. The ad's events still come later, from the network's thread.
        ad->Show();
        EXPECT_FALSE(ad->IsLoaded());  // a shown ad must load again
        ASSERT_EQ(n.shown.size(), 1u);
        EXPECT_EQ(n.shown[0].ad.format, AdFormat::Rewarded);
        EXPECT_TRUE(n.net->presenting());
        n.net->Flush();
        // Called on the test's thread, yet the reward and closed events it causes must arrive from
        // the network's thread, as the last check of the round demands.
        n.shown[0].closed(watched);
        n.net->Flush();
        std::vector<std::string> want{"loaded", "opening", "paid USD", "reward", "closed"};
        // Index 3 is "reward". An ad closed early therefore still expects loaded, opening, paid
        // USD and closed: payment does not depend on watching to the end.
        if (!watched) want.erase(want.begin() + 3);
        EXPECT_EQ(log.events(), want);
        EXPECT_FALSE(n.net->presenting());
        EXPECT_FALSE(log.anyOnMainThread());
    }
}

TEST(SimulatedAdNetworkTest, ShowsThatCannotHappenFailToShow) {
    // `load` loads both ads of the round. `secondWhileShowing` shows the first ad and never closes
    // it, so it still holds the screen when the second one asks.
    struct Case {
        const char* name;
        SimulatedAdConfig::Outcome outcome;
        bool load;
        bool secondWhileShowing;
        const char* error;
    };
    const Case cases[] = {
        {"not loaded", SimulatedAdConfig::Outcome::Watch, false, false, "failed to show: The ad is not ready yet."},
        {"network fails", SimulatedAdConfig::Outcome::FailToShow, true, false,
         "failed to show: The simulated network failed to show the ad."},
        {"another on screen", SimulatedAdConfig::Outcome::Watch, true, true, "failed to show: Another ad is on screen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAdConfig cfg = Quick();
        cfg.outcome = c.outcome;
        Network n(cfg);
        EventLog log;
        auto first = RewardedAd::Create(n.net, "a");
        auto ad = RewardedAd::Create(n.net, "b");
        // Only the second ad is watched, so events of the first, such as its opening, cannot mix
        // into the log.
        log.Watch(*ad);
        if (c.load) {
            first->LoadAd({});
            ad->LoadAd({});
        }
        n.net->Flush();
        if (c.secondWhileShowing) first->Show();
        ad->Show();
        n.net->Flush();
        auto events = log.events();
        ASSERT_FALSE(events.empty());
        // Only the last event is compared, because the rounds that load first also log "loaded".
        EXPECT_EQ(events.back(), c.error);
        // A refused show must not reach the presenter. The single record in the last case belongs
        // to the first ad.
        EXPECT_EQ(n.shown.size(), c.secondWhileShowing ? 1u : 0u);
    }
}

TEST(SimulatedAdNetworkTest, AHeadlessRunClosesTheAdByItselfWatchedOrHalfWay) {
    for (auto outcome : {SimulatedAdConfig::Outcome::Watch, SimulatedAdConfig::Outcome::Skip}) {
        SimulatedAdConfig c = Quick();
        c.autoClose = true;
        c.adSeconds = 4;
        c.outcome = outcome;
        Network n(c);
        auto ad = InterstitialAd::Create(n.net, "unit");
        ad->LoadAd({});
        n.net->Flush();
        ad->Show();
        ASSERT_EQ(n.shown.size(), 1u);
        EXPECT_FLOAT_EQ(n.shown[0].ad.seconds, 4);
        // The presenter here never closes anything, so the test checks the plan it is given: with
        // 4 seconds of ad, Watch closes after 4 and Skip half way, after 2.
        EXPECT_FLOAT_EQ(n.shown[0].ad.closeAfter, outcome == SimulatedAdConfig::Outcome::Watch ? 4.0f : 2.0f);
    }
}

TEST(SimulatedAdNetworkTest, SettingsFromJsonKeepGoodValuesAndLogTheRest) {
    testsupport::LogCapture log;
    SimulatedAdConfig base;
    auto c = SimulatedAdConfig::FromJson(
        {{"latency", 0.25}, {"fillRate", 1.5}, {"outcome", "skip"}, {"adSeconds", "long"}, {"autoClose", true}, {"seed", 3}}, base);
    EXPECT_DOUBLE_EQ(c.latencySeconds, 0.25);
    EXPECT_DOUBLE_EQ(c.fillRate, base.fillRate);
    EXPECT_EQ(c.outcome, SimulatedAdConfig::Outcome::Skip);
    EXPECT_FLOAT_EQ(c.adSeconds, base.adSeconds);
    EXPECT_TRUE(c.autoClose);
    EXPECT_EQ(c.seed, 3u);
    // One error for the fill rate of 1.5, which is above a full rate of 1, and one for the text
    // given as adSeconds. Both fields keep the value of `base`.
    EXPECT_EQ(log.errors().size(), 2u);
    // The result is dropped on purpose: only the third error, for the unknown outcome, matters.
    SimulatedAdConfig::FromJson({{"outcome", "maybe"}}, base);
    EXPECT_EQ(log.errors().size(), 3u);
}

// The test ad on the engine's screen.
class SimulatedAdScreenTest : public testsupport::EngineFixture {};

TEST_F(SimulatedAdScreenTest, TheAdCountsDownAndClosesByItselfAfterItsTime) {
    AdPresentation p;
    p.format = AdFormat::Rewarded;
    p.seconds = 3;
    p.closeAfter = 3;
    int closes = 0;
    bool completed = false;
    auto* screen = SimulatedAdScreen::Open(p, [&](bool c) {
        ++closes;
        completed = c;
    });
    ASSERT_NE(screen, nullptr);
    auto* countdown = engine::GameObject::Find("SimulatedAdNetwork/SimulatedAdScreen/Card/Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->GetComponent<engine::Text>()->text, "Reward in 3 s");
    // 1.8 of the 3 seconds remain and the label reads 2, so the countdown rounds up.
    StepSeconds(1.2f);
    EXPECT_EQ(countdown->GetComponent<engine::Text>()->text, "Reward in 2 s");
    EXPECT_EQ(closes, 0);
    // 3.2 seconds in all, past closeAfter, so the screen closes without a press and reports a
    // completed ad.
    StepSeconds(2.0f);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(completed);
    // The callback comes first and the objects go in a later frame, so the search has to wait.
    Step(2);
    EXPECT_EQ(engine::GameObject::Find("SimulatedAdNetwork/SimulatedAdScreen"), nullptr);
}

TEST_F(SimulatedAdScreenTest, TheCloseButtonBeforeTheEndClosesOnceUnwatched) {
    AdPresentation p;
    p.format = AdFormat::Interstitial;
    p.seconds = 5;
    int closes = 0;
    // Starts as the opposite of the expected value, so a callback that never ran would fail the
    // test.
    bool completed = true;
    SimulatedAdScreen::Open(p, [&](bool c) {
        ++closes;
        completed = c;
    });
    StepSeconds(1);
    auto* button = engine::GameObject::Find("SimulatedAdNetwork/SimulatedAdScreen/ButtonClose");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->Press();
    // A second press, then time running past the ad's 5 seconds, are two more chances to close.
    // The callback must still have run just once.
    button->GetComponent<engine::Button>()->Press();
    StepSeconds(6);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(completed);
}

TEST_F(SimulatedAdScreenTest, TheAdCoversTheGameTakingItsInputAndPausingItAndTheBackKeyClosesIt) {
    // With 5 seconds of ad, Escape at 2 counts as unwatched and at 6 as completed. closeAfter
    // keeps its default, and the ad then stays open past its end until the key comes.
    struct Case { float closeAt; bool completed; } cases[] = {{2, false}, {6, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.closeAt);
        AdPresentation p;
        p.format = AdFormat::Rewarded;
        p.seconds = 5;
        int closes = 0;
        bool completed = !c.completed;
        std::vector<bool> pauses;
        const int listener = engine::Application::AddPauseListener([&](bool paused) { pauses.push_back(paused); });
        SimulatedAdScreen::Open(p, [&](bool done) {
            ++closes;
            completed = done;
        });
        // The pause takes effect inside Open, before any frame has run.
        EXPECT_TRUE(engine::Application::isPaused());
        const float gameTime = engine::Time::time();
        StepSeconds(c.closeAt);
        EXPECT_EQ(engine::Time::time(), gameTime) << "the game's clock stands still under the ad";
        EXPECT_EQ(closes, 0);
        engine::Input::QueueKey(engine::KeyCode::Escape, true);
        Step(1);
        EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape)) << "the key is the ad's, not the game's";
        // Queues the release as well, so the key is not left down for the next round.
        engine::Input::QueueKey(engine::KeyCode::Escape, false);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(completed, c.completed) << "the back key closes as the close button does";
        EXPECT_FALSE(engine::Application::isPaused());
        // Exactly one pause and one resume; a repeated notification would fail here.
        EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
        Step(1);
        EXPECT_FALSE(engine::Input::captured());
        EXPECT_GT(engine::Time::time(), gameTime);
        // The listener refers to `pauses` of this round, so it must go before that vector does.
        engine::Application::RemovePauseListener(listener);
    }
}

TEST_F(SimulatedAdScreenTest, TheBannerStripFollowsItsViewsLoadAndVisibility) {
    auto net = std::make_shared<SimulatedAdNetwork>(Quick(), std::make_unique<EngineAdPresenter>());
    auto banner = BannerView::Create(net, "banner", AdSize::Banner, AdPosition::Bottom);
    banner->LoadAd({});
    Step(1);
    auto* strip = engine::GameObject::Find("SimulatedAdNetwork/SimulatedBanner");
    ASSERT_NE(strip, nullptr);
    // The root object exists before the load is done; this child is what gets switched on and off.
    // Its pointer is kept, so the checks need no search while it is inactive.
    auto* shown = strip->transform()->Find("Strip")->gameObject();
    net->Flush();  // loaded now
    // The strip picks up its view's state during a frame, so each change needs a step before it is
    // checked.
    Step(1);
    EXPECT_TRUE(shown->activeSelf());
    banner->Hide();
    Step(1);
    EXPECT_FALSE(shown->activeSelf());
    banner->Show();
    Step(1);
    EXPECT_TRUE(shown->activeSelf());
}

} // namespace
