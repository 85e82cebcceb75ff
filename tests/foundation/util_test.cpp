#include "engine/Engine.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/SceneBuilder.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "foundation/util/DOBezierTest.h"
#include "foundation/util/Util.h"
#include "foundation/util/Yielders.h"
#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>

using engine::Vector3;

TEST(UtilTest, IsNumericTable) {
    struct Case {
        const char* text;
        bool numeric;
    } cases[] = {
        {"", true},    {"0", true},     {"12", true},   {"-3", true},  {"+4", true},  {"-.5", true},
        {".", true},   {"-", true},     {"1.", true},   {"1.5", true}, {"12a", false}, {"a", false},
        {"1e5", false}, {"1.2.3", false}, {" 1", false}, {"1 ", false}, {"--1", false}, {"1-", false},
    };
    for (auto& c : cases) EXPECT_EQ(Util::IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
}

TEST(UtilTest, NullOrEmptyLists) {
    std::vector<int>* none = nullptr;
    std::vector<int> empty, one{1};
    EXPECT_TRUE(Util::IsNullOrEmpty(none));
    EXPECT_TRUE(Util::IsNullOrEmpty(empty));
    EXPECT_FALSE(Util::IsNullOrEmpty(&one));
}

TEST(UtilTest, BezierPathHasNPointsEndingAtTheLastControlPoint) {
    Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{4, 0, 0};
    auto path = BezierUtil::GetPath(20, p0, p1, p2);
    ASSERT_EQ(path.size(), 20u);
    EXPECT_EQ(path.back(), p2);
    for (auto& p : path) EXPECT_NE(p, p0);
    Vector3 mid = BezierUtil::CalculateCubicBezierPoint(0.5f, p0, p1, p2);
    EXPECT_FLOAT_EQ(mid.x, 0.25f * 0 + 0.5f * 1 + 0.25f * 4);
    EXPECT_FLOAT_EQ(mid.y, 1.0f);
    EXPECT_TRUE(BezierUtil::GetPath(0, p0, p1, p2).empty());
}

TEST(UtilTest, CenterOfCornersAndPortalLookup) {
    Vector3 corners[4] = {{0, 0, 0}, {0, 2, 0}, {4, 2, 0}, {4, 0, 0}};
    EXPECT_EQ(Util::GetCenterByWorldCorners(corners), (Vector3{2, 1, 0}));
    int a = 0, b = 0, c = 0;
    std::map<int*, std::vector<int*>> portals{{&a, {&b}}, {&b, {&c}}};
    EXPECT_TRUE(Util::ContainInAllValues(portals, &c));
    EXPECT_FALSE(Util::ContainInAllValues(portals, &a));
    EXPECT_FALSE(Util::ContainInAllValues(std::map<int*, std::vector<int*>>{}, &a));
}

TEST(UtilTest, RandomListsAreDistinctOrTheInputItself) {
    std::vector<int> three{1, 2, 3};
    EXPECT_EQ(Util::CreateRandomList(three, 5), three);
    engine::Random::InitState(3);
    std::vector<int> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto picked = Util::CreateRandomList(ten, 4);
    ASSERT_EQ(picked.size(), 4u);
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(std::unique(picked.begin(), picked.end()), picked.end());
}

TEST(UtilTest, SetLayerRecursivelyReachesEveryDescendant) {
    engine::Engine e(std::make_unique<engine::HeadlessBackend>());
    auto* root = engine::GameObject::Create("Root");
    auto* child = engine::GameObject::Create("Child", root->transform());
    auto* leaf = engine::GameObject::Create("Leaf", child->transform());
    Util::SetLayerRecursively(root, 8);
    EXPECT_EQ(root->layer(), 8);
    EXPECT_EQ(leaf->layer(), 8);
}

TEST(YieldersTest, OneWaitObjectPerExactDuration) {
    const auto& a = Yielders::GetWaitForSeconds(0.02f);
    const auto& b = Yielders::GetWaitForSeconds(0.02f);
    EXPECT_EQ(&a, &b);
    float next = std::nextafter(0.02f, 1.0f);
    EXPECT_NE(&Yielders::GetWaitForSeconds(next), &a);
    EXPECT_FLOAT_EQ(a.seconds, 0.02f);
}

// Notes the game time of every fixed step it waits for.
class FixedStepCounter : public engine::Behaviour {
public:
    std::vector<float> times;
    engine::Routine Count() {
        for (;;) {
            co_await Yielders::FixedUpdate();
            times.push_back(engine::Time::time());
        }
    }
};

class YieldersFixedStepTest : public testsupport::EngineFixture {};

TEST_F(YieldersFixedStepTest, TheFixedStepWaitResumesOncePerStepOfGameTime) {
    EXPECT_EQ(&Yielders::FixedUpdate(), &Yielders::FixedUpdate());
    const float step = Yielders::kFixedTimeStep;
    // Frames shorter than the step: one resume per step, at the first frame on or past it.
    auto* fast = engine::GameObject::Create("Fast")->AddComponent<FixedStepCounter>();
    fast->StartCoroutine(fast->Count());
    StepSeconds(1, 0.005f);
    ASSERT_GE(fast->times.size(), 49u);
    ASSERT_LE(fast->times.size(), 51u);
    for (size_t i = 1; i < fast->times.size(); ++i) {
        EXPECT_NEAR(fast->times[i] - fast->times[i - 1], step, 0.0051f) << i;
        float past = std::fmod(fast->times[i], step);
        EXPECT_TRUE(past < 0.0051f || step - past < 1e-4f) << fast->times[i];
    }
    // Frames longer than the step: never more than one resume per frame.
    auto* slow = engine::GameObject::Create("Slow")->AddComponent<FixedStepCounter>();
    slow->StartCoroutine(slow->Count());
    Step(30, 1.0f / 30);
    EXPECT_EQ(slow->times.size(), 30u);
}

class DOBezierTestTest : public testsupport::EngineFixture {
protected:
    void Press() {
        engine::Input::QueueMouseButton(0, true, {10, 10});
        Step();
        engine::Input::QueueMouseButton(0, false, {10, 10});
    }
};

TEST_F(DOBezierTestTest, EachPressFliesTheObjectFromTheFirstPointAlongTheCurve) {
    const Vector3 p1{0, 0, 0}, p2{5, 5, 0}, p3{10, 0, 0};
    engine::GameObject::Create("P1")->transform()->SetPosition(p1);
    engine::GameObject::Create("P2")->transform()->SetPosition(p2);
    engine::GameObject::Create("P3")->transform()->SetPosition(p3);
    auto* mover = engine::GameObject::Create("Mover")->transform();
    mover->SetPosition({-3, -3, 0});
    auto* go = engine::SceneBuilder::Build(nlohmann::json::parse(R"({ "name": "Demo", "components": [ { "type": "DOBezierTest",
        "point1": "P1", "point2": "P2", "point3": "P3", "moveObject": "Mover", "segament": 10, "duration": 1 } ] })"),
                                           nullptr, "test");
    auto* demo = go->GetComponent<DOBezierTest>();
    ASSERT_NE(demo, nullptr);
    Step();
    EXPECT_EQ(mover->position().x, -3) << "nothing moves before a press";

    Press();
    ASSERT_EQ(demo->path.size(), 10u);
    EXPECT_NEAR(demo->path.back().x, p3.x, 1e-4f);
    EXPECT_LT(mover->position().x, 1.5f);  // starts from the first point
    EXPECT_GE(mover->position().x, 0);
    StepSeconds(0.5f);
    EXPECT_GT(mover->position().y, 1);  // on the arc towards the middle point
    StepSeconds(0.6f);
    EXPECT_NEAR(mover->position().x, p3.x, 1e-3f);
    EXPECT_NEAR(mover->position().y, p3.y, 1e-3f);

    // A second press starts over from the first point.
    Press();
    EXPECT_LT(mover->position().x, 1.5f);
    StepSeconds(1.1f);
    EXPECT_NEAR(mover->position().x, p3.x, 1e-3f);
}

TEST(TweenPunchStructTest, DefaultsComeBeforeTheConstructorArguments) {
    TweenPunchStruct d;
    EXPECT_FLOAT_EQ(d.duration, 0.35f);
    EXPECT_EQ(d.vibrato, 10);
    TweenPunchStruct two(0.39f, 3);
    EXPECT_FLOAT_EQ(two.strength, 0);
    EXPECT_FALSE(two.snapping);
    TweenPunchStruct shake(0.6f, 12, false, 0, 0.12f);
    EXPECT_FLOAT_EQ(shake.strength, 0.12f);
}
