#include "support/EngineFixture.h"

#include "engine/SceneBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {
class UiTest : public testsupport::EngineFixture {
protected:
    GameObject* Build(const std::string& text) { return SceneBuilder::Build(nlohmann::json::parse(text), nullptr, "test"); }
    static Rect ScreenRect(GameObject* g) {
        Vector3 c[4];
        g->transform()->GetWorldCorners(c);
        return Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
    }
};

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
} // namespace

TEST_F(UiTest, AnchoredChildrenSitInTheirParentsCorners) {
    Build(kPanel);
    Canvas::ForceUpdateCanvases();
    // canvas 540 x 960, centred; the panel's centre is 100 px below the screen centre
    Rect panel = ScreenRect(GameObject::Find("Canvas/Panel"));
    EXPECT_FLOAT_EQ(panel.x, 70);
    EXPECT_FLOAT_EQ(panel.y, 230);
    EXPECT_FLOAT_EQ(panel.width, 400);
    Rect title = ScreenRect(GameObject::Find("Canvas/Panel/Title"));
    EXPECT_FLOAT_EQ(title.yMax(), panel.yMax() - 20);
    EXPECT_FLOAT_EQ(title.height, 90);
    EXPECT_FLOAT_EQ(title.x, panel.x + 20);
    EXPECT_FLOAT_EQ(title.width, 360);
    Rect footer = ScreenRect(GameObject::Find("Canvas/Panel/Footer"));
    EXPECT_FLOAT_EQ(footer.y, panel.y + 10);
    EXPECT_FLOAT_EQ(footer.width, 400);
}

