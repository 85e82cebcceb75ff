// Chocolate and factories: chocolate grows over one neighbour at the end of a swap turn that hit
// no chocolate (neighbours of two chocolates twice as often, target pieces never), the overgrown
// piece comes back when the chocolate goes, a chocolate target regrows chocolate on a board
// without any; a factory's production sends up to four sprites of its colour, never two at one
// cell, recolours what it finds on landing, and lowers every count it raised.
#include "board/BoardFixture.h"

#include "board/pieces/SpriteView.h"

#include "engine/Random.h"

#include <set>

namespace boardtest {
namespace {

// Stones everywhere but a few cells: nothing lines up and nothing falls.
const std::vector<std::string> kStones = {"AAAAA", "A1A1A", "AAAAA", "A1A1A", "AAAAA"};

class ChocolateTest : public BoardTest {
protected:
    // Empties the cell before it instantiates the chocolate, then runs one step and reads the
    // piece back from the cell, so a test gets the piece the cell really holds.
    Item* Chocolate(int i, int j) {
        Empty(i, j);
        Cell(i, j)->InstantiateItem(ItemType::Chocolate, 0, 1);
        Step(1);
        return Cell(i, j)->item();
    }
    int ChocolateCount() const { return static_cast<int>(board->GetItems(ItemType::Chocolate).size()); }
    // One end of a turn; `bySwap` as if the turn came from a swap.
    void EndTurn(bool bySwap) {
        // The flag has to be set before FindMatches, and the turn clears it again, so each call
        // sets it afresh. The ASSERT below ends only this helper when the board does not settle;
        // the calling test runs on.
        board->findMatchesCauseBySwap = bySwap;
        board->FindMatches();
        ASSERT_TRUE(SettleBoard());
    }
};

TEST_F(ChocolateTest, ChocolateGrowsOverOneNeighbourOnlyAfterASwapTurnThatHitNone) {
    BuildStill();
    Chocolate(2, 2);
    EndTurn(false);
    EXPECT_EQ(ChocolateCount(), 1) << "a turn that came from no swap";
    // Set by hand in place of a real hit. It blocks the growth of one turn only: the next
    // EndTurn(true) finds it cleared and grows.
    board->destroyedChocolate = true;
    EndTurn(true);
    EXPECT_EQ(ChocolateCount(), 1) << "chocolate was hit this turn";
    EXPECT_FALSE(board->destroyedChocolate) << "the flag is cleared for the next turn";
    EXPECT_FALSE(board->findMatchesCauseBySwap);

    // The four neighbours' kinds are taken down before the turn, because growth changes the type
    // of the piece in the cell and the old kind could not be read from it afterwards.
    const std::map<Node*, ItemType> kinds = {{Cell(1, 2), Cell(1, 2)->item()->type}, {Cell(3, 2), Cell(3, 2)->item()->type},
                                             {Cell(2, 1), Cell(2, 1)->item()->type}, {Cell(2, 3), Cell(2, 3)->item()->type}};
    EndTurn(true);
    ASSERT_EQ(ChocolateCount(), 2);
    int grown = 0;
    for (auto [cell, kind] : kinds) {
        Item* p = cell->item();
        // Three of the four neighbours are expected to be untouched; only the overgrown one goes
        // through the checks below.
        if (!p->IsChocolate()) continue;
        ++grown;
        EXPECT_EQ(p->layerNumber, 1);
        EXPECT_EQ(level()->hideConfigItemLayerData[Order(cell->i, cell->j)], kind) << "the piece under it is kept";
        // Cleared, the chocolate gives its cell back the piece it grew over.
        p->Destroy(false, true);
        // Half a second lets the destroy run to its end, so the cell is looked at once the kept
        // piece is back in it.
        StepSeconds(0.5f);
        ASSERT_TRUE(cell->item());
        EXPECT_EQ(cell->item()->type, kind);
    }
    // Guards the loop itself: without this count, a spread to a cell that is no neighbour would
    // skip every check and still pass.
    EXPECT_EQ(grown, 1);
    EXPECT_EQ(board->matchCount, 0);
    EXPECT_EQ(board->FlyingItem(), 0);
}

TEST_F(ChocolateTest, ACellBesideTwoChocolatesIsOvergrownTwiceAsOften) {
    // Only (0,1), beside the left chocolate, and (1,2), beside both, can be overgrown (the grid's
    // level counts colour 1, so these are colour 2).
    BuildStill({"A1AAA", "A1A1A", "AAAAA", "AAAAA", "AAAAA"});
    // After these two calls the draw holds (0,1) once and (1,2) twice, once for each chocolate
    // beside it, so (1,2) should win two draws in three.
    Chocolate(1, 1);
    Chocolate(1, 3);
    // A fixed seed makes the 300 draws the same in every run. The expected share is 200 with a
    // standard deviation of about 8, so the bounds 170 and 230 lie more than three deviations
    // away, while an even choice between the two cells would give about 150 and fail.
    engine::Random::InitState(7);
    int shared = 0;
    constexpr int kTrials = 300;
    for (int k = 0; k < kTrials; ++k) {
        // Both open cells get a plain cookie again in each trial. This removes the chocolate grown
        // in the trial before, so every spread starts from two chocolates and must end with three.
        Place(0, 1, ItemType::Cookie2);
        Place(1, 2, ItemType::Cookie2);
        // Called directly, so neither the swap flag nor the hit flag plays a part here.
        board->ChocolateSpread();
        ASSERT_EQ(ChocolateCount(), 3);
        if (Cell(1, 2)->item()->IsChocolate()) ++shared;
    }
    EXPECT_GT(shared, 170);
    EXPECT_LT(shared, 230) << "two of three draws, about 200";
}

// One kind of piece and whether chocolate may take its cell; `lock` puts a one-layer lock over the
// piece first.
struct SpreadCase {
    const char* name;
    ItemType kind;
    bool lock;
    bool grows;
};

class ChocolateSpreadTo : public ChocolateTest, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(ChocolateSpreadTo, OnlyMovablePiecesThatNoTargetCountsAndThatAreNoSpecialLineOrCreatureAreOvergrown) {
    const SpreadCase c = GetParam();
    BuildStill();
    // Colour 3 becomes a target colour. That is the only difference between the Cookie3 case,
    // which is refused, and the Cookie2 case, which is accepted.
    AddTarget(level(), Orvantis::GameTargetType::Cookie, 5)->color = 3;
    Item* p = Place(1, 1, c.kind);
    ASSERT_TRUE(p);
    // The overlay has to be stored in the cell as well as created, since the question is put to
    // the cell.
    if (c.lock) Cell(1, 1)->lockScript = AddOverlay<Lock>(Cell(1, 1), LockType::Lock1);
    EXPECT_EQ(board->ChocolateCanSpreadTo(Cell(1, 1)), c.grows);
}

// The lambda turns each case's name into the test's suffix, so names must be unique and hold only
// characters valid in an identifier.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ChocolateSpreadTo,
    ::testing::Values(SpreadCase{"PlainCookie", ItemType::Cookie2, false, true}, SpreadCase{"TargetColour", ItemType::Cookie3, false, false},
                      SpreadCase{"LockedCookie", ItemType::Cookie2, true, false}, SpreadCase{"Bomb", ItemType::Cookie2BombBreaker, false, true},
                      SpreadCase{"ColumnBreaker", ItemType::Cookie2ColumnBreaker, false, false},
                      SpreadCase{"RowBreaker", ItemType::Cookie2RowBreaker, false, false}, SpreadCase{"Rainbow", ItemType::CookieRainbow, false, false},
                      SpreadCase{"Egg", ItemType::Egg2, false, true}, SpreadCase{"Monster", ItemType::Monster, false, true},
                      SpreadCase{"Butterfly", ItemType::Butterfly1, false, false}, SpreadCase{"Coconut", ItemType::Coconut2Layer, false, false},
                      SpreadCase{"Cat", ItemType::Cat1, false, false}, SpreadCase{"Stone", ItemType::Stone1Layer, false, false},
                      SpreadCase{"Timebomb", ItemType::Timebomb, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChocolateTest, ABombOvergrownByChocolateShowsChocolate) {
    BuildStill({"A1AAA", "AAAAA", "AAAAA", "AAAAA", "AAAAA"});
    // In the corner the chocolate has two neighbours, the piece at (0,1) and a stone at (1,0), so
    // the spread can only pick the bomb and no seed is needed.
    Chocolate(0, 0);
    Item* bomb = Place(0, 1, ItemType::Cookie2BombBreaker);
    // Makes sure there is an animation to lose; otherwise the check after the spread would prove
    // nothing.
    ASSERT_TRUE(bomb->goSpineSprite);
    board->ChocolateSpread();
    // Read through the pointer taken before the spread: the same Item turns into chocolate, it is
    // not replaced by a new one.
    EXPECT_EQ(bomb->type, ItemType::Chocolate);
    EXPECT_FALSE(bomb->goSpineSprite) << "the bomb's animation goes";
    EXPECT_EQ(bomb->GetComponent<SpriteView>()->path, "Textures/symbol/chocolate1");
}

TEST_F(ChocolateTest, WithNoChocolateLeftOnlyAChocolateTargetRegrowsOneAnywhere) {
    BuildStill();
    board->ChocolateSpread();
    EXPECT_EQ(ChocolateCount(), 0) << "no chocolate and no chocolate target";
    AddTarget(level(), Orvantis::GameTargetType::Chocolate, 0);  // reached already: still counts
    board->ChocolateSpread();
    ASSERT_EQ(ChocolateCount(), 1);
    EXPECT_FALSE(board->GetItems(ItemType::Chocolate)[0]->IsCookieRainbow());
}

// --- factories ---

class FactoryTest : public ChocolateTest {
protected:
    Item* Factory(int i, int j, int color) {
        Item* f = Place(i, j, ItemType::Factory);
        // The colour is set after placing; it decides both which cookies are left alone and what
        // the aimed ones become.
        f->color = color;
        return f;
    }
    // The pause of 0.25 s is longer than the 0.2 s in which a further hit is ignored, so all three
    // hits count. It also follows the last hit, so on return the production has already chosen its
    // cells.
    void HitThreeTimes(Item* factory) {
        for (int k = 0; k < 3; ++k) {
            factory->OnHit();
            StepSeconds(0.25f);
        }
    }
    // Asks IsCookie as well as the colour, which keeps the factory out of the count although it
    // carries the same colour.
    int CookiesOf(int color) const {
        int n = 0;
        for (auto& cell : board->nodes)
            if (Item* p = cell->item(); p && p->IsCookie() && p->color == color) ++n;
        return n;
    }
};

TEST_F(FactoryTest, AFactoryHitThreeTimesSendsFourSpritesOfItsColourToFourDifferentCookies) {
    BuildStill();
    Item* factory = Factory(2, 2, 3);
    const int before = CookiesOf(3);
    // Four calls follow but only three count: the second comes with no time in between. The
    // production therefore starts with the last call, not the third.
    factory->OnHit();
    factory->OnHit();
    EXPECT_EQ(board->FlyingItem(), 0) << "the second hit within 0.2 s is ignored";
    StepSeconds(0.25f);
    factory->OnHit();
    StepSeconds(0.25f);
    factory->OnHit();
    Step(2);
    EXPECT_TRUE(factory->inProducing);
    EXPECT_EQ(board->FlyingItem(), 4) << "one per sprite; the hit's own raise is balanced";
    ASSERT_EQ(board->factoryProduceNodeList.size(), 4u);
    // The aimed cells are copied out while the sprites fly, because the board's list is empty once
    // they have landed. A set as large as the list also shows that no cell was chosen twice.
    std::set<Node*> aimed;
    for (auto& n : board->factoryProduceNodeList) aimed.insert(n.get());
    EXPECT_EQ(aimed.size(), 4u);
    engine::GameObject* sprite = engine::GameObject::Find("factory sprite");
    ASSERT_TRUE(sprite);
    // The picture's number is one below the colour: colour 3 shows f2.
    EXPECT_EQ(sprite->GetComponent<SpriteView>()->path, "Textures/symbol/f2");
    EXPECT_EQ(sprite->GetComponent<SpriteView>()->sortingOrder, 99);
    EXPECT_FLOAT_EQ(sprite->transform()->position().z, -19);
    factory->OnHit();
    EXPECT_EQ(board->FlyingItem(), 4) << "a producing factory ignores hits";
    // Longer than the sprites' flight of 0.9 s, so all four have landed.
    StepSeconds(1);
    EXPECT_EQ(CookiesOf(3), before + 4);
    for (Node* n : aimed) EXPECT_EQ(n->item()->type, ItemType::Cookie3);
    EXPECT_FALSE(factory->inProducing);
    EXPECT_TRUE(board->factoryProduceNodeList.empty());
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(board->FlyingItem(), 0);
    EXPECT_EQ(board->matchCount, 0);
}

TEST_F(FactoryTest, AFactoryWithNoOtherColouredCookieProducesNothingAndLowersWhatItRaised) {
    BuildStill(kStones);
    // The grid has four coloured cells, and each is ruled out for its own reason: these two
    // already have the factory's colour, the third is locked and the fourth holds a column
    // breaker.
    for (auto [i, j] : {std::pair{1, 1}, {1, 3}}) Place(i, j, ItemType::Cookie3);
    // Pieces of other colours, but none a factory may recolour.
    Cell(3, 1)->lockScript = AddOverlay<Lock>(Cell(3, 1), LockType::Lock1);
    Place(3, 3, ItemType::Cookie2ColumnBreaker);
    Item* factory = Factory(2, 2, 3);
    HitThreeTimes(factory);
    Step(2);
    EXPECT_FALSE(factory->inProducing) << "its picks ran out";
    // The third hit raises the count before any cell is chosen, so an empty choice has to lower it
    // again; a count left up would show here.
    EXPECT_EQ(board->FlyingItem(), 0);
    EXPECT_TRUE(board->factoryProduceNodeList.empty());
    EXPECT_EQ(CookiesOf(3), 2);
}

TEST_F(FactoryTest, TwoFactoriesNeverAimAtOneCell) {
    // Five cookies of colour 1 for two factories that would take four each: the eight wishes must
    // share five cells.
    BuildStill({"AAAAA", "A111A", "AAAAA", "A11AA", "AAAAA"});
    Item* three = Factory(2, 1, 3);
    Item* four = Factory(2, 3, 4);
    for (int k = 0; k < 3; ++k) {
        // The factory of colour 3 is hit first in each round, so it also produces first and gets
        // its full four.
        three->OnHit();
        four->OnHit();
        StepSeconds(0.25f);
    }
    Step(2);
    std::set<Node*> aimed;
    for (auto& n : board->factoryProduceNodeList) aimed.insert(n.get());
    EXPECT_EQ(aimed.size(), board->factoryProduceNodeList.size());
    EXPECT_EQ(aimed.size(), 5u) << "four for the first, the one left for the second";
    StepSeconds(1);
    // All five cookies have changed colour, each to one factory's or the other's, and none was
    // spent on two sprites.
    EXPECT_EQ(CookiesOf(3) + CookiesOf(4), 5);
    EXPECT_EQ(CookiesOf(1), 0);
    EXPECT_EQ(board->FlyingItem(), 0);
}

// What happens to the aimed cell while the sprite is in the air, and the kind it must hold after
// the landing.
struct LandingCase {
    const char* name;
    ItemType meanwhile;  // None: the cell is emptied
    ItemType landed;
};

class FactoryLanding : public FactoryTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(FactoryLanding, WhatTheCellHoldsWhenTheSpriteLandsTakesTheColourIfItHasOne) {
    const LandingCase c = GetParam();
    // The single cookie at (1,1) is the only cell the factory can aim at, so the cell to change in
    // flight is known beforehand.
    BuildStill({"AAAAA", "A1AAA", "AAAAA", "AAAAA", "AAAAA"});
    Item* factory = Factory(2, 2, 3);
    HitThreeTimes(factory);
    ASSERT_EQ(board->factoryProduceNodeList.size(), 1u);
    // The change comes after the aim and before the landing. A breaker would not be chosen as an
    // aim, yet one that has arrived meanwhile becomes a plain cookie of the factory's colour.
    if (c.meanwhile == ItemType::None) {
        Empty(1, 1);
    } else {
        Place(1, 1, c.meanwhile);
    }
    StepSeconds(1);
    ASSERT_TRUE(Cell(1, 1)->item());
    EXPECT_EQ(Cell(1, 1)->item()->type, c.landed);
    EXPECT_EQ(board->FlyingItem(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cells, FactoryLanding,
                         ::testing::Values(LandingCase{"Emptied", ItemType::None, ItemType::Cookie3},
                                           LandingCase{"AnotherCookie", ItemType::Cookie5, ItemType::Cookie3},
                                           LandingCase{"ABreaker", ItemType::Cookie5RowBreaker, ItemType::Cookie3},
                                           LandingCase{"AStone", ItemType::Stone2Layer, ItemType::Stone2Layer}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FactoryTest, ASpriteRemovedInFlightStillLandsAndLeavesNothingRaised) {
    BuildStill({"AAAAA", "A1AAA", "AAAAA", "AAAAA", "AAAAA"});
    Item* factory = Factory(2, 2, 3);
    HitThreeTimes(factory);
    engine::GameObject* sprite = engine::GameObject::Find("factory sprite");
    ASSERT_TRUE(sprite);
    // Only the visible object goes. The recolouring, the lowered count and the end of the
    // production must not depend on it, or the count would stay up.
    engine::Destroy(sprite);
    StepSeconds(1);
    EXPECT_EQ(board->FlyingItem(), 0);
    EXPECT_FALSE(factory->inProducing);
    EXPECT_EQ(Cell(1, 1)->item()->type, ItemType::Cookie3);
}

} // namespace
} // namespace boardtest
