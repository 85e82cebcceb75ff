// What the interface and the draw list keep from frame to frame (the canvases' lists of graphics,
// rectangles and layout components, the draw list's contributors, the main camera, text layouts
// and laid out children) must follow every change of the scene at once.
#include "support/EngineFixture.h"

#include "engine/SceneBuilder.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>

using namespace engine;

namespace {
class KeptStateTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        RenderDevice::SetCurrent(nullptr);
        EngineFixture::TearDown();
    }
    GameObject* Build(const std::string& text) { return SceneBuilder::Build(nlohmann::json::parse(text), nullptr, "test"); }
    static GameObject* Find(const std::string& path) { return GameObject::Find(path); }
    // The frame as the window builds it: the layout pass, then the draw list.
    const RenderFrame& Frame() {
        Canvas::ForceUpdateCanvases();
        RenderSystem::BuildFrame(frame_);
        return frame_;
    }
    std::vector<std::string> Drawn() {
        std::vector<std::string> out;
        for (auto& c : Frame().commands) out.push_back(c.objectName);
        return out;
    }
    const DrawCommand* CommandOf(const std::string& name) {
        for (auto& c : frame_.commands)
            if (c.objectName == name) return &c;
        return nullptr;
    }
    static Rect ScreenRect(GameObject* g) {
        Vector3 c[4];
        g->transform()->GetWorldCorners(c);
        return Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
    }
    RenderFrame frame_;
};

// Counts what the text layout asks the window to measure.
class CountingDevice : public RenderDevice {
public:
    int measures = 0;
    Vector2 MeasureText(const std::string& text, int px, bool) override {
        ++measures;
        return {static_cast<float>(text.size()) * static_cast<float>(px) * 0.5f, static_cast<float>(px)};
    }
};

const char* kTree = R"({
  "name": "Canvas", "components": [ { "type": "Canvas" } ],
  "children": [
    { "name": "A", "rect": { "size": [100, 100], "position": [-150, 0] }, "components": [ { "type": "Image" } ] },
    { "name": "B", "rect": { "size": [100, 100], "position": [0, 0] }, "components": [ { "type": "Image" } ] },
    { "name": "G", "rect": { "size": [100, 100], "position": [150, 0] }, "components": [ { "type": "CanvasGroup" } ],
      "children": [ { "name": "C", "rect": { "size": [50, 50] }, "components": [ { "type": "Image" } ] } ] },
    { "name": "M", "rect": { "size": [100, 100], "position": [0, 200] }, "components": [ { "type": "Image" }, { "type": "Mask" } ],
      "children": [ { "name": "D", "rect": { "size": [300, 50] }, "components": [ { "type": "Image" } ] } ] }
  ]
})";
} // namespace

// Every kind of change of the scene's structure moves the count the kept lists are checked
// against; a change of a value does not.
TEST_F(KeptStateTest, EveryStructuralChangeMovesTheHierarchyVersion) {
    Build(kTree);
    GameObject* a = Find("Canvas/A");
    GameObject* b = Find("Canvas/B");
    GameObject* plain = GameObject::Create("Plain");
    struct Case {
        const char* what;
        std::function<void()> change;
        bool structural;
    } cases[] = {
        {"a new object", [] { GameObject::Create("New"); }, true},
        {"a new child", [&] { GameObject::Create("Child", a->transform()); }, true},
        {"a component added", [&] { a->AddComponent<CanvasGroup>(); }, true},
        {"a component disabled", [&] { a->GetComponent<Image>()->SetEnabled(false); }, true},
        {"an object turned off", [&] { b->SetActive(false); }, true},
        {"an object turned on", [&] { b->SetActive(true); }, true},
        {"a new parent", [&] { b->transform()->SetParent(a->transform()); }, true},
        {"back to the root", [&] { b->transform()->SetParent(Find("Canvas")->transform()); }, true},
        {"another sibling order", [&] { b->transform()->SetSiblingIndex(0); }, true},
        {"another tag", [&] { a->SetTag("MainCamera"); }, true},
        {"a component destroyed", [&] { Destroy(a->GetComponent<CanvasGroup>()); }, true},
        {"an object destroyed", [&] { Destroy(Find("New")); }, true},
        {"the destroys done", [&] { Step(1); }, true},
        {"a rectangle replacing a transform", [&] { plain->UseTransform<RectTransform>(); }, true},
        {"a move", [&] { a->transform()->SetLocalPosition({5, 5, 0}); }, false},
        {"a colour", [&] { a->GetComponent<Image>()->color = Color{1, 0, 0, 1}; }, false},
    };
    for (auto& c : cases) {
        uint64_t before = HierarchyVersion();
        c.change();
        EXPECT_EQ(HierarchyVersion() != before, c.structural) << c.what;
    }
}

// A canvas walks its tree again only when something under it changed: objects made, changed and
// destroyed outside every canvas (the board's pieces) cost the interface nothing, and a change
// under one canvas leaves the other's tree alone.
TEST_F(KeptStateTest, OnlyAChangeUnderACanvasRebuildsItsTree) {
    Build(kTree);
    Build(R"({"name": "Other", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "O", "rect": { "size": [10, 10] }, "components": [ { "type": "Image" } ] } ] })");
    GameObject* board = GameObject::Create("Board");
    Frame();
    Canvas* canvas = Find("Canvas")->GetComponent<Canvas>();
    Canvas* other = Find("Other")->GetComponent<Canvas>();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool rebuildsCanvas, rebuildsOther;
    } cases[] = {
        {"a root object made outside", [] { GameObject::Create("Loose"); }, false, false},
        {"a piece made on the board", [&] { GameObject::Create("Piece", board->transform())->AddComponent<SpriteRenderer>(); },
         false, false},
        {"a piece moved to another parent outside",
         [&] { Find("Board/Piece")->transform()->SetParent(Find("Loose")->transform()); }, false, false},
        {"a piece turned off and destroyed outside", [&] {
             Find("Loose/Piece")->SetActive(false);
             Destroy(Find("Loose"));
             Step(1);
         }, false, false},
        {"an object made under the canvas", [] { GameObject::Create("New", Find("Canvas/B")->transform()); }, true, false},
        {"a graphic added under it", [] { Find("Canvas/B/New")->AddComponent<Image>(); }, true, false},
        {"a graphic disabled under it", [] { Find("Canvas/B/New")->GetComponent<Image>()->SetEnabled(false); }, true, false},
        {"an object destroyed under it", [this] {
             Destroy(Find("Canvas/B/New"));
             Step(1);
         }, true, false},
        {"a graphic turned off under the other", [] { Find("Other/O")->SetActive(false); }, false, true},
        {"a move and a colour under it", [] {
             Find("Canvas/A")->transform()->SetLocalPosition({5, 5, 0});
             Find("Canvas/A")->GetComponent<Image>()->color = Color{1, 0, 0, 1};
         }, false, false},
    };
    for (auto& c : cases) {
        const int before = canvas->treeBuilds(), otherBefore = other->treeBuilds();
        c.change();
        Frame();
        EXPECT_EQ(canvas->treeBuilds() != before, c.rebuildsCanvas) << c.what;
        EXPECT_EQ(other->treeBuilds() != otherBefore, c.rebuildsOther) << c.what;
    }
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"A", "B", "C", "M", "D"}));
}

// Root canvases draw in the scene's tree order, found again when a tree that holds one changes:
// roots reordered, a canvas's object turned off, a canvas moved under another one.
TEST_F(KeptStateTest, RootCanvasesFollowTheirTrees) {
    auto canvas = [this](const char* name, const char* image) {
        return Build(std::string(R"({"name": ")") + name + R"(", "components": [ { "type": "Canvas" } ], "children": [
            { "name": ")" + image + R"(", "rect": { "size": [10, 10] }, "components": [ { "type": "Image" } ] } ] })");
    };
    // what is drawn, and what the pointer is cast against (topmost last)
    auto shown = [this] {
        std::vector<std::string> drawn = Drawn(), cast;
        for (const auto& e : Canvas::CollectGraphics()) cast.push_back(e.graphic->gameObject()->name());
        EXPECT_EQ(drawn, cast);
        return drawn;
    };
    GameObject* first = canvas("First", "F");
    GameObject* holder = GameObject::Create("Holder");
    GameObject* second = canvas("Second", "S");
    second->transform()->SetParent(holder->transform());
    using Names = std::vector<std::string>;
    EXPECT_EQ(shown(), (Names{"F", "S"}));
    holder->transform()->SetAsFirstSibling();
    EXPECT_EQ(shown(), (Names{"S", "F"}));
    holder->SetActive(false);
    EXPECT_EQ(shown(), (Names{"F"}));
    holder->SetActive(true);
    GameObject::Create("Loose");
    EXPECT_EQ(shown(), (Names{"S", "F"}));
    // nested now: drawn within the first canvas, after its own image
    second->transform()->SetParent(first->transform());
    EXPECT_EQ(shown(), (Names{"F", "S"}));
}

// One scene changed step by step, a frame drawn between the steps: the draw list is the scene's
// as it is now.
TEST_F(KeptStateTest, TheDrawListFollowsEachChangeOfTheInterface) {
    Build(kTree);
    using Names = std::vector<std::string>;
    GameObject* b = Find("Canvas/B");
    EXPECT_EQ(Drawn(), (Names{"A", "B", "C", "M", "D"}));
    struct Change {
        const char* what;
        std::function<void()> change;
        Names drawn;
    } changes[] = {
        {"an object turned off", [b] { b->SetActive(false); }, {"A", "C", "M", "D"}},
        {"turned on again", [b] { b->SetActive(true); }, {"A", "B", "C", "M", "D"}},
        {"a graphic disabled", [] { Find("Canvas/A")->GetComponent<Image>()->SetEnabled(false); }, {"B", "C", "M", "D"}},
        {"enabled again", [] { Find("Canvas/A")->GetComponent<Image>()->SetEnabled(true); }, {"A", "B", "C", "M", "D"}},
        {"a group faded out", [] { Find("Canvas/G")->GetComponent<CanvasGroup>()->alpha = 0; }, {"A", "B", "M", "D"}},
        {"its child moved out of it",
         [] { Find("Canvas/G/C")->transform()->SetParent(Find("Canvas/A")->transform()); }, {"A", "C", "B", "M", "D"}},
        {"a new graphic", [] { GameObject::Create("E", Find("Canvas/B")->transform())->AddComponent<Image>(); },
         {"A", "C", "B", "E", "M", "D"}},
        {"another order", [] { Find("Canvas/B")->transform()->SetSiblingIndex(0); }, {"B", "E", "A", "C", "M", "D"}},
        {"the mask's picture hidden", [] { Find("Canvas/M")->GetComponent<Mask>()->showMaskGraphic = false; },
         {"B", "E", "A", "C", "D"}},
        {"a graphic destroyed", [this] {
             Destroy(Find("Canvas/B/E"));
             Step(1);
         }, {"B", "A", "C", "D"}},
    };
    for (auto& c : changes) {
        c.change();
        EXPECT_EQ(Drawn(), c.drawn) << c.what;
    }
}

// A mask's clip rectangle is read every frame: a mask that moves takes its clip along.
TEST_F(KeptStateTest, AMovedMaskClipsWhereItIsNow) {
    Build(kTree);
    Frame();
    const DrawCommand* d = CommandOf("D");
    ASSERT_TRUE(d && d->clipped);
    EXPECT_FLOAT_EQ(d->clip.x, 220);
    static_cast<RectTransform*>(Find("Canvas/M")->transform())->SetAnchoredPosition({100, 200});
    Frame();
    d = CommandOf("D");
    ASSERT_TRUE(d && d->clipped);
    EXPECT_FLOAT_EQ(d->clip.x, 320);
}

// The pointer is cast against the interface as it is now.
TEST_F(KeptStateTest, ThePointerFindsWhatIsShownNow) {
    Build(kTree);
    Frame();
    EventSystem* es = EventSystem::current();
    const Vector2 atB{270, 480};
    EXPECT_EQ(es->RaycastTop(atB), Find("Canvas/B"));
    GameObject* cover = GameObject::Create("Cover", Find("Canvas")->transform());
    cover->AddComponent<Image>();
    static_cast<RectTransform*>(cover->transform())->SetSizeDelta({540, 960});
    Frame();
    EXPECT_EQ(es->RaycastTop(atB), cover);
    cover->SetActive(false);
    EXPECT_EQ(es->RaycastTop(atB), Find("Canvas/B"));
    Find("Canvas/B")->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(es->RaycastTop(atB), nullptr);
}

// World renderers and the main camera are found again when they change.
TEST_F(KeptStateTest, WorldRenderersAndTheMainCameraFollowChanges) {
    auto sprite = Sprite::Create(Texture::White(), Rect(0, 0, 4, 4));
    auto* first = GameObject::Create("First");
    first->AddComponent<SpriteRenderer>()->sprite = sprite;
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"First"}));
    auto* second = GameObject::Create("Second", first->transform());
    auto* sr = second->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = 1;
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"First", "Second"}));
    sr->SetEnabled(false);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"First"}));
    sr->SetEnabled(true);
    first->SetActive(false);
    EXPECT_TRUE(Drawn().empty());
    first->SetActive(true);
    Destroy(first->GetComponent<SpriteRenderer>());
    Step(1);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Second"}));

    auto* one = GameObject::Create("One")->AddComponent<Camera>();
    auto* two = GameObject::Create("Two")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), one);
    two->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), two);
    two->SetEnabled(false);
    EXPECT_EQ(Camera::main(), one);
    Destroy(one->gameObject());
    Step(1);
    EXPECT_EQ(Camera::main(), nullptr);
}

// Without a tag the main camera is the first enabled one in the scene's tree order, whenever it
// was made; one under an inactive object or disabled does not count.
TEST_F(KeptStateTest, TheMainCameraIsTheFirstEnabledOneInTreeOrder) {
    GameObject* late = GameObject::Create("Late");
    GameObject* early = GameObject::Create("Early");
    auto* deep = GameObject::Create("Deep", late->transform())->AddComponent<Camera>();
    auto* top = early->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), deep);
    early->transform()->SetAsFirstSibling();
    EXPECT_EQ(Camera::main(), top);
    early->SetActive(false);
    EXPECT_EQ(Camera::main(), deep);
    early->SetActive(true);
    top->SetEnabled(false);
    EXPECT_EQ(Camera::main(), deep);
    auto* copy = Instantiate(late);
    copy->transform()->SetAsFirstSibling();
    EXPECT_EQ(Camera::main(), copy->transform()->Find("Deep")->GetComponent<Camera>());
}

// A layout is placed again when anything it reads changed (a child's text, wish, presence or
// place, the group's settings and size), and stands as it is otherwise.
TEST_F(KeptStateTest, LayoutsFollowWhatTheyRead) {
    Build(R"({"name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Column", "rect": { "size": [200, 400] },
          "components": [ { "type": "VerticalLayoutGroup", "spacing": 10, "childForceExpandHeight": false } ],
          "children": [
            { "name": "Title", "components": [ { "type": "Text", "text": "Hi", "fontSize": 20 } ] },
            { "name": "Box", "components": [ { "type": "LayoutElement", "preferredHeight": 50 } ] },
            { "name": "Last", "components": [ { "type": "LayoutElement", "preferredHeight": 30 } ] } ] },
        { "name": "Badge", "rect": { "size": [10, 10], "position": [0, 300] },
          "components": [ { "type": "Text", "text": "1", "fontSize": 20 },
                          { "type": "ContentSizeFitter", "horizontalFit": "PreferredSize" } ] } ] })");
    auto top = [](const char* path) { return ScreenRect(GameObject::Find(path)).yMax(); };
    Frame();
    const float columnTop = top("Canvas/Column");
    const float titleH = ScreenRect(Find("Canvas/Column/Title")).height;
    EXPECT_FLOAT_EQ(top("Canvas/Column/Title"), columnTop);
    EXPECT_FLOAT_EQ(top("Canvas/Column/Box"), columnTop - titleH - 10);
    EXPECT_FLOAT_EQ(top("Canvas/Column/Last"), columnTop - titleH - 10 - 50 - 10);

    Find("Canvas/Column/Title")->GetComponent<Text>()->text = "Hi\nthere";
    Frame();
    const float twoLines = ScreenRect(Find("Canvas/Column/Title")).height;
    EXPECT_GT(twoLines, titleH);
    EXPECT_FLOAT_EQ(top("Canvas/Column/Box"), columnTop - twoLines - 10);

    Find("Canvas/Column/Box")->GetComponent<LayoutElement>()->preferredHeight = 80;
    Frame();
    EXPECT_FLOAT_EQ(top("Canvas/Column/Last"), columnTop - twoLines - 10 - 80 - 10);

    Find("Canvas/Column/Box")->SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(top("Canvas/Column/Last"), columnTop - twoLines - 10);

    // a child moved by hand goes back to its place
    static_cast<RectTransform*>(Find("Canvas/Column/Last")->transform())->SetAnchoredPosition({40, -300});
    Frame();
    EXPECT_FLOAT_EQ(top("Canvas/Column/Last"), columnTop - twoLines - 10);

    Find("Canvas/Column")->GetComponent<VerticalLayoutGroup>()->spacing = 0;
    Frame();
    EXPECT_FLOAT_EQ(top("Canvas/Column/Last"), columnTop - twoLines);

    static_cast<RectTransform*>(Find("Canvas/Column")->transform())->SetSizeDelta({300, 400});
    Frame();
    EXPECT_FLOAT_EQ(ScreenRect(Find("Canvas/Column/Last")).width, 300);

    // the size fitter takes the text's width as the text grows
    const float badge = ScreenRect(Find("Canvas/Badge")).width;
    Find("Canvas/Badge")->GetComponent<Text>()->text = "1000";
    Frame();
    EXPECT_FLOAT_EQ(ScreenRect(Find("Canvas/Badge")).width, badge * 4);
}

// With nothing changed, a frame measures no text again; a fading text keeps its layout and its
// rendered run and shows its colour of now; a changed text is measured again.
TEST_F(KeptStateTest, AnUnchangedInterfaceMeasuresNoText) {
    CountingDevice device;
    RenderDevice::SetCurrent(&device);
    Build(R"({"name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Row", "rect": { "size": [400, 100] }, "components": [ { "type": "HorizontalLayoutGroup" } ],
          "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "Level 12", "fontSize": 20 } ] } ] },
        { "name": "Tap", "rect": { "size": [300, 60], "position": [0, -200] },
          "components": [ { "type": "Text", "text": "Tap to play", "fontSize": 24 } ] } ] })");
    Frame();
    const DrawCommand* tap = CommandOf("Tap");
    ASSERT_TRUE(tap);
    const uint64_t key = tap->textKey;
    device.measures = 0;
    Frame();
    Frame();
    EXPECT_EQ(device.measures, 0);
    auto* text = Find("Canvas/Tap")->GetComponent<Text>();
    for (float a : {0.8f, 0.4f, 0.0f, 0.6f}) {
        text->color.a = a;
        Frame();
        tap = CommandOf("Tap");
        ASSERT_TRUE(tap);
        EXPECT_EQ(tap->textKey, key);
        EXPECT_FLOAT_EQ(tap->vertices[0].color.a, a);
    }
    EXPECT_EQ(device.measures, 0);
    Find("Canvas/Row/Label")->GetComponent<Text>()->text = "Level 13";
    Frame();
    EXPECT_GT(device.measures, 0);
}

// A run with a colour of its own keeps it; the rest of the text shows the text's colour of now.
TEST_F(KeptStateTest, TaggedColoursStayWhenTheTextChangesColour) {
    Build(R"({"name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "T", "rect": { "size": [400, 100] },
        "components": [ { "type": "Text", "text": "<color=#ff0000>red</color> rest", "fontSize": 20 } ] } ] })");
    auto colours = [this] {
        std::map<std::string, Color> out;
        for (auto& c : Frame().commands)
            if (!c.text.empty()) out[c.text] = c.vertices[0].color;
        return out;
    };
    auto first = colours();
    ASSERT_EQ(first.count("red"), 1u);
    EXPECT_EQ(first["red"], (Color{1, 0, 0, 1}));
    Find("Canvas/T")->GetComponent<Text>()->color = Color{0, 0, 1, 1};
    auto now = colours();
    EXPECT_EQ(now["red"], (Color{1, 0, 0, 1}));
    EXPECT_EQ(now[" rest"], (Color{0, 0, 1, 1}));
}

// A clip played without blending is written straight to the objects: the same values, in the
// same order, as a pose sampled and applied.
TEST_F(KeptStateTest, AClipWrittenStraightMatchesItsPose) {
    std::string why;
    auto clip = AnimationClip::FromJson("c", nlohmann::json::parse(R"({ "duration": 1, "tracks": {
        "scale": [[0, 1], [1, 2]],
        "Child/position": [[0, [0, 0]], [1, [10, 20]]],
        "Child/positionX": [[0, 5], [1, -5]],
        "Child/Leaf/rotation": [[0, 0], [1, 90]],
        "Child/Leaf/alpha": [[0, 1], [1, 0]] } })"), &why);
    ASSERT_TRUE(clip) << why;
    auto make = [](const char* name) {
        GameObject* root = GameObject::Create(name);
        GameObject* child = GameObject::Create("Child", root->transform());
        GameObject::Create("Leaf", child->transform())->AddComponent<SpriteRenderer>();
        return root;
    };
    GameObject* straight = make("Straight");
    GameObject* posed = make("Posed");
    for (float t : {0.0f, 0.25f, 0.6f, 1.0f}) {
        ApplyClip(straight, *clip, t);
        Pose pose;
        SamplePose(*clip, t, pose);
        ApplyPose(posed, pose);
        auto same = [&](const char* path) {
            Transform* a = path[0] ? straight->transform()->Find(path) : straight->transform();
            Transform* b = path[0] ? posed->transform()->Find(path) : posed->transform();
            EXPECT_EQ(a->localPosition(), b->localPosition()) << path << " at " << t;
            EXPECT_EQ(a->localScale(), b->localScale()) << path << " at " << t;
            EXPECT_EQ(a->localEulerZ(), b->localEulerZ()) << path << " at " << t;
        };
        same("");
        same("Child");
        same("Child/Leaf");
        EXPECT_EQ(straight->transform()->Find("Child/Leaf")->GetComponent<SpriteRenderer>()->color,
                  posed->transform()->Find("Child/Leaf")->GetComponent<SpriteRenderer>()->color);
    }
    // "positionX" comes after "position" in a pose, so x is its value
    EXPECT_FLOAT_EQ(straight->transform()->Find("Child")->localPosition().x, -5);
}
