// The rewarded video: each show settles exactly once, with the finish or the skip callback, on
// the main thread, whatever order and timing the network's events come in.
#include "AdsTestSupport.h"

using namespace adstest;

namespace {

// SetUp leaves one loaded video ready. Show hands the manager two callbacks that write to the same
// list, so a test reads from it which callback ran, how often and in what order. A double
// settlement appears as a second entry, which a plain flag would hide.
class RewardedTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        CreateSettings(10);
        CreateManager();
        LoadRewarded();
        // SetUp runs on the thread that later runs the test body and steps the frames, so this id
        // stands for the main thread.
        mainThread = std::this_thread::get_id();
    }
    void Show() {
        manager->ShowRewardVideoAds([this] { Settled("finish"); }, [this] { Settled("skip"); });
    }
    void Settled(const std::string& how) {
        settled.push_back(how);
        // Once set, the flag stays set, so one check at the end of a test covers every settlement
        // before it.
        offMainThread = offMainThread || std::this_thread::get_id() != mainThread;
    }
    std::vector<std::string> settled;
    std::thread::id mainThread;
    bool offMainThread = false;
};

TEST_F(RewardedTest, EachShowSettlesOnceWhateverTheEventsDo) {
    // Within this test the name hides the fixture's Step function, so time is advanced with
    // StepSeconds only.
    enum class Step { Open, Reward, Close, FailToShow, HideBanner };
    struct At {
        float after;  // seconds after the previous step
        Step step;
    };
    struct Case {
        const char* name;
        std::vector<At> script;
        std::vector<std::string> settled;
    };
    // The close starts a wait of 1.5 s for a late reward. One that comes 1 s after the close still
    // gives a finish; at 2 s the skip has already run, and the reward must not add a second entry.
    const Case cases[] = {
        {"reward before close", {{0, Step::Open}, {1, Step::Reward}, {0.5f, Step::Close}}, {"finish"}},
        {"reward within 1.5 s of the close", {{0, Step::Open}, {1, Step::Close}, {1, Step::Reward}}, {"finish"}},
        {"close without reward", {{0, Step::Open}, {1, Step::Close}}, {"skip"}},
        {"closed without ever opening", {{0.5f, Step::Close}}, {"skip"}},
        {"failure to show", {{0, Step::FailToShow}}, {"skip"}},
        {"failure to show after the close", {{0, Step::Open}, {0, Step::Close}, {2, Step::FailToShow}}, {"skip"}},
        {"banner hidden within 1.5 s of the close", {{0, Step::Open}, {1, Step::Close}, {0.5f, Step::HideBanner}}, {"skip"}},
        {"reward 2 s after the close", {{0, Step::Open}, {1, Step::Close}, {2, Step::Reward}}, {"skip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settled.clear();
        // The show in the previous row used up its video, so each row needs a new one.
        LoadRewarded();
        Show();
        auto ad = Rewarded();
        for (const At& at : c.script) {
            StepSeconds(at.after);
            switch (at.step) {
            case Step::Open: Deliver([ad] { ad->NotifyOpened(); }); break;
            case Step::Reward: Deliver([ad] { ad->NotifyReward({"coins", 1}); }); break;
            case Step::Close: Deliver([ad] { ad->NotifyClosed(); }); break;
            case Step::FailToShow: Deliver([ad] { ad->NotifyFailedToShow({"busy", ""}); }); break;
            // Hiding the banner is a call from the game and not a network event, so it is made
            // directly. It must neither cancel the running close check nor settle the show a
            // second time.
            case Step::HideBanner: manager->HideBanner(); break;
            }
        }
        // Three seconds are longer than the 1.5 s wait, so a pending skip, or a wrong second
        // settlement, is in the list before it is compared.
        StepSeconds(3);
        EXPECT_EQ(settled, c.settled);
    }
    EXPECT_FALSE(offMainThread);
}

TEST_F(RewardedTest, TheSkipComesOneAndAHalfSecondsAfterTheClose) {
    Show();
    auto ad = Rewarded();
    Deliver([ad] {
        ad->NotifyOpened();
        ad->NotifyClosed();
    });
    // The two steps bracket the limit: nothing at 1.4 s, the skip by 1.6 s in total.
    StepSeconds(1.4f);
    EXPECT_TRUE(settled.empty());
    StepSeconds(0.2f);
    EXPECT_EQ(settled, (std::vector<std::string>{"skip"}));
}

TEST_F(RewardedTest, EventsWaitForTheMainThreadAndRunThereInArrivalOrder) {
    testsupport::LogCapture log;
    Show();
    auto ad = Rewarded();
    // FromNetworkThread leaves the events queued, while after Deliver the tests can check results
    // at once. The queued state is what this test needs to look at before its first frame.
    FromNetworkThread([ad] {
        ad->NotifyOpened();
        ad->NotifyClosed();
        ad->NotifyReward({"coins", 1});
        ad->NotifyLoaded();
    });
    EXPECT_FALSE(log.Contains("Admob Video Ads"));  // nothing ran on the network's thread
    EXPECT_TRUE(settled.empty());
    Step(1);
    std::vector<std::string> order;
    // Only lines that start with the prefix count. The prefix is 34 characters long, so substr(34)
    // leaves just the event's word; a change to the text needs a change to the number.
    for (auto& line : log.all())
        if (line.rfind("=============> Admob Video Ads is ", 0) == 0) order.push_back(line.substr(34));
    // The opened event is logged with the word LeavingApplication, so that entry stands for
    // NotifyOpened.
    EXPECT_EQ(order, (std::vector<std::string>{"LeavingApplication", "Closed", "Rewarded", "Loaded"}));
    // Close and reward arrive in the same frame, with the close first. The reward still wins,
    // because the skip waits for the close check.
    EXPECT_EQ(settled, (std::vector<std::string>{"finish"}));
    EXPECT_FALSE(offMainThread);
}

TEST_F(RewardedTest, ANewShowDuringTheCloseCheckIsNotSettledByTheOldClose) {
    Show();
    auto ad = Rewarded();
    Deliver([ad] {
        ad->NotifyOpened();
        ad->NotifyClosed();
    });
    // The first close check still has about 1 s to run when the second show starts, so it ends
    // while the new callbacks are in place.
    StepSeconds(0.5f);
    LoadRewarded();
    std::vector<std::string> second;
    manager->ShowRewardVideoAds([&] { second.push_back("finish"); }, [&] { second.push_back("skip"); });
    Deliver([ad] { ad->NotifyOpened(); });
    StepSeconds(2);  // the first close's check has passed
    EXPECT_TRUE(second.empty());
    Deliver([ad] { ad->NotifyReward({"coins", 1}); });
    EXPECT_EQ(second, (std::vector<std::string>{"finish"}));
    EXPECT_TRUE(settled.empty());  // the first caller's callbacks were replaced
}

TEST_F(RewardedTest, NoLoadedVideoRunsNoCallbackAndTheTwoShowCallsDifferOnReloading) {
    auto ad = Rewarded();
    ad->MarkShown();  // not loaded any more
    int loads = network->LoadsOf(AdFormat::Rewarded);
    // The static call leaves the load count as it was, while the instance call made by Show below
    // requests a new video.
    AdmobManager::ShowVideoAds([this] { Settled("finish"); }, [this] { Settled("skip"); });
    EXPECT_EQ(network->LoadsOf(AdFormat::Rewarded), loads);
    testsupport::LogCapture log;
    Show();
    EXPECT_EQ(network->LoadsOf(AdFormat::Rewarded), loads + 1);
    EXPECT_TRUE(log.Contains("Video Ads is not available!!!"));
    // Events from the old object must not settle anything now: the callbacks of the two refused
    // shows may not be kept for later.
    Deliver([ad] {
        ad->NotifyOpened();
        ad->NotifyClosed();
    });
    StepSeconds(3);
    EXPECT_TRUE(settled.empty());
    EXPECT_EQ(network->ShowsOf(AdFormat::Rewarded), 0);
}

TEST_F(RewardedTest, ShowVideoAdsShowsThroughTheInstanceWhenAVideoIsLoaded) {
    EXPECT_TRUE(AdmobManager::CheckVideoAdsAvailable());
    AdmobManager::ShowVideoAds([this] { Settled("finish"); }, [this] { Settled("skip"); });
    EXPECT_EQ(network->ShowsOf(AdFormat::Rewarded), 1);
    EXPECT_EQ(manager->timeShowed, now);
    // The video counts as used from the moment of the show, before the network has sent an event.
    EXPECT_FALSE(AdmobManager::CheckVideoAdsAvailable());
    auto ad = Rewarded();
    Deliver([ad] { ad->NotifyFailedToShow({"x", ""}); });
    // A failure to show settles without the 1.5 s wait, since no reward can follow it.
    EXPECT_EQ(settled, (std::vector<std::string>{"skip"}));
}

TEST_F(RewardedTest, ACallbackNeverReachesAnOwnerThatIsGone) {
    // The counter lives in the test and the panel only points to it, so the result can still be
    // read after the panel is destroyed.
    struct Panel : engine::Behaviour {
        int* finished = nullptr;
    };
    int finished = 0;
    auto* panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
    panel->finished = &finished;
    // This overload names an owner. The callback dereferences the panel, so the manager must find
    // out that the owner is gone before it calls, not during the call.
    manager->ShowRewardVideoAds(*panel, [panel] { ++*panel->finished; }, [] {});
    engine::Destroy(panel->gameObject());
    Step(1);
    auto ad = Rewarded();
    testsupport::LogCapture log;
    Deliver([ad] {
        ad->NotifyOpened();
        ad->NotifyReward({"coins", 1});
        ad->NotifyClosed();
    });
    StepSeconds(2);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(log.Contains("caller is gone"));
}

TEST_F(RewardedTest, AFailedLoadIsRetriedWithAGrowingDelayUntilOneLoads) {
    auto ad = Rewarded();
    testsupport::LogCapture log;
    int loads = network->LoadsOf(AdFormat::Rewarded);
    std::vector<float> delays;
    for (int i = 0; i < 4; ++i) {
        Deliver([ad] { ad->NotifyFailedToLoad({"No fill.", "info"}); });
        delays.push_back(manager->rewardRetryDelay());
        // Each round looks just before and just after the delay. For the first failure there is no
        // new load at 4.9 s and exactly one at 5.1 s; the delay then doubles for the next round.
        StepSeconds(manager->rewardRetryDelay() - 0.1f);
        EXPECT_EQ(network->LoadsOf(AdFormat::Rewarded), loads + i);
        StepSeconds(0.2f);
        EXPECT_EQ(network->LoadsOf(AdFormat::Rewarded), loads + i + 1);
    }
    EXPECT_EQ(delays, (std::vector<float>{5, 10, 20, 40}));
    EXPECT_TRUE(log.Contains("Video ==========>>> Load error string: No fill."));
    EXPECT_TRUE(log.Contains("Video ==========>>> Response info: info"));
    Deliver([ad] { ad->NotifyLoaded(); });
    // A successful load sets the delay back to 0, so the next failure waits 5 s and not 80.
    EXPECT_EQ(manager->rewardRetryDelay(), 0);
    Deliver([ad] { ad->NotifyFailedToLoad({"No fill.", ""}); });
    EXPECT_EQ(manager->rewardRetryDelay(), 5);  // a new run of failures starts short again
}

TEST_F(RewardedTest, TheRetryDelayStopsGrowingAtItsCeiling) {
    auto ad = Rewarded();
    // No retry time passes between the failures, so the delay grows with each failure and not with
    // each retry. Doubling from 5 without a ceiling would give 2560 at the tenth.
    for (int i = 0; i < 10; ++i) Deliver([ad] { ad->NotifyFailedToLoad({"No fill.", ""}); });
    EXPECT_EQ(manager->rewardRetryDelay(), AdmobManager::kRewardRetryMax);
}

} // namespace
