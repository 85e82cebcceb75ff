// The win panel's star player, built from the win panel's own star-action object (its skeletal
// stand-in and its six animation names), headless.
#include "support/EngineFixture.h"

#include "engine/SceneBuilder.h"
#include "engine/anim/Skeleton.h"
#include "foundation/scenes/GameScenes.h"
#include "screens/level/StarActionController.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace {

// Searches depth first, testing a node before its children, so the first match in document order
// wins when a name occurs twice. The result points into the tree passed in and is valid only as
// long as that tree is; a missing name gives nullptr.
const nlohmann::json* FindNamed(const nlohmann::json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (node.contains("children"))
        for (auto& c : node["children"])
            if (auto* found = FindNamed(c, name)) return found;
    return nullptr;
}

class StarActionTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DefineGameLayers();
        const nlohmann::json* panels = engine::SceneBuilder::LoadTemplate("Prefabs/UI/CanvasPanels");
        ASSERT_NE(panels, nullptr);
        const nlohmann::json* win = FindNamed(*panels, "PanelWin");
        ASSERT_NE(win, nullptr);
        // The win panel names its star player by path.
        std::string path;
        // The path stays empty when the panel has no UIWin component, and the check below then
        // fails.
        for (auto& c : (*win)["components"])
            if (c.value("type", "") == "UIWin") path = c.value("scriptStarAction", "");
        // The lookup that follows uses only the last part of this path, so a moved or renamed
        // object has to be changed in both places.
        ASSERT_EQ(path, "Content/Stars/StarAction");
        const nlohmann::json* node = FindNamed(*win, "StarAction");
        ASSERT_NE(node, nullptr);
        // The node is copied under a bare canvas, so the rest of the win panel is not built. The
        // extra braces around the component make a list holding one object.
        nlohmann::json canvas = {{"name", "Canvas"},
                                 {"components", {{{"type", "Canvas"}, {"renderMode", "ScreenSpaceOverlay"}}}},
                                 {"children", {*node}}};
        engine::GameObject* root = engine::SceneBuilder::Build(canvas, nullptr, "star action test");
        ASSERT_NE(root, nullptr);
        Step(1);
        player = root->GetComponentInChildren<StarActionController>();
        ASSERT_NE(player, nullptr) << "the star-action object carries the star player";
        ASSERT_NE(player->spineState, nullptr) << "the skeletal stand-in is taken before the first frame";
    }
    // Joins the name and the loop flag of track 0, so one comparison checks both; an empty track
    // reads as "<nothing>".
    std::string Playing() const {
        auto entry = player->spineState->GetCurrent(0);
        return entry ? entry->animationName + (entry->loop ? " looping" : " once") : "<nothing>";
    }
    StarActionController* player = nullptr;
};

} // namespace

TEST_F(StarActionTest, EachCountPlaysOnceThenLoopsItsShineAfterItsLength) {
    struct Case {
        int stars;
        float length;
        const char* action;
        const char* glass;
    };
    const std::vector<Case> cases = {{1, 0.967f, "star1", "star1_glass"}, {2, 1.67f, "star2", "star2_glass"}, {3, 2.33f, "star3", "star3_glass"}};
    // One player runs all the cases in turn, so the second and third also show that a new call
    // replaces the shine still looping from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        player->runStarAction(c.stars);
        EXPECT_EQ(player->m_iCurStar, c.stars);
        EXPECT_EQ(Playing(), std::string(c.action) + " once");
        // Checks 0.05 s either side of the switch: for one star, 0.917 s still plays star1 and
        // 1.017 s already loops star1_glass.
        StepSeconds(c.length - 0.05f);
        EXPECT_EQ(Playing(), std::string(c.action) + " once") << "the shine waits for the animation's length";
        StepSeconds(0.1f);
        EXPECT_EQ(Playing(), std::string(c.glass) + " looping");
        StepSeconds(3.0f);
        EXPECT_EQ(Playing(), std::string(c.glass) + " looping");
    }
}

TEST_F(StarActionTest, ZeroStarsPlayTheThreeStarAnimationAndItsShineAtOnce) {
    player->runStarAction(0);
    EXPECT_EQ(player->m_iCurStar, 0);
    // No frame is stepped after the call, so the shine must be on the track by the time
    // runStarAction returns.
    EXPECT_EQ(Playing(), "star3_glass looping") << "no wait for a count the player has no length for";
    // Longer than the three-star wait of 2.33 s, so a late switch would show here.
    StepSeconds(3.0f);
    EXPECT_EQ(Playing(), "star3_glass looping");
}

// The test of the counts pins how long the player waits, this one how long the clips last. The two
// must change together, or the shine would cut an animation short or come late.
TEST_F(StarActionTest, TheStandInsAnimationsLastAsLongAsThePlayerWaits) {
    const engine::SkeletonData* data = player->spineAnimation->GetSkeleton()->data();
    ASSERT_NE(data, nullptr);
    const std::pair<const char*, float> lengths[] = {{"star1", 0.967f}, {"star2", 1.67f}, {"star3", 2.33f}};
    for (auto& [name, length] : lengths) {
        const auto* anim = data->FindAnimation(name);
        ASSERT_NE(anim, nullptr) << name;
        ASSERT_TRUE(anim->clip);
        EXPECT_NEAR(anim->clip->duration, length, 1e-3f) << name;
    }
    // The shines loop and no wait depends on their length, so it is enough that they exist.
    for (const char* glass : {"star1_glass", "star2_glass", "star3_glass"}) EXPECT_NE(data->FindAnimation(glass), nullptr) << glass;
}
