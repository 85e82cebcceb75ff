/*
 * Advances animators, legacy clips, skeleton tracks and particle systems by known amounts of time
 * and checks the state, values and callbacks that result. The AnimationTest cases build game
 * objects in the engine fixture and move time with Step and StepSeconds, so the components are
 * updated by the engine's own frames. The SkeletonTest cases need no scene: they pass seconds
 * straight to AnimationState::Update. Expected values follow from the durations and keys in the
 * JSON descriptions, so changing one of those means working out the checks again.
 */
#include "support/EngineFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {
// Track keys are pairs of time in seconds and value, but exitTime and an event's time are
// fractions of the state's duration. The event at 1 in Shown therefore fires after 0.5 s, not
// after 1 s, and ButtonDown goes back to Idle after 0.2 s.
const char* kButtonAnimator = R"({
  "defaultState": "Idle",
  "parameters": { "Pressed": "trigger", "On": "bool" },
  "states": {
    "Idle": { "duration": 1, "loop": true, "tracks": { "scale": [[0, 1], [1, 1]] } },
    "ButtonDown": { "duration": 0.2, "tracks": { "scale": [[0, 1], [0.2, 0.8]] } },
    "Shown": { "duration": 0.5, "tracks": { "Content/alpha": [[0, 0], [0.5, 1]] },
               "events": [ { "time": 1, "method": "OnComplete_Show" } ] },
    "Lit": { "duration": 1, "loop": true }
  },
  "transitions": [
    { "from": "Any", "to": "ButtonDown", "trigger": "Pressed" },
    { "from": "ButtonDown", "to": "Idle", "exitTime": 1 },
    { "from": "Idle", "to": "Lit", "conditions": [["On", "true"]] }
  ]
})";

class Receiver : public Behaviour {
public:
    int calls = 0;
    // Animation events find their method by its text name, so the name is registered in Awake,
    // before a state can reach its event.
    void Awake() override { RegisterInvokable("OnComplete_Show", [this] { ++calls; }); }
};

class AnimationTest : public testsupport::EngineFixture {
protected:
    static constexpr float kDt = 0.05f;
    Animator* MakeAnimator(GameObject* g) {
        auto* a = g->AddComponent<Animator>();
        a->runtimeAnimatorController = AnimatorController::FromJson("test", nlohmann::json::parse(kButtonAnimator));
        return a;
    }
};
} // namespace

// Three descriptions are refused with a null result: one without states, one with a duration of 0,
// and one whose transition leads to a state that does not exist.
TEST_F(AnimationTest, ControllerRejectsBrokenDescriptions) {
    std::string why;
    EXPECT_EQ(AnimatorController::FromJson("x", nlohmann::json::parse(R"({"states": {}})"), &why), nullptr);
    EXPECT_EQ(AnimatorController::FromJson("x", nlohmann::json::parse(R"({"states": {"A": {"duration": 0}}})"), &why), nullptr);
    EXPECT_NE(why.find("duration"), std::string::npos);
    EXPECT_EQ(AnimatorController::FromJson("x", nlohmann::json::parse(R"({"states": {"A": {}}, "transitions": [{"to": "B"}]})"), &why),
              nullptr);
}

TEST_F(AnimationTest, TriggerTakesTheAnyStateTransitionAndExitTimeReturns) {
    auto* g = GameObject::Create("Button");
    auto* a = MakeAnimator(g);
    Step(1, kDt);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    a->SetTrigger("Pressed");
    Step(1, kDt);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("ButtonDown"));
    StepSeconds(0.1f, kDt);
    // ButtonDown goes from 1 to 0.8 in 0.2 s, so 0.1 s gives 0.9. One step changes the scale by
    // 0.05, so the tolerance of 0.03 does not cover a whole step too many or too few.
    EXPECT_NEAR(g->transform()->localScale().x, 0.9f, 0.03f);
    StepSeconds(0.2f, kDt);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Idle's own track holds the scale at 1, which clears the 0.8 that ButtonDown ended on.
    EXPECT_FLOAT_EQ(g->transform()->localScale().x, 1);
}

TEST_F(AnimationTest, BoolConditionAndEndEventCallsTheNamedMethod) {
    auto* g = GameObject::Create("Panel");
    GameObject::Create("Content", g->transform())->AddComponent<CanvasGroup>();
    auto* r = g->AddComponent<Receiver>();
    auto* a = MakeAnimator(g);
    a->SetBool("On", true);
    Step(1, kDt);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Lit"));
    a->Play("Shown");
    StepSeconds(0.25f, kDt);
    // The track path "Content/alpha" leads to the CanvasGroup of the child named Content. Halfway
    // through the 0.5 s state its alpha is 0.5.
    EXPECT_NEAR(g->transform()->Find("Content")->gameObject()->GetComponent<CanvasGroup>()->alpha, 0.5f, 0.06f);
    EXPECT_EQ(r->calls, 0);
    StepSeconds(0.5f, kDt);
    EXPECT_EQ(r->calls, 1);  // once, at the end of the state
    StepSeconds(1, kDt);
    EXPECT_EQ(r->calls, 1);
}

TEST_F(AnimationTest, CrossFadeTakesAFractionOfTheCurrentStateAndBlends) {
    auto* g = GameObject::Create("Button");
    auto* a = MakeAnimator(g);
    Step(1, kDt);
    a->CrossFade("ButtonDown", 0.1f);  // a tenth of Idle's 1 s
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("ButtonDown"));
    // The blend lasts 0.1 s, two steps, so three steps complete it. They add up to 0.15 s, still
    // short of ButtonDown's 0.2 s, so its exit transition has not yet taken it back to Idle.
    Step(3, kDt);
    EXPECT_FALSE(a->IsInTransition());
    a->Play("NoSuchState");  // logged, nothing changes
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("ButtonDown"));
}

TEST_F(AnimationTest, LegacyClipPlaysOnceAndStops) {
    auto* g = GameObject::Create("TextNumber");
    auto* anim = g->AddComponent<Animation>();
    anim->clips["NumberUp"] = AnimationClip::FromJson("NumberUp", nlohmann::json::parse(
                                                                       R"({"duration": 0.2, "tracks": {"scale": [[0, 1.3], [0.2, 1]]}})"));
    EXPECT_TRUE(anim->Play("NumberUp"));
    // No step has run yet: Play itself applies the first key.
    EXPECT_FLOAT_EQ(g->transform()->localScale().x, 1.3f);
    EXPECT_TRUE(anim->IsPlaying("NumberUp"));
    StepSeconds(0.3f, kDt);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(g->transform()->localScale().x, 1);
    EXPECT_FALSE(anim->Play("Other"));
}

namespace {
std::shared_ptr<SkeletonData> Data() {
    return SkeletonData::FromJson("sym", nlohmann::json::parse(R"({
      "skins": {},
      "animations": { "create": { "duration": 0.3 }, "normal": { "duration": 0.5, "loop": true } } })"));
}
} // namespace

TEST(SkeletonTest, QueuedAnimationFollowsTheFirstAndLoopsReportEachCompletion) {
    AnimationState state(Data());
    std::vector<std::string> done;
    state.Complete.AddListener([&](TrackEntry* e) { done.push_back(e->animationName); });
    state.SetAnimation(0, "create", false);
    state.AddAnimation(0, "normal", true, 0);
    state.Update(0.2f);
    EXPECT_EQ(state.GetCurrent(0)->animationName, "create");
    // 0.4 s have passed in all. "create" ends at 0.3 s and the remaining 0.1 s is carried into
    // "normal", so no time is lost between queued entries.
    state.Update(0.2f);
    EXPECT_EQ(done, (std::vector<std::string>{"create"}));
    EXPECT_EQ(state.GetCurrent(0)->animationName, "normal");
    EXPECT_NEAR(state.GetCurrent(0)->trackTime, 0.1f, 1e-5f);
    // The track time goes from 0.1 to 1.1 s and passes the loop ends at 0.5 and 1.0, so Complete
    // fires twice within a single update.
    state.Update(1.0f);  // two loops of normal
    EXPECT_EQ(done, (std::vector<std::string>{"create", "normal", "normal"}));
    state.ClearTracks();
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.SetAnimation(0, "missing", true), nullptr);
}

TEST(SkeletonTest, SetAnimationReplacesAndEndsTheCurrentEntry) {
    AnimationState state(Data());
    int ended = 0;
    auto e = state.SetAnimation(0, "normal", true);
    e->End.AddListener([&](TrackEntry*) { ++ended; });
    state.AddAnimation(0, "create", false, 0);
    state.SetAnimation(0, "create", false);
    EXPECT_EQ(ended, 1);
    // One second is well past the 0.3 s of "create". An entry that does not loop stays current
    // after its end when nothing is queued behind it.
    state.Update(1);
    EXPECT_EQ(state.GetCurrent(0)->animationName, "create");  // the queue went with the old entry
}

TEST_F(AnimationTest, ParticlesPlayForTheirDurationAndStop) {
    auto* g = GameObject::Create("fx");
    auto* ps = g->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());  // plays on awake by default
    ps->Stop();
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 0.3f;
    ps->burst = 4;
    ps->rate = 20;
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    Step(1, kDt);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    // The burst gives 4 particles at once. The rate of 20 a second can add about one more per
    // step, so the check is a lower bound.
    EXPECT_GE(ps->particleCount(), 4);
    StepSeconds(0.5f, kDt);
    EXPECT_FALSE(ps->isEmitting());
    // Emission ended at 0.5 s and a particle lives 0.3 s, so after another 0.4 s none is left and
    // the system counts as stopped.
    StepSeconds(0.4f, kDt);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    ps->main.loop = true;
    ps->Play();
    StepSeconds(2, kDt);
    EXPECT_TRUE(ps->isPlaying());
    // Checked without a step in between: this call has to stop the looping system at once, without
    // waiting for live particles to run out.
    ps->Stop(true, true);
    EXPECT_TRUE(ps->isStopped());
}

// An animator that is switched off and on again starts over in its default state (the edge
// marker of the map plays its show clip at every showing).
TEST_F(AnimationTest, AnAnimatorStartsOverInItsDefaultStateWhenEnabledAgain) {
    GameObject* g = GameObject::Create("Marker");
    auto* a = g->AddComponent<Animator>();
    std::string why;
    a->runtimeAnimatorController = AnimatorController::FromJson(
        "m", nlohmann::json::parse(R"({ "defaultState": "Show", "states": { "Show": { "duration": 0.5, "tracks": { "scale": [[0, 1], [0.5, 2]] } },
                                                                              "Other": { "duration": 1, "tracks": { "scale": [[0, 5]] } } } })"),
        &why);
    ASSERT_TRUE(a->runtimeAnimatorController) << why;
    Step(2);
    a->Play("Other");
    Step(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Other"));
    // No step runs between switching off and the checks, so enabling alone must both select Show
    // and apply its first key. Otherwise the scale would still be the 5 that Other set.
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Show"));
    EXPECT_NEAR(g->transform()->localScale().x, 1.0f, 1e-4f);
}
