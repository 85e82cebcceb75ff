// Cakes and butterflies: a cake explodes a second after its last part reaches its last layer,
// clears every destroyable piece, hits the jelly under empty cells and counts once for its target;
// two completed cakes explode one after the other. A destroyed butterfly sends up to three fish to
// the pieces the level needs, else to others; each fish destroys (or hits) what it lands on.
#include "board/BoardFixture.h"
#include "board/pieces/SpriteView.h"

#include "engine/Random.h"
#include "engine/Time.h"

#include <array>
#include <cmath>
#include <set>

namespace boardtest {
namespace {

// Cakes are put together by hand on a board that is already built. The butterfly fixture derives
// from this one too, so helpers added here reach both groups of tests.
class CakeTest : public BoardTest {
protected:
    // A 2 x 2 cake with its top-left part at (i, j), each part with its layers.
    std::vector<Item*> MakeCake(int index, int i, int j, std::array<int, 4> layers) {
        Cake cake;
        cake.index = index;
        std::vector<Item*> parts;
        int part = 0;
        for (auto [di, dj] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) {
            // The grid's own piece has to go first, so that the cake part becomes the cell's only
            // item.
            Empty(i + di, j + dj);
            Node* cell = Cell(i + di, j + dj);
            // Parts are numbered row by row: for a cake at (1, 1), cell (1, 2) is part 1, (2, 1)
            // is part 2 and (2, 2) is part 3. The number goes into the level's data before the
            // part is created, and it also picks the entry of `layers`.
            level()->itemDetailedInfomation[Order(i + di, j + dj)].cakePart = part;
            cell->InstantiateItem(ItemType::Cake, 0, layers[static_cast<size_t>(part)]);
            cake.cakeParts.emplace_back(cell);
            parts.push_back(cell->item());
            ++part;
        }
        // The dictionary receives a copy, so all four cells must be in cakeParts by now. The index
        // is the key: a second cake on the same board needs another one, or it replaces the first.
        board->cakeIndexDict[index] = cake;
        Step(1);
        return parts;
    }
    // Steps until the cake part in `cell` is at its last layer; the time it got there.
    float WearDownToLast(Node* cell) {
        // There is a single hit, so the part should start at layer 2. The wait gives up after 60
        // steps and returns the current time even then.
        cell->item()->Destroy(false, true);
        for (int k = 0; k < 60 && cell->item()->layerNumber != 1; ++k) Step(1);
        return engine::Time::time();
    }
    // Tells the blast itself from the wait before it: the cake's index is set during both, but
    // plain pieces start being destroyed only with the blast.
    bool AnyCookieHit() const {
        for (auto& cell : board->nodes)
            if (Item* p = cell->item(); p && p->IsCookie() && p->destroying) return true;
        return false;
    }
};

TEST_F(CakeTest, ACakeExplodesOneSecondAfterItsLastPartReachesItsLastLayer) {
    BuildStill();
    auto cakes = AddTarget(level(), Orvantis::GameTargetType::Cake, 2);
    // Only part 3, at (2, 2), is short of its last layer, so one hit there completes the cake.
    MakeCake(0, 1, 1, {1, 1, 1, 2});
    // Beside the cake: a factory and another cake's worn part stay; an empty cell's jelly is hit.
    Item* factory = Place(0, 4, ItemType::Factory);
    Empty(4, 0);
    Node* empty = Cell(4, 0);
    empty->jelly = AddOverlay<Jelly>(empty, JellyType::Jelly1);
    Step(1);
    // Longer than the one-second delay, so a cake armed too early would show up in the check
    // below.
    StepSeconds(1.5f);
    EXPECT_EQ(board->cakeWaitForDestroyIndex, -1) << "three parts at their last layer are not enough";

    const float worn = WearDownToLast(Cell(2, 2));
    StepSeconds(0.95f);
    EXPECT_EQ(board->cakeWaitForDestroyIndex, 0);
    EXPECT_FALSE(AnyCookieHit());
    EXPECT_EQ(board->FlyingItem(), 1) << "an exploding cake counts as in hand";
    while (!AnyCookieHit() && engine::Time::time() - worn < 2) Step(1);
    // Allows 0.97 to 1.07 s. If no piece is ever hit, the loop above stops at about 2 s and this
    // check fails instead of the test hanging.
    EXPECT_NEAR(engine::Time::time() - worn, 1.02f, 0.05f);
    StepSeconds(0.6f);
    // The amount counts down from 2, so a cake counted once per part could not leave 1 here.
    EXPECT_EQ(cakes->amount, 1) << "one per explosion, not one per part";
    EXPECT_EQ(board->cakeWaitForDestroyIndex, -1);
    for (auto [i, j] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}}) EXPECT_FALSE(Cell(i, j)->item());
    EXPECT_EQ(Cell(0, 4)->item(), factory);
    EXPECT_FALSE(empty->jelly);
    EXPECT_FALSE(Cell(0, 0)->item()) << "every destroyable piece went";
    EXPECT_EQ(targets->redraws > 0, true);
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(board->FlyingItem(), 0);
    EXPECT_EQ(board->matchCount, 0);
}

TEST_F(CakeTest, TwoCakesCompletedTogetherExplodeOneAfterTheOther) {
    BuildStill({"123456", "345612", "561234", "123456", "345612", "56123R"});
    auto cakes = AddTarget(level(), Orvantis::GameTargetType::Cake, 5);
    MakeCake(0, 0, 0, {1, 1, 1, 2});
    MakeCake(1, 3, 3, {1, 1, 1, 2});
    // Both last parts are hit with no step between them, so the two cakes complete together and
    // have to be queued.
    Cell(1, 1)->item()->Destroy(false, true);
    Cell(4, 4)->item()->Destroy(false, true);
    std::vector<float> explosions;
    int previous = -1;
    for (float t = 0; t < 5; t += kStep) {
        Step(1);
        const int now = board->cakeWaitForDestroyIndex;
        // Records each change to a new index, where -1 means no cake is waiting. The readings -1,
        // 0, 0, -1, 1 give two entries, and so would a direct change from 0 to 1.
        if (now != -1 && now != previous) explosions.push_back(engine::Time::time());
        if (explosions.size() == 1 && now != -1) {
            EXPECT_TRUE(Cell(4, 4)->item() && Cell(4, 4)->item()->IsCake()) << "the second cake waits its turn";
        }
        previous = now;
    }
    ASSERT_EQ(explosions.size(), 2u);
    // The times are those at which each cake's index appeared. A gap longer than the one-second
    // delay shows that the two waits do not overlap.
    EXPECT_GT(explosions[1] - explosions[0], 1.1f) << "the second starts once the first has ended";
    EXPECT_EQ(cakes->amount, 3);
    for (auto [i, j] : {std::pair{0, 0}, {1, 1}, {3, 3}, {4, 4}}) EXPECT_FALSE(Cell(i, j)->item());
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(board->FlyingItem(), 0);
}

// --- butterflies ---

class ButterflyTest : public CakeTest {
protected:
    // Empties every cell but those listed.
    void KeepOnly(std::set<std::pair<int, int>> keep) {
        // With the other cells empty, fish can choose only among the kept pieces and those placed
        // later. Call this before placing the butterfly, or its cell must be in the list.
        for (auto& cell : board->nodes)
            if (!keep.count({cell->i, cell->j})) Empty(cell->i, cell->j);
        Step(1);
    }
    Item* Butterfly(int i, int j) { return Place(i, j, ItemType::Butterfly1); }
    std::vector<engine::GameObject*> Fish() const {
        std::vector<engine::GameObject*> out;
        // Looks only at the board's direct children, by name.
        for (int c = 0; c < board->transform()->childCount(); ++c)
            if (engine::GameObject* g = board->transform()->GetChild(c)->gameObject(); g->name() == "fish") out.push_back(g);
        return out;
    }
};

TEST_F(ButterflyTest, AButterflySendsThreeFishToThreeDifferentPiecesTheLevelNeeds) {
    BuildStill();
    AddTarget(level(), Orvantis::GameTargetType::Cookie, 0)->color = 2;  // reached: its pieces still count
    Item* butterfly = Butterfly(4, 4);
    std::set<Item*> twos;
    for (auto& cell : board->nodes)
        if (Item* p = cell->item(); p && p->type == ItemType::Cookie2) twos.insert(p);
    ASSERT_GE(twos.size(), 3u);
    butterfly->Destroy(false, true);
    // Two steps are enough for the targets to be chosen, while the fish are still on their way.
    Step(2);
    ASSERT_EQ(board->listDestroyByButterfly.size(), 3u);
    std::set<Item*> chosen;
    for (auto& p : board->listDestroyByButterfly) chosen.insert(p.get());
    // A set drops duplicates, so three entries mean that no two fish share a piece.
    EXPECT_EQ(chosen.size(), 3u);
    for (Item* p : chosen) EXPECT_TRUE(twos.count(p) || p->color == 1) << "the grid's level counts colour 1 too";
    EXPECT_EQ(board->butterflyFlyingToList.size(), 3u);
    EXPECT_EQ(board->FlyingItem(), 3) << "the fish; the butterfly's own raise is balanced";
    ASSERT_EQ(Fish().size(), 3u);
    EXPECT_EQ(Fish()[0]->GetComponent<SpriteView>()->sortingOrder, 6);
    EXPECT_EQ(Fish()[0]->GetComponent<SpriteView>()->sortingLayerName, "UI");
    StepSeconds(3);
    // An entry reads as null once its piece is gone, so finished and running destructions both
    // pass.
    for (auto& p : board->listDestroyByButterfly) EXPECT_TRUE(!p || p->destroying);
    EXPECT_TRUE(board->butterflyFlyingToList.empty());
    EXPECT_TRUE(Fish().empty());
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(board->FlyingItem(), 0);
    EXPECT_EQ(board->matchCount, 0);
}

TEST_F(ButterflyTest, WithOneTargetPieceLeftOneFishGoesToItAndTwoToOtherPieces) {
    BuildStill({"23456", "34562", "56234", "23456", "3456R"});
    // Drops the targets the level came with, leaving the stone as the only piece it needs.
    level()->gameTargetData.clear();
    AddTarget(level(), Orvantis::GameTargetType::Stone, 1);
    Item* stone = Place(0, 0, ItemType::Stone1Layer);
    Item* butterfly = Butterfly(2, 2);
    butterfly->Destroy(false, true);
    Step(2);
    ASSERT_EQ(board->listDestroyByButterfly.size(), 3u);
    // The list keeps the order of choice, so the stone must be its first entry and the fallback
    // pieces follow.
    EXPECT_EQ(board->listDestroyByButterfly[0].get(), stone) << "the target pieces come first";
    std::set<Item*> chosen;
    for (auto& p : board->listDestroyByButterfly) chosen.insert(p.get());
    EXPECT_EQ(chosen.size(), 3u);
    // Compares addresses only, so it does not matter whether the butterfly still exists.
    EXPECT_FALSE(chosen.count(butterfly));
}

// One kind of cover over the rainbow, and whether a fish should then go for it.
struct RainbowCase {
    const char* name;
    int cover;  // 0 none, 1 lock, 2 oil, 3 jelly
    bool aimed;
};

class ButterflyRainbow : public ButterflyTest, public ::testing::WithParamInterface<RainbowCase> {};

TEST_P(ButterflyRainbow, ARainbowIsAFishTargetOnlyUnderALockAnOilOrAJelly) {
    const RainbowCase c = GetParam();
    BuildStill();
    level()->gameTargetData.clear();
    AddTarget(level(), Orvantis::GameTargetType::Same, 1);
    // Leaves one possible target on the board, so the list below holds either one entry or none.
    KeepOnly({{4, 4}});
    Node* at = Cell(4, 4);
    if (c.cover == 1) at->lockScript = AddOverlay<Lock>(at, LockType::Lock1);
    if (c.cover == 2) at->oil = AddOverlay<Oil>(at, OilType::Oil1);
    if (c.cover == 3) at->jelly = AddOverlay<Jelly>(at, JellyType::Jelly1);
    Butterfly(0, 0)->Destroy(false, true);
    Step(2);
    // A single candidate gives a single entry: the list is not filled up to three by repeating a
    // piece.
    EXPECT_EQ(board->listDestroyByButterfly.size(), c.aimed ? 1u : 0u);
    StepSeconds(3);
    EXPECT_EQ(board->FlyingItem(), 0);
}

INSTANTIATE_TEST_SUITE_P(Covers, ButterflyRainbow,
                         ::testing::Values(RainbowCase{"Bare", 0, false}, RainbowCase{"Lock", 1, true}, RainbowCase{"Oil", 2, true},
                                           RainbowCase{"Jelly", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButterflyTest, AFishFlyingRightIsMirroredAndFliesForItsDistanceOverFive) {
    BuildStill({"1AAAA", "AAAAA", "AAAAA", "AAAAA", "AAAAA"});
    level()->gameTargetData.clear();
    KeepOnly({{0, 0}});
    Item* target = Place(4, 4, ItemType::Cookie3);
    // The piece is destroyed during the test. The reference then tests false, where the raw
    // pointer would dangle in the loop below.
    engine::Ref<Item> ref(target);
    Butterfly(0, 0)->Destroy(false, true);
    Step(1);
    std::vector<engine::GameObject*> fish = Fish();
    ASSERT_EQ(fish.size(), 1u);
    const engine::Vector3 a = Cell(0, 0)->transform()->position(), b = Cell(4, 4)->transform()->position();
    // Five units a second in the plane of the board: a piece 10 units away is reached after 2 s.
    // Depth is left out, as the fish flies at its own z.
    const float flight = std::hypot(b.x - a.x, b.y - a.y) / 5;
    EXPECT_FLOAT_EQ(fish[0]->transform()->localScale().x, -1) << "flying left to right";
    EXPECT_FLOAT_EQ(fish[0]->transform()->position().z, -19);
    const float start = engine::Time::time();
    while (ref && !ref->destroying && engine::Time::time() - start < 5) Step(1);
    // The clock starts one step after the butterfly's destruction, and the tolerance has to cover
    // that step.
    EXPECT_NEAR(engine::Time::time() - start, flight, 0.05f);
}

TEST_F(ButterflyTest, AButterflyOnCarpetSpreadsCarpetWhereItsFishLand) {
    BuildStill();
    level()->gameTargetData.clear();
    // Two pieces remain for up to three fish, so both are certain to be landed on.
    KeepOnly({{2, 2}, {0, 4}});
    Item* butterfly = Butterfly(4, 0);
    // The carpet must lie under the butterfly before it is destroyed, since it is the only carpet
    // the test puts down.
    Cell(4, 0)->footcloth = engine::GameObject::Create("carpet", Cell(4, 0)->transform())->AddComponent<Footcloth>();
    butterfly->Destroy(false, true);
    StepSeconds(3);
    EXPECT_TRUE(Cell(2, 2)->footcloth);
    EXPECT_TRUE(Cell(0, 4)->footcloth);
}

TEST_F(ButterflyTest, AFishLandingOnAFactoryHitsItAndABoardWithNothingElseSendsNoFish) {
    BuildStill();
    level()->gameTargetData.clear();
    // An empty list clears the whole board, so the first butterfly finds nothing to aim at.
    KeepOnly({});
    Butterfly(0, 0)->Destroy(false, true);
    Step(2);
    EXPECT_TRUE(board->listDestroyByButterfly.empty());
    EXPECT_EQ(board->FlyingItem(), 0) << "only the butterfly's own raise, balanced";
    // Now the factory is the only candidate, so the second butterfly's fish must go to it.
    Item* factory = Place(3, 3, ItemType::Factory);
    factory->color = 2;
    Butterfly(0, 0)->Destroy(false, true);
    StepSeconds(3);
    EXPECT_EQ(Cell(3, 3)->item(), factory) << "hit, not destroyed";
    // The factory stays in its cell, so the hit is read from the sprite of its basket.
    EXPECT_EQ(factory->transform()->Find("basket")->gameObject()->GetComponent<SpriteView>()->path, "Sprites/basket1_2");
    EXPECT_EQ(board->FlyingItem(), 0);
}

} // namespace
} // namespace boardtest
