// The destroy entry and what a destroy does: refusals, overlays that take the hit and re-arm, the
// score table, layer steps, jelly hits, neighbour damage, carpet growth, blasts and the bomb that
// goes off twice.
#include "board/BoardFixture.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "foundation/resources/ParticleManager.h"

#include "engine/Time.h"

#include <set>

namespace boardtest {
namespace {

// A chequerboard of colours 4 and 5: no neighbours are equal, so nothing matches unless a test
// places something.
const std::vector<std::string> kQuiet = {"45454", "54545", "45454", "54545", "45454"};

class DestroyTest : public BoardTest {
protected:
    // The base fixture has to be ready before a grid can be built. If the grid fails, the ASSERT
    // makes the test fail without running its body.
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_TRUE(BuildGrid(kQuiet));
    }
};

// While the board is built, each effect its level can set off gets a parked copy (the colours'
// blasts, the specials', the targets'; none for what the level does not hold), and the first blast
// of a kind takes that copy rather than making one.
TEST_F(DestroyTest, TheLevelsEffectsWaitInTheirPoolsAndTheFirstBlastTakesTheParkedCopy) {
    ParticleManager* pm = ParticleManager::Instance();
    ASSERT_NE(pm, nullptr);
    // All five colours are expected, although this grid holds just two of them. A path without a
    // pool would give an empty one here and fail on the size.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(pm->goPools["Effects/hd/effect_destroy_f" + std::to_string(c)].size(), 1u) << c;
    for (const char* path : {"Effects/Common/BombExplosion_S", "Effects/Common/effect_shuxiao_jianhua1",
                             "Effects/Common/effect_hengxiao_jianhua1", "Effects/Common/effect_collect"})
        EXPECT_EQ(pm->goPools[path].size(), 1u) << path;
    // Asks with count, because indexing would itself add an empty pool under that path.
    EXPECT_EQ(pm->goPools.count("Effects/hd/effect_destroy_jelly1"), 0u) << "no jelly on this board";
    EXPECT_EQ(pm->goPools.count("Effects/hd/effect_xiaochu_stone1"), 0u) << "no stones on this board";
    auto& blasts = pm->goPools["Effects/hd/effect_destroy_f3"];
    // Keeps hold of the parked copy before the blast takes it out of the pool, so the checks below
    // can tell that very copy from a newly made one.
    engine::Ref<engine::GameObject> parked(blasts.front().get());
    EXPECT_FALSE(parked->activeSelf());
    Item* p = Cell(2, 2)->item();
    // Ties the piece to the pool looked at: colour 4 uses effect f3, one below its own number.
    ASSERT_EQ(p->color, 4);
    p->Destroy(false, true);
    EXPECT_TRUE(blasts.empty());
    ASSERT_TRUE(parked);
    EXPECT_TRUE(parked->activeSelf());
    EXPECT_EQ(parked->transform()->position(), p->transform()->position());
}

// Uses the base fixture, so that this grid, with a stone at (0,0), is the first one built in the
// test.
TEST_F(BoardTest, ABoardWithStonesHasTheStonesEffectReady) {
    ASSERT_TRUE(BuildGrid({"A4545", "54545", "45454", "54545", "45454"}));
    ParticleManager* pm = ParticleManager::Instance();
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->goPools["Effects/hd/effect_xiaochu_stone1"].size(), 1u);
}

TEST_F(DestroyTest, ARainbowIsRefusedUnlessAnOverlayTakesTheHitAndItReArmsAfterAQuarterSecond) {
    Item* rainbow = Place(2, 2, ItemType::CookieRainbow);
    rainbow->Destroy(false, true);
    EXPECT_FALSE(rainbow->destroying);
    Lock* lock = AddOverlay<Lock>(Cell(2, 2), LockType::Lock2);
    // From here the cell has a cover to take the hit: the lock loses a layer, and the rainbow is
    // marked as destroying although it stays.
    Cell(2, 2)->lockScript = lock;
    rainbow->Destroy(false, true);
    EXPECT_EQ(lock->type, LockType::Lock1);
    EXPECT_TRUE(rainbow->destroying);
    rainbow->Destroy(false, true);
    EXPECT_EQ(lock->type, LockType::Lock1) << "refused while the hit re-arms";
    // Just over the quarter second the mark lasts; only then does the next hit reach the lock's
    // last layer.
    StepSeconds(0.3f);
    EXPECT_FALSE(rainbow->destroying);
    auto locks = AddTarget(level(), Orvantis::GameTargetType::Lock, 1);
    rainbow->Destroy(false, true);
    EXPECT_FALSE(Cell(2, 2)->lockScript);
    EXPECT_EQ(locks->amount, 0);
    EXPECT_EQ(Cell(2, 2)->item(), rainbow) << "the piece stays";
}

TEST_F(DestroyTest, ATwoLayerOilHitTwiceWithinAQuarterSecondLosesOneLayer) {
    Cell(1, 1)->oil = AddOverlay<Oil>(Cell(1, 1), OilType::Oil2);
    Item* p = Cell(1, 1)->item();
    // Two hits with no step between them: the first takes a layer and marks the piece, the second
    // finds the mark and is refused. Otherwise both layers would go at once.
    p->Destroy(false, true);
    p->Destroy(false, true);
    ASSERT_TRUE(Cell(1, 1)->oil);
    EXPECT_EQ(Cell(1, 1)->oil->type, OilType::Oil1);
    EXPECT_FALSE(p->Movable()) << "oil holds the piece";
}

TEST_F(DestroyTest, TheScoreOfADestroyFollowsTheKindTable) {
    struct Case {
        ItemType kind;
        int score;
    } cases[] = {{ItemType::Cookie3, 50}, {ItemType::Coconut1Layer, 50}, {ItemType::Stone1Layer, 200}};
    for (const Case& c : cases) {
        Item* p = Place(0, 0, c.kind);
        // The score is read again for each case, so points from earlier cases do not matter; only
        // the difference counts.
        const int before = board->score();
        p->Destroy(true, false);
        // The points come when the destroy completes, not when it is called, so the test waits for
        // that first.
        StepSeconds(0.45f);
        EXPECT_EQ(board->score() - before, c.score) << ItemTypeName(c.kind);
    }
    // A breaker scores 100 when its own destroy completes, before the pieces of its blast.
    engine::Ref<Item> breaker(Place(0, 0, ItemType::Cookie2RowBreaker));
    const int before = board->score();
    // Steps only until the breaker is gone and reads the score right there. The pieces hit by its
    // blast score a little later and would push the difference above 100.
    breaker->Destroy(true, false);
    while (breaker) Step(1);
    EXPECT_EQ(board->score() - before, 100);
}

TEST_F(DestroyTest, AThreeLayerStoneStepsDownInPlace) {
    Item* stone = Place(2, 2, ItemType::Stone3Layer);
    stone->Destroy(false, true);
    StepSeconds(0.1f);
    ASSERT_NE(Cell(2, 2)->item(), nullptr);
    EXPECT_EQ(Cell(2, 2)->item()->type, ItemType::Stone2Layer);
    // Now half a second after the hit, when the destroy of the old stone has completed as well.
    // Looking only after 0.1 s would miss a completion that empties the cell.
    StepSeconds(0.4f);
    ASSERT_NE(Cell(2, 2)->item(), nullptr) << "the completion does not empty a cell its layer step refilled";
    EXPECT_EQ(Cell(2, 2)->item()->type, ItemType::Stone2Layer);
}

TEST_F(DestroyTest, JellyLosesALayerUnderAPlainPieceButARainbowShieldsIt) {
    auto jellyTarget = AddTarget(level(), Orvantis::GameTargetType::Jelly, 3);
    Jelly* jelly = AddOverlay<Jelly>(Cell(1, 1), JellyType::Jelly2);
    Cell(1, 1)->jelly = jelly;
    // The first hit takes the jelly from two layers to one, and the target stays at 3; the last
    // hit of the test removes the jelly and lowers the target to 2.
    Cell(1, 1)->item()->Destroy(false, false);
    StepSeconds(0.1f);
    EXPECT_EQ(jelly->type, JellyType::Jelly1);
    EXPECT_EQ(jellyTarget->amount, 3) << "only the last layer counts";
    Place(1, 1, ItemType::CookieRainbow);
    // Hits the jelly through the cell, since a destroy of the rainbow would be refused and never
    // get that far.
    Cell(1, 1)->JellyExplode();
    EXPECT_TRUE(Cell(1, 1)->jelly);
    Place(1, 1, ItemType::Cookie1);
    Cell(1, 1)->item()->Destroy(false, false);
    StepSeconds(0.1f);
    EXPECT_FALSE(Cell(1, 1)->jelly);
    EXPECT_EQ(jellyTarget->amount, 2);
}

TEST_F(DestroyTest, APieceBetweenTwoCoconutsTakesALayerOffEach) {
    Place(1, 2, ItemType::Coconut2Layer);
    Place(3, 2, ItemType::Coconut1Layer);
    // One destroy at (2,2) reaches the coconuts above and below it: the two-layer one steps down,
    // the one-layer one goes.
    Cell(2, 2)->item()->Destroy(false, true);
    StepSeconds(0.1f);
    ASSERT_NE(Cell(1, 2)->item(), nullptr);
    EXPECT_EQ(Cell(1, 2)->item()->type, ItemType::Coconut1Layer);
    // Both outcomes are accepted because the clearing may still be under way after 0.1 s.
    EXPECT_TRUE(!Cell(3, 2)->item() || Cell(3, 2)->item()->destroying) << "a one-layer coconut is cleared";
    // A coconut does not wear down the coconut beside it.
    Item* left = Place(0, 0, ItemType::Coconut2Layer);
    Place(0, 1, ItemType::Coconut1Layer)->Destroy(false, true);
    StepSeconds(0.1f);
    // The same piece in the cell means that no layer step took place, as a step would have put
    // another one there.
    EXPECT_EQ(Cell(0, 0)->item(), left);
    EXPECT_FALSE(left->destroying);
}

// --- the other reactions of the obstacles beside a destroyed piece ---

enum class Beside { Stone, MovingStone, Chocolate, Oil2, Oil1, Factory, FireflyBox };
// One pairing of a destroyed piece with what stands above it. The last two fields have defaults,
// so most rows of the table leave them out.
struct Reaction {
    const char* name;
    ItemType destroyed;  // the piece destroyed at (2, 2)
    Beside above;        // what stands at (1, 2)
    bool worn;           // the obstacle above lost a layer (or was hit)
    bool cakeWaits = false;
    bool wall = false;   // a wall between the two cells
};

class ReactionTest : public DestroyTest, public ::testing::WithParamInterface<Reaction> {};

TEST_P(ReactionTest, TheObstacleBesideLosesALayerOrIsLeftAlone) {
    const Reaction& c = GetParam();
    Node* cell = Cell(1, 2);
    // Stays null for the two oil cases, where the cover lies on the cell and the piece under it is
    // the grid's own. Code below may use it only for the other kinds.
    Item* obstacle = nullptr;
    switch (c.above) {
    case Beside::Stone: obstacle = Place(1, 2, ItemType::Stone2Layer); break;
    case Beside::MovingStone: obstacle = Place(1, 2, ItemType::MoveStaticStone2); break;
    case Beside::Chocolate: obstacle = Place(1, 2, ItemType::Chocolate); break;
    case Beside::Oil2: cell->oil = AddOverlay<Oil>(cell, OilType::Oil2); break;
    case Beside::Oil1: cell->oil = AddOverlay<Oil>(cell, OilType::Oil1); break;
    case Beside::Factory: obstacle = Place(1, 2, ItemType::Factory); break;
    case Beside::FireflyBox:
        obstacle = Place(1, 2, ItemType::FireflyBox);
        // A set starting layer, so that one hit is seen as a fall from 3 to 2.
        obstacle->layerNumber = 3;
        break;
    }
    // A factory stays in its cell when hit, so its wear is read from the picture of its first
    // child. The lambda reads through `obstacle` and is called in the factory cases only.
    auto basket = [&] { return SpriteView::Of(obstacle->transform()->GetChild(0)->gameObject())->path; };
    const std::string basketBefore = c.above == Beside::Factory ? basket() : "";
    if (c.cakeWaits) board->cakeWaitForDestroyIndex = 0;
    // Both cells carry the mark of the edge they share: the bottom of (1,2) and the top of (2,2).
    if (c.wall) cell->bottomBar = Cell(2, 2)->topBar = true;
    // The grid already has colour 4 at (2,2), so that piece is used as it is; the other kinds have
    // to be placed.
    Item* destroyed = c.destroyed == ItemType::Cookie4 ? Cell(2, 2)->item() : Place(2, 2, c.destroyed);
    ASSERT_NE(destroyed, nullptr);
    destroyed->Destroy(true, true);
    StepSeconds(0.1f);
    bool worn = false;
    switch (c.above) {
    case Beside::Oil2: worn = cell->oil && cell->oil->type == OilType::Oil1; break;
    case Beside::Oil1: worn = !cell->oil; break;
    case Beside::Factory: worn = basket() != basketBefore; break;
    case Beside::FireflyBox: worn = obstacle->layerNumber == 2; break;
    // Stones and chocolate: either the cell now holds another piece or none, or the old one is
    // being destroyed. The comparison comes first so that the old pointer is read only while the
    // cell still holds that piece.
    default: {
        Item* now = cell->item();
        worn = now != obstacle || obstacle->destroying;
        break;
    }
    }
    EXPECT_EQ(worn, c.worn);
    // The same flag decides whether chocolate grows at the end of a swap turn, so it must be
    // raised exactly when the chocolate was hit.
    if (c.above == Beside::Chocolate) {
        EXPECT_EQ(board->destroyedChocolate, c.worn) << "chocolate does not spread this turn";
    }
}

// What the table pins down: a wall does not shield a stone, a waiting cake shields stone and oil
// but not a factory, and obstacles do not wear their own kind. A destroyed cat wears chocolate but
// no stone, a destroyed coconut a factory but no stone.
INSTANTIATE_TEST_SUITE_P(
    Neighbours, ReactionTest,
    ::testing::Values(Reaction{"StoneBesideACookie", ItemType::Cookie4, Beside::Stone, true},
                      Reaction{"MovingStoneBesideACookie", ItemType::Cookie4, Beside::MovingStone, true},
                      Reaction{"ChocolateBesideACookie", ItemType::Cookie4, Beside::Chocolate, true},
                      Reaction{"TwoLayerOilBesideACookie", ItemType::Cookie4, Beside::Oil2, true},
                      Reaction{"OneLayerOilBesideACookie", ItemType::Cookie4, Beside::Oil1, true},
                      Reaction{"FactoryBesideACookie", ItemType::Cookie4, Beside::Factory, true},
                      Reaction{"FireflyBoxBesideACookie", ItemType::Cookie4, Beside::FireflyBox, true},
                      Reaction{"StoneBehindAWall", ItemType::Cookie4, Beside::Stone, true, false, true},
                      Reaction{"StoneBesideAStone", ItemType::Stone1Layer, Beside::Stone, false},
                      Reaction{"FactoryBesideAStone", ItemType::Stone1Layer, Beside::Factory, false},
                      Reaction{"MovingStoneBesideAMovingStone", ItemType::MoveStaticStone1, Beside::MovingStone, false},
                      Reaction{"ChocolateBesideAChocolate", ItemType::Chocolate, Beside::Chocolate, false},
                      Reaction{"StoneBesideACat", ItemType::Cat1, Beside::Stone, false},
                      Reaction{"ChocolateBesideACat", ItemType::Cat1, Beside::Chocolate, true},
                      Reaction{"FactoryBesideACoconut", ItemType::Coconut1Layer, Beside::Factory, true},
                      Reaction{"StoneBesideACoconut", ItemType::Coconut1Layer, Beside::Stone, false},
                      Reaction{"StoneWhileACakeWaits", ItemType::Cookie4, Beside::Stone, false, true},
                      Reaction{"OilWhileACakeWaits", ItemType::Cookie4, Beside::Oil1, false, true},
                      Reaction{"FactoryWhileACakeWaits", ItemType::Cookie4, Beside::Factory, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DestroyTest, AColumnBlastClearsItsLineAndOnlyToughPiecesBesideIt) {
    // The stone and the plain piece both stand in column 1, next to the blast in column 2, so only
    // their kind can explain why one is hit and the other spared.
    Item* stone = Place(0, 1, ItemType::Stone1Layer);
    Item* plain = Cell(4, 1)->item();
    Place(2, 2, ItemType::Cookie1ColumnBreaker)->Destroy(false, true);
    StepSeconds(0.15f);
    // Row 2 is left out because the breaker itself stood there. A cell counts as cleared if it is
    // empty or its piece is on its way out.
    for (int i : {0, 1, 3, 4}) EXPECT_TRUE(!Cell(i, 2)->item() || Cell(i, 2)->item()->destroying) << "row " << i;
    EXPECT_TRUE(stone->destroying) << "a stone beside the column is hit";
    EXPECT_FALSE(plain->destroying) << "a plain piece beside it is not";
}

TEST_F(DestroyTest, AnArmedBombGoesOffTwice) {
    Item* bomb = Place(2, 2, ItemType::Cookie3BombBreaker);
    StepSeconds(1.1f);
    // A known number of moves, so that the click is seen to cost exactly one.
    board->SetMoveLeft(20);
    bomb->OnClick();
    EXPECT_EQ(board->MoveLeft(), 19);
    EXPECT_TRUE(bomb->isSecondBomb);
    // Collects every bomb seen in the middle of its destroy over four seconds. The board is
    // searched at each step, since a look at the end would miss them, and the set counts a bomb
    // once however many steps it takes.
    std::set<Item*> exploded;
    for (float t = 0; t < 4; t += kStep) {
        for (auto& cell : board->nodes)
            if (Item* p = cell->item(); p && p->IsBombBreaker() && p->destroying) exploded.insert(p);
        Step(1);
    }
    EXPECT_EQ(exploded.size(), 2u);
    for (auto& cell : board->nodes)
        EXPECT_FALSE(cell->item() && cell->item()->IsBombBreaker() && cell->item()->isSecondBomb) << "no third explosion";
    ASSERT_TRUE(SettleBoard());
}

TEST_F(DestroyTest, APlainGroupWithOnePieceOnCarpetCarpetsTheOthers) {
    // Replaces the fixture's grid with one whose middle row starts with three of colour 1, a match
    // waiting to be found.
    ASSERT_TRUE(BuildGrid({"45454", "54545", "11154", "54545", "45454"}));
    auto carpet = AddTarget(level(), Orvantis::GameTargetType::Footcloth, 5);
    Cell(2, 0)->footcloth = engine::GameObject::Create("carpet", Cell(2, 0)->transform())->AddComponent<Footcloth>();
    // Nothing was swapped, so the match pass is started by hand.
    board->FindMatches();
    StepSeconds(0.1f);
    EXPECT_TRUE(Cell(2, 1)->footcloth);
    EXPECT_TRUE(Cell(2, 2)->footcloth);
    // Only new carpet counts: the two cells added take the target from 5 to 3, while the one at
    // (2,0) was there before.
    EXPECT_EQ(carpet->amount, 3);
}

TEST_F(DestroyTest, AFactoryHitThreeTimesProducesAndBalancesTheFlyingCount) {
    Item* factory = Place(0, 0, ItemType::Factory);
    ASSERT_TRUE(factory && factory->IsFactory());
    // The quarter second between hits is needed for each of them to count.
    for (int k = 0; k < 3; ++k) {
        factory->OnHit();
        StepSeconds(0.25f);
    }
    // Its sprites are in flight for 0.9 s.
    StepSeconds(1);
    EXPECT_EQ(board->FlyingItem(), 0) << "the production's rise is lowered again";
    EXPECT_FALSE(factory->inProducing);
}

TEST_F(DestroyTest, TheBombAtACellHitsItsDiamondAndEndsWithAMatchPass) {
    Node* centre = Cell(2, 2);
    // Empties the centre, the object first and then the cell's hold on it, so that the jelly there
    // lies under no piece when the bomb goes off.
    engine::Destroy(centre->item()->gameObject());
    centre->SetItem(nullptr);
    centre->jelly = AddOverlay<Jelly>(centre, JellyType::Jelly1);
    Item* bomb = Place(0, 2, ItemType::Cookie5BombBreaker);
    // (0,0) is four steps from the centre, beyond the blast; the cells checked as hit, such as
    // (0,2), (2,0) and (4,2), are two steps away.
    Item* outside = Cell(0, 0)->item();
    // Taken before the blast, so that the rise seen later belongs to the match pass that ends it.
    const int runs = board->cascadeRunsStarted();
    centre->BombDestoryByNode();
    StepSeconds(0.1f);
    EXPECT_FALSE(centre->jelly) << "an empty cell's jelly is hit";
    EXPECT_TRUE(Cell(2, 0)->item()->destroying);
    EXPECT_TRUE(Cell(4, 2)->item()->destroying);
    EXPECT_TRUE(bomb->isSecondBomb) << "a bomb in the diamond is armed";
    EXPECT_FALSE(outside->destroying);
    StepSeconds(0.7f);
    EXPECT_GT(board->cascadeRunsStarted(), runs);
    ASSERT_TRUE(SettleBoard());
}

} // namespace
} // namespace boardtest
