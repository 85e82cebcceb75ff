/*
 * Tests the interface layer end to end: most cases build a small object tree from JSON, run frames
 * or force a layout, and then compare pixel rectangles, draw commands or counted callbacks with
 * values worked out by hand. The fixture supplies the frame stepping, and its helpers turn a
 * transform into a screen rectangle and a pair of points into a click. Pointer input goes through
 * a queue, so a test sees its effect after the next step. Expected numbers rest on a 540 x 960
 * screen whose centre is (270, 480), with y pointing up. A few tests skip the tree and call the
 * text parser, the number formatter, the camera or the draw list builder directly.
 */
#include "support/EngineFixture.h"

#include "engine/ComponentRegistry.h"
#include "engine/SceneBuilder.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

using namespace engine;

namespace {
// Records the pointer events an object gets, as the game's pointer hooks do.
class Hooks : public Behaviour,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerExitHandler,
              public IPointerClickHandler,
              public IDragHandler {
public:
    // Handler names in the order they were called. The tests compare the whole list, so a missing,
    // extra or reordered event fails them.
    std::vector<std::string> log;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnDrag(PointerEventData&) override {
        // A run of drag calls is stored as a single entry, so the expected list does not depend on
        // how many moves were delivered. A drag that follows another event gets an entry of its
        // own.
        if (log.empty() || log.back() != "drag") log.push_back("drag");
    }
};

// A panel script whose method a template's button calls by name.
class PanelScript : public Behaviour {
public:
    int closes = 0;
    // The name given here is the string the template puts in its "method" field; the two must stay
    // equal. Registering in Awake makes the method callable before the test's first click.
    void Awake() override { RegisterInvokable("OnClickClose", [this] { ++closes; }); }
};
// Initialising this constant is what registers the type, which lets a JSON template name
// "PanelScript" as a component. Nothing reads the value itself, hence the attribute.
[[maybe_unused]] const bool registered = ComponentRegistry::Register("PanelScript", [] { return std::make_unique<PanelScript>(); });

class UiTest : public testsupport::EngineFixture {
protected:
    // The screen size outlives a single test, and one test here doubles it. Without this reset,
    // later tests would compute their tap points for the wrong screen.
    void TearDown() override {
        Screen::SetSize(540, 960);
        EngineFixture::TearDown();
    }
    // Malformed JSON makes the parser throw, so a typing slip in a template shows up as a failed
    // test and not as an empty tree.
    GameObject* Build(const std::string& text) { return SceneBuilder::Build(nlohmann::json::parse(text), nullptr, "test"); }
    // Corners 0 and 2 are diagonal opposites, bottom left and top right, so two points give the
    // whole rectangle. This holds for unrotated objects, and world units equal screen pixels here
    // because the canvases are drawn as overlays.
    static Rect ScreenRect(GameObject* g) {
        Vector3 c[4];
        g->transform()->GetWorldCorners(c);
        return Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
    }
    // A press and release at screen points (y up), one frame each.
    void Tap(Vector2 down, Vector2 up) {
        // The press gets a frame to itself before the release is queued, so the two are handled as
        // separate steps of a click. The release point may differ from the press point, which is
        // how tests let go off a button.
        Input::QueueMouseButton(0, true, down);
        Step(1);
        Input::QueueMouseButton(0, false, up);
        Step(1);
    }
    void Tap(Vector2 at) { Tap(at, at); }
};

// Where the anchors span the parent, "size" is added to the parent's extent instead of replacing
// it: Title's -40 in a 400 px wide panel gives 360 px. Where the anchors coincide, as for Panel,
// it is the plain size.
const char* kPanel = R"({
  "name": "Canvas",
  "components": [ { "type": "Canvas" } ],
  "children": [
    { "name": "Panel", "rect": { "size": [400, 300], "position": [0, -100] },
      "children": [
        { "name": "Title", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [-40, 90], "position": [0, -20] } },
        { "name": "Footer", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 50], "position": [0, 10] } }
      ] }
  ]
})";

// Two buttons: B overlaps A's right half and is drawn after it.
const char* kButtons = R"({
  "name": "Canvas", "components": [ { "type": "Canvas" } ],
  "children": [
    { "name": "A", "rect": { "size": [200, 100], "position": [0, 0] },
      "components": [ { "type": "Image" }, { "type": "Button" } ] },
    { "name": "B", "rect": { "size": [200, 100], "position": [100, 0] },
      "components": [ { "type": "Image" }, { "type": "Button" } ] },
    { "name": "Label", "rect": { "size": [100, 40], "position": [0, 200] },
      "components": [ { "type": "Text", "text": "not a target" } ] }
  ]
})";
} // namespace

TEST_F(UiTest, AnchoredChildrenSitInTheirParentsCorners) {
    Build(kPanel);
    Canvas::ForceUpdateCanvases();
    // canvas 540 x 960, centred; the panel's centre is 100 px below the screen centre
    Rect panel = ScreenRect(GameObject::Find("Canvas/Panel"));
    // The panel's centre is (270, 480 - 100) = (270, 380). Half its size taken off gives the left
    // edge 270 - 200 = 70 and the bottom edge 380 - 150 = 230.
    EXPECT_FLOAT_EQ(panel.x, 70);
    EXPECT_FLOAT_EQ(panel.y, 230);
    EXPECT_FLOAT_EQ(panel.width, 400);
    Rect title = ScreenRect(GameObject::Find("Canvas/Panel/Title"));
    // Title's pivot is on its top edge and its anchors on the panel's top, so position -20 is the
    // gap between the two edges. The -40 in width is shared by both sides, which puts the left
    // edge 20 px in.
    EXPECT_FLOAT_EQ(title.yMax(), panel.yMax() - 20);
    EXPECT_FLOAT_EQ(title.height, 90);
    EXPECT_FLOAT_EQ(title.x, panel.x + 20);
    EXPECT_FLOAT_EQ(title.width, 360);
    Rect footer = ScreenRect(GameObject::Find("Canvas/Panel/Footer"));
    EXPECT_FLOAT_EQ(footer.y, panel.y + 10);
    EXPECT_FLOAT_EQ(footer.width, 400);
}

// Guards the link between the local position and the anchored position. A move through the plain
// setter has to be taken over into the anchored position, or the next layout would put the object
// back where it was.
TEST_F(UiTest, MovesThroughThePlainTransformKeepTheirPlaceWhenTheParentResizes) {
    Build(kPanel);
    auto* title = static_cast<RectTransform*>(GameObject::Find("Canvas/Panel/Title")->transform());
    Vector3 lp = title->localPosition();
    title->SetLocalPosition({lp.x + 15, lp.y, lp.z});  // as a tween would move it
    EXPECT_FLOAT_EQ(title->anchoredPosition().x, 15);
    auto* panel = static_cast<RectTransform*>(GameObject::Find("Canvas/Panel")->transform());
    // The panel grows about its centre at y 380, so its top goes from 530 to 630. Title has to
    // follow to 610 while its sideways offset of 15 stays.
    panel->SetSizeDelta({400, 500});
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(title->anchoredPosition().x, 15);
    EXPECT_FLOAT_EQ(ScreenRect(title->gameObject()).yMax(), ScreenRect(panel->gameObject()).yMax() - 20);
}

// With a match value of 1 the scale comes from the height: 1920 / 960 = 2. The box's 100 px become
// 200, and its offset of 50 becomes 100 to the right of the new centre at 540.
TEST_F(UiTest, CanvasScalerMatchesTheReferenceResolution) {
    Screen::SetSize(1080, 1920);
    Build(R"({"name": "Canvas", "components": [ { "type": "Canvas" },
              { "type": "CanvasScaler", "referenceResolution": [540, 960], "matchWidthOrHeight": 1 } ],
              "children": [ { "name": "Box", "rect": { "size": [100, 100], "position": [50, 0] } } ] })");
    Canvas::ForceUpdateCanvases();
    Rect box = ScreenRect(GameObject::Find("Canvas/Box"));
    EXPECT_FLOAT_EQ(box.width, 200);
    EXPECT_FLOAT_EQ(box.center().x, 540 + 100);
    auto* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
}

// A covers x 170 to 370 and B covers 270 to 470, both y 430 to 530. So x 190 hits A alone, x 320
// hits both, and (20, 20) hits neither.
TEST_F(UiTest, ClickReachesTheTopMostButtonOnlyWhenReleasedOverIt) {
    Build(kButtons);
    int a = 0, b = 0;
    GameObject::Find("Canvas/A")->GetComponent<Button>()->onClick.AddListener([&] { ++a; });
    GameObject::Find("Canvas/B")->GetComponent<Button>()->onClick.AddListener([&] { ++b; });
    Step(1);
    Tap({270 - 80, 480});  // A alone
    EXPECT_EQ(a, 1);
    Tap({270 + 50, 480});  // A and B overlap: B is on top
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 1);
    // Pressed on A but released in the corner. A click needs both ends on the same button, so the
    // count stays at 1.
    Tap({270 - 80, 480}, {20, 20});  // released off the button
    EXPECT_EQ(a, 1);
    Tap({20, 20});
    EXPECT_EQ(a + b, 2);
}

TEST_F(UiTest, AClickListenerThatThrowsIsLoggedAndTheNextClickStillWorks) {
    Build(kButtons);
    int a = 0;
    GameObject::Find("Canvas/A")->GetComponent<Button>()->onClick.AddListener([&] {
        // The counter goes up before the throw, so a value of 1 proves that the listener ran and
        // did not merely fail to be called. Later calls return normally.
        if (++a == 1) throw std::runtime_error("a panel's handler failed");
    });
    Step(1);
    // Has to exist before the tap, since the message is written while that tap's frames run.
    testsupport::LogCapture log;
    Tap({270 - 80, 480});
    EXPECT_EQ(a, 1);
    EXPECT_TRUE(log.Contains("An exception left a frame hook of the input phase (interface events, network results): a panel's handler failed"));
    Tap({270 - 80, 480});
    EXPECT_EQ(a, 2);
}

TEST_F(UiTest, GroupsAndInteractableGateClicksAndRaycasts) {
    Build(kButtons);
    int a = 0, b = 0;
    auto* btnA = GameObject::Find("Canvas/A")->GetComponent<Button>();
    btnA->onClick.AddListener([&] { ++a; });
    GameObject::Find("Canvas/B")->GetComponent<Button>()->onClick.AddListener([&] { ++b; });
    Step(1);
    // The button's own flag is tested first, apart from any group. It is switched back on below so
    // that the later checks depend on the groups alone.
    btnA->SetInteractable(false);
    Tap({270 - 80, 480});
    EXPECT_EQ(a, 0);
    btnA->SetInteractable(true);
    // B lets the pointer through: the click goes to A below it
    GameObject::Find("Canvas/B")->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // x 320 lies in the overlap, where B would normally win. With B's group not blocking raycasts,
    // A gets the click and B's counter stays at 0.
    Tap({270 + 50, 480});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // A's own flag is still on here, so the unchanged count shows that a group can switch off a
    // button it contains.
    GameObject::Find("Canvas/A")->AddComponent<CanvasGroup>()->interactable = false;
    Tap({270 - 80, 480});
    EXPECT_EQ(a, 1);
}

TEST_F(UiTest, PointerOverInterfaceIgnoresGraphicsThatDoNotCatchThePointer) {
    Build(kButtons);
    Step(1);
    Input::QueueMouseMove({270 - 80, 480});
    Step(1);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    // The label is centred on (270, 680), so the pointer is right in its middle. The false result
    // therefore comes from the text not catching the pointer and not from a near miss.
    Input::QueueMouseMove({270, 480 + 200});  // over the text, which catches nothing
    Step(1);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
    Input::QueueMouseMove({10, 10});
    Step(1);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

// Fixes the order of events for a press that wanders off its object. Once the press is taken, A
// keeps getting drag and up even while the pointer is elsewhere.
TEST_F(UiTest, PressMoveOffAndDragEvents) {
    Build(kButtons);
    auto* hooks = GameObject::Find("Canvas/A")->AddComponent<Hooks>();
    Step(1);
    Input::QueueMouseButton(0, true, {190, 480});
    Step(1);
    // This point is about 5 px from the press and the next one about 40 px. Both are queued for
    // the same frame, and the second is still inside A, whose top edge is at y 530.
    Input::QueueMouseMove({195, 482});  // under the drag threshold
    Input::QueueMouseMove({195, 520});  // dragged, still over A
    Step(1);
    Input::QueueMouseMove({20, 20});  // off the button
    Step(1);
    Input::QueueMouseButton(0, false, {20, 20});
    Step(1);
    // The exit splits the two drags, which would otherwise be stored as one, and shows that exit
    // comes before the drag of the same frame. There is no "click" because the release was off the
    // button.
    EXPECT_EQ(hooks->log, (std::vector<std::string>{"down", "drag", "exit", "drag", "up"}));
}

TEST_F(UiTest, MaskedPartsCatchNothing) {
    Build(R"({"name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "View", "rect": { "size": [200, 200] }, "components": [ { "type": "RectMask2D" } ],
        "children": [ { "name": "Item", "rect": { "size": [100, 100], "position": [0, 140] },
                        "components": [ { "type": "Image" }, { "type": "Button" } ] } ] } ] })");
    int clicks = 0;
    GameObject::Find("Canvas/View/Item")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Step(1);
    // The view covers y 380 to 580 and the item y 570 to 670, so only a 10 px strip is visible. y
    // 575 is in that strip, while 630 is inside the item but cut off by the mask.
    Tap({270, 480 + 95});  // the item's part inside the view
    EXPECT_EQ(clicks, 1);
    Tap({270, 480 + 150});  // the item sticks out above the view there
    EXPECT_EQ(clicks, 1);
}

// The target path is relative to the button: "../.." climbs past Content to PanelPause, which
// holds the script. The method is then looked up by the name the script registered in Awake.
TEST_F(UiTest, TemplateButtonCallsItsPanelsMethodByName) {
    Build(R"({"name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "PanelPause", "components": [ { "type": "PanelScript" } ], "rect": { "stretch": true },
        "children": [ { "name": "Content", "rect": { "stretch": true },
          "children": [ { "name": "ButtonClose", "rect": { "size": [80, 80] },
            "components": [ { "type": "Image" },
              { "type": "Button", "onClick": [ { "target": "../..", "component": "PanelScript", "method": "OnClickClose" } ] } ] } ] } ] } ] })");
    Step(1);
    Tap({270, 480});
    EXPECT_EQ(GameObject::Find("Canvas/PanelPause")->GetComponent<PanelScript>()->closes, 1);
}

TEST_F(UiTest, ToggleFlipsNotifiesAndKeepsOneOnInItsGroup) {
    Build(R"({"name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "ToggleGroup" } ],
      "children": [
        { "name": "T1", "rect": { "size": [100, 100], "position": [-100, 0] },
          "components": [ { "type": "Image" }, { "type": "Toggle", "isOn": true, "graphic": "Check", "group": ".." } ],
          "children": [ { "name": "Check", "components": [ { "type": "Image" } ] } ] },
        { "name": "T2", "rect": { "size": [100, 100], "position": [100, 0] },
          "components": [ { "type": "Image" }, { "type": "Toggle", "isOn": false, "graphic": "Check", "group": ".." } ],
          "children": [ { "name": "Check", "components": [ { "type": "Image" } ] } ] } ] })");
    auto* t1 = GameObject::Find("Canvas/T1")->GetComponent<Toggle>();
    auto* t2 = GameObject::Find("Canvas/T2")->GetComponent<Toggle>();
    std::vector<bool> seen;
    // Added before the first frame, so the later comparison would also catch a notification sent
    // while the toggles start up.
    t2->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Step(1);
    // The check mark of a toggle that is off is hidden through its alpha, so the object is still
    // there to be found.
    EXPECT_FLOAT_EQ(GameObject::Find("Canvas/T2/Check")->GetComponent<Image>()->color.a, 0);
    Tap({270 + 100, 480});
    EXPECT_TRUE(t2->isOn());
    EXPECT_FALSE(t1->isOn());
    // Exactly one notification for the click, carrying the new state. Turning T2 on also turned T1
    // off through the group they share on the canvas.
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(GameObject::Find("Canvas/T2/Check")->GetComponent<Image>()->color.a, 1);
    Tap({270 + 100, 480});  // the only one on stays on
    EXPECT_TRUE(t2->isOn());
}

namespace {
// The view is 400 px high and its content 1000, which leaves 600 px to scroll. Inertia is off so
// that the content does not glide on after a release and the end positions are exact.
const char* kScroll = R"({"name": "Canvas", "components": [ { "type": "Canvas" } ],
  "children": [ { "name": "Scroll", "rect": { "size": [300, 400] },
    "components": [ { "type": "Image" }, { "type": "ScrollRect", "content": "Content", "movementType": "Clamped", "inertia": false } ],
    "children": [ { "name": "Content", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 1000] } } ] } ] })";
}

// The normalized position runs from 1 at the top to 0 at the bottom, while the content's anchored
// y runs the other way, from 0 to 600.
TEST_F(UiTest, ScrollViewDragsItsContentReportsAndStopsAtTheEnds) {
    Build(kScroll);
    auto* sr = GameObject::Find("Canvas/Scroll")->GetComponent<ScrollRect>();
    std::vector<Vector2> seen;
    sr->onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p); });
    Step(2);
    EXPECT_NEAR(sr->normalizedPosition().y, 1, 1e-4f);  // at the top
    // the drag starts once the pointer has moved 10 px; the content follows from there
    Input::QueueMouseButton(0, true, {270, 400});
    Step(1);
    // Moves exactly the 10 px that start the drag, in a frame of its own. The next move, from 410
    // to 710, is then the whole distance the content travels: 300 of 600 px, or 0.5.
    Input::QueueMouseMove({270, 410});
    Step(1);
    Input::QueueMouseMove({270, 710});
    Step(1);
    Input::QueueMouseButton(0, false, {270, 710});
    Step(2);
    auto* content = static_cast<RectTransform*>(GameObject::Find("Canvas/Scroll/Content")->transform());
    EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3f);
    EXPECT_NEAR(sr->normalizedPosition().y, 0.5f, 1e-3f);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back().y, 0.5f, 1e-3f);
    // far past the bottom: clamped at the end
    Input::QueueMouseButton(0, true, {270, 300});
    Step(1);
    Input::QueueMouseMove({270, 310});
    // The pull is 1190 px from a content position of 300, far beyond the 600 px there are. The
    // pointer also ends above the 960 px screen, which must not break off the drag.
    Input::QueueMouseMove({270, 1500});
    Step(1);
    Input::QueueMouseButton(0, false, {270, 1500});
    Step(2);
    EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f);
    EXPECT_NEAR(sr->normalizedPosition().y, 0, 1e-3f);
    // Setting the position from code moves the content at once; no frame is stepped before the
    // check.
    sr->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(UiTest, ElasticScrollViewSpringsBack) {
    auto desc = nlohmann::json::parse(kScroll);
    // Index 1 is the ScrollRect, as the Image comes first in the template's component list.
    // Reordering that list would put the setting on the wrong component.
    desc["children"][0]["components"][1]["movementType"] = "Elastic";
    SceneBuilder::Build(desc, nullptr, "test");
    Step(2);
    auto* content = static_cast<RectTransform*>(GameObject::Find("Canvas/Scroll/Content")->transform());
    Input::QueueMouseButton(0, true, {270, 500});
    Step(1);
    Input::QueueMouseMove({270, 490});
    Input::QueueMouseMove({270, 390});  // pulled down past the top
    Step(1);
    // The pull after the drag starts is 100 px, from 490 to 390. The bounds ask only that the
    // content gives way by less than that, which leaves the strength of the resistance free.
    EXPECT_LT(content->anchoredPosition().y, 0);
    EXPECT_GT(content->anchoredPosition().y, -100);  // it gives less than the pull
    Input::QueueMouseButton(0, false, {270, 390});
    // Gives the spring time to settle. The check allows half a pixel because the content comes
    // back over time and need not land exactly on 0.
    StepSeconds(1.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

// In the column the third padding value is the top one. The first child starts 20 px down, and the
// second follows after 40 px of height and 5 px of spacing. Child heights are neither controlled
// nor expanded, so they stay at 40 and 60.
TEST_F(UiTest, LayoutGroupsPlaceTheirChildren) {
    Build(R"({"name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Column", "rect": { "size": [200, 400] },
          "components": [ { "type": "VerticalLayoutGroup", "padding": [10, 10, 20, 0], "spacing": 5,
                            "childForceExpandHeight": false, "childControlHeight": false } ],
          "children": [ { "name": "a", "rect": { "size": [50, 40] } }, { "name": "b", "rect": { "size": [50, 60] } } ] },
        { "name": "Grid", "rect": { "size": [230, 300] },
          "components": [ { "type": "GridLayoutGroup", "cellSize": [100, 50], "spacing": [10, 10] } ],
          "children": [ { "name": "g0" }, { "name": "g1" }, { "name": "g2" } ] } ] })");
    Canvas::ForceUpdateCanvases();
    Rect col = ScreenRect(GameObject::Find("Canvas/Column"));
    Rect a = ScreenRect(GameObject::Find("Canvas/Column/a"));
    Rect b = ScreenRect(GameObject::Find("Canvas/Column/b"));
    EXPECT_FLOAT_EQ(a.yMax(), col.yMax() - 20);
    EXPECT_FLOAT_EQ(a.x, col.x + 10);
    // 200 px less 10 px of padding on each side; the child's own width of 50 is overridden.
    EXPECT_FLOAT_EQ(a.width, 180);  // width controlled and expanded
    EXPECT_FLOAT_EQ(a.height, 40);
    EXPECT_FLOAT_EQ(b.yMax(), a.y - 5);
    Rect grid = ScreenRect(GameObject::Find("Canvas/Grid"));
    Rect g1 = ScreenRect(GameObject::Find("Canvas/Grid/g1"));
    Rect g2 = ScreenRect(GameObject::Find("Canvas/Grid/g2"));
    // Two cells take 100 + 10 + 100 = 210 px of the 230, and a third would need 320. So g1 starts
    // at 100 + 10, and g2 wraps to a row that is 50 + 10 px lower.
    EXPECT_FLOAT_EQ(g1.x, grid.x + 110);
    EXPECT_FLOAT_EQ(g1.yMax(), grid.yMax());
    EXPECT_FLOAT_EQ(g2.x, grid.x);  // two columns fit in 230
    EXPECT_FLOAT_EQ(g2.yMax(), grid.yMax() - 60);
}

TEST(TextTest, RichTextRunsAndUnknownTagsStay) {
    auto runs = ParseRichText("Hi <color=#ff0000>red <b>bold</b></color> <size=30>big</size> <wave>x</wave>", 14, false, true);
    // Stops the test before the fixed indices below could read past the end of the list.
    ASSERT_GE(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "Hi ");
    EXPECT_EQ(runs[1].text, "red ");
    EXPECT_TRUE(runs[1].hasColor);
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[2].text, "bold");
    EXPECT_TRUE(runs[2].bold);
    // Index 4 and not 3, because the space between the closing colour tag and the size tag is a
    // run of its own.
    EXPECT_EQ(runs[4].text, "big");
    EXPECT_FLOAT_EQ(runs[4].size, 30);
    // An unknown tag does not start a new run: it stays as plain letters, joined to the space
    // before it.
    EXPECT_EQ(runs.back().text, " <wave>x</wave>");
    // The last argument switches tag parsing off, so even a known tag comes back as typed.
    auto plain = ParseRichText("<b>x</b>", 14, false, false);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, "<b>x</b>");
}

TEST(TextTest, NumberFormats) {
    // N groups the digits in thousands and F does not; the number after the letter is the count of
    // decimals, or for D the least count of digits. Exact halves go to the even neighbour, so 2.5
    // gives 2 and 3.5 gives 4. A negative value that rounds to zero keeps its sign, so -0.4 gives
    // "-0". An empty format writes the number without padding.
    struct Case {
        double v;
        const char* fmt;
        const char* want;
    } cases[] = {{1234567, "N0", "1,234,567"}, {-1234.5, "N1", "-1,234.5"}, {999, "N0", "999"}, {7, "D3", "007"},
                 {2.345, "F1", "2.3"},         {42, "", "42"},             {0.5, "", "0.5"},   {1000, "N2", "1,000.00"},
                 // whole numbers without decimals, as "%.0f" writes them
                 {0, "N0", "0"},               {-0.0, "N0", "-0"},         {-0.4, "N0", "-0"}, {-1000, "N0", "-1,000"},
                 {2.5, "N0", "2"},             {3.5, "F0", "4"},           {123456789012345, "N0", "123,456,789,012,345"},
                 {1e15, "N0", "1,000,000,000,000,000"}, {-99999, "F0", "-99999"}};
    // The value and format are added to the message, since the loop would otherwise not show which
    // row failed.
    for (auto& c : cases) EXPECT_EQ(FormatNumber(c.v, c.fmt), c.want) << c.v << " " << c.fmt;
}

TEST_F(UiTest, TextWrapsWithinItsRectangleAndAligns) {
    Build(R"({"name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "T", "rect": { "size": [100, 200] },
        "components": [ { "type": "Text", "text": "aaaa bbbb cccc", "fontSize": 20, "alignment": "UpperCenter" } ] } ] })");
    auto* t = GameObject::Find("Canvas/T")->GetComponent<Text>();
    // without a window each letter is 0.55 of the size wide: "aaaa bbbb" (99 px) fits, one more word does not
    auto pieces = t->Layout(Rect(-50, -100, 100, 200), 1, 20);
    ASSERT_EQ(pieces.size(), 2u);
    // The space at the line break is dropped, not kept at the end of the first line or the start
    // of the second.
    EXPECT_EQ(pieces[0].text, "aaaa bbbb");
    EXPECT_EQ(pieces[1].text, "cccc");
    // y points up, so the second line has the smaller y. The rectangle passed in is centred on x
    // 0, so that is where a centred line has its middle.
    EXPECT_LT(pieces[1].box.y, pieces[0].box.y);
    EXPECT_NEAR(pieces[1].box.center().x, 0, 1e-3f);
}

// Frames reuse a text's layout; a change of its text, size or rectangle must still show at once.
TEST_F(UiTest, DrawnTextFollowsEveryChangeAcrossFrames) {
    Build(R"({"name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "T", "rect": { "size": [100, 200] },
        "components": [ { "type": "Text", "text": "aaaa bbbb cccc", "fontSize": 20 } ] } ] })");
    auto* g = GameObject::Find("Canvas/T");
    auto* t = g->GetComponent<Text>();
    // Draws one frame and returns each text command as "text@pixels". The canvases are updated
    // first so that a changed rectangle is in place when the commands are built.
    auto runs = [] {
        RenderFrame f;
        Canvas::ForceUpdateCanvases();
        RenderSystem::BuildFrame(f);
        std::vector<std::string> out;
        for (auto& c : f.commands)
            if (!c.text.empty()) out.push_back(c.text + "@" + std::to_string(c.textPx));
        return out;
    };
    EXPECT_EQ(runs(), (std::vector<std::string>{"aaaa bbbb@20", "cccc@20"}));
    // Nothing changed since the last call, so this covers a frame that reuses the stored layout;
    // it must give the same runs.
    EXPECT_EQ(runs(), (std::vector<std::string>{"aaaa bbbb@20", "cccc@20"}));
    t->text = "Moves 12";
    EXPECT_EQ(runs(), (std::vector<std::string>{"Moves 12@20"}));
    // At size 30 a letter is 16.5 px wide, so "Moves 12" needs 132 px and no longer fits in 100,
    // while "Moves" alone takes 82.5. The 300 px rectangle set below brings it back to one line.
    t->fontSize = 30;
    EXPECT_EQ(runs(), (std::vector<std::string>{"Moves@30", "12@30"}));
    g->GetComponent<RectTransform>()->SetSizeDelta({300, 200});
    EXPECT_EQ(runs(), (std::vector<std::string>{"Moves 12@30"}));
}

// The window finds a run's rendering by its key: the key stays while the run's text, size and
// weight do (the text may move or change colour), and a changed run gets a new one.
TEST_F(UiTest, TextRunsKeepTheirKeyUntilTheirTextChanges) {
    Build(R"({"name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "T", "rect": { "size": [300, 100] },
        "components": [ { "type": "Text", "text": "Moves 12", "fontSize": 20 } ] } ] })");
    auto* g = GameObject::Find("Canvas/T");
    auto* t = g->GetComponent<Text>();
    // Like the helper of the test above, but returns the keys of the text commands instead of
    // their text.
    auto keys = [] {
        RenderFrame f;
        Canvas::ForceUpdateCanvases();
        RenderSystem::BuildFrame(f);
        std::vector<uint64_t> out;
        for (auto& c : f.commands)
            if (!c.text.empty()) out.push_back(c.textKey);
        return out;
    };
    auto first = keys();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0], 0u);
    EXPECT_EQ(keys(), first);
    // Position and colour change where and how the run is drawn but not its letters, so the key
    // has to stay the same.
    g->GetComponent<RectTransform>()->SetAnchoredPosition({40, -10});
    t->color = Color{1, 0, 0, 1};
    EXPECT_EQ(keys(), first);
    t->text = "Moves 11";
    auto changed = keys();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_NE(changed[0], first[0]);
    t->text = "Moves 12";
    EXPECT_NE(keys()[0], first[0]);  // a key once given up is never handed out again
}

// The layer decides first and the order within it second: "top" has order 9 but still comes before
// "fx", whose order is 0 in a higher layer. Sprites are made in a different order than expected,
// so creation order cannot pass the test by luck. Within the canvas, later siblings are drawn
// later and so end up in front.
TEST_F(UiTest, DrawListSortsByLayerOrderAndPutsOverlayCanvasesLast) {
    SortingLayer::Define("Effect", 5);
    auto sprite = Sprite::Create(Texture::White(), Rect(0, 0, 4, 4));
    auto make = [&](const char* name, const char* layer, int order) {
        auto* g = GameObject::Create(name);
        auto* sr = g->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingLayerName = layer;
        sr->sortingOrder = order;
    };
    make("fx", "Effect", 0);
    make("top", "Default", 9);
    make("bottom", "Default", -1);
    Build(R"({"name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "Back", "components": [ { "type": "Image" } ] }, { "name": "Front", "components": [ { "type": "Image" } ] } ] })");
    RenderFrame f;
    RenderSystem::BuildFrame(f);
    std::vector<std::string> order;
    for (auto& c : f.commands) order.push_back(c.objectName);
    EXPECT_EQ(order, (std::vector<std::string>{"bottom", "top", "fx", "Back", "Front"}));
}

TEST_F(UiTest, CameraMapsWorldToScreenAndBack) {
    auto* cam = GameObject::Create("Main Camera");
    // Camera::main() finds the camera by this tag, not by the object's name.
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({1, 0, -10});
    // The size is half the visible height: 2 x 4.8 = 9.6 units over 960 px. The camera stands at x
    // 1, so the world point (2, 1) is one unit right of and above the screen centre.
    cam->AddComponent<Camera>()->orthographicSize = 4.8f;  // 100 px a unit on a 960 px screen
    Vector3 s = Camera::main()->WorldToScreenPoint({2, 1, 0});
    EXPECT_NEAR(s.x, 270 + 100, 1e-3f);
    EXPECT_NEAR(s.y, 480 + 100, 1e-3f);
    // The z of a screen point is its distance from the camera. The camera is at z -10, so a
    // distance of 10 lands on the plane z 0.
    Vector3 w = Camera::main()->ScreenToWorldPoint({270, 480, 10});
    EXPECT_NEAR(w.x, 1, 1e-4f);
    EXPECT_NEAR(w.z, 0, 1e-4f);
}

TEST_F(UiTest, FilledAndSlicedImagesMakeTheirGeometry) {
    Build(R"({"name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "Bar", "rect": { "size": [200, 20] },
        "components": [ { "type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25 } ] },
        { "name": "Clock", "rect": { "size": [100, 100], "position": [0, 200] },
        "components": [ { "type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.5 } ] } ] })");
    RenderFrame f;
    RenderSystem::BuildFrame(f);
    ASSERT_EQ(f.commands.size(), 2u);
    float x0 = 1e9f, x1 = -1e9f;
    for (auto& v : f.commands[0].vertices) x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
    // The bar spans x 170 to 370. A quarter of its 200 px is 50, so the filled part ends at 220.
    // Command 0 is the bar because it comes before the clock among the siblings.
    EXPECT_FLOAT_EQ(x0, 170);
    EXPECT_FLOAT_EQ(x1, 220);
    // half a turn clockwise from the bottom covers the left half
    for (auto& v : f.commands[1].vertices) EXPECT_LE(v.pos.x, 270 + 1e-3f);
    EXPECT_GT(f.commands[1].indices.size(), 30u);
}

TEST_F(UiTest, SliderMovesItsFillAndHandleAndTakesPresses) {
    Build(R"({"name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "Bar", "rect": { "size": [200, 20] },
        "components": [ { "type": "Image" }, { "type": "Slider", "fillRect": "Fill", "handleRect": "Star", "value": 0.25 } ],
        "children": [ { "name": "Fill", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] } },
                      { "name": "Star", "rect": { "size": [10, 10] } } ] } ] })");
    auto* slider = GameObject::Find("Canvas/Bar")->GetComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    Canvas::ForceUpdateCanvases();
    Rect bar = ScreenRect(GameObject::Find("Canvas/Bar"));
    EXPECT_FLOAT_EQ(ScreenRect(GameObject::Find("Canvas/Bar/Fill")).xMax(), bar.x + 50);
    EXPECT_FLOAT_EQ(ScreenRect(GameObject::Find("Canvas/Bar/Star")).center().x, bar.x + 50);
    // The range ends at 1, so 2 is cut down to it. The empty list proves both that this call is
    // silent and that the layout above reported nothing.
    slider->SetValueWithoutNotify(2);  // clamped, not reported
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_TRUE(seen.empty());
    Step(1);
    Tap({bar.x + 150, bar.center().y});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    // A tap is a press and a release, yet the value changes only once, from 1 to 0.75, and is
    // reported once. The value is the pressed point's share of the bar's width, 150 / 200.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(ScreenRect(GameObject::Find("Canvas/Bar/Fill")).xMax(), bar.x + 150);
}
