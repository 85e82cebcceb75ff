// Piece creation on a cell for every kind, the piece's look and state rules, and recolouring.
#include "board/BoardFixture.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "foundation/resources/SpineManager.h"

#include "engine/Random.h"
#include "engine/anim/Skeleton.h"

#include <set>

using namespace boardtest;

namespace {
using K = ItemKinds;

// A board with one empty cell to create pieces in.
class PieceTest : public BoardTest {
protected:
    // If the level can't be built, the fatal assertion leaves `cell` null, and the test body is
    // then not run.
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_TRUE(BuildLevel(900));
        cell = Cell(4, 4);
        Clear(cell);
    }
    // The piece's object is destroyed before the cell lets go of it; the other way round the cell
    // could no longer lead to the object. An empty cell is allowed.
    static void Clear(Node* n) {
        if (n->item()) engine::Destroy(n->item()->gameObject());
        n->SetItem(nullptr);
    }
    // Empties the cell first, so a pointer from an earlier Make must not be used after the next
    // one. The result is null when the kind can't be created, as with a cake part of 7.
    Item* Make(ItemType kind) {
        Clear(cell);
        cell->InstantiateItem(kind);
        return cell->item();
    }
    // Reads the view on the piece itself. Once a movable piece has had its first frame this is an
    // empty path, because the picture has moved to a child.
    std::string PathOf(const Item* p) const { return p->GetComponent<SpriteView>()->path; }
    // The level's record for (4,4), by reference: set it before Make, which reads it while
    // creating the piece.
    ItemData& Details() { return level()->itemDetailedInfomation[Order(4, 4)]; }
    Node* cell = nullptr;
};

// The kind asked for, then the picture, kind and colour expected on the finished piece.
struct KindCase {
    ItemType kind;
    std::string path;
    ItemType resulting;
    int color;
};
} // namespace

TEST_F(PieceTest, EachKindShowsItsPictureAndColour) {
    // Cookies, butterflies and eggs count colours from 1 but pictures from 0: Cookie3 has colour 3
    // and shows f2, Egg6 has colour 6 and shows egg5. The stones, chocolates and firefly box have
    // colour 0, the monster 99.
    const KindCase cases[] = {
        {ItemType::Cookie3, "Prefabs/Cookies/f2", ItemType::Cookie3, 3},
        {ItemType::Cat2, "Prefabs/Items/f13", ItemType::Cat2, 2},
        {ItemType::Stone4Layer, "Prefabs/Items/stone4", ItemType::Stone4Layer, 0},
        {ItemType::StoneOil, "Prefabs/Items/stone_oil", ItemType::StoneOil, 0},
        {ItemType::MoveStaticStone3, "Prefabs/Items/move_static_stone3", ItemType::MoveStaticStone3, 0},
        {ItemType::Coconut2Layer, "Prefabs/Items/move_stone2", ItemType::Coconut2Layer, 0},
        {ItemType::Chocolate1Layer, "Textures/sumbol/chocolate1", ItemType::Chocolate1Layer, 0},
        {ItemType::Chocolate2Layer, "Textures/symbol/chocolate2", ItemType::Chocolate2Layer, 0},
        {ItemType::Chocolate5Layer, "Prefabs/Items/chocolate_5", ItemType::Chocolate5Layer, 0},
        {ItemType::Monster, "Prefabs/Items/CW_mmc", ItemType::Monster, 99},
        {ItemType::Butterfly4, "Prefabs/Items/fish3", ItemType::Butterfly4, 4},
        {ItemType::Egg6, "Prefabs/Items/egg5", ItemType::Egg6, 6},
        {ItemType::FireflyBox, "Prefabs/Items/symbol_firfly_box", ItemType::FireflyBox, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ItemTypeName(c.kind)));
        Item* p = Make(c.kind);
        ASSERT_NE(p, nullptr);
        // Names are compared instead of enum values so that a failure prints something readable.
        EXPECT_EQ(ItemTypeName(p->type), ItemTypeName(c.resulting));
        EXPECT_EQ(p->color, c.color);
        EXPECT_EQ(PathOf(p), c.path);
        EXPECT_EQ(p->node.get(), cell);
        EXPECT_EQ(p->gameObject()->name(), "Item " + std::string(ItemTypeName(c.kind)));
        EXPECT_EQ(p->GetComponent<SpriteView>()->sortingOrder, 3);
        EXPECT_EQ(p->transform()->parent(), cell->transform());
    }
}

TEST_F(PieceTest, SpecialsGetTheirAnimatedLook) {
    Item* p = Make(ItemType::Cookie4BombBreaker);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->color, 4);
    ASSERT_TRUE(p->goSpineSprite);
    auto* pooled = p->goSpineSprite->GetComponent<SpinePoolObject>();
    ASSERT_NE(pooled, nullptr) << "the look comes from the special pieces' pool";
    EXPECT_EQ(pooled->path, "Prefabs/SpineAnim/SpineSymbol");
    // Skins are numbered from 0 as well, so colour 4 wears bomb3.
    EXPECT_EQ(pooled->skin, "bomb3");
    auto* skeleton = p->goSpineSprite->GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->sortingOrder, 3);
    EXPECT_EQ(skeleton->GetSkeleton()->skinName(), "bomb3");
    Item* rainbow = Make(ItemType::CookieRainbow);
    EXPECT_EQ(rainbow->color, 0);
    // The rainbow's animation object doubles as its picture child, and its skin carries no number
    // because the piece has no colour.
    EXPECT_EQ(rainbow->ChildSpriteGameObject(), rainbow->goSpineSprite.get());
    EXPECT_EQ(rainbow->goSpineSprite->GetComponent<SpinePoolObject>()->skin, "same");
}

TEST_F(PieceTest, RandomKindsResolveToAColourOfTheLevel) {
    level()->ColorCount = 3;
    // The kinds are drawn at random, so one pass proves little; thirty passes check that the
    // colour stays within 1 to 3 and that kind and colour come from the same draw.
    for (int n = 0; n < 30; ++n) {
        Item* cookie = Make(ItemType::CookieRandom);
        ASSERT_TRUE(cookie->IsCookie());
        EXPECT_GE(cookie->color, 1);
        EXPECT_LE(cookie->color, 3);
        EXPECT_EQ(cookie->type, K::CookieOf(cookie->color));
        Item* fish = Make(ItemType::ButterflyRandom);
        EXPECT_EQ(fish->type, K::ButterflyOf(fish->color));
        EXPECT_LE(fish->color, 3);
        Item* egg = Make(ItemType::EggRandom);
        EXPECT_EQ(egg->type, K::EggOf(egg->color));
    }
}

TEST_F(PieceTest, GenerateItemSkipsTheKindsOnlySpawnersMake) {
    // GenerateItem leaves the cell empty for these, while InstantiateItem, which Make uses, does
    // build a Timebomb_7.
    for (ItemType k : {ItemType::ButterflyRandom, ItemType::EggRandom, ItemType::Timebomb_7, ItemType::None}) {
        Clear(cell);
        cell->GenerateItem(k);
        EXPECT_EQ(cell->item(), nullptr) << ItemTypeName(k);
    }
    Item* bomb = Make(ItemType::Timebomb_7);
    ASSERT_NE(bomb, nullptr);
    // The numbered kind is only a request: the piece becomes a plain Timebomb, and the 7 goes into
    // its counter and into the digit picture on a nested child.
    EXPECT_EQ(bomb->type, ItemType::Timebomb);
    EXPECT_EQ(bomb->timebombNumber, 7);
    EXPECT_EQ(bomb->transform()->Find("timer_bomb/bomb_timer_frame/num")->gameObject()->GetComponent<SpriteView>()->path,
              "Textures/symbol/num7");
}

TEST_F(PieceTest, RandomPlainPiecesFollowTheColourCount) {
    level()->ColorCount = 4;
    std::set<ItemType> seen;
    for (int n = 0; n < 200; ++n) {
        // The cell has to be emptied before each draw, since GenerateItem looks at the piece
        // already there, as the butterfly loop below shows. With even draws, 200 of them miss one
        // of four colours practically never.
        Clear(cell);
        cell->GenerateItem();
        seen.insert(cell->item()->type);
    }
    EXPECT_EQ(seen, (std::set<ItemType>{ItemType::Cookie1, ItemType::Cookie2, ItemType::Cookie3, ItemType::Cookie4}));
    // A cell holding a butterfly redraws among all six butterflies.
    std::set<ItemType> fish;
    for (int n = 0; n < 300; ++n) {
        // A butterfly is put back before each draw and left in place. ColorCount is still 4 here,
        // so getting Butterfly6 shows that this redraw does not keep to the level's colours.
        Make(ItemType::Butterfly1);
        cell->GenerateItem();
        fish.insert(cell->item()->type);
    }
    EXPECT_EQ(fish.size(), 6u);
    EXPECT_TRUE(fish.count(ItemType::Butterfly6));
}

TEST_F(PieceTest, TimeBombWithoutALevelColourTakesARandomOne) {
    // -1 stands for no colour in the level, which makes the bomb draw one between 1 and
    // ColorCount.
    Details().color = -1;
    // The counter is written both to the flat list, indexed by Order, and to the row and column
    // table, so 12 is found whichever of the two is read.
    level()->timebombValue.assign(level()->CellCount(), "0");
    level()->timebombValue[Order(4, 4)] = "12";
    level()->timebommValueMatrix.assign(9, std::vector<std::string>(9, "0"));
    level()->timebommValueMatrix[4][4] = "12";
    Item* bomb = Make(ItemType::Timebomb);
    EXPECT_EQ(bomb->timebombNumber, 12);
    EXPECT_GE(bomb->color, 1);
    EXPECT_LE(bomb->color, level()->ColorCount);
    EXPECT_EQ(PathOf(bomb), "Prefabs/Items/timer_bomb" + std::to_string(bomb->color - 1));
}

TEST_F(PieceTest, ABrokenTimeBombCounterIsLoggedAndCountsZero) {
    // The capture has to exist before the piece is made, because the message is logged during
    // creation.
    testsupport::LogCapture log;
    level()->timebombValue.assign(level()->CellCount(), "x");
    level()->timebommValueMatrix.assign(9, std::vector<std::string>(9, "x"));
    Item* bomb = Make(ItemType::Timebomb);
    ASSERT_NE(bomb, nullptr);
    // A counter that can't be parsed does not stop the creation: the bomb is there, with 0.
    EXPECT_EQ(bomb->timebombNumber, 0);
    EXPECT_TRUE(log.Contains("is not a number"));
}

TEST_F(PieceTest, LayeredKindsTakeTheirLayersFromTheLevel) {
    Details().layerNumber = 2;
    Item* box = Make(ItemType::FireflyBox);
    EXPECT_EQ(box->layerNumber, 2);
    int active = 0;
    // The box shows its layers as child objects, so the number of active children has to equal
    // layerNumber.
    for (int k = 0; k < box->transform()->childCount(); ++k) active += box->transform()->GetChild(k)->gameObject()->activeSelf();
    EXPECT_EQ(active, 2);
    Item* stone = Make(ItemType::HardStone);
    EXPECT_EQ(PathOf(stone), "Sprites/hardstone2");
    EXPECT_EQ(stone->layerNumber, 2);
    Details().color = 3;
    Item* factory = Make(ItemType::Factory);
    // The level counts a factory's colours from 0, so the 3 set above becomes colour 4 on the
    // piece. The frame is the piece's own picture and the coloured basket sits on a child.
    EXPECT_EQ(factory->color, 4);
    EXPECT_EQ(PathOf(factory), "Sprites/basket_frame");
    EXPECT_EQ(factory->transform()->Find("basket")->gameObject()->GetComponent<SpriteView>()->path, "Sprites/basket3_3");
}

TEST_F(PieceTest, CakePartsPickTheirCorner) {
    Details().cakePart = 2;
    Item* cake = Make(ItemType::Cake);
    ASSERT_NE(cake, nullptr);
    EXPECT_EQ(PathOf(cake), "Textures/symbol/cake_left_bottom3");
    Details().cakePart = 7;
    // A part number that has no corner creates no piece at all.
    EXPECT_EQ(Make(ItemType::Cake), nullptr);
    // The layer step: one layer of a layered kind.
    Details().cakePart = 1;
    Clear(cell);
    // The last argument gives the layer directly: 2 selects the picture ending in 2 and becomes
    // the piece's layerNumber.
    cell->InstantiateItem(ItemType::Cake, 0, 2);
    EXPECT_EQ(PathOf(cell->item()), "Textures/symbol/cake_right_top2");
    EXPECT_EQ(cell->item()->layerNumber, 2);
    Clear(cell);
    // With a layer of -1 nothing is created, so the cell is still empty for the chocolate that
    // follows.
    cell->InstantiateItem(ItemType::HardStone, 0, -1);
    EXPECT_EQ(cell->item(), nullptr);
    cell->InstantiateItem(ItemType::Chocolate, 0, 1);
    EXPECT_EQ(PathOf(cell->item()), "Textures/symbol/chocolate1");
}

TEST_F(PieceTest, RandomBreakKindsNeverDrawColourSix) {
    std::map<ItemType, int> counts;
    for (int n = 0; n < 1500; ++n) ++counts[cell->GetRandomBreakType()];
    // Five colours with a column and a row breaker each make 10 kinds, and the rainbow is the
    // eleventh. The size is checked before the lookup below, since operator[] would add a missing
    // rainbow to the map.
    EXPECT_EQ(counts.size(), 11u);
    // An even share would be about 1500 / 11 = 136 draws, so more than 400 shows that the rainbow
    // is drawn far more often than a single breaker.
    EXPECT_GT(counts[ItemType::CookieRainbow], 400);
    for (auto& [k, c] : counts) {
        if (k == ItemType::CookieRainbow) continue;
        EXPECT_TRUE(K::IsColOrRowBreaker(k));
        EXPECT_LE(K::FruitColor(k), 5);
    }
}

TEST_F(PieceTest, MovableAndMatchableFollowLocksOilAndArming) {
    Item* p = Make(ItemType::Cookie2);
    EXPECT_TRUE(p->Movable());
    Lock* lock = engine::GameObject::Create("Lock", cell->transform())->AddComponent<Lock>();
    lock->type = LockType::Lock1;
    cell->lockScript = lock;
    EXPECT_FALSE(p->Movable());
    EXPECT_TRUE(p->HasUpperLayer());
    // The type of the lock counts, not its presence: a Lock of type None stays attached to the
    // cell and the piece can move again.
    lock->type = LockType::None;
    EXPECT_TRUE(p->Movable());
    // The lock is detached before the oil is added, so that the next check fails to move because
    // of the oil alone.
    cell->lockScript.reset();
    Oil* oil = engine::GameObject::Create("Oil", cell->transform())->AddComponent<Oil>();
    oil->type = OilType::Oil2;
    cell->oil = oil;
    EXPECT_FALSE(p->Movable());
    cell->oil.reset();

    Item* bomb = Make(ItemType::Cookie1BombBreaker);
    EXPECT_TRUE(bomb->Matchable());
    // An armed bomb is taken out of matching but can still be moved.
    bomb->isSecondBomb = true;
    EXPECT_FALSE(bomb->Matchable());
    EXPECT_TRUE(bomb->Movable());
    // Moving, matching and swapping are separate rules: this stone passes the first and fails the
    // other two.
    Item* mover = Make(ItemType::MoveStaticStone1);
    EXPECT_TRUE(mover->Movable());
    EXPECT_FALSE(mover->Matchable());
    EXPECT_FALSE(mover->Swapable());
    Item* coconut = Make(ItemType::Coconut1Layer);
    EXPECT_TRUE(coconut->Movable());
    EXPECT_FALSE(coconut->Matchable());
    EXPECT_FALSE(Make(ItemType::Chocolate)->Movable());
}

TEST_F(PieceTest, GenerateColorAvoidsTheFourNeighbours) {
    Item* p = Make(ItemType::Cookie1);
    const ItemType around[] = {ItemType::Cookie1, ItemType::Cookie2, ItemType::Cookie3, ItemType::Cookie4};
    Node* sides[] = {Cell(3, 4), Cell(4, 3), Cell(4, 5), Cell(5, 4)};
    // Colours 1 to 4 lie around the piece, which leaves only 5. The draw is repeated twenty times
    // so that a lucky hit can't pass.
    for (int k = 0; k < 4; ++k) {
        Clear(sides[k]);
        sides[k]->InstantiateItem(around[k]);
    }
    for (int n = 0; n < 20; ++n) {
        p->GenerateColor();
        EXPECT_EQ(p->color, 5);
        EXPECT_EQ(p->type, ItemType::Cookie5);
        EXPECT_EQ(PathOf(p), "Prefabs/Cookies/f4");
    }
    // Colour 6 beside the piece rules out none of the colours from 1 to 5, so each of them should
    // turn up, and 6 never.
    for (Node* s : sides) {
        Clear(s);
        s->InstantiateItem(ItemType::Cookie6);
    }
    std::set<int> colours;
    for (int n = 0; n < 100; ++n) {
        p->GenerateColor();
        colours.insert(p->color);
    }
    EXPECT_EQ(colours, (std::set<int>{1, 2, 3, 4, 5}));
    // Only the level's colours: a four-colour level never shows a fifth that the refill won't bring.
    level()->ColorCount = 4;
    // The set still holds the 5 from the loop before and has to start empty for the four-colour
    // check.
    colours.clear();
    for (int n = 0; n < 100; ++n) {
        p->GenerateColor();
        colours.insert(p->color);
    }
    EXPECT_EQ(colours, (std::set<int>{1, 2, 3, 4}));
    // With every one of them beside it, any of the level's colours will do.
    const ItemType all[] = {ItemType::Cookie1, ItemType::Cookie2, ItemType::Cookie3, ItemType::Cookie4};
    for (int k = 0; k < 4; ++k) {
        Clear(sides[k]);
        sides[k]->InstantiateItem(all[k]);
    }
    // Here the neighbours exclude the whole range 1 to 4. The call must still finish with a colour
    // of the level, and as any of them may come, only the bounds are checked.
    p->GenerateColor();
    EXPECT_GE(p->color, 1);
    EXPECT_LE(p->color, 4);
}

TEST_F(PieceTest, RecolouringABreakerKeepsItsFormAndRenewsItsAnimation) {
    Item* p = Make(ItemType::Cookie2RowBreaker);
    // Kept in a reference of its own, because ChangeSprite puts a new object into goSpineSprite
    // and the old one could not be reached through the piece any more.
    engine::Ref<engine::GameObject> oldSpine = p->goSpineSprite;
    p->ChangeSprite(5);
    EXPECT_EQ(p->type, ItemType::Cookie5RowBreaker);
    ASSERT_TRUE(p->goSpineSprite);
    EXPECT_NE(p->goSpineSprite.get(), oldSpine.get());
    EXPECT_EQ(p->goSpineSprite->GetComponent<SpinePoolObject>()->skin, "row4");
    // The return to the pool is checked one frame later. The old object must still exist then,
    // since it is reused and not destroyed.
    Step(1);
    ASSERT_TRUE(oldSpine);
    EXPECT_TRUE(oldSpine->GetComponent<SpinePoolObject>()->inPool) << "the old animation object goes back to its pool";
    // An egg takes the new colour's picture and keeps its kind.
    Item* egg = Make(ItemType::Egg2);
    egg->ChangeSprite(4);
    // For an egg the picture and the kind part ways: it shows colour 4 (egg3) while its type
    // remains Egg2, so the type does not tell which colour is on screen.
    EXPECT_EQ(egg->type, ItemType::Egg2);
    EXPECT_EQ(PathOf(egg), "Prefabs/Items/egg3");
}

TEST_F(PieceTest, FirstFrameMovesThePictureToASpriteChild) {
    Item* p = Make(ItemType::Cookie3);
    // A new piece starts at depth 9, and its first frame brings it to 0.
    EXPECT_EQ(p->transform()->localPosition().z, 9.f);
    Step(1);
    ASSERT_TRUE(p->goSprite);
    EXPECT_EQ(p->goSprite->name(), "Sprite");
    EXPECT_EQ(p->goSprite->GetComponent<SpriteView>()->path, "Prefabs/Cookies/f2");
    EXPECT_EQ(p->goSprite->GetComponent<SpriteView>()->sortingOrder, 3);
    // The piece keeps its own view with an empty path, so the picture is held by the child alone.
    EXPECT_EQ(PathOf(p), "");
    // The speed is the board's once the first frame is over.
    EXPECT_EQ(p->speed, board->speed);
    EXPECT_EQ(p->transform()->localPosition().z, 0.f);
    // A fixed obstacle keeps its own picture.
    Item* stone = Make(ItemType::Stone1Layer);
    Step(1);
    EXPECT_FALSE(stone->goSprite);
    EXPECT_EQ(PathOf(stone), "Prefabs/Items/stone1");
}

TEST_F(PieceTest, SpawnAnimationBouncesToFullSizeInPointEightSeconds) {
    Item* p = Make(ItemType::Cookie2);
    // Has to be set between creation and the first frame, which takes the request and clears the
    // flag.
    p->showSpawnAnim = true;
    Step(1);
    ASSERT_TRUE(p->goSprite);
    // The bounce scales the sprite child, not the piece, so it can only be read once the child
    // exists.
    EXPECT_LT(p->goSprite->transform()->localScale().x, 0.1f);
    EXPECT_FALSE(p->showSpawnAnim);
    StepSeconds(0.4f);
    float mid = p->goSprite->transform()->localScale().x;
    EXPECT_GT(mid, 0.1f);
    // The first frame, 0.4 s and 0.45 s add up to a little over 0.85 s, past the 0.8 s of the
    // bounce, so the scale must be exactly 1.
    StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(p->goSprite->transform()->localScale().x, 1.0f);
    // Without the flag the child has its full size from the first frame.
    Item* q = Make(ItemType::Cookie2);
    Step(1);
    EXPECT_FLOAT_EQ(q->goSprite->transform()->localScale().x, 1.0f);
}

TEST_F(PieceTest, ButterflyDestroyMarkLapsesAfterASecond) {
    Item* p = Make(ItemType::Butterfly2);
    Step(1);
    p->destroying = true;
    // 0.9 s and then 0.2 s more put one check on either side of the one-second limit.
    StepSeconds(0.9f);
    EXPECT_TRUE(p->destroying);
    StepSeconds(0.2f);
    EXPECT_FALSE(p->destroying);
}

TEST_F(PieceTest, ResetDestroyingDelayClearsTheFlagsByName) {
    Item* p = Make(ItemType::Cookie2);
    p->destroying = p->toBeDestroy = p->toBeCombine = true;
    // With a delay of 0.25 s the flags must still stand after 0.2 s and be gone after 0.3 s; one
    // call clears the three of them.
    p->ResetDestroyingDelay(0.25f);
    StepSeconds(0.2f);
    EXPECT_TRUE(p->destroying);
    StepSeconds(0.1f);
    EXPECT_FALSE(p->destroying);
    EXPECT_FALSE(p->toBeDestroy);
    EXPECT_FALSE(p->toBeCombine);
}

TEST_F(PieceTest, BonusBreakerIsOfThePiecesOwnColour) {
    Item* p = Make(ItemType::Cookie3);
    std::set<ItemType> seen;
    // With even draws among three kinds, the chance that 60 of them miss one is below one in a
    // billion.
    for (int n = 0; n < 60; ++n) {
        p->SetRandomCookieBreakerNextType();
        seen.insert(p->Next());
    }
    EXPECT_EQ(seen, (std::set<ItemType>{ItemType::Cookie3ColumnBreaker, ItemType::Cookie3RowBreaker,
                                       ItemType::Cookie3BombBreaker}));
}

TEST_F(PieceTest, HiddenOilOnlyOverPiecesThatCarryIt) {
    // Oil is hidden on each cell of the level, so whether it appears depends only on what the cell
    // holds: not on a stone, not on an empty cell, but on a cookie.
    level()->hideOilLayerData.assign(level()->CellCount(), OilType::Oil1);
    Make(ItemType::Stone1Layer);
    cell->InstantiateHideOil();
    EXPECT_FALSE(cell->oil);
    Clear(cell);
    cell->InstantiateHideOil();
    EXPECT_FALSE(cell->oil);
    Make(ItemType::Cookie1);
    cell->InstantiateHideOil();
    ASSERT_TRUE(cell->oil);
    // The oil is drawn at order 10, above the piece at 3.
    EXPECT_EQ(cell->oil->GetComponent<SpriteView>()->sortingOrder, 10);
    level()->hideLockLayerData.assign(level()->CellCount(), LockType::Lock2);
    Clear(cell);
    cell->InstantiateHideLock();
    ASSERT_TRUE(cell->lockScript) << "a hidden lock goes on an empty cell too";
    EXPECT_EQ(cell->lockScript->type, LockType::Lock2);
}

TEST_F(PieceTest, KindAndColourChangesSwapThePicture) {
    Item* p = Make(ItemType::Cookie2);
    // ChangeType puts the new picture on the sprite child, which exists only after the first
    // frame.
    Step(1);
    p->ChangeType(ItemType::Cookie2RowBreaker);
    EXPECT_EQ(p->type, ItemType::Cookie2RowBreaker);
    EXPECT_EQ(p->goSprite->GetComponent<SpriteView>()->path, "Textures/symbol/row1");
    p->ChangeType(ItemType::Stone1Layer);  // no picture in the kind table: nothing changes
    EXPECT_EQ(p->type, ItemType::Cookie2RowBreaker);
    Item* q = Make(ItemType::Cookie1);
    Step(1);
    // ChangeColor moves colour, kind and picture together, unlike ChangeSprite on an egg, which
    // leaves the kind as it was.
    q->ChangeColor(3);
    EXPECT_EQ(q->color, 3);
    EXPECT_EQ(q->type, ItemType::Cookie3);
    EXPECT_EQ(q->goSprite->GetComponent<SpriteView>()->path, "Prefabs/Cookies/f2");
}

TEST_F(PieceTest, SingleClickOnlyWithoutAMovableNeighbour) {
    Item* p = Make(ItemType::Cookie1ColumnBreaker);
    // Stones on all four sides leave the breaker nothing to be swapped with, which is when a
    // single click may fire it.
    for (Node* n : {Cell(3, 4), Cell(4, 3), Cell(4, 5), Cell(5, 4)}) {
        Clear(n);
        n->InstantiateItem(ItemType::Stone2Layer);
    }
    EXPECT_TRUE(p->CanSingleClick());
    Clear(Cell(4, 5));
    // One movable neighbour is enough to take the single click away again.
    Cell(4, 5)->InstantiateItem(ItemType::Cookie4);
    EXPECT_FALSE(p->CanSingleClick());
}
