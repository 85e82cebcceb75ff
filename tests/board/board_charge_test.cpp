// The charge meter and the gift box: a full meter flies a rainbow icon to a random plain piece that
// becomes a rainbow (its flight time and arc, the pieces it may choose, the points that carry
// over, no second flight while one is out), and the gift box that special groups bring, its way to
// the bottom bar and its opening for a rainbow or for coins.
#include "board/BoardFixture.h"

#include "board/pieces/Overlays.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/Input.h"

namespace boardtest {

// The gift box template's component in these tests: opened by the test as the bottom bar would.
struct TestGiftBox : GiftBoxView {
    int clicks = 0;
    void OnClick() override {
        ++clicks;
        if (onOpen) onOpen();
    }
};
ENGINE_REGISTER_COMPONENT(TestGiftBox)

namespace {

using K = ItemType;

class ChargeTest : public BoardTest {
protected:
    engine::GameObject* Icon() const { return engine::GameObject::Find("rainbow icon"); }
    template <class T> T* AddOverlay(Node* cell, decltype(T::type) type) {
        T* o = engine::GameObject::Create("overlay", cell->transform())->AddComponent<T>();
        o->type = type;
        return o;
    }
    int Rainbows() const { return static_cast<int>(board->GetItems(K::CookieRainbow).size()); }
};

TEST_F(ChargeTest, AFlightTwelveUnitsLongTakesPointEightSecondsAlongAnArcAndMakesARainbow) {
    // Stones all round: the centre is the only plain piece.
    ASSERT_TRUE(BuildGrid({"AAA", "A4A", "AAA"}));
    const engine::Vector3 t = Cell(1, 1)->transform()->position();
    bottom->meterAt = t + engine::Vector3(-12, 0, 0);
    engine::Ref<Item> target(Cell(1, 1)->item());
    board->MagicChargeNeed = 100;
    const int runs = board->cascadeRunsStarted();
    const float start = engine::Time::time();
    board->AddChargePoint(100);
    ASSERT_TRUE(board->inMagicCharging());
    ASSERT_TRUE(Icon());
    EXPECT_NEAR(Icon()->transform()->position().z, -19, 0.1f) << "the icon flies in front of the board";
    StepSeconds(0.4f);
    // Half-way in time it has covered less than half the way and bulges above the straight line.
    const engine::Vector3 mid = Icon()->transform()->position();
    EXPECT_LT(mid.x, t.x - 6);
    EXPECT_GT(mid.y, t.y + 0.5f);
    while (board->inMagicCharging() && engine::Time::time() - start < 2) Step(1);
    EXPECT_NEAR(engine::Time::time() - start, 0.8f, 2 * kStep);
    EXPECT_FALSE(Icon());
    EXPECT_TRUE(!target || target->destroying);
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(Rainbows(), 1);
    EXPECT_GT(board->cascadeRunsStarted(), runs) << "the charge asks for a match pass";
    EXPECT_EQ(board->ChargePoint(), 0);
}

TEST_F(ChargeTest, PiecesFallWhileTheIconFliesAndOnlyItsOwnPieceWaitsForIt) {
    // Column 0: stones over the one piece at rest, the flight's target. Column 1: two pieces over
    // two emptied cells, falling when the meter fills.
    BuildStill({"A3", "A5", "A1", "42"});
    Empty(2, 1);
    Empty(3, 1);
    engine::Ref<Item> lower(Cell(1, 1)->item());
    board->Fill();
    ASSERT_EQ(board->DroppingItem(), 2);
    const engine::Vector3 t = Cell(3, 0)->transform()->position();
    bottom->meterAt = t + engine::Vector3(-12, 0, 0);
    engine::Ref<Item> target(Cell(3, 0)->item());
    board->MagicChargeNeed = 100;
    board->AddChargePoint(100);
    ASSERT_TRUE(board->inMagicCharging());
    // Flight after flight on a busy board, held pieces never came down.
    ASSERT_TRUE(StepUntil([this] { return board->DroppingItem() == 0; }, 0.6f)) << "the pieces waited for the flight";
    EXPECT_TRUE(board->inMagicCharging()) << "the flight takes 0.8 s";
    ASSERT_TRUE(Cell(2, 1)->item());
    EXPECT_EQ(Cell(3, 1)->item(), lower.get());
    ASSERT_TRUE(SettleBoard());
    EXPECT_TRUE(!target || target->destroying);
    EXPECT_EQ(Rainbows(), 1);
}

TEST_F(ChargeTest, WithEveryPlainPieceUnderOilOrALockAFullMeterIsSpentAndPlayGoesOn) {
    // Two free breakers keep a move open, so the board is not reshuffled.
    ASSERT_TRUE(BuildGrid({"45", "54", "44"}));
    Place(2, 0, K::Cookie4ColumnBreaker);
    Place(2, 1, K::Cookie5RowBreaker);
    for (auto [i, j] : {std::pair{0, 0}, {1, 1}}) Cell(i, j)->lockScript = AddOverlay<Lock>(Cell(i, j), LockType::Lock1);
    for (auto [i, j] : {std::pair{0, 1}, {1, 0}}) Cell(i, j)->oil = AddOverlay<Oil>(Cell(i, j), OilType::Oil1);
    board->MagicChargeNeed = 50;
    const int runs = board->cascadeRunsStarted();
    board->AddChargePoint(60);
    EXPECT_FALSE(board->inMagicCharging()) << "nothing to fly to";
    EXPECT_FALSE(Icon());
    EXPECT_EQ(board->ChargePoint(), 10);
    ASSERT_TRUE(SettleBoard());
    EXPECT_GT(board->cascadeRunsStarted(), runs);
    EXPECT_EQ(Rainbows(), 0);
    EXPECT_FALSE(board->swapLock());
}

TEST_F(ChargeTest, TheNinthGroupOfFiveStartsTheNextFillAndAMeterFullDuringAFlightWaitsForMorePoints) {
    ASSERT_TRUE(BuildGrid({"45454", "54545", "45454", "54545", "45454"}));
    board->MagicChargeNeed = 200;
    for (int n = 0; n < 7; ++n) board->AddChargePoint(25);
    EXPECT_FALSE(board->inMagicCharging());
    board->AddChargePoint(25);
    EXPECT_TRUE(board->inMagicCharging()) << "full after eight groups of five";
    EXPECT_EQ(board->ChargePoint(), 0);
    board->AddChargePoint(25);
    EXPECT_EQ(board->ChargePoint(), 25);
    // Full again while the first icon is out: no second flight, the points wait.
    board->AddChargePoint(175);
    EXPECT_EQ(board->ChargePoint(), 200);
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(Rainbows(), 1);
    board->AddChargePoint(1);
    EXPECT_TRUE(board->inMagicCharging());
    EXPECT_EQ(board->ChargePoint(), 1);
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(Rainbows(), 2);
}

TEST_F(ChargeTest, TheChoiceSkipsBusyLockedOiledAndSpecialPiecesAndTheDevelopersKeyFliesAtOnce) {
    EnableDeveloperKeys();
    ASSERT_TRUE(BuildGrid({"454", "545"}));
    Place(0, 0, K::Cookie4BombBreaker);
    Cell(0, 1)->item()->SetNext(K::Cookie5ColumnBreaker);
    Cell(0, 2)->item()->toBeDestroy = true;
    Cell(1, 0)->lockScript = AddOverlay<Lock>(Cell(1, 0), LockType::Lock1);
    Cell(1, 1)->oil = AddOverlay<Oil>(Cell(1, 1), OilType::Oil1);
    Item* only = Cell(1, 2)->item();
    for (int n = 0; n < 5; ++n) EXPECT_EQ(board->GetCanChangeTypeCookieItem(), only);
    Cell(1, 2)->item()->dropping = true;
    EXPECT_EQ(board->GetCanChangeTypeCookieItem(), nullptr);
    Cell(1, 2)->item()->dropping = false;
    Cell(0, 2)->item()->toBeDestroy = false;
    engine::Input::QueueKey(engine::KeyCode::Space, true);
    Step(1);
    engine::Input::QueueKey(engine::KeyCode::Space, false);
    EXPECT_TRUE(board->inMagicCharging());
    EXPECT_EQ(board->ChargePoint(), 0) << "the key spends no points";
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(Rainbows(), 1);
}

// --- the gift box ---

class GiftboxTest : public ChargeTest {
protected:
    void SetUp() override {
        ChargeTest::SetUp();
        WriteResource("Prefabs/SpineAnim/Lihe.json", R"({"name": "Lihe", "components": [{"type": "TestGiftBox"}]})");
        engine::GameObject* bar = engine::GameObject::Create("Giftbox");
        spawn = engine::GameObject::Create("SpawnPoint", bar->transform());
        spawn->transform()->SetPosition({3, -8, 0});
        ASSERT_TRUE(BuildGrid({"45454", "54545", "45454", "54545", "45454"}, "", "", 5, 20));
    }
    TestGiftBox* Box() const { return bottom->giftboxes.empty() ? nullptr : dynamic_cast<TestGiftBox*>(bottom->giftboxes.back()); }
    // Special groups counted until a box comes (at most 20).
    int GroupsUntilABox() {
        const size_t boxes = bottom->giftboxes.size();
        for (int n = 1; n <= 20; ++n) {
            board->GiftboxCounterDown({0, 0, 0});
            if (bottom->giftboxes.size() > boxes) return n;
        }
        return -1;
    }
    engine::GameObject* spawn = nullptr;
};

TEST_F(GiftboxTest, BoxesComeWithTheSecondGroupThenTheFourthFifthAndSixthAfterEachRainbow) {
    std::vector<int> needed;
    for (int k = 0; k < 4; ++k) {
        needed.push_back(GroupsUntilABox());
        ASSERT_TRUE(Box());
        EXPECT_TRUE(board->generatedGiftbox);
        Step(1);
        Box()->OnClick();
        ASSERT_TRUE(SettleBoard());
        EXPECT_FALSE(board->generatedGiftbox);
    }
    EXPECT_EQ(needed, (std::vector<int>{2, 4, 5, 6}));
    EXPECT_EQ(Rainbows(), 4);
    EXPECT_EQ(bottom->coinTips, 0);
}

TEST_F(GiftboxTest, TheBoxFliesToItsRestPointAndWithSixMovesLeftOpensForARainbowFromThere) {
    const engine::Vector3 from{-2, 1, 0};
    board->GiftboxCounterDown(from);
    board->GiftboxCounterDown(from);
    ASSERT_TRUE(Box());
    engine::GameObject* box = Box()->gameObject();
    EXPECT_EQ(box->transform()->position(), from);
    StepSeconds(0.5f);
    EXPECT_LT(engine::Vector3::Distance(box->transform()->position(), spawn->transform()->position()), 1e-3f);
    board->SetMoveLeft(6);
    Box()->OnClick();
    ASSERT_TRUE(board->inMagicCharging());
    ASSERT_TRUE(Icon());
    EXPECT_NEAR(Icon()->transform()->position().x, 3, 0.05f) << "the icon sets off from the box's rest point";
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(Rainbows(), 1);
    EXPECT_EQ(board->MoveLeft(), 6);
}

TEST_F(GiftboxTest, WithFiveMovesLeftTheBoxPaysCoinsAndNoFurtherBoxComes) {
    board->GiftboxCounterDown({0, 0, 0});
    board->GiftboxCounterDown({0, 0, 0});
    ASSERT_TRUE(Box());
    board->SetMoveLeft(5);
    Box()->OnClick();
    EXPECT_EQ(bottom->coinTips, 1);
    EXPECT_FALSE(board->inMagicCharging());
    EXPECT_TRUE(board->generatedGiftbox);
    EXPECT_EQ(GroupsUntilABox(), -1);
    EXPECT_EQ(bottom->giftboxes.size(), 1u);
    EXPECT_EQ(Rainbows(), 0);
}

TEST_F(GiftboxTest, OnlySpecialGroupsCountTowardTheBox) {
    // A plain run of three, then a run of four.
    Place(0, 0, K::Cookie1);
    Place(0, 1, K::Cookie1);
    Place(0, 2, K::Cookie1);
    // The cycle's groups are destroyed 0.02 s in; what the refill brings later is not looked at.
    board->FindMatches();
    StepSeconds(0.1f);
    EXPECT_TRUE(Cell(0, 0)->item()->destroying);
    EXPECT_EQ(board->iGiftboxCounterTmp, 2);
    ASSERT_TRUE(SettleBoard());
    const int before = board->iGiftboxCounterTmp;
    for (int j = 0; j < 4; ++j) Place(4, j, K::Cookie2);
    board->FindMatches();
    StepSeconds(0.1f);
    EXPECT_EQ(board->iGiftboxCounterTmp, before - 1);
}

} // namespace
} // namespace boardtest
