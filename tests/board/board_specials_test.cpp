// Special pieces swapped with a neighbour, and the pairs of specials: which cells each pair's effect
// hits. The board is a 7 x 7 pattern of four colours with no run anywhere (rows repeat 1234, columns
// alternate two colours), so nothing but the effect destroys a piece until the cascade refills; the
// specials are of colour 5, which nothing around them has.
#include "board/BoardFixture.h"

#include "engine/Time.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace boardtest {
namespace {

using Pos = std::pair<int, int>;
using K = ItemType;

std::set<Pos> Column(int j, int n = 7) {
    std::set<Pos> s;
    for (int i = 0; i < n; ++i) s.insert({i, j});
    return s;
}
std::set<Pos> Row(int i, int n = 7) {
    std::set<Pos> s;
    for (int j = 0; j < n; ++j) s.insert({i, j});
    return s;
}
std::set<Pos> Diamond(Pos c, int r, int n = 7) {
    std::set<Pos> s;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (std::abs(i - c.first) + std::abs(j - c.second) <= r) s.insert({i, j});
    return s;
}
std::set<Pos> operator|(std::set<Pos> a, const std::set<Pos>& b) {
    a.insert(b.begin(), b.end());
    return a;
}
std::set<Pos> operator-(std::set<Pos> a, const std::set<Pos>& b) {
    for (const Pos& p : b) a.erase(p);
    return a;
}

class SpecialsTest : public BoardTest {
protected:
    void Build(int n = 7) { ASSERT_TRUE(BuildGrid(NoLineGrid(n))); }
    void Remember() {
        originals.clear();
        for (int i = 0; i < level()->row; ++i)
            for (int j = 0; j < level()->column; ++j) originals[{i, j}] = Cell(i, j)->item();
    }
    // The cells whose first piece is gone or on its way out.
    std::set<Pos> Hit() const {
        std::set<Pos> s;
        for (auto& [cell, p] : originals)
            if (!p || p->destroying) s.insert(cell);
        return s;
    }
    // Drags the piece at (3, 3) onto its right neighbour and lets the swap complete.
    void SwapRight() {
        DragCell(3, 3, 0, 1);
        StepSeconds(0.25f);
    }
    std::map<Pos, engine::Ref<Item>> originals;
};

// --- the table of pairs: the piece at (3, 3) is dragged onto the one at (3, 4) ---

struct PairCase {
    const char* name;
    K moved, partner;
    // Game seconds after the swap when every hit has landed and nothing has refilled yet, or a
    // condition to wait for instead.
    float settle;
    std::set<Pos> hit;
    std::set<Pos> spared;
};

std::string PrintPair(const ::testing::TestParamInfo<PairCase>& info) { return info.param.name; }

class PairTest : public SpecialsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairTest, ThePairHitsItsCells) {
    const PairCase& c = GetParam();
    Build();
    if (c.moved != K::Cookie1) Place(3, 3, c.moved);
    if (c.partner != K::Cookie1) Place(3, 4, c.partner);
    StepSeconds(0.2f);
    Remember();
    SwapRight();
    StepSeconds(c.settle);
    const std::set<Pos> hit = Hit();
    for (const Pos& cell : c.hit) EXPECT_TRUE(hit.count(cell)) << "not hit: " << cell.first << "," << cell.second;
    for (const Pos& cell : c.spared) EXPECT_FALSE(hit.count(cell)) << "hit: " << cell.first << "," << cell.second;
}

// The partner is a plain piece of the pattern where a K::Cookie1 stands in the table.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairTest,
    ::testing::Values(
        // The breaker, now in the plain piece's cell (3, 4), clears column 4; the plain piece,
        // now in (3, 3), is untouched.
        PairCase{"ColumnBreakerOntoPlain", K::Cookie5ColumnBreaker, K::Cookie1, 0.4f, (Column(4) - std::set<Pos>{{3, 4}}) | std::set<Pos>{{3, 3}},
                 {{3, 4}, {0, 3}, {6, 5}}},
        // The row breaker (the partner) goes off in the moved piece's former cell: row 3.
        PairCase{"PlainOntoRowBreaker", K::Cookie1, K::Cookie5RowBreaker, 0.4f, Row(3), {{2, 3}, {4, 4}}},
        // The moved column breaker blasts row 3 and column 4; the partner becomes a plain piece
        // and its own column (3) stays.
        PairCase{"TwoLineBreakers", K::Cookie5ColumnBreaker, K::Cookie5ColumnBreaker, 0.4f, Row(3) | Column(4),
                 {{0, 3}, {6, 3}, {1, 2}}},
        // Three rows and three columns around the moved piece's cell, whichever was the bomb.
        PairCase{"BombOntoLine", K::Cookie5BombBreaker, K::Cookie5RowBreaker, 1.45f,
                 Row(2) | Row(3) | Row(4) | Column(3) | Column(4) | Column(5), {{0, 0}, {6, 6}, {0, 1}, {1, 6}}},
        PairCase{"LineOntoBomb", K::Cookie5ColumnBreaker, K::Cookie5BombBreaker, 1.45f,
                 Row(2) | Row(3) | Row(4) | Column(3) | Column(4) | Column(5), {{0, 0}, {6, 6}, {0, 1}, {1, 6}}}),
    PrintPair);

// --- what a pair counts toward the line and bomb targets ---

struct PairCount {
    const char* name;
    K moved, partner;
    int lines, bombs;  // counted
};

class PairCountTest : public SpecialsTest, public ::testing::WithParamInterface<PairCount> {};

TEST_P(PairCountTest, EachSpecialThePairUsesCountsOnceForItsTarget) {
    const PairCount& c = GetParam();
    Build();
    NoRefill(board);
    level()->gameTargetData.clear();
    GameTargetPtr lines = AddTarget(level(), Orvantis::GameTargetType::Line, 9);
    GameTargetPtr bombs = AddTarget(level(), Orvantis::GameTargetType::Bomb, 9);
    Place(3, 3, c.moved);
    if (c.partner != K::Cookie1) Place(3, 4, c.partner);
    StepSeconds(0.2f);
    SwapRight();
    // Armed bombs rest a second before each of their two blasts.
    StepSeconds(4);
    ASSERT_TRUE(SettleBoard(30));
    EXPECT_EQ(9 - lines->amount, c.lines);
    EXPECT_EQ(9 - bombs->amount, c.bombs);
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairCountTest,
                         ::testing::Values(PairCount{"TwoLineBreakers", K::Cookie5ColumnBreaker, K::Cookie5RowBreaker, 2, 0},
                                           PairCount{"BombOntoLine", K::Cookie5BombBreaker, K::Cookie5RowBreaker, 1, 1},
                                           PairCount{"LineOntoBomb", K::Cookie5ColumnBreaker, K::Cookie5BombBreaker, 1, 1},
                                           PairCount{"TwoBombs", K::Cookie5BombBreaker, K::Cookie5BombBreaker, 0, 2},
                                           PairCount{"LineOntoPlain", K::Cookie5ColumnBreaker, K::Cookie1, 1, 0},
                                           PairCount{"BombOntoPlain", K::Cookie5BombBreaker, K::Cookie1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpecialsTest, ABombSwappedWithAPlainPieceGoesOffAtItsNewCellAndOnceMoreWhenItRests) {
    Build();
    Place(3, 3, K::Cookie5BombBreaker);
    StepSeconds(0.2f);
    Remember();
    SwapRight();
    Item* bomb = Cell(3, 4)->item();
    ASSERT_TRUE(bomb && bomb->IsBombBreaker());
    EXPECT_TRUE(bomb->isSecondBomb);
    engine::Ref<Item> first(bomb);
    ASSERT_TRUE(StepUntil([&] { return !first || first->destroying; }, 1.5f));
    StepSeconds(0.2f);
    const std::set<Pos> hit = Hit();
    for (const Pos& cell : Diamond({3, 4}, 2)) EXPECT_TRUE(hit.count(cell)) << cell.first << "," << cell.second;
    EXPECT_FALSE(hit.count({0, 0}));
    // It comes back armed and goes off once more.
    ASSERT_TRUE(StepUntil([&] { return !first; }, 1));
    engine::Ref<Item> second(Cell(3, 4)->item());
    ASSERT_TRUE(second && second->IsBombBreaker() && second->isSecondBomb);
    EXPECT_TRUE(StepUntil([&] { return !second || second->destroying; }, 3));
}

TEST_F(SpecialsTest, TwoBombsBothGoOffWithRadiusThree) {
    Build();
    Place(3, 3, K::Cookie5BombBreaker);
    Place(3, 4, K::Cookie5BombBreaker);
    StepSeconds(0.2f);
    Remember();
    SwapRight();
    engine::Ref<Item> a(Cell(3, 4)->item()), b(Cell(3, 3)->item());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->bombRange, 3);
    EXPECT_EQ(b->bombRange, 3);
    EXPECT_TRUE(a->isSecondBomb && b->isSecondBomb);
    ASSERT_TRUE(StepUntil([&] { return (!a || a->destroying) && (!b || b->destroying); }, 1.5f));
    StepSeconds(0.2f);
    const std::set<Pos> hit = Hit();
    for (const Pos& cell : Diamond({3, 4}, 3) | Diamond({3, 3}, 3)) EXPECT_TRUE(hit.count(cell)) << cell.first << "," << cell.second;
    EXPECT_FALSE(hit.count({0, 0}));
}

TEST_F(SpecialsTest, ABombAndALineBreakerHoldTheCascadeForTheBigCrossAndTheTurnEnds) {
    Build();
    Place(3, 3, K::Cookie5BombBreaker);
    Place(3, 4, K::Cookie5RowBreaker);
    StepSeconds(0.2f);
    SwapRight();
    EXPECT_TRUE(board->inBigCross);
    EXPECT_TRUE(SettleBoard(30)) << "the big cross left the board busy";
    EXPECT_FALSE(board->inBigCross);
    EXPECT_EQ(board->MoveLeft(), 19);
}

// --- the same-colour booster's clear through a piece ---

TEST_F(SpecialsTest, TheColourClearOfABreakerTurnsItsColourIntoBreakersAndDestroysThemOneByOne) {
    Build();
    Item* target = Place(3, 3, K::Cookie2ColumnBreaker);
    StepSeconds(0.2f);
    std::vector<engine::Ref<Item>> colour2;
    for (Item* p : board->GetListItem())
        if (p && p->IsCookie() && p->color == 2) colour2.emplace_back(p);
    ASSERT_GT(colour2.size(), 5u);
    target->DestroyItemSameColor(2, target);
    for (auto& p : colour2) EXPECT_TRUE(p->IsColOrRowBreaker() && p->color == 2);
    EXPECT_EQ(board->sameColorList.size(), colour2.size() + 1);
    // The list starts 0.1 s later, with the target.
    engine::Ref<Item> first(target);
    StepSeconds(0.08f);
    EXPECT_FALSE(first->destroying);
    StepSeconds(0.04f);
    EXPECT_TRUE(!first || first->destroying);
    EXPECT_TRUE(SettleBoard(30));
    EXPECT_TRUE(board->sameColorList.empty());
}

} // namespace
} // namespace boardtest
