// The hint searches and the reshuffle of a dead board. The background is a 7 x 7 board of the
// colours 3..6 laid so that no swap lines up three ((i + j) mod 4), which leaves the colours 1 and
// 2 for the moves a test adds.
#include "board/BoardFixture.h"

#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"

#include "engine/Time.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace boardtest {
namespace {

using K = ItemType;
struct At {
    int i, j;
    char colour;
};

std::vector<std::string> Dead(std::initializer_list<At> moves = {}, int n = 7) {
    std::vector<std::string> rows;
    for (int i = 0; i < n; ++i) {
        std::string r;
        for (int j = 0; j < n; ++j) r += static_cast<char>('3' + (i + j) % 4);
        rows.push_back(r);
    }
    for (const At& m : moves) rows[static_cast<size_t>(m.i)][static_cast<size_t>(m.j)] = m.colour;
    return rows;
}

class HintTest : public BoardTest {
protected:
    Board* Build(std::initializer_list<At> moves = {}) { return BuildGrid(Dead(moves), "", "", 6); }
    // The hint as cells.
    std::vector<std::pair<int, int>> HintCells() const {
        std::vector<std::pair<int, int>> out;
        for (auto& p : board->hintItems) out.emplace_back(p->node->i, p->node->j);
        return out;
    }
    void Wall(int i, int j, int di, int dj) {
        Node* a = Cell(i, j);
        Node* b = Cell(i + di, j + dj);
        if (dj == 1) a->rightBar = b->leftBar = true;
        if (dj == -1) a->leftBar = b->rightBar = true;
        if (di == 1) a->bottomBar = b->topBar = true;
        if (di == -1) a->topBar = b->bottomBar = true;
    }
};

using Cells = std::vector<std::pair<int, int>>;

TEST_F(HintTest, TheBackgroundHasNoMove) {
    ASSERT_TRUE(Build());
    EXPECT_FALSE(board->FindAnyHint());
    EXPECT_TRUE(board->hintItems.empty());
}

TEST_F(HintTest, APieceBelowMovingUpBesideTwoOnItsLeftIsTheFirstLinePattern) {
    ASSERT_TRUE(Build({{3, 1, '1'}, {3, 2, '1'}, {4, 3, '1'}}));
    ASSERT_TRUE(board->GetHintByColor());
    EXPECT_EQ(HintCells(), (Cells{{4, 3}, {3, 2}, {3, 1}}));
}

TEST_F(HintTest, AWallOnTopOfTheMovingPieceStopsThatPattern) {
    ASSERT_TRUE(Build({{3, 1, '1'}, {3, 2, '1'}, {4, 3, '1'}}));
    Wall(4, 3, -1, 0);
    EXPECT_FALSE(board->GetHintByColor());
    EXPECT_TRUE(board->hintItems.empty());
}

TEST_F(HintTest, APieceAboveTheGapBetweenTwoNamesThePieceToMoveLast) {
    ASSERT_TRUE(Build({{3, 2, '1'}, {3, 4, '1'}, {2, 3, '1'}}));
    ASSERT_TRUE(board->GetHintByColor());
    EXPECT_EQ(HintCells(), (Cells{{3, 2}, {3, 4}, {2, 3}}));
}

TEST_F(HintTest, ThePiecesOfTheSixthColourMakeAMoveToo) {
    ASSERT_TRUE(BuildGrid(Dead({{3, 1, '6'}, {3, 2, '6'}, {4, 3, '6'}}, 7), "", "", 6));
    // The background uses 6 as well; only a move of the added pieces is there.
    EXPECT_TRUE(board->GetHintByColor());
    for (auto& p : board->hintItems) EXPECT_EQ(p->color, 6);
}

TEST_F(HintTest, TheLowestColourThenTheLeftmostColumnThenTheTopmostRowThenTheLowestPatternWins) {
    // A colour-2 move at the top left, colour-1 moves further right and lower.
    ASSERT_TRUE(Build({{0, 1, '2'}, {0, 2, '2'}, {1, 3, '2'},      // colour 2, T = (0, 3)
                       {5, 4, '1'}, {5, 5, '1'}, {6, 6, '1'},      // colour 1, T = (5, 6): M below moves up
                       {1, 4, '1'}, {1, 5, '1'}, {2, 6, '1'}}));   // colour 1, T = (1, 6): the topmost
    ASSERT_TRUE(board->GetHintByColor());
    EXPECT_EQ(HintCells(), (Cells{{2, 6}, {1, 5}, {1, 4}}));
}

TEST_F(HintTest, WithTwoPatternsAtOnePieceTheLowerNumberedOneIsNamed) {
    // At T = (3, 3) the piece below lines up with two on the left (pattern 1) and two on the right
    // (pattern 3).
    ASSERT_TRUE(Build({{3, 1, '1'}, {3, 2, '1'}, {3, 4, '1'}, {3, 5, '1'}, {4, 3, '1'}}));
    ASSERT_TRUE(board->GetHintByColor());
    EXPECT_EQ(HintCells(), (Cells{{4, 3}, {3, 2}, {3, 1}}));
}

TEST_F(HintTest, AWalledRainbowGivesNoHintButAMovableBreakerDoes) {
    ASSERT_TRUE(Build());
    Item* rainbow = Place(3, 3, K::CookieRainbow);
    for (auto [di, dj] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) Wall(3, 3, di, dj);
    EXPECT_FALSE(board->GetHintByRainbow());
    Item* breaker = Place(0, 0, K::Cookie3ColumnBreaker);
    ASSERT_TRUE(board->FindAnyHint());
    ASSERT_EQ(board->hintItems.size(), 1u);
    EXPECT_EQ(board->hintItems[0].get(), breaker);
    // Without the walls the rainbow comes first, with its left neighbour.
    for (Node* n : {Cell(3, 3), Cell(3, 2), Cell(3, 4), Cell(2, 3), Cell(4, 3)}) n->leftBar = n->rightBar = n->topBar = n->bottomBar = false;
    ASSERT_TRUE(board->FindAnyHint());
    EXPECT_EQ(board->hintItems[0].get(), rainbow);
    EXPECT_EQ(board->hintItems[1].get(), Cell(3, 2)->item());
}

TEST_F(HintTest, ABreakerUnderOilIsNoMove) {
    ASSERT_TRUE(Build());
    Place(0, 0, K::Cookie3ColumnBreaker);
    engine::GameObject* oil = SpriteView::Create("oil", "Prefabs/Items/Oil1", Cell(0, 0)->transform(), 5);
    Cell(0, 0)->oil = oil->AddComponent<Oil>();
    Cell(0, 0)->oil->type = OilType::Oil1;
    EXPECT_FALSE(board->GetHintByRainbow());
    EXPECT_FALSE(board->GetHintByColRowBomb());
    EXPECT_FALSE(board->GetHintByColor());
}

// --- the delayed check ---

TEST_F(HintTest, OneDelayedCheckAtATimeAndANewOneAfterItEnds) {
    ASSERT_TRUE(Build({{3, 1, '1'}, {3, 2, '1'}, {4, 3, '1'}}));
    board->Hint();
    EXPECT_EQ(board->hintCallCount(), 1);
    board->Hint();
    EXPECT_EQ(board->hintCallCount(), 1);
    StepSeconds(3.3f);
    EXPECT_EQ(board->hintCallCount(), 0);
    EXPECT_EQ(board->state, GameState::WaitUserSwap);
    board->Hint();
    EXPECT_EQ(board->hintCallCount(), 1);
}

// --- the reshuffle ---

TEST_F(HintTest, ADeadBoardReshufflesAndKeepsTargetPiecesAndSpecials) {
    // Colour-1 pieces count for the level's target; a walled rainbow is a special without a move.
    ASSERT_TRUE(Build({{0, 0, '1'}, {6, 6, '1'}}));
    Item* rainbow = Place(3, 3, K::CookieRainbow);
    for (auto [di, dj] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) Wall(3, 3, di, dj);
    StepSeconds(10);  // no reshuffle before, and none in the last 10 s
    ASSERT_FALSE(board->FindAnyHint());
    std::vector<engine::Ref<Item>> before;
    for (Item* p : board->GetListItem()) before.emplace_back(p);
    engine::Ref<Item> kept[] = {Cell(0, 0)->item(), Cell(6, 6)->item(), rainbow};
    board->FindMatches();  // the end of this turn finds no move
    ASSERT_TRUE(StepUntil([this] { return board->state == GameState::NoMatchesRegenerate; }, 3));
    EXPECT_EQ(words->words.back(), "Textures/word/word_shuffing");
    ASSERT_TRUE(StepUntil([this] { return board->state == GameState::WaitUserSwap; }, 3));
    for (auto& p : kept) EXPECT_TRUE(p && !p->destroying);
    int replaced = 0;
    for (auto& p : before) replaced += !p;
    EXPECT_EQ(replaced, static_cast<int>(before.size()) - 3);
    EXPECT_EQ(board->GetItems(K::Cookie1BombBreaker).size(), 0u);
    EXPECT_TRUE(SettleBoard(60));
}

TEST_F(HintTest, ASecondReshuffleWithinTenSecondsPlantsAColourOneBombFirst) {
    ASSERT_TRUE(Build());
    StepSeconds(10);
    board->StartCoroutine(board->NoMatchesRegenerateCoroutine());
    ASSERT_EQ(board->state, GameState::NoMatchesRegenerate);
    ASSERT_TRUE(StepUntil([this] { return board->state == GameState::WaitUserSwap; }, 3));
    EXPECT_EQ(board->GetItems(K::Cookie1BombBreaker).size(), 0u);
    ASSERT_TRUE(SettleBoard(30));
    const auto bombs = board->GetItems(K::Cookie1BombBreaker).size();
    ASSERT_LT(engine::Time::time() - board->lastReshuffleTime(), 10);
    board->StartCoroutine(board->NoMatchesRegenerateCoroutine());
    ASSERT_EQ(board->state, GameState::NoMatchesRegenerate);
    const auto planted = board->GetItems(K::Cookie1BombBreaker);
    ASSERT_EQ(planted.size(), bombs + 1);
    EXPECT_EQ(planted.back()->color, 1);
}

TEST_F(HintTest, AReshuffleIsRefusedWhileAPieceFallsOrAnEffectFlies) {
    ASSERT_TRUE(Build());
    Cell(2, 2)->item()->dropping = true;
    board->StartCoroutine(board->NoMatchesRegenerateCoroutine());
    EXPECT_EQ(board->state, GameState::WaitUserSwap);
    Cell(2, 2)->item()->dropping = false;
    board->SetFlyingItem(1);
    board->StartCoroutine(board->NoMatchesRegenerateCoroutine());
    EXPECT_EQ(board->state, GameState::WaitUserSwap);
}

TEST_F(HintTest, AReshuffleEndingAfterTheLevelWasLostLeavesItLost) {
    ASSERT_TRUE(Build());
    StepSeconds(10);
    board->StartCoroutine(board->NoMatchesRegenerateCoroutine());
    ASSERT_EQ(board->state, GameState::NoMatchesRegenerate);
    board->state = GameState::GameFailed;  // a timed level's clock ran out meanwhile
    StepSeconds(1.5f);
    EXPECT_EQ(board->state, GameState::GameFailed);
}

// --- a board no reshuffle can change ---

// Every piece of a 4 x 4 board with no move sits under a lock (the top half) or oil (the bottom).
const char* const kAllHeld = "[lock]\n1111\n1111\n0000\n0000\n[lock]\n[oil]\n0000\n0000\n1111\n1111\n[oil]\n";

struct HeldLevel {
    const char* name;
    const char* config;
};
void PrintTo(const HeldLevel& l, std::ostream* os) { *os << l.name; }

class HeldBoardTest : public HintTest, public ::testing::WithParamInterface<HeldLevel> {};

TEST_P(HeldBoardTest, ABoardThatNoReshuffleCanChangeIsLostAtTheEndOfTheTurn) {
    ASSERT_TRUE(BuildGrid(Dead({}, 4), kAllHeld, GetParam().config, 6));
    for (auto& cell : board->nodes) ASSERT_FALSE(cell->item()->Movable());
    ASSERT_FALSE(board->FindAnyHint());
    board->FindMatches();
    bool reshuffled = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            reshuffled = reshuffled || board->state == GameState::NoMatchesRegenerate;
            return board->state == GameState::GameFailed;
        },
        5));
    EXPECT_FALSE(reshuffled) << "a reshuffle would leave the same board";
    StepSeconds(40);  // past a timed level's clock
    EXPECT_EQ(board->state, GameState::GameFailed);
    EXPECT_EQ(outOfMove->shown, 1);
    EXPECT_EQ(outOfMove->noMoreTime, 0);
    EXPECT_EQ(board->MoveLeft(), 20);
    EXPECT_FALSE(board->swapLock());
    EXPECT_TRUE(SettleBoard(5));
}

INSTANTIATE_TEST_SUITE_P(Levels, HeldBoardTest,
                         ::testing::Values(HeldLevel{"Moves", ""}, HeldLevel{"Timed", "[time_total]30[time_total]\n"}),
                         [](const ::testing::TestParamInfo<HeldLevel>& info) { return std::string(info.param.name); });

TEST_F(HintTest, AHeldBoardWithOneFreePieceReshufflesIntoAMoveAndPlaysOn) {
    // The free corner piece is all a reshuffle may change; its bomb or its new colour gives a move.
    ASSERT_TRUE(BuildGrid(Dead({}, 4), "[lock]\n1111\n1111\n0000\n0000\n[lock]\n[oil]\n0000\n0000\n1111\n1110\n[oil]\n", "", 6));
    ASSERT_TRUE(Cell(3, 3)->item()->Movable());
    ASSERT_FALSE(board->FindAnyHint());
    board->FindMatches();
    ASSERT_TRUE(StepUntil([this] { return board->FindAnyHint() && board->IsBoardStill(); }, 30));
    EXPECT_EQ(board->state, GameState::WaitUserSwap);
    EXPECT_EQ(outOfMove->shown, 0);
    EXPECT_EQ(words->words.back(), "Textures/word/word_shuffing");
}

} // namespace
} // namespace boardtest
