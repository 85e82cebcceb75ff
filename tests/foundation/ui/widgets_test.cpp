// Panel animation, the two-child toggle and the scroll view's soft edges.
#include "foundation/ui/UiTestSupport.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/ui/ExPanel.h"
#include "foundation/ui/ExScrollRect.h"
#include "foundation/ui/ExToggle.h"
#include "foundation/ui/VerticalSoftMaskScrollRect.h"

using namespace engine;

namespace {

class WidgetsTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvasUI2();
    }
    ExPanel* MakePanel(bool fade) {
        auto desc = nlohmann::json::parse(R"({
            "name": "PanelPause", "rect": { "stretch": true },
            "components": [ { "type": "Image", "color": [0.2, 0.4, 0.6, 1] }, { "type": "ExPanel" } ],
            "children": [ { "name": "Content", "position": [0, -300, 0], "components": [ { "type": "Animator" } ] } ] })");
        desc["components"][1]["FadePanel"] = fade;
        GameObject* go = SceneBuilder::Build(desc, canvas->transform(), "test");
        auto* content = go->transform()->Find("Content")->GetComponent<Animator>();
        content->runtimeAnimatorController = AnimatorController::FromJson("C", nlohmann::json::parse(R"({
            "defaultState": "Idle",
            "states": { "Idle": { "duration": 1, "loop": true }, "PanelContentPopShow": { "duration": 1 },
                        "PanelContentPopOut": { "duration": 1 } } })"));
        return go->GetComponent<ExPanel>();
    }
    GameObject* canvas = nullptr;
};

TEST_F(WidgetsTest, ShowFadesTheDimmingInAndPopsTheContent) {
    auto* p = MakePanel(true);
    auto* image = p->GetComponent<Image>();
    Step();
    p->Show();
    EXPECT_FLOAT_EQ(image->color.r, 0);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(image->color.a, 0.75f);
    EXPECT_TRUE(p->m_AnimatorContent->GetCurrentAnimatorStateInfo().IsName("PanelContentPopShow"));
    p->Hide();
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_TRUE(p->m_AnimatorContent->GetCurrentAnimatorStateInfo().IsName("PanelContentPopOut"));
}

TEST_F(WidgetsTest, WithoutFadeThePanelImageIsLeftAlone) {
    auto* p = MakePanel(false);
    auto* image = p->GetComponent<Image>();
    p->Show({0, 0, 0});
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    EXPECT_FLOAT_EQ(image->color.a, 1);
}

TEST_F(WidgetsTest, ShowToAPointSlidesTheContentThere) {
    auto* p = MakePanel(true);
    p->Show({123, 40, 9});
    StepSeconds(0.3f);
    float mid = p->m_contentTrans->localPosition().y;
    EXPECT_GT(mid, 0);  // an out-quint curve is most of the way at half time
    EXPECT_LT(mid, 40);
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(p->m_contentTrans->localPosition().y, 40);
    EXPECT_FLOAT_EQ(p->m_contentTrans->localPosition().x, 0);
}

TEST_F(WidgetsTest, HideToAPointCallsBackOnceAndLeavesTheContentVisibleAgain) {
    auto* p = MakePanel(true);
    int done = 0;
    p->Hide({0, -900, 0}, [&] { ++done; });
    auto* group = p->m_contentTrans->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    StepSeconds(0.3f);
    EXPECT_LT(group->alpha, 1);
    EXPECT_EQ(done, 0);
    StepSeconds(0.25f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(p->m_contentTrans->localPosition().y, -900);
    StepSeconds(1);
    EXPECT_EQ(done, 1);

    p->Hide({0, 0, 0});  // no callback: finishes quietly, one group only
    StepSeconds(0.6f);
    EXPECT_EQ(p->m_contentTrans->gameObject()->GetComponents<CanvasGroup>().size(), 1u);
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(WidgetsTest, TheToggleShowsTheChildOfItsState) {
    GameObject* go = SceneBuilder::Build(nlohmann::json::parse(R"({
        "name": "Sound", "components": [ { "type": "ExToggle" } ],
        "children": [ { "name": "ToggleOn" }, { "name": "ToggleOff", "active": false } ] })"),
                                         canvas->transform(), "test");
    auto* t = go->GetComponent<ExToggle>();
    GameObject* on = go->transform()->Find("ToggleOn")->gameObject();
    GameObject* off = go->transform()->Find("ToggleOff")->gameObject();
    t->ToggleOff();
    EXPECT_FALSE(t->isOn);
    EXPECT_TRUE(off->activeSelf());
    EXPECT_FALSE(on->activeSelf());
    t->CallByName("ToggleOn");
    EXPECT_TRUE(t->isOn);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(on->activeSelf());
}

// A scroll view 400 x 600 in the middle of a 540 x 960 screen, its viewport masked, with a
// picture and a labelled button in its content.
class SoftEdgeTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        view = SceneBuilder::Build(nlohmann::json::parse(R"({
            "name": "Scroll", "rect": { "size": [400, 600] },
            "components": [ { "type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport" } ],
            "children": [ { "name": "Viewport", "rect": { "stretch": true },
                "components": [ { "type": "Image", "color": [1, 1, 1, 1] }, { "type": "Mask" } ],
                "children": [ { "name": "Content",
                    "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 1200] },
                    "children": [
                        { "name": "Picture", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 200] },
                          "components": [ { "type": "Image" } ] },
                        { "name": "Button", "rect": { "size": [200, 80] }, "components": [ { "type": "Image" } ],
                          "children": [ { "name": "Label", "rect": { "stretch": true },
                                          "components": [ { "type": "Text", "text": "Go" } ] } ] } ] } ] } ] })"),
                                     canvas->transform(), "test");
        scroll = view->GetComponent<ScrollRect>();
        Step();
    }
    GameObject* Part(const std::string& path) { return view->transform()->Find(path)->gameObject(); }
    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(SoftEdgeTest, TheHardMaskMakesWayForAClipperAndLeavesGetTheShader) {
    auto* soft = VerticalSoftMaskScrollRect::Create(scroll, 100);
    ASSERT_NE(soft, nullptr);
    GameObject* vp = Part("Viewport");
    EXPECT_EQ(vp->GetComponent<Mask>(), nullptr);
    EXPECT_NE(vp->GetComponent<RectMask2D>(), nullptr);
    EXPECT_FLOAT_EQ(vp->GetComponent<Image>()->color.a, 0);
    EXPECT_FALSE(vp->GetComponent<Image>()->sprite);
    ASSERT_TRUE(soft->mat);
    EXPECT_EQ(soft->mat->shaderName(), "UI/VerticalSoftMaskScrollRectShader");
    EXPECT_EQ(Part("Viewport/Content/Picture")->GetComponent<Image>()->material, soft->mat);
    EXPECT_EQ(Part("Viewport/Content/Button/Label")->GetComponent<Text>()->material, soft->mat);
    // an object with children passes the material on and keeps none itself
    EXPECT_FALSE(Part("Viewport/Content/Button")->GetComponent<Image>()->material);
    EXPECT_FALSE(vp->GetComponent<Image>()->material);
}

TEST_F(SoftEdgeTest, TheTopFadeGrowsWithTheScrollUpToItsSize) {
    auto* soft = VerticalSoftMaskScrollRect::Create(scroll, 100);
    EXPECT_FLOAT_EQ(soft->TopEdgePixels(), 0);
    EXPECT_FLOAT_EQ(soft->BottomEdgePixels(), 100);
    auto* content = scroll->content.get();
    struct Case {
        float y, top;
    } cases[] = {{-30, 0}, {60, 60}, {150, 100}, {0, 0}};
    for (auto& c : cases) {
        content->SetAnchoredPosition({0, c.y});
        soft->onScrollChange({0, 0});
        EXPECT_FLOAT_EQ(soft->TopEdgePixels(), c.top) << c.y;
    }
}

TEST_F(SoftEdgeTest, TheShaderGetsTheViewportEdgesAsScreenFractionsFromTheTop) {
    auto* soft = VerticalSoftMaskScrollRect::Create(scroll, 100);
    scroll->content->SetAnchoredPosition({0, 50});
    soft->onScrollChange({0, 0});
    // the viewport spans 180 .. 780 pixels from the top of the 960-pixel screen
    EXPECT_NEAR(soft->mat->GetFloat("_yMin"), (180 + 50) / 960.0f, 1e-4f);
    EXPECT_NEAR(soft->mat->GetFloat("_yMax"), (780 - 100) / 960.0f, 1e-4f);
    EXPECT_NEAR(soft->mat->GetFloat("_yRangeTop"), 50 / 960.0f, 1e-5f);
    EXPECT_NEAR(soft->mat->GetFloat("_yRangeBottom"), 100 / 960.0f, 1e-5f);
    soft->SetBottomEdgePixels(40);
    EXPECT_NEAR(soft->mat->GetFloat("_yMax"), (780 - 40) / 960.0f, 1e-4f);
}

TEST_F(SoftEdgeTest, DraggingTheViewUpdatesTheFadeThroughItsChangeNotice) {
    auto* soft = VerticalSoftMaskScrollRect::Create(scroll, 100);
    int before = scroll->onValueChanged.listenerCount();
    EXPECT_EQ(VerticalSoftMaskScrollRect::Create(scroll, 100), soft);  // re-initialised, not subscribed twice
    EXPECT_EQ(scroll->onValueChanged.listenerCount(), before);
    scroll->content->SetAnchoredPosition({0, 70});
    Step(2);
    EXPECT_FLOAT_EQ(soft->TopEdgePixels(), 70);
}

TEST_F(SoftEdgeTest, PicturesFadeOutTowardsTheViewportEdgesInTheDrawnFrame) {
    VerticalSoftMaskScrollRect::Create(scroll, 100);
    scroll->content->SetAnchoredPosition({0, 100});
    Step();
    RenderFrame frame;
    RenderSystem::BuildFrame(frame);
    const DrawCommand* picture = nullptr;
    for (auto& c : frame.commands)
        if (c.objectName == "Picture") picture = &c;
    ASSERT_NE(picture, nullptr);
    // the picture's 200 pixels now reach from 100 above the viewport's top to 100 below it:
    // clear above the edge, rising to opaque 100 pixels further down
    float top = 960 - 180;
    bool sawClear = false, sawHalf = false, sawOpaque = false;
    for (auto& v : picture->vertices) {
        float below = top - v.pos.y;
        if (below <= 0.5f) {
            EXPECT_NEAR(v.color.a, 0, 1e-3f) << below;
            sawClear = true;
        }
        if (std::abs(below - 50) < 5) {
            EXPECT_NEAR(v.color.a, below / 100, 0.06f);
            sawHalf = true;
        }
        if (below >= 99.5f) {
            EXPECT_NEAR(v.color.a, 1, 1e-3f);
            sawOpaque = true;
        }
    }
    EXPECT_TRUE(sawClear && sawHalf && sawOpaque);
}

TEST_F(SoftEdgeTest, TheExtendedScrollViewGetsItsSoftEdgesBeforeItsFirstFrame) {
    view->AddComponent<ExScrollRect>();
    Step();
    auto* soft = view->GetComponent<VerticalSoftMaskScrollRect>();
    ASSERT_NE(soft, nullptr);
    EXPECT_FLOAT_EQ(soft->BottomEdgePixels(), 2000);
    EXPECT_FLOAT_EQ(soft->defaultTopEdgeSize, 2000);
    EXPECT_EQ(soft->subscribedScrollRect.get(), scroll);
}

} // namespace
