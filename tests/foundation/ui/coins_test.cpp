// The win panel's coin counter and the free-coin pick-up.
#include "foundation/ui/UiTestSupport.h"

#include "data/player/PlayerTestSupport.h"
#include "engine/anim/Animator.h"
#include "foundation/ui/FloatCoin.h"
#include "foundation/ui/FreeCoinItem.h"

#include <limits>

using namespace engine;

namespace {

// Checks a coin counter that counts up and flies to a target, then a pick-up item that adds coins
// to the game data manager. The counter is built from a scene description and has run one frame
// before each test; stepped time then drives its count and its flight. The pick-up tests use the
// player fixture instead, create the manager before the item, and look at the coin total and at
// whether the item still exists.
class FloatCoinTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvasUI2();
        // The target is made before the coin, so that the path "../CoinTarget" has a sibling to
        // lead to.
        target = GameObject::Create("CoinTarget", canvas->transform());
        target->transform()->SetLocalPosition({120, 300, 0});
        GameObject* go = SceneBuilder::Build(nlohmann::json::parse(R"({
            "name": "FloatCoin", "position": [-50, -40, 0],
            "components": [ { "type": "FloatCoin", "duration": 0.8, "ease": "Linear", "target": "../CoinTarget" } ],
            "children": [ { "name": "TextNumber", "components": [ { "type": "Text" },
                { "type": "Animation", "clips": { "NumberUp": { "duration": 0.1, "tracks": { "scale": [[0, 1.2], [0.1, 1]] } } } } ] } ] })"),
                                             canvas->transform(), "test");
        coin = go->GetComponent<FloatCoin>();
        Step();
    }
    GameObject* canvas = nullptr;
    GameObject* target = nullptr;
    FloatCoin* coin = nullptr;
};

TEST_F(FloatCoinTest, ItStartsInvisibleShowingThirty) {
    EXPECT_EQ(coin->GetCurrentNumber(), 30);
    EXPECT_EQ(coin->textNumber->text, "30");
    // A scale of zero is what hides the coin; its text is already set.
    EXPECT_FLOAT_EQ(coin->transform()->localScale().x, 0);
    coin->SetNumber(45);
    EXPECT_EQ(coin->textNumber->text, "45");
}

TEST_F(FloatCoinTest, DoublingCountsUpOneAtATimeAndOnlyOnce) {
    coin->NumberX2();
    EXPECT_EQ(coin->GetCurrentNumber(), 31);  // the first step runs within the call
    EXPECT_TRUE(coin->textNumber->GetComponent<Animation>()->IsPlaying("NumberUp"));
    // If this call counted, it would double 31 and the count would end at 62, not at the 60
    // checked below.
    coin->NumberX2();  // a count is running: ignored
    StepSeconds(0.3f);
    int mid = coin->GetCurrentNumber();
    EXPECT_GT(mid, 31);
    EXPECT_LT(mid, 60);
    EXPECT_TRUE(coin->counting());
    // One second has now passed since the call, enough for all thirty steps.
    StepSeconds(0.7f);
    EXPECT_EQ(coin->GetCurrentNumber(), 60);
    EXPECT_EQ(coin->textNumber->text, "60");
    EXPECT_FALSE(coin->counting());
}

TEST_F(FloatCoinTest, ACountToNoHigherGoalLogsAndEndsAtOnce) {
    testsupport::LogCapture log;
    // The goal 20 lies below the current 30, so no count may start and the number must not go
    // down.
    coin->NumberTo(20);
    EXPECT_TRUE(log.Contains("==========> NumTo = 20"));
    EXPECT_TRUE(log.Contains("==========> m_Number = 30"));
    EXPECT_EQ(coin->GetCurrentNumber(), 30);
    EXPECT_FALSE(coin->counting());
    coin->SetNumber(0);
    // Twice zero is zero, which covers a goal equal to the current number.
    coin->NumberX2();
    EXPECT_FALSE(coin->counting());
    EXPECT_EQ(coin->GetCurrentNumber(), 0);
}

TEST_F(FloatCoinTest, ItGrowsWhileItFliesToItsTarget) {
    coin->MoveTo();
    // Half of the 0.8 second flight with linear easing gives a scale near 0.5; the tolerance
    // allows for whole frames.
    StepSeconds(0.4f);
    EXPECT_NEAR(coin->transform()->localScale().x, 0.5f, 0.05f);
    // The total of 0.85 seconds is just past the end, so scale and position must have settled.
    StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(coin->transform()->localScale().y, 1);
    Vector3 at = coin->transform()->position(), want = target->transform()->position();
    EXPECT_NEAR(at.x, want.x, 1e-3f);
    EXPECT_NEAR(at.y, want.y, 1e-3f);
}

class FreeCoinTest : public playertest::PlayerFixture {};

TEST_F(FreeCoinTest, EachPickUpGrantsThirtyCoinsAndTheItemGoesSixSecondsLater) {
    GameDataManager* gdm = CreateManager();
    ASSERT_NE(gdm, nullptr);
    Step();
    int coins = gdm->CoinCount();
    GameObject* go = GameObject::Create("FreeCoin");
    auto* item = go->AddComponent<FreeCoinItem>();
    // The Ref turns false once the object is destroyed, which a raw pointer could not show.
    Ref<GameObject> ref(go);
    // Refreshes raised while the manager started are dropped, so the check below sees the
    // pick-up's own.
    refreshes = 0;
    item->GetFreeCoin();
    EXPECT_EQ(gdm->CoinCount(), coins + 30);
    EXPECT_GE(refreshes, 1);
    StepSeconds(3);
    // The second pick-up goes through the call by name and comes three seconds after the first. It
    // must not put off the removal: the item is still there at 5.9 seconds and gone at 6.1,
    // counted from the first.
    item->CallByName("GetFreeCoin");
    EXPECT_EQ(gdm->CoinCount(), coins + 60);
    StepSeconds(2.9f);
    EXPECT_TRUE(ref);
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(FreeCoinTest, APickUpAtTheLargestCountKeepsARecordTheNextStartReads) {
    GameDataManager* gdm = CreateManager();
    // Thirty more coins would pass the int limit by twenty, so the total must stop at the limit
    // instead of wrapping to a negative number.
    gdm->SetCoinCount(std::numeric_limits<int>::max() - 10);
    GameObject::Create("FreeCoin")->AddComponent<FreeCoinItem>()->GetFreeCoin();
    EXPECT_EQ(gdm->CoinCount(), std::numeric_limits<int>::max());
    // The restart returns a new manager, and the pointer is replaced with it because the old one
    // must not be used afterwards.
    gdm = RestartWithManager();
    EXPECT_EQ(gdm->CoinCount(), std::numeric_limits<int>::max());
}

TEST_F(FreeCoinTest, AnItemThatAddsNoCoinDoesNothing) {
    GameDataManager* gdm = CreateManager();
    Step();
    int coins = gdm->CoinCount();
    auto* item = GameObject::Create("FreeCoin")->AddComponent<FreeCoinItem>();
    item->AddCoin = false;
    Ref<GameObject> ref(item->gameObject());
    item->GetFreeCoin();
    // This is past the six seconds after which a working pick-up removes its item.
    StepSeconds(6.5f);
    EXPECT_EQ(gdm->CoinCount(), coins);
    EXPECT_TRUE(ref);
}

} // namespace
