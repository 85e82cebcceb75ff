// The cascade's group finders on small shapes, the cell that receives a special, and the swap's
// special marking.
#include "board/BoardFixture.h"

namespace boardtest {
namespace {

// Turns a group into (row, column) pairs in the order the finder listed its pieces, so the tests
// check order as well as membership. A null group and an empty one both give an empty list, which
// is why the tests that care about null look at the raw result.
std::vector<std::pair<int, int>> Cells(const std::vector<Item*>* group) {
    std::vector<std::pair<int, int>> out;
    if (group)
        for (Item* p : *group) out.emplace_back(p->node->i, p->node->j);
    return out;
}
using V = std::vector<std::pair<int, int>>;

TEST_F(BoardTest, FiveInARowIsFoundFromItsMiddleInScanOrder) {
    ASSERT_TRUE(BuildGrid({"45454", "54545", "11111", "54545", "45454"}));
    // The start cell comes first, then the run outwards to the left, then outwards to the right.
    EXPECT_EQ(Cells(Cell(2, 2)->GetMatchesSame()), (V{{2, 2}, {2, 1}, {2, 0}, {2, 3}, {2, 4}}));
    ASSERT_TRUE(BuildGrid({"45454", "54545", "11112", "54545", "45454"}));
    EXPECT_EQ(Cell(2, 1)->GetMatchesSame(), nullptr) << "four in a row is no five";
    EXPECT_EQ(Cells(Cell(2, 1)->GetMatchesColRow()), (V{{2, 1}, {2, 0}, {2, 2}, {2, 3}}));
}

TEST_F(BoardTest, ATIsFoundFromItsRowAndNothingOutsideIt) {
    ASSERT_TRUE(BuildGrid({"45454", "11154", "41545", "51454", "45454"}));
    // The search starts at (1,0), which lies on the row only. The row is listed first, then the
    // rest of column 1, and the crossing (1,1) appears once.
    EXPECT_EQ(Cells(&Cell(1, 0)->GetMatchesBomb()), (V{{1, 0}, {1, 1}, {1, 2}, {2, 1}, {3, 1}}));
    EXPECT_TRUE(Cell(4, 4)->GetMatchesBomb().empty()) << "an empty list, not null";
}

TEST_F(BoardTest, AnLOfFourAcrossAndThreeDownIsAFourInLineFromItsRow) {
    ASSERT_TRUE(BuildGrid({"45454", "11114", "14545", "15454", "45454"}));
    // Column 0 also holds three of colour 1, but (2,0) and (3,0) stay out of the group: a line of
    // four is returned as that line alone.
    EXPECT_EQ(Cells(Cell(1, 0)->GetMatchesColRow()), (V{{1, 0}, {1, 1}, {1, 2}, {1, 3}}));
}

TEST_F(BoardTest, APlainCrossGivesItsRowUnlessTheColumnIsAskedFor) {
    ASSERT_TRUE(BuildGrid({"45454", "54145", "41114", "54145", "45454"}));
    EXPECT_EQ(Cells(Cell(2, 2)->GetMatchesNormal()), (V{{2, 2}, {2, 1}, {2, 3}}));
    EXPECT_EQ(Cells(Cell(2, 2)->FindMatches(FindDirection::None, 3)), (V{{2, 2}, {2, 1}, {2, 3}}));
    EXPECT_EQ(Cells(Cell(2, 2)->FindMatches(FindDirection::Colum, 3)), (V{{2, 2}, {1, 2}, {3, 2}}));
}

TEST_F(BoardTest, AClaimedPieceStopsTheStrictScansButNotTheLenientOnes) {
    ASSERT_TRUE(BuildGrid({"45454", "54545", "11154", "54545", "45454"}));
    // The claim sits between the start and the end of the run, so a strict scan from (2,0) stops
    // with just its own piece and never reaches (2,2).
    Cell(2, 1)->item()->toBeCombine = true;
    EXPECT_EQ(Cell(2, 0)->FindMatchesRow().size(), 1u);
    EXPECT_EQ(Cell(2, 0)->FindMatchesRowNormal().size(), 3u);
    EXPECT_EQ(Cells(Cell(2, 0)->GetMatchesNormal()), (V{{2, 0}, {2, 1}, {2, 2}}));
}

TEST_F(BoardTest, AFallingPieceEndsARunAndAWallSplitsNone) {
    ASSERT_TRUE(BuildGrid({"45454", "54545", "11154", "54545", "45454"}));
    // The wall between the two cells is set from both sides, as each cell keeps its own flags.
    Cell(2, 0)->rightBar = Cell(2, 1)->leftBar = true;
    EXPECT_EQ(Cell(2, 0)->FindMatchesRow().size(), 3u) << "walls never split a run";
    EXPECT_TRUE(Cell(2, 0)->CanGoToMatching());
    Cell(2, 1)->item()->dropping = true;
    EXPECT_EQ(Cell(2, 0)->FindMatchesRow().size(), 1u);
    EXPECT_EQ(Cell(2, 1)->FindMatches(FindDirection::None, 3), nullptr);
}

TEST_F(BoardTest, ASwapThatCompletesAVerticalFourMarksARowBreakerAndItsChargeArrivesASecondLater) {
    ASSERT_TRUE(BuildGrid({"41454", "51545", "41454", "51545", "45454"}));
    board->MagicChargeNeed = 1000;
    Cell(0, 1)->SetCombineType({});
    EXPECT_EQ(Cell(0, 1)->item()->Next(), ItemType::Cookie1RowBreaker);
    EXPECT_EQ(board->ChargePoint(), 0);
    // The mark is set within the call, but the charge is still 0 then; 1.05 s steps just past the
    // second it needs to arrive.
    StepSeconds(1.05f);
    EXPECT_EQ(board->ChargePoint(), 16);
    EXPECT_EQ(bottom->hits, 1);
}

TEST_F(BoardTest, AGroupWithAMarkedPieceKeepsItsMark) {
    ASSERT_TRUE(BuildGrid({"41454", "51545", "41454", "51545", "45454"}));
    // The mark is of another colour and form than this group would produce, so a replaced mark
    // could not go unnoticed.
    Cell(2, 1)->item()->next = ItemType::Cookie2ColumnBreaker;
    Cell(0, 1)->SetCombineType({});
    EXPECT_EQ(Cell(0, 1)->item()->Next(), ItemType::None);
    EXPECT_EQ(Cell(2, 1)->item()->Next(), ItemType::Cookie2ColumnBreaker);
}

// Where a cascade puts the special of a group.

TEST_F(BoardTest, ACascadeFiveBecomesARainbowAtItsMiddlePiece) {
    ASSERT_TRUE(BuildGrid({"45454", "54545", "11111", "54545", "45454"}));
    board->FindMatches();
    // Two stages are checked: after 0.1 s the piece only carries its next kind, and by 0.35 s it
    // has turned into it.
    StepSeconds(0.1f);
    ASSERT_NE(Cell(2, 2)->item(), nullptr);
    EXPECT_EQ(Cell(2, 2)->item()->Next(), ItemType::CookieRainbow) << "index (5 - 1) / 2 of the group found from (2,0)";
    StepSeconds(0.25f);
    ASSERT_NE(Cell(2, 2)->item(), nullptr);
    EXPECT_EQ(Cell(2, 2)->item()->type, ItemType::CookieRainbow);
}

TEST_F(BoardTest, ACascadeTBecomesABombAtItsCrossing) {
    ASSERT_TRUE(BuildGrid({"45454", "11154", "41545", "51454", "45454"}));
    board->FindMatches();
    StepSeconds(0.35f);
    // From (1,0) the group lists (1,2) at its middle index, so the bomb at (1,1) shows that a T
    // goes by its crossing and not by the rule for five in a row.
    ASSERT_NE(Cell(1, 1)->item(), nullptr);
    EXPECT_EQ(Cell(1, 1)->item()->type, ItemType::Cookie1BombBreaker);
}

TEST_F(BoardTest, ACascadeFourBecomesABreakerAtThePieceThatLandedLast) {
    ASSERT_TRUE(BuildGrid({"45454", "54545", "11112", "54545", "45454"}));
    // Gives (2,2) a later landing time, so the choice among the four pieces does not rest on a
    // tie.
    Cell(2, 2)->item()->lastDropOverTime = 5;
    board->FindMatches();
    StepSeconds(0.35f);
    ASSERT_NE(Cell(2, 2)->item(), nullptr);
    EXPECT_EQ(Cell(2, 2)->item()->type, ItemType::Cookie1ColumnBreaker) << "a horizontal four makes a column breaker";
}

TEST_F(BoardTest, BoardWideSearchListsARunOncePerCell) {
    ASSERT_TRUE(BuildGrid({"45454", "54545", "11154", "54545", "45454"}));
    // Each of the three cells starts its own search and adds its own group, so code that walks
    // this result meets the same run three times.
    EXPECT_EQ(board->GetMatches(FindDirection::None, 3).size(), 3u);
    EXPECT_TRUE(board->AnyMatches(FindDirection::None, 3));
}

} // namespace
} // namespace boardtest
