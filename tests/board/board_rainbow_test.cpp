// The rainbow: swapped with a plain piece, fired alone, swapped with a breaker, and two rainbows
// together (on a 9 x 9 and a 4 x 4 board). The boards are patterns of four colours without a run
// (see board_specials_test.cpp), so only the effect destroys pieces until its closing match pass.
#include "board/BoardFixture.h"

#include "engine/Time.h"

#include <functional>
#include <map>

namespace boardtest {
namespace {

using K = ItemType;

// Adds a snapshot of the board's pieces, so that a test can ask after an effect which of the
// original pieces it hit, even when their cells have been emptied or filled again.
class RainbowTest : public BoardTest {
protected:
    // Call it after the special pieces are placed and before the effect starts; a second call
    // replaces the first snapshot.
    void Remember() {
        originals.clear();
        for (int i = 0; i < level()->row; ++i)
            for (int j = 0; j < level()->column; ++j) originals[{i, j}] = Cell(i, j)->item();
    }
    // True when the piece that stood on (i, j) at the snapshot is gone or marked for destruction,
    // whatever the cell holds now. A cell that was empty then also counts as hit, and one outside
    // the snapshot makes at() throw.
    bool Hit(int i, int j) const {
        const auto& p = originals.at({i, j});
        return !p || p->destroying;
    }
    // References instead of raw pointers, because pieces are destroyed while the tests still ask
    // about them; a reference to a destroyed piece tests as false.
    std::map<std::pair<int, int>, engine::Ref<Item>> originals;
};

TEST_F(RainbowTest, ARainbowSwappedWithAPlainPieceClearsThatColourAndHoldsInputMeanwhile) {
    ASSERT_TRUE(BuildGrid(NoLineGrid(7)));
    engine::Ref<Item> rainbow(Place(3, 3, K::CookieRainbow));
    StepSeconds(0.2f);
    // Read before the drag, as the partner itself is among the pieces that go. The pattern gives
    // (2 * 3 + 4) % 4 + 1 = 3 for this cell.
    const int colour = Cell(3, 4)->item()->color;
    Remember();
    DragCell(3, 3, 0, 1);
    StepSeconds(0.25f);
    ASSERT_TRUE(board->inRainbowDestroy());
    EXPECT_TRUE(rainbow->rainbowDestroying);
    EXPECT_EQ(board->MoveLeft(), 19);
    // A second start on the same rainbow starts nothing; neither does a drag.
    const int effects = board->liveSequences().blasts;
    board->RainbowDestroy(rainbow.get(), colour, Cell(3, 3)->item());
    EXPECT_EQ(board->liveSequences().blasts, effects);
    DragCell(0, 0, 0, 1);
    // Gives the second drag time to act if it were accepted; the move count stays at 19, so only
    // the first swap was paid for.
    StepSeconds(0.3f);
    EXPECT_EQ(board->MoveLeft(), 19);

    ASSERT_TRUE(StepUntil([this] { return !board->inRainbowDestroy(); }, 10));
    EXPECT_TRUE(!rainbow || rainbow->destroying);
    for (auto& [cell, p] : originals) {
        const auto [i, j] = cell;
        // The colour is worked out from the cell by the pattern's formula, because the piece may
        // no longer exist to be asked.
        const bool ofColour = (2 * i + j) % 4 + 1 == colour;
        if (cell == std::pair{3, 3}) continue;  // the rainbow
        EXPECT_EQ(Hit(i, j), ofColour) << i << "," << j;
    }
    EXPECT_TRUE(board->changeItemsList.empty());
    EXPECT_TRUE(SettleBoard(30));
}

TEST_F(RainbowTest, ALoneTargetGoesWithTheRainbowAfterItsTrailAndTheCascadeFollowsAfterTheSecondDelay) {
    ASSERT_TRUE(BuildGrid(NoLineGrid(7)));
    engine::Ref<Item> rainbow(Place(3, 3, K::CookieRainbow));
    // Colour 5 is not among the pattern's four, so the partner is the only target and there is a
    // single trail to time.
    engine::Ref<Item> partner(Place(3, 4, K::Cookie5));
    StepSeconds(0.2f);
    DragCell(3, 3, 0, 1);
    ASSERT_TRUE(StepUntil([this] { return board->inRainbowDestroy(); }, 1));
    const float start = engine::Time::time();
    const int runs = board->cascadeRunsStarted();
    // One trail (after 0.08 s), then 0.6 s, then the piece and the rainbow go.
    StepSeconds(0.55f);
    // 0.55 s is still short of 0.08 + 0.6 = 0.68 s, so the partner must be untouched.
    EXPECT_FALSE(partner->destroying);
    ASSERT_TRUE(StepUntil([&] { return !partner || partner->destroying; }, 0.5f));
    EXPECT_NEAR(engine::Time::time() - start, 0.08f + 0.6f, 0.12f);
    EXPECT_TRUE(!rainbow || rainbow->destroying);
    // Counted from the moment the partner goes: no new cascade run within 0.5 s, then one within
    // the next 0.2 s.
    StepSeconds(0.5f);
    EXPECT_EQ(board->cascadeRunsStarted(), runs);
    EXPECT_TRUE(StepUntil([&] { return board->cascadeRunsStarted() > runs; }, 0.2f));
    EXPECT_FALSE(board->inRainbowDestroy());
}

TEST_F(RainbowTest, ARainbowFiredAloneWithNoPlainPieceBurstsAtOnce) {
    ASSERT_TRUE(BuildGrid({"AAA", "ARA", "AAA"}));
    engine::Ref<Item> rainbow(Cell(1, 1)->item());
    ASSERT_TRUE(rainbow && rainbow->IsCookieRainbow());
    const int runs = board->cascadeRunsStarted();
    // No time is stepped between this call and the checks, so the burst and the start of the
    // cascade have to happen inside it, without any blast sequence.
    board->RainbowWithNothing(rainbow.get());
    EXPECT_FALSE(board->inRainbowDestroy());
    EXPECT_EQ(board->cascadeRunsStarted(), runs + 1);
    EXPECT_TRUE(rainbow->destroying);
    EXPECT_EQ(board->liveSequences().blasts, 0);
}

TEST_F(RainbowTest, ARainbowFiredAloneClearsTheColourOfOnePlainPiece) {
    ASSERT_TRUE(BuildGrid(NoLineGrid(7)));
    engine::Ref<Item> rainbow(Place(3, 3, K::CookieRainbow));
    StepSeconds(0.2f);
    Remember();
    // The test does not choose the colour, so the hits are counted for each of the four colours
    // afterwards.
    board->RainbowWithNothing(rainbow.get());
    ASSERT_TRUE(board->inRainbowDestroy());
    ASSERT_TRUE(StepUntil([this] { return !board->inRainbowDestroy(); }, 10));
    // Exactly one colour went, all of it.
    std::map<int, std::pair<int, int>> byColour;  // hit, total
    for (auto& [cell, p] : originals) {
        if (cell == std::pair{3, 3}) continue;
        auto& [hit, total] = byColour[(2 * cell.first + cell.second) % 4 + 1];
        hit += Hit(cell.first, cell.second);
        ++total;
    }
    int cleared = 0;
    for (auto& [colour, counts] : byColour) {
        // A colour has to be hit completely or not at all. An entry exists only for a colour with
        // at least one cell, so equal counts mean that it was cleared and never 0 of 0.
        EXPECT_TRUE(counts.first == 0 || counts.first == counts.second) << "colour " << colour;
        cleared += counts.first == counts.second;
    }
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(board->dictEffectItem.empty());
}

// One breaker to swap with the rainbow. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores; `becomes` is a plain function pointer, so its lambda can't
// capture anything.
struct BreakerPartner {
    const char* name;
    K partner;
    bool (*becomes)(const Item&);
};

class RainbowWithBreakerTest : public RainbowTest, public ::testing::WithParamInterface<BreakerPartner> {};

// Every plain piece of the breaker's colour becomes that breaker's kind when its trail lands (a
// line breaker the column or the row one, per piece); an egg of that colour keeps its kind. Then
// they all go off.
TEST_P(RainbowWithBreakerTest, ThePiecesOfTheColourBecomeThePartnersKindAndGoOff) {
    ASSERT_TRUE(BuildGrid(NoLineGrid(7)));
    Place(3, 3, K::CookieRainbow);
    Place(3, 4, GetParam().partner);  // colour 3
    // Has the breaker's colour without being a plain piece, to show that the conversion passes it
    // by.
    engine::Ref<Item> egg(Place(0, 0, K::Egg3));
    StepSeconds(0.2f);
    std::vector<engine::Ref<Item>> colour3;
    for (Item* p : board->GetListItem())
        if (p && p->IsCookie() && p->color == 3) colour3.emplace_back(p);
    // The pattern puts two pieces of colour 3 in each of the seven rows, 14 in all, and the
    // breaker replaces one. The bound keeps the later checks from passing on a nearly empty list.
    ASSERT_GE(colour3.size(), 8u);
    std::map<const Item*, bool> became;
    bool column = false, row = false;
    DragCell(3, 3, 0, 1);
    ASSERT_TRUE(StepUntil([this] { return board->inRainbowDestroy(); }, 1));
    // Watched frame by frame, because a piece shows its new kind only between the landing of its
    // trail and its destruction. The limit of 60 is a reading of the engine's clock, not a
    // duration from here.
    while (board->inRainbowDestroy() && engine::Time::time() < 60) {
        for (auto& p : colour3)
            if (p && !p->destroying && GetParam().becomes(*p) && p->color == 3) {
                // The pointer serves only as a key to count different pieces and is not followed
                // later, when the piece may be gone.
                became[p.get()] = true;
                column |= p->IsColumnBreaker();
                row |= p->IsRowBreaker();
            }
        // The egg may be destroyed along the way, so its kind is checked only while it exists.
        if (egg) {
            EXPECT_TRUE(egg->IsEgg());
        }
        Step(1);
    }
    EXPECT_EQ(became.size(), colour3.size());
    for (auto& p : colour3) EXPECT_TRUE(!p || p->destroying);
    // Column or row is chosen for each piece, so both forms must turn up among the converted ones.
    if (GetParam().partner == K::Cookie3ColumnBreaker) {
        EXPECT_TRUE(column && row);
    }
    EXPECT_TRUE(SettleBoard(60));
}

INSTANTIATE_TEST_SUITE_P(Partners, RainbowWithBreakerTest,
                         ::testing::Values(BreakerPartner{"ColumnBreaker", K::Cookie3ColumnBreaker,
                                                          [](const Item& p) { return p.IsColOrRowBreaker(); }},
                                           BreakerPartner{"Bomb", K::Cookie3BombBreaker,
                                                          [](const Item& p) { return p.IsBombBreaker(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RainbowTest, TwoRainbowsFromTheCentreOfANineByNineBoardClearWithinFiveUnits) {
    ASSERT_TRUE(BuildGrid(NoLineGrid(9)));
    Place(4, 5, K::CookieRainbow);
    Place(4, 4, K::CookieRainbow);
    StepSeconds(0.2f);
    Remember();
    // The flash counters are noted beforehand, so that only the flashes of this effect are
    // compared.
    std::map<std::pair<int, int>, int> blurs;
    for (auto& [cell, p] : originals) blurs[cell] = Cell(cell.first, cell.second)->blurCount;
    DragCell(4, 5, 0, -1);  // the dragged rainbow ends in the centre
    ASSERT_TRUE(StepUntil([this] { return board->inBreakerEffect; }, 2));
    // No match pass may be waiting while the effect runs.
    EXPECT_FALSE(board->IsInvoking("FindMatches"));
    ASSERT_TRUE(StepUntil([this] { return !board->inRainbowDestroy(); }, 10));
    EXPECT_FALSE(board->inBreakerEffect);
    const float pitch = board->nodeSize;
    for (auto& [cell, p] : originals) {
        const auto [i, j] = cell;
        if (i == 4 && (j == 4 || j == 5)) continue;  // the rainbows
        // Distance from the centre (4,4) in world units: the cell two rows and one column away
        // lies at about 2.24 times nodeSize. The comparison is strict, so exactly 5 would be
        // outside.
        const float d = pitch * std::hypot(static_cast<float>(i - 4), static_cast<float>(j - 4));
        EXPECT_EQ(Hit(i, j), d < 5) << i << "," << j;
        // Each cell the circle reaches flashes once.
        EXPECT_EQ(Cell(i, j)->blurCount - blurs[cell], d < 5 ? 1 : 0) << i << "," << j;
    }
}

TEST_F(RainbowTest, TwoRainbowsOnABoardWithoutTheCentreCellOfALargeOneClearItAllAndEnd) {
    // Rows and columns run from 0 to 3 here, so there is no cell (4,4). The effect still has to
    // begin, finish within the time limit and release inBreakerEffect.
    ASSERT_TRUE(BuildGrid(NoLineGrid(4)));
    Place(0, 0, K::CookieRainbow);
    Place(0, 1, K::CookieRainbow);
    StepSeconds(0.2f);
    Remember();
    DragCell(0, 0, 0, 1);
    ASSERT_TRUE(StepUntil([this] { return board->inBreakerEffect; }, 2));
    ASSERT_TRUE(StepUntil([this] { return !board->inRainbowDestroy(); }, 10));
    EXPECT_FALSE(board->inBreakerEffect);
    // No cell is left out this time: the two rainbows have to be gone or marked as well.
    for (auto& [cell, p] : originals) EXPECT_TRUE(Hit(cell.first, cell.second)) << cell.first << "," << cell.second;
    EXPECT_TRUE(SettleBoard(30));
}

} // namespace
} // namespace boardtest
