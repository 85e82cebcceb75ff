// The target list built from its template over targets the test writes: where the rows lie, the
// icons' sizes, the two readings of an amount (the model's, followed by redraws, and the landing
// count of flying markers), the check mark, the fade, the row positions the markers fly to, and
// the targets-left text.
#include "hud_target/TargetFixture.h"

#include "board/controller/TargetMarkers.h"

#include <vector>

namespace hudtarget {
namespace {

using T = GameTargetType;

// Add targets before calling BuildList: rows are made while the list is built, so a target added
// later has no row. Amounts may still change afterwards, because the pointers AddTarget returns
// are the very objects the holder keeps and the rows are looked up by.
class TargetListTest : public TargetFixture {
protected:
    void SetUp() override {
        TargetFixture::SetUp();
        Holder();
    }
};

// Positions are local to the item container, so the four rows are expected at x = 0, 64, 128 and
// 192, all at y = 0.
TEST_F(TargetListTest, FourTargetsMakeFourRowsSixtyFourUnitsApartInListOrder) {
    auto a = AddTarget(T::Cookie, 10, 1, "Prefabs/Cookies/f0");
    auto b = AddTarget(T::Stone, 7, 0, "Prefabs/Items/stone1");
    auto c = AddTarget(T::Jelly, 3, 0, "Prefabs/JellyBear/jelly1");
    auto d = AddTarget(T::Lock, 12, 0, "Prefabs/Items/lock1");
    UITarget* list = BuildList();
    ASSERT_NE(list, nullptr);
    // This has to stop the test on a mismatch, as the loop below indexes targetItems by the
    // position of each target.
    ASSERT_EQ(list->targetItems.size(), 4u);
    const std::vector<GameTargetPtr> order = {a, b, c, d};
    for (size_t i = 0; i < order.size(); ++i) {
        engine::GameObject* row = list->targetItems[i].get();
        ASSERT_NE(row, nullptr);
        // The row at position i and the row stored under the target's address must be one object;
        // otherwise landings and redraws would write to a different row than the one laid out
        // here.
        EXPECT_EQ(row, Row(list, *order[i]));
        EXPECT_EQ(row->transform()->parent(), list->itemContainer->transform());
        EXPECT_FLOAT_EQ(row->transform()->localPosition().x, 64.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(row->transform()->localPosition().y, 0);
        EXPECT_EQ(Shown(list, *order[i]), std::to_string(order[i]->amount));
        EXPECT_EQ(list->dictTargetCount[order[i].get()], order[i]->amount);
        // Compares pointers, not strings: the text the list keeps for a target is the component
        // that Shown reads in the other tests.
        EXPECT_EQ(list->dictTargetText[order[i].get()].get(), Counter(row));
        EXPECT_FALSE(Checked(row));
        auto* icon = row->transform()->Find("Icon")->GetComponent<engine::Image>();
        EXPECT_TRUE(icon && icon->sprite) << "the icon of " << order[i]->spritePath;
    }
}

// The cookie stands for the kinds that keep the template's 45 by 45. If a row's icon has no
// RectTransform, IconSize gives -1 by -1, which matches none of the cases.
TEST_F(TargetListTest, BearAndCakeIconsTakeTheirOwnSizesAndOtherKindsKeepTheTemplates) {
    auto cookie = AddTarget(T::Cookie, 5, 2, "Prefabs/Cookies/f1");
    auto bear = AddTarget(T::Bear, 2, 0, "Prefabs/JellyBear/jellybear");
    auto cake = AddTarget(T::Cake, 1, 0, "Prefabs/Items/cake");
    UITarget* list = BuildList();
    ASSERT_NE(list, nullptr);
    struct Case {
        GameTargetPtr target;
        engine::Vector2 size;
    };
    for (const Case& k : {Case{cookie, {45, 45}}, Case{bear, {35, 55}}, Case{cake, {60, 60}}}) {
        engine::Vector2 got = IconSize(Row(list, *k.target));
        EXPECT_FLOAT_EQ(got.x, k.size.x) << Orvantis::GameTargetTypeName(k.target->type);
        EXPECT_FLOAT_EQ(got.y, k.size.y) << Orvantis::GameTargetTypeName(k.target->type);
    }
}

TEST_F(TargetListTest, ARedrawWithTheSameAmountOnlyRewritesAndALowerAmountPunchesTheRowOnce) {
    auto stones = AddTarget(T::Stone, 10, 0, "Prefabs/Items/stone1");
    UITarget* list = BuildList();
    ASSERT_NE(list, nullptr);
    engine::GameObject* row = Row(list, *stones);
    // The counter already reads the current amount, so the redraw that follows finds no drop to
    // animate.
    Counter(row)->text = "10";
    list->UpdateTargetAmount();
    Step(1);
    EXPECT_EQ(AnimState(row), "Idle") << "no animation when nothing changed";
    stones->amount = 7;
    list->UpdateTargetAmount();
    // The text is read before any frame has passed, while the animator's state is read only after
    // a step.
    EXPECT_EQ(Shown(list, *stones), "7") << "a redraw shows the model's amount at once";
    Step(1);
    EXPECT_EQ(AnimState(row), "Collect");
    StepSeconds(0.5f);
    EXPECT_EQ(AnimState(row), "Idle") << "one punch for the whole drop of 3";
    // The model now says 7 and the landing count still 10: the two numbers are kept apart, and
    // only the call that names a target lowers the second.
    EXPECT_EQ(list->dictTargetCount[stones.get()], 10) << "a redraw leaves the landing count alone";
}

// The fault mended here: the model's amount falls when a marker sets off and the landing count
// when it lands, and both used to write the one counter, so a redraw between the two showed a
// number that the next landing raised again.
TEST_F(TargetListTest, WhileMarkersFlyTheCounterShowsTheLandingCountAndNeverGoesBackUp) {
    auto cookies = AddTarget(T::Cookie, 5, 1, "Prefabs/Cookies/f0");
    auto stones = AddTarget(T::Stone, 4, 0, "Prefabs/Items/stone1");
    UITarget* list = BuildList();
    ASSERT_NE(list, nullptr);
    std::vector<int> seen;
    // If the row were missing, Shown would give a text without digits and std::stoi would throw,
    // so the test fails instead of recording a false number.
    auto look = [&] { seen.push_back(std::stoi(Shown(list, *cookies))); };
    cookies->amount = 2;  // three markers set off
    stones->amount = 3;   // a stone breaks meanwhile and the list is redrawn
    list->UpdateTargetAmount();
    look();
    for (int landing = 0; landing < 3; ++landing) {
        // The overload with a target reports one landing on it; the one without arguments redraws
        // every row. Alternating them puts a redraw between any two landings.
        list->UpdateTargetAmount(*cookies);
        look();
        list->UpdateTargetAmount();
        look();
    }
    // The first 5 is the redraw before any landing, with the model already at 2. Each landing then
    // takes one off and the redraw after it repeats the number: 4 4, 3 3, 2 2. The count meets the
    // model at the last landing.
    EXPECT_EQ(seen, (std::vector<int>{5, 4, 4, 3, 3, 2, 2}));
    EXPECT_EQ(Shown(list, *stones), "3") << "the stones follow the redraw";
}

// Kinds whose markers fly keep their landing count on a redraw; the others show the model's
// amount. The flying kinds are those the board's collection sends markers for (cats included:
// the board flies a marker from the exit for each cat).
TEST_F(TargetListTest, ARedrawFollowsTheModelForKindsWithoutMarkersAndTheLandingsForTheOthers) {
    struct Case {
        T type;
        bool flies;
    };
    const std::vector<Case> cases = {
        {T::Cookie, true},     {T::MoveStaticStone, true}, {T::Coconut, true},   {T::Bomb, true},      {T::Line, true},
        {T::Same, true},       {T::Firefly, true},         {T::Cat, true},       {T::Stone, false},    {T::HardStone, false},
        {T::Chocolate, false}, {T::Oil, false},            {T::Jelly, false},    {T::Bear, false},     {T::Lock, false},
        {T::Footcloth, false}, {T::Cake, false},
    };
    std::vector<GameTargetPtr> targets;
    // Targets are added in the order of the cases, so index i means the same kind in both lists
    // below.
    for (const Case& k : cases) targets.push_back(AddTarget(k.type, 6, 1));
    UITarget* list = BuildList();
    ASSERT_NE(list, nullptr);
    // No landing is reported in this test, so a kind with markers must stay at 6 while the others
    // drop to 4.
    for (auto& t : targets) t->amount = 4;
    list->UpdateTargetAmount();
    for (size_t i = 0; i < cases.size(); ++i) {
        const char* name = Orvantis::GameTargetTypeName(cases[i].type);
        // Flies is held to the same table as the redraw, so a kind added to one without the other
        // shows up here.
        EXPECT_EQ(targetmarkers::Flies(cases[i].type), cases[i].flies) << name;
        EXPECT_EQ(Shown(list, *targets[i]), cases[i].flies ? "6" : "4") << name;
    }
}

TEST_F(TargetListTest, TheLastLandingShowsTheCheckAndALaterRedrawLeavesTheRowAlone) {
    auto cookies = AddTarget(T::Cookie, 1, 3, "Prefabs/Cookies/f2");
    UITarget* list = BuildList();
    ASSERT_NE(list, nullptr);
    engine::GameObject* row = Row(list, *cookies);
    // The model reaches 0 first, yet the row is completed only by the landing that takes its own
    // count from 1 to 0.
    cookies->amount = 0;
    list->UpdateTargetAmount();
    EXPECT_FALSE(Checked(row)) << "the marker is still in flight";
    EXPECT_EQ(Shown(list, *cookies), "1");
    list->UpdateTargetAmount(*cookies);
    EXPECT_TRUE(Checked(row));
    EXPECT_FALSE(CounterShown(row));
    EXPECT_TRUE(row->GetComponent<engine::Animator>()->GetBool("OnComplete"));
    StepSeconds(1.0f);
    EXPECT_EQ(AnimState(row), "Done") << "the punch and the check's pop have played";
    list->UpdateTargetAmount();
    Step(1);
    EXPECT_TRUE(Checked(row));
    EXPECT_FALSE(CounterShown(row));
    // The counter's object is inactive by now; it can still be read because Counter searches
    // inactive children too.
    EXPECT_EQ(Shown(list, *cookies), "0");
    EXPECT_EQ(AnimState(row), "Done") << "a marked row is not animated again";
}

// No landing is needed for this kind: the redraw that finds the amount at 0 completes the row
// itself.
TEST_F(TargetListTest, ARedrawToNoneMarksARowWithoutMarkers) {
    auto jelly = AddTarget(T::Jelly, 2, 0, "Prefabs/JellyBear/jelly1");
    UITarget* list = BuildList();
    ASSERT_NE(list, nullptr);
    jelly->amount = 0;
    list->UpdateTargetAmount();
    engine::GameObject* row = Row(list, *jelly);
    EXPECT_TRUE(Checked(row));
    EXPECT_FALSE(CounterShown(row));
    EXPECT_EQ(Shown(list, *jelly), "2") << "the counter is switched off, not rewritten";
}

TEST_F(TargetListTest, ALandingOnATargetWithoutARowDoesNothing) {
    auto cookies = AddTarget(T::Cookie, 3, 1);
    UITarget* list = BuildList();
    ASSERT_NE(list, nullptr);
    // Type, colour, amount and sprite all equal those of the listed target, so only the address
    // tells them apart. A lookup by value would wrongly lower the row to 2.
    GameTarget stranger(T::Cookie, 1, 3, "Prefabs/Cookies/f0");
    list->UpdateTargetAmount(stranger);
    EXPECT_EQ(Shown(list, *cookies), "3");
    // Looking up a missing key with the map's operator[] would insert it; a size of 1 shows that
    // the stranger left no entry behind.
    EXPECT_EQ(list->dictTargetCount.size(), 1u);
}

TEST_F(TargetListTest, ALevelWithoutTargetsBuildsNoRows) {
    UITarget* list = BuildList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->targetItems.empty());
    EXPECT_EQ(list->itemContainer->transform()->childCount(), 0);
    list->UpdateTargetAmount();
    // With no amounts to append, only the prefix remains.
    EXPECT_EQ(list->getTargetLeft(), "TargetLeft_");
}

TEST_F(TargetListTest, TheTargetsLeftTextEndsEveryAmountWithAnUnderscore) {
    struct Case {
        std::vector<int> amounts;
        std::string text;
    };
    for (const Case& k : {Case{{0, 0, 12}, "TargetLeft_0_0_12_"}, Case{{3, 0}, "TargetLeft_3_0_"}, Case{{}, "TargetLeft_"}}) {
        level->gameTargetData.clear();
        for (int a : k.amounts) AddTarget(T::Cookie, a, 1);
        // The static form needs just the holder, so these cases run before any list exists.
        EXPECT_EQ(UITarget::TargetLeftText(*level), k.text);
    }
    level->gameTargetData.clear();
    AddTarget(T::Cookie, 4, 1);
    AddTarget(T::Stone, 9);
    UITarget* list = BuildList();
    ASSERT_NE(list, nullptr);
    // Changed without a redraw, so the row was last written with 4 while the text must already say
    // 1.
    level->gameTargetData[0]->amount = 1;
    EXPECT_EQ(list->getTargetLeft(), "TargetLeft_1_9_") << "the model's amounts, whatever the rows show";
}

TEST_F(TargetListTest, HiddenTheListFadesOutAtThreeAlphaASecond) {
    AddTarget(T::Cookie, 3, 1);
    UITarget* list = BuildList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->canvasGroup);
    // Half a second with no change shows that the fade waits for Hide.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(list->canvasGroup->alpha, 1);
    list->Hide();
    StepSeconds(0.2f);
    // 1 - 3 * 0.2 = 0.4; the tolerance of 0.06 equals 0.02 seconds of fading.
    EXPECT_NEAR(list->canvasGroup->alpha, 0.4f, 0.06f);
    StepSeconds(0.5f);
    // The last fading frame may overshoot, so alpha may end slightly below zero. The check after
    // it wants the value to stay put, whereas a fade still running would lose another 0.6 in 0.2
    // seconds.
    EXPECT_LE(list->canvasGroup->alpha, 0);
    const float stopped = list->canvasGroup->alpha;
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(list->canvasGroup->alpha, stopped);
}

// The markers fly in the world the board's camera shows; on the screen their goal is the middle
// of the row, inside the list's strip at the top (x 185..455, y 8..108 from the top left).
TEST_F(TargetListTest, ARowsPositionIsItsCentreOnTheScreenInTheCamerasWorld) {
    auto a = AddTarget(T::Cookie, 3, 1);
    auto b = AddTarget(T::Stone, 2);
    UITarget* list = BuildList();
    ASSERT_NE(list, nullptr);
    // Lays the canvases out now, so that the positions read below are the final ones.
    engine::Canvas::ForceUpdateCanvases();
    const engine::CameraView view = engine::Camera::MainView();
    // Lies left of any x the loop accepts, so the first row passes the ordering check.
    float lastX = -1;
    for (auto& t : {a, b}) {
        const engine::Vector3 world = list->GetTargetItemPosition(*t);
        const engine::Vector3 screen = view.WorldToScreen(world);
        // Screen y grows upwards from the bottom edge, while the strip's bounds are given from the
        // top.
        const float fromTop = view.screenHeight - screen.y;
        EXPECT_GT(screen.x, 185);
        EXPECT_LT(screen.x, 455);
        EXPECT_GT(fromTop, 8);
        EXPECT_LT(fromTop, 108);
        EXPECT_GT(screen.x, lastX) << "rows run left to right";
        lastX = screen.x;
        // The camera sits at y = 0 with an orthographic size of 11, so the visible world ends at y
        // = 11 and the rows must lie in its top 4 units.
        EXPECT_GT(world.y, 7) << "above the board, in world units";
    }
    const float apart = view.WorldToScreen(list->GetTargetItemPosition(*b)).x - view.WorldToScreen(list->GetTargetItemPosition(*a)).x;
    EXPECT_NEAR(apart, 64, 0.5f) << "the reference canvas is the screen's size here";
    // the two rows sit about the strip's middle
    const float middle = (view.WorldToScreen(list->GetTargetItemPosition(*a)).x + view.WorldToScreen(list->GetTargetItemPosition(*b)).x) / 2;
    // The strip's middle is (185 + 455) / 2 = 320; with 64 between them, the two rows stand at
    // about 288 and 352.
    EXPECT_NEAR(middle, 320, 1);
}

} // namespace
} // namespace hudtarget
