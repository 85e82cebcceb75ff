// The board camera's fit, the screen ripple's values and program, and the small scene scripts.
#include "foundation/ui/UiTestSupport.h"

#include "data/level/LevelLoader.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "foundation/camera/GameCamera.h"
#include "foundation/camera/HelpFix.h"
#include "foundation/camera/MaskLimitController.h"
#include "foundation/camera/ToDoList.h"
#include "foundation/camera/WaterWaveEffect.h"
#include "foundation/scenes/LogoShow.h"
#include "engine/anim/Skeleton.h"

using namespace engine;

namespace {

// Gives the camera and scene script tests a level loader and a camera to build. The screen size is
// shared state that outlives a test, so TearDown puts 540x960 back for the next one.
class CameraTest : public uitest::UiFixture {
protected:
    void TearDown() override {
        Screen::SetSize(540, 960);
        UiFixture::TearDown();
    }
    // The camera takes its design width from the level's column count, so tests call this before
    // they build the camera and step.
    LevelLoader* Level(int columns, int level = 1) {
        auto* l = GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
        l->column = columns;
        l->level = level;
        return l;
    }
    // The play scene's camera with a background, as the scene file sets them up.
    GameCamera* MakeCamera(float halfHeight) {
        // The background starts at 2 in x and y but 1 in z, so a test can see that each axis is
        // multiplied by the fit's factor and not set to it.
        GameObject::Create("Background")->transform()->SetLocalScale({2, 2, 1});
        GameObject* go = SceneBuilder::Build(nlohmann::json::parse(R"({
            "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [ { "type": "Camera" }, { "type": "GameCamera", "background": "Background" } ] })"),
                                             nullptr, "test");
        // The size is set before the first step, so the fit starts from this value as the scene's
        // own.
        go->GetComponent<Camera>()->orthographicSize = halfHeight;
        return go->GetComponent<GameCamera>();
    }
};

TEST(GameCameraWidth, DesignWidthByColumnCount) {
    // The second argument, 99 here, comes back for column counts without a width of their own,
    // such as 12 and 14. Boards of 5, 8 and 9 columns share 11.5.
    struct Case {
        int columns;
        float width;
    } cases[] = {{5, 11.5f}, {8, 11.5f}, {9, 11.5f}, {10, 13}, {11, 14}, {12, 99}, {14, 99}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(GameCamera::DevWidthForColumns(c.columns, 99), c.width) << c.columns;
}

TEST_F(CameraTest, ANarrowScreenWidensTheCameraAndTheBackgroundWithIt) {
    Screen::SetSize(1080, 1920);
    Level(9);
    GameCamera* gc = MakeCamera(10);
    Step();
    EXPECT_FLOAT_EQ(gc->devWidth, 11.5f);
    // The aspect is 1080 / 1920 = 0.5625, so a half height h shows a width of 2 * 0.5625 * h =
    // 1.125h. A half height of 10 shows 11.25, less than the 11.5 wanted, and grows to 11.5 /
    // 1.125, about 10.22.
    EXPECT_NEAR(gc->GetComponent<Camera>()->orthographicSize, 11.5f / 1.125f, 1e-4f);
    // The background grows by the same factor as the camera, about 1.022, so it covers the same
    // share of the view as before.
    EXPECT_NEAR(gc->background->localScale().x, 2 * (11.5f / 1.125f) / 10, 1e-4f);
    EXPECT_NEAR(gc->background->localScale().z, (11.5f / 1.125f) / 10, 1e-4f);
}

TEST_F(CameraTest, ACameraThatAlreadyFitsIsNeverShrunk) {
    Screen::SetSize(1080, 1920);
    Level(9);
    GameCamera* gc = MakeCamera(11);
    Step();
    // A half height of 11 already shows 11 * 1.125 = 12.375, more than 11.5, so neither the camera
    // nor the background changes.
    EXPECT_FLOAT_EQ(gc->GetComponent<Camera>()->orthographicSize, 11);
    EXPECT_FLOAT_EQ(gc->background->localScale().x, 2);
}

TEST_F(CameraTest, WideBoardsAskForMoreWidth) {
    Screen::SetSize(1080, 1920);
    Level(11);
    GameCamera* gc = MakeCamera(11);
    Step();
    EXPECT_FLOAT_EQ(gc->devWidth, 14);
    // The same camera that was wide enough for 9 columns is too narrow for 11: 12.375 is less than
    // 14, so the half height becomes about 12.44.
    EXPECT_NEAR(gc->GetComponent<Camera>()->orthographicSize, 14 / 1.125f, 1e-4f);
}

// The window may change its shape at any time: the fit runs again from the scene's own size,
// wider or narrower, and a shape that needs no widening gives the scene's size back.
TEST_F(CameraTest, EveryNewWindowShapeIsFittedAgainFromTheScenesSize) {
    Screen::SetSize(540, 960);
    Level(9);
    GameCamera* gc = MakeCamera(11);
    Camera* cam = gc->GetComponent<Camera>();
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 11);
    // The expected sizes are the design width over twice the aspect: 360x900 has aspect 0.4 and
    // gives 11.5 / 0.8 = 14.375. The wide 960x720 follows two narrow shapes, so its 11 shows that
    // the fit doesn't keep a size it grew earlier.
    struct Shape {
        int w, h;
        float size;
    } shapes[] = {{360, 900, 11.5f / (2 * 0.4f)}, {420, 960, 11.5f / (2 * 0.4375f)}, {960, 720, 11}, {540, 960, 11}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Screen::SetSize(s.w, s.h);
        Step();
        EXPECT_NEAR(cam->orthographicSize, s.size, 1e-4f);
        // The background is also scaled from its first value. At 14.375 it is 2 * 14.375 / 11,
        // about 2.61, and a factor applied on top of the previous shape's would miss this.
        EXPECT_NEAR(gc->background->localScale().x, 2 * s.size / 11, 1e-4f);
        EXPECT_GE(2 * cam->orthographicSize * s.w / s.h, 11.5f - 1e-4f) << "the board's width is on the screen";
    }
    // The scene's margin (the board's frame) must fit beside the design width.
    gc->margin = 0.4f;
    Screen::SetSize(360, 900);
    Step();
    // The margin is added once to the whole width, not once per side: 11.5 + 0.4 = 11.9, and 11.9
    // / 0.8 = 14.875.
    EXPECT_NEAR(cam->orthographicSize, 11.9f / (2 * 0.4f), 1e-4f);
}

// Builds a camera of half height 5 with the ripple on the same object. On the 540x960 screen the
// view is 10 units high and 5.625 wide, which the tests below use to turn world points into screen
// fractions.
class RippleTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        GameObject* cam = SceneBuilder::Build(nlohmann::json::parse(R"({
            "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [ { "type": "Camera", "orthographicSize": 5 }, { "type": "WaterWaveEffect" } ] })"),
                                              nullptr, "test");
        wave = cam->GetComponent<WaterWaveEffect>();
        Step();
    }
    WaterWaveEffect* wave = nullptr;
};

// The board leaves a ripple it started running: once the ring has spread past every corner of
// the screen the frame is no longer drawn through it.
TEST_F(RippleTest, ARingPastTheScreensCornersDrawsNothing) {
    wave->StartWave({0, 0, 0});
    // from the middle of a 540x960 screen the farthest corner is about 0.57 screen heights away
    StepSeconds(2.5f);
    EXPECT_TRUE(wave->RingOnScreen());
    EXPECT_TRUE(wave->ImageEffectMaterial());
    StepSeconds(1.0f);
    EXPECT_FALSE(wave->RingOnScreen());
    // An empty material is how the effect says that the frame needs no extra pass.
    EXPECT_FALSE(wave->ImageEffectMaterial());
    wave->StartWave({0, 0, 0});
    EXPECT_TRUE(wave->ImageEffectMaterial()) << "a new ripple draws again";
}

TEST_F(RippleTest, ARippleAtTheScreenCentreSpreadsAtItsSpeed) {
    wave->StartWave({0, 0, 0});
    EXPECT_FLOAT_EQ(wave->startPos.x, 0.5f);
    EXPECT_FLOAT_EQ(wave->startPos.y, 0.5f);
    // The expected distance is worked out from the clock's own reading, so it holds even if the
    // steps don't add up to exactly one second.
    float start = Time::time();
    StepSeconds(1);
    auto m = wave->ImageEffectMaterial();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shaderName(), WaterWaveEffect::kShaderName);
    EXPECT_NEAR(m->GetFloat("_curWaveDis"), (Time::time() - start) * 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_distanceFactor"), 60);
    EXPECT_FLOAT_EQ(m->GetFloat("_timeFactor"), -30);
    EXPECT_FLOAT_EQ(m->GetFloat("_totalFactor"), 1);
    EXPECT_FLOAT_EQ(m->GetFloat("_waveWidth"), 0.3f);
    EXPECT_EQ(m->GetVector("_startPos"), (Vector4{0.5f, 0.5f, 0, 0}));
}

TEST_F(RippleTest, AWorldPointMapsToItsScreenFractions) {
    // 5 units above and 2.8125 to the right of the centre: the top right corner of the view
    wave->StartWave({2.8125f, 5, 0});
    // The half width of the view is 5 * 540 / 960 = 2.8125, so this point lies at fraction 1 on
    // both axes, and y grows upwards.
    EXPECT_NEAR(wave->startPos.x, 1, 1e-4f);
    EXPECT_NEAR(wave->startPos.y, 1, 1e-4f);
}

TEST_F(RippleTest, TheFrameIsDrawnThroughTheRippleOnlyWhileItIsEnabled) {
    RenderFrame frame;
    RenderSystem::BuildFrame(frame);
    ASSERT_EQ(frame.imageEffects.size(), 1u);
    // Being enabled is what counts here: the effect was in the frame although this test started no
    // ripple. The frame is built a second time because the list only changes when it is rebuilt.
    wave->SetEnabled(false);
    RenderSystem::BuildFrame(frame);
    EXPECT_TRUE(frame.imageEffects.empty());
}

TEST_F(RippleTest, TheProgramMovesOnlyTheVerticesOnTheRing) {
    wave->StartWave({0, 0, 0});
    StepSeconds(1);
    auto m = wave->ImageEffectMaterial();
    const Shader* sh = m->shader();
    ASSERT_TRUE(sh && sh->vertex);
    EXPECT_GT(sh->gridColumns * sh->gridRows, 1000);  // fine enough for a smooth ring
    float ring = m->GetFloat("_curWaveDis");
    // Runs the vertex program on a single vertex and returns how far it moved, as the sum of both
    // axes in screen fractions. The program changes the vertex in place, so the original position
    // is kept in the argument for comparison.
    auto shifted = [&](Vector2 screen) {
        GridVertex v{screen, {screen.x, 1 - screen.y}, Color::white()};
        sh->vertex(*m, v);
        return std::abs(v.screen.x - screen.x) + std::abs(v.screen.y - screen.y);
    };
    EXPECT_FLOAT_EQ(shifted({0.5f, 0.5f}), 0);           // the centre itself
    // At 0.35 beyond the ring's middle the point is outside the 0.3 wave width and must stay
    // exactly where it was.
    EXPECT_FLOAT_EQ(shifted({0.5f, 0.5f + ring + 0.35f}), 0);  // beyond the ring's width
    float most = 0;
    // One point might happen to sit where the shift is small, so the largest of 21 samples, from
    // 0.05 inside the ring to 0.05 outside it, is used. The bounds below demand a visible shift of
    // about a percent of the screen at most.
    for (int i = -10; i <= 10; ++i) most = std::max(most, shifted({0.5f, 0.5f + ring + i * 0.005f}));
    EXPECT_GT(most, 0.002f);
    EXPECT_LT(most, 0.011f);
}

// Builds a help object that is ready to run but not yet switched on. It is made inactive first,
// because its script acts on activation and needs the pictures and the target object filled in by
// then.
class HelpFixTest : public CameraTest {
protected:
    HelpFix* Make(int level) {
        Level(9, level);
        GameObject* magic = GameObject::Create("Magic");
        magic->AddComponent<SpriteRenderer>();
        GameObject* go = GameObject::Create("HelpFix");
        go->SetActive(false);
        auto* fix = go->AddComponent<HelpFix>();
        for (int i = 0; i < 3; ++i) fix->sprMagic[static_cast<size_t>(i)] = Pic("magic" + std::to_string(i));
        fix->objMAgic = Ref<GameObject>(magic);
        return fix;
    }
};

TEST_F(HelpFixTest, ThreeEarlyLevelsGetTheirOwnPicture) {
    struct Case {
        int level;
        const char* picture;
        bool call;
    } cases[] = {{7, "magic0", false}, {8, "magic1", false}, {16, "magic2", true}, {9, "", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        testsupport::LogCapture log;
        HelpFix* fix = Make(c.level);
        // Activation sets the picture at once, with no step needed, so the checks follow directly.
        fix->gameObject()->SetActive(true);
        auto& sprite = fix->objMAgic->GetComponent<SpriteRenderer>()->sprite;
        EXPECT_EQ(sprite ? sprite->name : "", c.picture);
        EXPECT_TRUE(log.Contains("::::::::::::::: GameDataManager.Instance.LevelProgress = "));
        EXPECT_EQ(log.Contains("Call herrrrrrrrrrrrrrrrr"), c.call);
        // The case's objects, the level loader among them, must be gone before the next round
        // builds its own with another level. Destruction takes effect with the step, and the
        // sprite reference above must not be used after it.
        Destroy(fix->gameObject());
        Destroy(fix->objMAgic.get());
        Destroy(LevelLoader::Instance.get());
        Step();
    }
}

TEST_F(CameraTest, TheMaskHidesItselfWhenItsShowAnimationEnds) {
    GameObject* go = GameObject::Create("MaskLimit");
    go->AddComponent<MaskLimitController>();
    // The event is sent by hand, in place of a played animation, so its name must match the
    // handler's exactly.
    SendAnimationEvent(go, "OnComplete_Show");
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(CameraTest, AToDoListInASceneFileIsBuiltAndLeavesItsObjectAlone) {
    GameObject* go = SceneBuilder::Build(nlohmann::json::parse(R"({ "name": "Notes", "position": [1, 2, 0],
        "components": [ { "type": "ToDoList" } ] })"), nullptr, "test");
    ASSERT_NE(go->GetComponent<ToDoList>(), nullptr);
    Step(3);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform()->position().y, 2);
    EXPECT_EQ(go->transform()->childCount(), 0);
}

TEST_F(CameraTest, TheLogoPlaysItsOpeningOnceThenIdlesInALoop) {
    // The skeleton is written before the scene object that refers to it by path is built. Its
    // opening lasts 2.133 s, which sets the two waits below.
    WriteJson("Spine/Logo.json", nlohmann::json::parse(R"({
        "skins": { "default": "Textures/UI/logo_cookie" },
        "animations": { "create": { "duration": 2.133 }, "idle": { "duration": 1, "loop": true } } })"));
    GameObject* canvas = MakeCanvasUI2();
    GameObject* go = SceneBuilder::Build(nlohmann::json::parse(R"({
        "name": "Logo",
        "components": [ { "type": "SkeletonGraphic", "skeletonData": "Spine/Logo" },
                        { "type": "LogoShow", "strAction_Create": "create", "strAction_Ideal": "idle" } ] })"),
                                         canvas->transform(), "test");
    auto* logo = go->GetComponent<LogoShow>();
    Step();
    ASSERT_TRUE(logo->skeletonAnimation);
    auto* state = logo->skeletonAnimation->GetAnimationState();
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->GetCurrent(0));
    EXPECT_EQ(state->GetCurrent(0)->animationName, "create");
    EXPECT_FALSE(state->GetCurrent(0)->loop);
    // About 2.0 s in, the opening still has a little left to run; the further 0.2 s carries the
    // time past 2.133 and the idle animation must have taken over.
    StepSeconds(2.0f);
    EXPECT_EQ(state->GetCurrent(0)->animationName, "create");
    StepSeconds(0.2f);
    EXPECT_EQ(state->GetCurrent(0)->animationName, "idle");
    EXPECT_TRUE(state->GetCurrent(0)->loop);
}

} // namespace
