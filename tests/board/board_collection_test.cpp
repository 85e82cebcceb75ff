// Target collection: a target's amount falls at once when something counts, and the count the
// target list shows falls when the marker lands (markers fly at 15 units a second, bonus coins at
// 9). Also which pieces the targets concern.
#include "board/BoardFixture.h"

#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"

#include "engine/Time.h"
#include "engine/anim/Skeleton.h"

#include <functional>

namespace boardtest {
namespace {

using K = ItemType;
using T = Orvantis::GameTargetType;

// Each row is the one above shifted by one colour, so no two neighbours are equal and nothing
// matches by itself. Colours 1 and 2 do not occur, which leaves them free for the pieces the tests
// place.
const std::vector<std::string> kQuiet = {"3456345", "4563456", "5634563", "6345634", "3456345", "4563456", "5634563"};

class CollectionTest : public BoardTest {
protected:
    // The level's list and the caller share one target object, so a test sees the amount fall
    // through the pointer it got back.
    GameTargetPtr AddTarget(T type, int color, int amount) {
        auto t = std::make_shared<GameTarget>(type, color, amount, "");
        level()->gameTargetData.push_back(t);
        return t;
    }
    // Drops the targets the built level came with. Call it before AddTarget, since it clears those
    // too.
    void OnlyTargets() { level()->gameTargetData.clear(); }
    // Places the target list a given distance straight above a piece, which fixes the flight time
    // of its marker: at 15 units a second, 7.5 units take 0.5 s and 3 units take 0.2 s.
    void RowAbove(const Item* p, float distance) { targets->rowAt = p->transform()->position() + engine::Vector3(0, distance, 0); }
};

TEST_F(CollectionTest, ABombOfAColourCountsForItsColourAndForBombsAndTwoMarkersLandHalfASecondLater) {
    ASSERT_TRUE(BuildGrid(kQuiet, "", "", 6));
    OnlyTargets();
    // One piece serves both targets: the cookie target goes from 5 to 4 for its colour and the
    // bomb target from 1 to 0 for its kind, hence two markers.
    GameTargetPtr cookies = AddTarget(T::Cookie, 2, 5), bombs = AddTarget(T::Bomb, 0, 1);
    Item* bomb = Place(3, 3, K::Cookie2BombBreaker);
    RowAbove(bomb, 7.5f);
    board->CollectItem(bomb);
    EXPECT_EQ(cookies->amount, 4);
    EXPECT_EQ(bombs->amount, 0);
    EXPECT_EQ(board->listFlyingCollectableItem.size(), 2u);
    EXPECT_EQ(bomb->transform()->localScale().x, 0);  // it vanishes at once
    EXPECT_EQ(targets->redraws, 0);
    // Brackets the 0.5 s flight: nothing may have landed after 0.45 s, and both markers must be
    // down by 0.55 s.
    StepSeconds(0.45f);
    EXPECT_TRUE(targets->landed.empty());
    ASSERT_TRUE(StepUntil([this] { return targets->landed.size() == 2; }, 0.1f));
    EXPECT_EQ(targets->landed[cookies.get()], 1);
    EXPECT_EQ(targets->landed[bombs.get()], 1);
    // The finished flights are checked one step after the landing, when the board has taken them
    // off its list.
    Step(1);
    EXPECT_TRUE(board->listFlyingCollectableItem.empty());
}

TEST_F(CollectionTest, APieceOfAColourWhoseTargetIsMetFliesNothingAndTheListIsRedrawn) {
    ASSERT_TRUE(BuildGrid(kQuiet, "", "", 6));
    OnlyTargets();
    GameTargetPtr cookies = AddTarget(T::Cookie, 3, 0);
    // The piece at (0,0) has the target's colour 3, but the amount is already 0: it must not fall
    // below that, and the list is redrawn instead of a marker being sent.
    board->CollectItem(Cell(0, 0)->item());
    EXPECT_EQ(cookies->amount, 0);
    EXPECT_TRUE(board->listFlyingCollectableItem.empty());
    EXPECT_EQ(targets->redraws, 1);
}

TEST_F(CollectionTest, ThePiecesADestroyedGroupCountsLowerTheAmountAtOnceAndTheLastLandingRepeatsTheMatchPass) {
    ASSERT_TRUE(BuildGrid({"3456345", "4563456", "5634563", "6345634", "3456345", "4563456", "1134563"}, "", "", 6));
    OnlyTargets();
    GameTargetPtr cookies = AddTarget(T::Cookie, 1, 3);
    Place(5, 2, K::Cookie1);  // lines up (6,0), (6,1) with the piece dragged down into (6,2)
    RowAbove(Cell(6, 1)->item(), 7.5f);
    // Drags the piece one row down, so that row 6 begins with three of colour 1 and the swap makes
    // a match.
    DragCell(5, 2, 1, 0);
    // The amount reaches 0 while markers are still in the air, which the next check confirms; the
    // landings are waited for separately.
    ASSERT_TRUE(StepUntil([&] { return cookies->amount == 0; }, 2));
    EXPECT_FALSE(board->listFlyingCollectableItem.empty());
    ASSERT_TRUE(StepUntil([this] { return board->listFlyingCollectableItem.empty(); }, 2));
    EXPECT_EQ(targets->landed[cookies.get()], 3);
    // The level is complete: match passes follow every 0.5 s until it is won.
    StepSeconds(0.6f);
    EXPECT_TRUE(board->IsInvoking("FindMatches"));
    // Winning takes several passes, so the limit is wide. The repeating call must have stopped by
    // then, or passes would go on after the win.
    ASSERT_TRUE(StepUntil([this] { return board->state == GameState::GameWin; }, 60));
    EXPECT_FALSE(board->IsInvoking("FindMatches"));
}

TEST_F(CollectionTest, AFreedBearCountsWhenItLands) {
    ASSERT_TRUE(BuildLevel(7));
    // Takes back the start the board has scheduled, so that it does not run in the middle of the
    // test.
    board->CancelInvoke("StartGame");
    GameTargetPtr bears;
    for (auto& t : level()->gameTargetData)
        if (t->type == T::Bear) bears = t;
    ASSERT_TRUE(bears);
    // Points into the level's own list, which must therefore not change size while the test uses
    // it. A bear is taken only if it has both cells and an object on the board.
    TargetBearData* bear = nullptr;
    for (auto& b : level()->bearLayerData)
        if (!b.nodes.empty() && b.bearGameObject) bear = &b;
    ASSERT_TRUE(bear);
    const int before = bears->amount;
    // Removes the jelly over the bear by hand, both the object and the cell's reference to it, so
    // that the bear lies free without any match being played.
    for (auto& cell : bear->nodes) {
        if (!cell->jelly) continue;
        engine::Destroy(cell->jelly->gameObject());
        cell->jelly.reset();
    }
    targets->rowAt = bear->bearGameObject->transform()->position() + engine::Vector3(0, 7.5f, 0);
    // Read before the bear is collected; a bear turned by 90 degrees plays the other animation.
    const bool across = bear->bearGameObject->transform()->eulerZ() == 90;
    // No jelly is passed in: the call is made for its look at the bears, which finds this one
    // uncovered.
    board->CollectJelly(nullptr);
    EXPECT_TRUE(bear->cleared);
    ASSERT_EQ(board->collectingItemGoList.size(), 1u);
    auto* anim = board->collectingItemGoList[0]->GetComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(anim && anim->GetAnimationState() && anim->GetAnimationState()->GetCurrent(0));
    EXPECT_EQ(anim->GetAnimationState()->GetCurrent(0)->animationName, across ? "jellybear_heng" : "jellybear_shu");
    // Unlike a piece, a freed bear does not lower its amount at once; the amount must hold until
    // the landing.
    EXPECT_EQ(bears->amount, before);
    // The landing is expected between 0.95 and 1.10 s after the collect: about half a second
    // before the flight, then 7.5 units at 15 a second, another 0.5 s.
    StepSeconds(0.5f);
    EXPECT_EQ(board->FlyingItem(), 1);
    StepSeconds(0.45f);
    EXPECT_EQ(bears->amount, before);
    ASSERT_TRUE(StepUntil([&] { return bears->amount == before - 1; }, 0.15f));
    EXPECT_LE(board->FlyingItem(), 0);
    EXPECT_TRUE(board->collectingItemGoList.empty());
}

TEST_F(CollectionTest, TheLastOilOfTheLastTargetStartsRepeatedMatchPassesAndASecondLayerCountsNothing) {
    ASSERT_TRUE(BuildGrid(kQuiet, "", "", 6));
    OnlyTargets();
    GameTargetPtr oil = AddTarget(T::Oil, 0, 1);
    engine::GameObject* holder = engine::GameObject::Create("oil");
    Oil* layer = holder->AddComponent<Oil>();
    // The type is changed by hand between the two calls. With two layers the amount stays at 1;
    // with the last layer it falls to 0, and as no other target is open the match passes start.
    layer->type = OilType::Oil2;
    board->CollectOil(layer);
    EXPECT_EQ(oil->amount, 1);
    layer->type = OilType::Oil1;
    board->CollectOil(layer);
    EXPECT_EQ(oil->amount, 0);
    EXPECT_TRUE(board->IsInvoking("FindMatches"));
}

TEST_F(CollectionTest, ACatAtItsExitCountsOnceForItsTarget) {
    ASSERT_TRUE(BuildGrid(kQuiet, "", "", 6));
    OnlyTargets();
    GameTargetPtr cats = AddTarget(T::Cat, 1, 2);
    Item* cat = Place(6, 3, K::Cat1);
    ASSERT_TRUE(cat->IsCollectable());
    // The target takes the colour the placed cat really has, since a target of another colour
    // would not count it.
    cats->color = cat->color;
    RowAbove(cat, 3);
    // Long enough for one collect pass, which comes every 0.6 s. The further second below leaves
    // room for another pass, which must not count the same cat again.
    StepSeconds(0.7f);
    EXPECT_EQ(cats->amount, 1);
    ASSERT_TRUE(StepUntil([&] { return targets->landed[cats.get()] == 1; }, 1));
    StepSeconds(1);
    EXPECT_EQ(cats->amount, 1);
    EXPECT_EQ(targets->landed[cats.get()], 1);
}

// A cat at its exit under a cover that takes `hits` to clear.
struct CoveredCat {
    const char* name;
    bool lock;
    int layers;
};
class CoveredCatTest : public CollectionTest, public ::testing::WithParamInterface<CoveredCat> {};

TEST_P(CoveredCatTest, TheCoverTakesTheHitsAndTheCatCountsOnceWhenItLeaves) {
    const CoveredCat& c = GetParam();
    ASSERT_TRUE(BuildGrid(kQuiet, "", "", 6));
    OnlyTargets();
    GameTargetPtr cats = AddTarget(T::Cat, 1, 2);
    Item* cat = Place(6, 3, K::Cat1);
    cats->color = cat->color;
    // The exit is kept as a node because cover and cat are looked up through it as they change.
    Node* exit = Cell(6, 3);
    if (c.lock) exit->lockScript = AddOverlay<Lock>(exit, c.layers == 2 ? LockType::Lock2 : LockType::Lock1);
    else exit->oil = AddOverlay<Oil>(exit, c.layers == 2 ? OilType::Oil2 : OilType::Oil1);
    ASSERT_TRUE(cat->IsCollectable());
    RowAbove(cat, 3);
    // The reference turns empty when the piece is destroyed, so the test can ask whether the cat
    // is still there; the plain pointer could not tell.
    engine::Ref<Item> held(cat);
    // Looks at the cell afresh on each call, since the cell lets go of the cover when its last
    // layer is gone. The wait allows 0.75 s for one layer and 1.4 s for two.
    auto covered = [&] { return c.lock ? static_cast<bool>(exit->lockScript) : static_cast<bool>(exit->oil); };
    // One collect pass a hit, every 0.6 s.
    ASSERT_TRUE(StepUntil([&] { return !covered(); }, 0.65f * static_cast<float>(c.layers) + 0.1f));
    EXPECT_TRUE(held) << "the cat stays while its cover goes";
    // A collected piece is shrunk to scale 0 at once, so a scale above one half shows that the cat
    // has not been collected along with its cover.
    EXPECT_GT(held->transform()->localScale().x, 0.5f) << "and is still drawn";
    // The pass that removes the last layer is used up by it; the cat is counted by a later one.
    EXPECT_EQ(cats->amount, 2);
    EXPECT_TRUE(targets->landed.empty());
    ASSERT_TRUE(StepUntil([&] { return targets->landed[cats.get()] == 1; }, 2));
    StepSeconds(2);
    EXPECT_FALSE(held) << "the cat left the board";
    EXPECT_EQ(cats->amount, 1) << "counted once";
    EXPECT_EQ(targets->landed[cats.get()], 1);
}

INSTANTIATE_TEST_SUITE_P(Covers, CoveredCatTest,
                         ::testing::Values(CoveredCat{"Lock1", true, 1}, CoveredCat{"Lock2", true, 2}, CoveredCat{"Oil1", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollectionTest, ABonusCoinFliesAtNineUnitsASecond) {
    ASSERT_TRUE(BuildGrid(kQuiet));
    // The coin starts at the origin and needs 7.5 / 9, about 0.83 s. It must still be flying after
    // 0.8 s and be counted by 0.9 s.
    top->coinAt = {0, 7.5f, 0};
    board->StartCoroutine(board->CollectCoinCoroutine({0, 0, 0}));
    StepSeconds(0.8f);
    EXPECT_EQ(top->coins, 0);
    ASSERT_TRUE(StepUntil([this] { return top->coins == 1; }, 0.1f));
}

// --- which pieces the targets concern ---

struct Concern {
    const char* name;
    T target;
    int color, amount;
    K piece;
    // Written over the layer number the piece was placed with, so each row of the table tests
    // exactly the layer it names.
    int layer;
    bool counts;
};

class TargetConcernTest : public CollectionTest, public ::testing::WithParamInterface<Concern> {};

TEST_P(TargetConcernTest, CheckItemIsTarget) {
    const Concern& c = GetParam();
    ASSERT_TRUE(BuildGrid(kQuiet, "", "", 6));
    OnlyTargets();
    AddTarget(c.target, c.color, c.amount);
    Item* p = Place(3, 3, c.piece);
    ASSERT_TRUE(p);
    p->layerNumber = c.layer;
    EXPECT_EQ(board->CheckItemIsTarget(p), c.counts);
}

// The rows in pairs show the limits: a hard stone counts from layer 0 and not at -1, chocolate
// from layer 1 and not at 0. A cookie target that has already been met still concerns pieces of
// its colour.
INSTANTIATE_TEST_SUITE_P(
    Table, TargetConcernTest,
    ::testing::Values(Concern{"MetCookieTargetStillConcernsItsRowBreaker", T::Cookie, 2, 0, K::Cookie2RowBreaker, -1, true},
                      Concern{"OtherColour", T::Cookie, 2, 5, K::Cookie3, -1, false},
                      Concern{"HardStoneWithoutLayers", T::HardStone, 0, 3, K::HardStone, -1, false},
                      Concern{"HardStone", T::HardStone, 0, 3, K::HardStone, 0, true},
                      Concern{"ChocolateAtLayerZero", T::Chocolate, 0, 3, K::Chocolate1Layer, 0, false},
                      Concern{"Chocolate", T::Chocolate, 0, 3, K::Chocolate1Layer, 1, true},
                      Concern{"RainbowForSame", T::Same, 0, 1, K::CookieRainbow, -1, true},
                      Concern{"JellyTargetsConcernNoPiece", T::Jelly, 0, 4, K::Cookie3, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollectionTest, AJellyTargetOnALevelWithoutJellyEndsTheLayerListBeforeTheOilTarget) {
    ASSERT_TRUE(BuildGrid(kQuiet, "", "", 6));
    OnlyTargets();
    // The order matters: the jelly target is first in the list, so the search meets it before the
    // oil target.
    AddTarget(T::Jelly, 0, 3);
    AddTarget(T::Oil, 0, 3);
    level()->jellyLayerData.clear();
    // One entry for each index up to the last cell of the 7 by 7 grid, all without oil; then (2,2)
    // gets its layer, and the cell gets the matching overlay below.
    level()->oilLayerData.assign(Order(6, 6) + 1, OilType::None);
    level()->oilLayerData[Order(2, 2)] = OilType::Oil1;
    engine::GameObject* oil = SpriteView::Create("oil", "Prefabs/Items/Oil1", Cell(2, 2)->transform(), 5);
    Cell(2, 2)->oil = oil->AddComponent<Oil>();
    EXPECT_TRUE(board->GetListItemLayerTarget().empty());
    // With the jelly target at the front gone, the same board yields the piece on the oil, which
    // shows that the oil was set up properly and only the order hid it.
    level()->gameTargetData.erase(level()->gameTargetData.begin());
    EXPECT_EQ(board->GetListItemLayerTarget(), std::vector<Item*>{Cell(2, 2)->item()});
}

} // namespace
} // namespace boardtest
