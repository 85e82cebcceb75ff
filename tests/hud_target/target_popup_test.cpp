// The target popup: its rows, and its timed run (a wait, the drop to its end place, a stay, the
// slide out to the side, a wait, then it switches itself off), stepped through game time.
#include "hud_target/TargetFixture.h"

namespace hudtarget {
namespace {

using T = GameTargetType;

class TargetPopupTest : public TargetFixture {
protected:
    void SetUp() override {
        TargetFixture::SetUp();
        Holder();
    }
    // The fallback of -1 by -1 stands for a row without a RectTransform; it can match neither 35
    // nor 55, so the bear checks fail instead of crashing.
    static engine::Vector2 SizeOf(engine::GameObject* row) {
        auto* rect = dynamic_cast<engine::RectTransform*>(row->transform());
        return rect ? rect->sizeDelta() : engine::Vector2{-1, -1};
    }
};

// Rows are matched to targets by index, so this also pins their order: the order in which the
// targets were added.
TEST_F(TargetPopupTest, ItShowsARowPerTargetWithItsIconAndAmountAndABearRowTakesTheBearsSize) {
    auto cookies = AddTarget(T::Cookie, 12, 2, "Prefabs/Cookies/f1");
    auto bears = AddTarget(T::Bear, 3, 0, "Prefabs/JellyBear/jellybear");
    auto cakes = AddTarget(T::Cake, 2, 0, "Prefabs/Items/cake");
    UIPopupTarget* popup = BuildPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->targetItemUIPrefab);
    // Read before Show(), so the rows are compared with the size the template had before any row
    // was made.
    const engine::Vector2 templateSize = SizeOf(popup->targetItemUIPrefab.get());
    popup->Show();
    ASSERT_EQ(popup->targetItems.size(), 3u);
    const std::vector<GameTargetPtr> order = {cookies, bears, cakes};
    for (size_t i = 0; i < order.size(); ++i) {
        engine::GameObject* row = popup->targetItems[i].get();
        EXPECT_TRUE(row->activeSelf());
        EXPECT_EQ(row->transform()->parent(), popup->targetContainer.get());
        auto* image = row->GetComponent<engine::Image>();
        EXPECT_TRUE(image && image->sprite) << order[i]->spritePath;
        EXPECT_EQ(row->GetComponentInChildren<engine::Text>(true)->text, std::to_string(order[i]->amount));
    }
    // Index 1 is the bear row, the only one whose width and height are both given as fixed
    // numbers.
    EXPECT_FLOAT_EQ(SizeOf(popup->targetItems[1].get()).x, 35);
    EXPECT_FLOAT_EQ(SizeOf(popup->targetItems[1].get()).y, 55);
    EXPECT_FLOAT_EQ(SizeOf(popup->targetItems[2].get()).x, templateSize.x) << "a cake row keeps the template's size";
    EXPECT_FLOAT_EQ(SizeOf(popup->targetItems[0].get()).y, templateSize.y);
    EXPECT_FALSE(popup->targetItemUIPrefab->activeSelf()) << "the template itself stays hidden";
}

// 0.5 s wait, 0.7 s drop, 0.7 s stay, 0.5 s slide, 0.5 s wait: 2.9 s from the call to the end.
TEST_F(TargetPopupTest, TheRunDropsStaysSlidesOutAndEndsAfterTwoPointNineSeconds) {
    AddTarget(T::Cookie, 12, 1);
    UIPopupTarget* popup = BuildPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->content && popup->endPosTrans && popup->outPosTrans);
    engine::Transform* content = popup->content.get();
    // Taken before Show(), because the run moves this same transform.
    const engine::Vector3 start = content->localPosition();
    // Only the end place's height and the out place's x are used: the drop is checked as vertical,
    // the slide as horizontal.
    const float endY = popup->endPosTrans->localPosition().y;
    const float outX = popup->outPosTrans->localPosition().x;
    ASSERT_GT(start.y, endY) << "it comes down from above";
    popup->Show();
    EXPECT_FLOAT_EQ(UIPopupTarget::kDuration, 2.9f);
    // Steps add up, so changing one shifts every later check; this one stops 0.05 s before the
    // wait ends.
    StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(content->localPosition().y, start.y) << "it waits first";
    StepSeconds(0.3f);  // 0.75 s: an out-quint drop is most of the way down early
    // The drop is 0.25 s into its 0.7 s here: out-quint gives 1 - (1 - 0.357)^5, about 0.89 of the
    // way, while a linear drop would be at 0.36 and fail the 0.7 bound.
    EXPECT_LT(content->localPosition().y, start.y - (start.y - endY) * 0.7f);
    StepSeconds(0.5f);  // 1.25 s
    // The drop ends at 1.2 s, so the content has been at rest for 0.05 s.
    EXPECT_NEAR(content->localPosition().y, endY, 0.01f);
    EXPECT_NEAR(content->localPosition().x, start.x, 0.01f);
    StepSeconds(0.6f);  // 1.85 s: still staying
    EXPECT_NEAR(content->localPosition().x, start.x, 0.01f);
    StepSeconds(0.6f);  // 2.45 s
    EXPECT_NEAR(content->localPosition().x, outX, 0.01f);
    EXPECT_NEAR(content->localPosition().y, endY, 0.01f) << "the slide is sideways only";
    StepSeconds(0.4f);  // 2.85 s
    // The checks at 2.85 s and 2.95 s bracket the end at 2.9 s.
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    StepSeconds(0.1f);  // 2.95 s
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->targetItems.size(), 1u) << "its rows stay under the container";
}

// An empty target list must not shorten the run: at 2.0 s the slide (1.9 to 2.4 s) is under way,
// and at 3.0 s the end has passed.
TEST_F(TargetPopupTest, WithoutTargetsTheContentShowsEmptyAndStillSlidesAway) {
    UIPopupTarget* popup = BuildPopup();
    ASSERT_NE(popup, nullptr);
    popup->Show();
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(popup->targetItems.empty());
    EXPECT_EQ(popup->targetContainer->childCount(), 0);
    StepSeconds(2.0f);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    StepSeconds(1.0f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

} // namespace
} // namespace hudtarget
