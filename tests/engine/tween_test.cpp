/*
 * Runs tweens on real engine objects in fixed steps and compares positions, scales, colours and
 * callback counts with values worked out by hand. A test creates its tweens first, then advances
 * time with Run or engine().Frame, and reads the target in between. Most expected values come from
 * a linear ease, where progress equals elapsed time over duration. Callbacks capture local
 * counters or logs by reference, so those must outlive the frames that may still fire them.
 */
#include "support/EngineFixture.h"

#include "engine/Time.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <cmath>

using namespace engine;

namespace {
class TweenTest : public testsupport::EngineFixture {
protected:
    // 0.1 s frames: tween times land on frame edges exactly.
    static constexpr float kDt = 0.1f;
    // Run(0.5f) is five frames. Times passed here should be multiples of kDt, or the expected
    // midpoints no longer match.
    void Run(float seconds) { StepSeconds(seconds, kDt); }
    GameObject* Make(const std::string& name = "Thing") { return GameObject::Create(name); }
};
} // namespace

TEST(EaseTest, KnownValuesAtKnownTimes) {
    // The values follow from the formulas: InOutQuad at 0.25 is 2 * 0.0625 = 0.125, and OutQuint
    // at 0.5 is 1 - 0.5^5 = 0.96875. OutBounce at 1 / 2.75 is the first touch of the end value.
    struct Case {
        Ease ease;
        float t, want;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::InSine, 0.5f, 1 - std::cos(Mathf::PI / 4)},
        {Ease::OutSine, 0.5f, std::sin(Mathf::PI / 4)}, {Ease::OutBounce, 1 / 2.75f, 1.0f},
        {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InOutBack, 0.5f, 0.5f},     {Ease::InExpo, 1.0f, 1.0f},
        {Ease::OutElastic, 0.0f, 0.0f},    {Ease::InBack, 1.0f, 1.0f},
    };
    for (auto& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.want, 1e-4f) << static_cast<int>(c.ease) << " at " << c.t;
    // back overshoots below zero early on, elastic past one
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.6f), 1);
    Ease e;
    EXPECT_TRUE(EaseFromName("OutQuint", e));
    EXPECT_EQ(e, Ease::OutQuint);
    // An unknown name is reported by the return value, not replaced with a default ease.
    EXPECT_FALSE(EaseFromName("Wobbly", e));
}

TEST_F(TweenTest, MoveFollowsItsEaseAndEndsExactly) {
    auto* g = Make();
    // Halfway through, InQuad has covered 0.5 * 0.5 = 0.25 of the 10 units, hence 2.5 below.
    DOMove(g->transform(), {10, 0, 0}, 1.0f)->SetEase(Ease::InQuad);
    Run(0.5f);
    EXPECT_NEAR(g->transform()->position().x, 2.5f, 1e-4f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(g->transform()->position().x, 10);
    // Time beyond the end must neither overshoot nor keep the tween in the playing count.
    Run(0.5f);
    EXPECT_FLOAT_EQ(g->transform()->position().x, 10);
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
}

TEST_F(TweenTest, DelayStartCompleteAndStartValuesTakenWhenItStarts) {
    auto* g = Make();
    int started = 0, completed = 0;
    // The delay comes on top of the duration, so the move runs from 0.5 s to 1.5 s.
    DOLocalMoveX(g->transform(), 4, 1.0f)->SetEase(Ease::Linear)->SetDelay(0.5f)->OnStart([&] { ++started; })->OnComplete([&] {
        ++completed;
    });
    g->transform()->SetLocalPosition({2, 0, 0});  // moved before the tween starts: it starts from here
    Run(0.4f);
    EXPECT_EQ(started, 0);
    EXPECT_FLOAT_EQ(g->transform()->localPosition().x, 2);
    Run(0.6f);  // 0.5 s into the move
    EXPECT_EQ(started, 1);
    // Halfway from 2 to 4. A start value taken at creation would give 0 to 4 and read 2 here.
    EXPECT_NEAR(g->transform()->localPosition().x, 3, 1e-4f);
    Run(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(g->transform()->localPosition().x, 4);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    auto* a = Make("a");
    auto* b = Make("b");
    auto* c = Make("c");
    int steps = 0, done = 0;
    DOLocalMoveX(a->transform(), 1, 1)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Restart)->OnStepComplete([&] { ++steps; });
    DOLocalMoveX(b->transform(), 1, 1)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo)->OnComplete([&] { ++done; });
    DOLocalMoveX(c->transform(), 1, 1)->SetEase(Ease::Linear)->SetLoops(3, LoopType::Incremental);
    // Restart and Yoyo both read 0.5 in the middle of the second loop, so only the end values
    // below tell them apart. Incremental adds each loop to the last: 1 + 0.5.
    Run(1.5f);
    EXPECT_NEAR(a->transform()->localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(b->transform()->localPosition().x, 0.5f, 1e-4f);  // on its way back
    EXPECT_NEAR(c->transform()->localPosition().x, 1.5f, 1e-4f);
    EXPECT_EQ(steps, 1);
    Run(1.5f);
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 1);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, 0);
    EXPECT_FLOAT_EQ(c->transform()->localPosition().x, 3);
    // OnStepComplete fires for the last loop too, while OnComplete fires once for the whole tween.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, TimeScaleSlowsTweensUnlessTheyRunOnRealTime) {
    auto* a = Make("a");
    auto* b = Make("b");
    DOLocalMoveX(a->transform(), 1, 1)->SetEase(Ease::Linear);
    // SetUpdate(true) makes this tween ignore the time scale.
    DOLocalMoveX(b->transform(), 1, 1)->SetEase(Ease::Linear)->SetUpdate(true);
    Time::SetTimeScale(0.5f);
    // Five frames of 0.1 s at half scale advance a by 0.25 s and b by 0.5 s.
    for (int i = 0; i < 5; ++i) engine().Frame(kDt);  // half a second of real time
    EXPECT_NEAR(a->transform()->localPosition().x, 0.25f, 1e-4f);
    EXPECT_NEAR(b->transform()->localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, SequenceRunsAppendJoinInsertIntervalsAndCallbacksInTimeOrder) {
    auto* g = Make();
    std::vector<std::string> log;
    auto s = DOTween::Sequence();
    // The timeline is: x move 0 to 1 s, scale joined to it 0 to 0.5 s, interval to 1.5 s, callback
    // there, y move 1.5 to 2.5 s. InsertCallback takes a time from the start of the sequence, so
    // it fires first although it is added last.
    s->Append(DOLocalMoveX(g->transform(), 1, 1)->SetEase(Ease::Linear)->OnComplete([&] { log.push_back("move"); }))
        ->Join(DOScale(g->transform(), 2, 0.5f)->SetEase(Ease::Linear)->OnComplete([&] { log.push_back("scale"); }))
        ->AppendInterval(0.5f)
        ->AppendCallback([&] { log.push_back("after interval"); })
        ->Append(DOLocalMoveY(g->transform(), 1, 1)->SetEase(Ease::Linear))
        ->InsertCallback(0.2f, [&] { log.push_back("at 0.2"); });
    s->OnComplete([&] { log.push_back("sequence"); });
    Run(0.5f);
    EXPECT_NEAR(g->transform()->localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(g->transform()->localScale().x, 2, 1e-4f);
    // Comparing the whole log checks the order and that nothing fired early or twice.
    EXPECT_EQ(log, (std::vector<std::string>{"at 0.2", "scale"}));
    Run(1.0f);  // 1.5 s: the interval has just ended
    EXPECT_EQ(log, (std::vector<std::string>{"at 0.2", "scale", "move", "after interval"}));
    EXPECT_NEAR(g->transform()->localPosition().y, 0, 1e-4f);
    Run(0.5f);
    EXPECT_NEAR(g->transform()->localPosition().y, 0.5f, 1e-4f);
    // This reaches 3 s, past the end at 2.5 s, so a sequence that completed again on later frames
    // would show in the count.
    Run(1.0f);
    EXPECT_FLOAT_EQ(g->transform()->localPosition().y, 1);
    EXPECT_EQ(log.back(), "sequence");
    EXPECT_EQ(std::count(log.begin(), log.end(), "sequence"), 1);
}

TEST_F(TweenTest, LoopingSequenceFiresItsCallbacksOncePerLoop) {
    auto* g = Make();
    int calls = 0;
    auto s = DOTween::Sequence();
    // The callback sits at time 0 of the loop, an edge that must fire on the first pass and again
    // after each wrap: at 0, 1 and 2 s.
    s->AppendCallback([&] { ++calls; })->Append(DOLocalMoveX(g->transform(), 1, 1)->SetEase(Ease::Linear));
    s->SetLoops(3);
    Run(0.5f);
    EXPECT_EQ(calls, 1);
    Run(1.0f);  // into the second loop: the move starts over
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(g->transform()->localPosition().x, 0.5f, 1e-4f);
    Run(2.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(g->transform()->localPosition().x, 1);
}

TEST_F(TweenTest, TweenDiesWithItsTargetWithoutCallingBack) {
    auto* g = Make();
    int completed = 0;
    DOLocalMoveX(g->transform(), 1, 1)->OnComplete([&] { ++completed; });
    auto s = DOTween::Sequence();
    // The sequence gets the transform as its own target, so it dies with the object as well as the
    // tween inside it.
    s->Append(DOScale(g->transform(), 2, 1))->SetTarget(g->transform());
    s->OnComplete([&] { ++completed; });
    Run(0.3f);
    EXPECT_TRUE(DOTween::IsTweening(g->transform()));
    // Only 0.3 s into one-second tweens, so neither has completed yet.
    Destroy(g);
    Run(2.0f);  // would have ended; nothing touches the destroyed object or calls back
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
}

TEST_F(TweenTest, KillByTargetAndKillWithComplete) {
    auto* a = Make("a");
    auto* b = Make("b");
    int aDone = 0, bDone = 0;
    DOLocalMoveX(a->transform(), 1, 1)->OnComplete([&] { ++aDone; });
    DOLocalMoveX(b->transform(), 1, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++bDone; });
    Run(0.5f);
    EXPECT_EQ(DOKill(a->transform()), 1);
    // With true, the tween jumps to its end value and calls OnComplete before Kill returns. The
    // plain DOKill above leaves the object where it was, without the callback.
    EXPECT_EQ(DOTween::Kill(b->transform(), true), 1);
    EXPECT_EQ(bDone, 1);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, 1);
    // Read back rather than computed, since this tween keeps the default ease.
    float aAt = a->transform()->localPosition().x;
    Run(1.0f);
    EXPECT_EQ(aDone, 0);
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, aAt);
}

TEST_F(TweenTest, PunchAndShakeReturnToTheStart) {
    auto* g = Make();
    g->transform()->SetLocalPosition({1, 1, 0});
    DOPunchScale(g->transform(), {0.5f, 0.5f, 0}, 1, 4);
    DOShakePosition(g->transform(), 1, {0.3f, 0.3f, 0});
    bool moved = false, grew = false;
    // Nine frames stay inside the one-second duration. The flags gather over the frames because
    // both motions swing and may be near their start on any single one.
    for (int i = 0; i < 9; ++i) {
        engine().Frame(kDt);
        moved = moved || Vector3::Distance(g->transform()->localPosition(), {1, 1, 0}) > 0.01f;
        grew = grew || g->transform()->localScale().x > 1.05f;
        EXPECT_LE(std::fabs(g->transform()->localPosition().x - 1), 0.3f + 1e-4f);
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(grew);
    Run(0.5f);
    // Exact equality, since even a small leftover offset would add up over repeated punches or
    // shakes.
    EXPECT_EQ(g->transform()->localPosition(), (Vector3{1, 1, 0}));
    EXPECT_EQ(g->transform()->localScale(), Vector3::one());
}

TEST_F(TweenTest, PathMovesAtEvenSpeedThroughItsPoints) {
    auto* g = Make();
    // The path begins at the object's own position, so it is 2 units right and then 2 up. At 0.8 s
    // it has covered 3.2 units, which is 1.2 up the second leg.
    DOPath(g->transform(), {{2, 0, 0}, {2, 2, 0}}, 1)->SetEase(Ease::Linear);
    Run(0.5f);  // half of the 4 units: the corner
    EXPECT_NEAR(g->transform()->position().x, 2, 1e-4f);
    EXPECT_NEAR(g->transform()->position().y, 0, 1e-4f);
    Run(0.3f);
    EXPECT_NEAR(g->transform()->position().y, 1.2f, 1e-4f);
    Run(0.2f);
    EXPECT_NEAR(g->transform()->position().x, 2, 1e-5f);
    EXPECT_NEAR(g->transform()->position().y, 2, 1e-5f);
}

TEST_F(TweenTest, FadesOfSpritesImagesAndGroups) {
    auto* g = Make();
    auto* sr = g->AddComponent<SpriteRenderer>();
    auto* grp = g->AddComponent<CanvasGroup>();
    auto* img = g->AddComponent<Image>();
    DOFade(sr, 0, 1)->SetEase(Ease::Linear);
    DOFade(grp, 0.5f, 1)->SetEase(Ease::Linear);
    DOColor(img, Color{1, 0, 0, 1}, 1)->SetEase(Ease::Linear);
    // Everything starts at full white or alpha 1, so halfway the sprite is at 0.5, the group
    // between 1 and 0.5 is at 0.75, and green is halfway to 0.
    Run(0.5f);
    EXPECT_NEAR(sr->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(grp->alpha, 0.75f, 1e-4f);
    EXPECT_NEAR(img->color.g, 0.5f, 1e-4f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(sr->color.a, 0);
    EXPECT_EQ(img->color, (Color{1, 0, 0, 1}));
}

TEST_F(TweenTest, DelayedCallAndFromTween) {
    auto* g = Make();
    int called = 0;
    DOVirtual::DelayedCall(0.5f, [&] { ++called; });
    // The getter and setter capture the pointer by value, because they are called on later frames.
    auto t = DOTween::To<float>([g] { return g->transform()->localPosition().x; },
                                [g](float v) { g->transform()->SetLocalPosition({v, 0, 0}); }, 0, 1);
    t->From(10);  // from 10 to where it is now (0)
    t->SetEase(Ease::Linear);
    engine().Frame(kDt);
    // One frame is a tenth of the way from 10 to 0.
    EXPECT_NEAR(g->transform()->localPosition().x, 9, 1e-4f);
    // Brings the total to 0.5 s, exactly when the delayed call is due.
    Run(0.4f);
    EXPECT_EQ(called, 1);
    Run(1);
    EXPECT_FLOAT_EQ(g->transform()->localPosition().x, 0);
    EXPECT_EQ(called, 1);
}

TEST_F(TweenTest, ANewEngineStartsWithNoTweens) {
    auto* g = Make();
    int completed = 0;
    DOLocalMoveX(g->transform(), 1, 1)->OnComplete([&] { ++completed; });
    // The tween belongs to the old engine, so g is not touched after this. The 100 frames below
    // cover 10 s, far past its one-second duration.
    Restart();
    Step(100, kDt);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
}
