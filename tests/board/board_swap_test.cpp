// The swap gesture and its resolution: the drag threshold and direction, walls, swaps back, spent
// moves, a special with a plain partner, the exceptions that count as plain swaps, the swap lock,
// and the board's input (press, drag, release, double press, back key, developer keys).
#include "board/BoardFixture.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace boardtest {
namespace {

// No run anywhere; swapping (2,2) with (2,3) lines up three 1s in row 2.
const std::vector<std::string> kOneMove = {"45454", "54545", "11215", "54545", "45454"};
// No run anywhere and none after swapping (2,2) with (2,3).
const std::vector<std::string> kNoMove = {"45454", "54545", "12345", "54545", "45454"};

TEST_F(BoardTest, ADragPicksItsNeighbourOnlyPastTheThreshold) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    Item* p = Cell(2, 2)->item();
    // 0.1 is not yet enough to choose a neighbour, while 0.11 is.
    p->SwapDirection({0.1f, 0, 0});
    EXPECT_FALSE(p->swapItem);
    p->SwapDirection({0.11f, 0, 0});
    EXPECT_EQ(p->swapItem.get(), Cell(2, 1)->item()) << "a positive x means the finger moved left";
}

TEST_F(BoardTest, AnExactlyDiagonalDragOrAWallOnTheOwnSideEndsTheGesture) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    Item* p = Cell(2, 2)->item();
    p->drag = true;
    // With x and y equal neither axis leads, so there is no neighbour to choose. The drag flag is
    // dropped as well, which ends the gesture instead of waiting for further movement.
    p->SwapDirection({0.5f, 0.5f, 0});
    EXPECT_FALSE(p->swapItem);
    EXPECT_FALSE(p->drag);
    Cell(2, 2)->leftBar = true;
    p->SwapDirection({0.5f, 0, 0});
    EXPECT_FALSE(p->swapItem);
    // Only the dragged piece's own side counts.
    Cell(2, 2)->leftBar = false;
    // This is the same edge as before, now recorded on the neighbour's cell, and there it does not
    // stop the swap.
    Cell(2, 1)->rightBar = true;
    p->SwapDirection({0.5f, 0, 0});
    EXPECT_EQ(p->swapItem.get(), Cell(2, 1)->item());
}

TEST_F(BoardTest, APlainSwapWithoutARunGoesBackAndSpendsNoMove) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    Item* a = Cell(2, 2)->item();
    Item* b = Cell(2, 3)->item();
    // The last two arguments are the step in rows and columns, so this drags (2, 2) onto its right
    // neighbour.
    DragCell(2, 2, 0, 1);
    EXPECT_TRUE(board->swapLock()) << "locked while the pieces move";
    // Long enough for the way there and the way back.
    StepSeconds(0.6f);
    EXPECT_EQ(Cell(2, 2)->item(), a);
    EXPECT_EQ(Cell(2, 3)->item(), b);
    EXPECT_EQ(board->MoveLeft(), 20);
    EXPECT_FALSE(board->swapLock());
    EXPECT_FALSE(a->swapping);
    EXPECT_FALSE(b->swapping);
    // The piece has to be back in the middle of its cell on screen as well, not just in the cell's
    // record.
    EXPECT_NEAR(a->transform()->localPosition().x, 0, 1e-4);
}

TEST_F(BoardTest, APlainSwapWithARunSpendsTheMoveAndEndsOneTurn) {
    ASSERT_TRUE(BuildGrid(kOneMove));
    // The refill draws random colours, so the seed fixes which further runs follow.
    engine::Random::InitState(7);
    const int score = board->score();
    DragCell(2, 2, 0, 1);
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(board->MoveLeft(), 19);
    EXPECT_GT(board->score(), score);
    // However many cascade steps the refill brings, the end of the turn runs once for the one
    // swap.
    EXPECT_EQ(board->endOfTurnRuns(), 1);
    EXPECT_EQ(board->matchCount, 0);
    EXPECT_FALSE(board->swapLock());
    EXPECT_FALSE(board->findMatchesCauseBySwap) << "cleared by the end of the turn";
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_NE(Cell(i, j)->item(), nullptr) << "refilled at " << i << "," << j;
}

TEST_F(BoardTest, ALineBreakerSwappedWithAPlainPieceGoesOffWithoutARun) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    // The grid has no run before or after this swap, so whatever is cleared is the breaker's own
    // work.
    Place(2, 2, ItemType::Cookie2ColumnBreaker);
    DragCell(2, 2, 0, 1);
    StepSeconds(0.5f);
    EXPECT_EQ(board->MoveLeft(), 19);
    // The breaker now stands in column 3 and clears it.
    int clearing = 0;
    // Row 2 is left out because the breaker itself stands there. After half a second the clearing
    // may still be under way, so a cell counts when its piece is gone or is marked as being
    // destroyed. All four must be hit.
    for (int i : {0, 1, 3, 4})
        if (!Cell(i, 3)->item() || Cell(i, 3)->item()->destroying) ++clearing;
    EXPECT_EQ(clearing, 4);
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(board->endOfTurnRuns(), 1);
    EXPECT_FALSE(board->swapLock());
}

TEST_F(BoardTest, ARainbowSwappedWithACoconutIsAPlainSwap) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    // The coconut does not set the rainbow off. The pair is judged like two plain pieces: there is
    // no run, so both go back and the 20 moves remain.
    Item* rainbow = Place(2, 2, ItemType::CookieRainbow);
    Item* coconut = Place(2, 3, ItemType::Coconut1Layer);
    DragCell(2, 2, 0, 1);
    StepSeconds(0.6f);
    EXPECT_EQ(Cell(2, 2)->item(), rainbow);
    EXPECT_EQ(Cell(2, 3)->item(), coconut);
    EXPECT_EQ(board->MoveLeft(), 20);
}

// A swap refused or allowed by what stands under the dragged piece in its column.
enum class Below { Resting, Destroying, Hole, FallingIn, StoneOverHole };
struct ColumnWalk {
    // Also used as the suffix of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in the list.
    const char* name;
    Below below;
    // Whether the piece at (1, 2) may be swapped with its right neighbour.
    bool swaps;
};
class ColumnWalkTest : public BoardTest, public ::testing::WithParamInterface<ColumnWalk> {};

TEST_P(ColumnWalkTest, APieceIsSwappedOnlyWhenNothingUnderItIsStillFallingOrBeingDestroyed) {
    const ColumnWalk& c = GetParam();
    BuildStill(kNoMove);
    Item* p = Cell(1, 2)->item();
    switch (c.below) {
    case Below::Resting: break;
    // The piece being destroyed is two rows below the dragged one, so looking at the next cell
    // alone would not find it.
    case Below::Destroying: Cell(3, 2)->item()->Destroy(false, true); break;
    // The gap is at the very bottom, three rows below. The pieces over it are about to move down,
    // and the dragged piece with them.
    case Below::Hole: Empty(4, 2); break;
    case Below::FallingIn: {
        // A piece drops through a portal into the cell under the dragged one, which rests on it.
        level()->fromToDict[CellPos{0, 0}] = CellPos{2, 2};
        // The portal from (0, 0) to (2, 2) is entered twice: by position in the level and by node
        // on the board.
        board->fromToNodeDict[engine::Ref<Node>(Cell(0, 0))] = engine::Ref<Node>(Cell(2, 2));
        Empty(2, 2);
        Item* falling = Cell(0, 0)->item();
        falling->FillDown();
        // The cell holds the piece as soon as the fall begins. The dragged piece therefore has no
        // free cell to move to, and a refusal can come only from the falling piece beneath it.
        ASSERT_EQ(Cell(2, 2)->item(), falling);
        ASSERT_EQ(p->GetNextNodeContainer(), nullptr) << "the dragged piece rests";
        break;
    }
    case Below::StoneOverHole:
        // The stone stays where it is and carries the pieces above it, so the gap further down
        // does not matter to the dragged piece. The walk down the column must end at the stone.
        Place(2, 2, ItemType::Stone1Layer);
        Empty(4, 2);
        break;
    }
    Step(1);
    ASSERT_FALSE(p->dropping);
    EXPECT_EQ(p->CanSwap(), c.swaps);
    DragCell(1, 2, 0, 1);
    // An accepted swap shows either in the flag or in the piece already belonging to (1, 3), so
    // the check does not depend on how far the movement has come.
    EXPECT_EQ(p->swapping || p->node.get() == Cell(1, 3), c.swaps) << "the drag " << (c.swaps ? "swaps" : "is refused");
    StepSeconds(1);
    EXPECT_EQ(board->MoveLeft(), 20) << "no run: nothing is spent";
}

// The last argument names each test after its case instead of giving it a number.
INSTANTIATE_TEST_SUITE_P(Column, ColumnWalkTest,
                         ::testing::Values(ColumnWalk{"Resting", Below::Resting, true},
                                           ColumnWalk{"Destroying", Below::Destroying, false},
                                           ColumnWalk{"Hole", Below::Hole, false},
                                           ColumnWalk{"FallingIn", Below::FallingIn, false},
                                           ColumnWalk{"StoneOverHole", Below::StoneOverHole, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Swaps with monsters are plain swaps; two monsters never swap.
TEST_F(BoardTest, ABreakerSwappedWithAMonsterIsAPlainSwapAndTwoMonstersNeverSwap) {
    BuildStill(kNoMove);
    Item* breaker = Place(2, 2, ItemType::Cookie3ColumnBreaker);
    Item* monster = Place(2, 3, ItemType::Monster);
    // Placed directly below the first monster for the second half of the test, where one is
    // dragged onto the other.
    Item* other = Place(3, 3, ItemType::Monster);
    DragCell(2, 2, 0, 1);
    EXPECT_TRUE(breaker->swapping) << "the pair swaps";
    StepSeconds(0.8f);
    EXPECT_EQ(Cell(2, 2)->item(), breaker) << "no run: back again";
    EXPECT_EQ(Cell(2, 3)->item(), monster);
    EXPECT_FALSE(breaker->destroying) << "the breaker did not go off";
    EXPECT_EQ(board->MoveLeft(), 20);
    EXPECT_FALSE(board->swapLock());

    // Dragged one row down, onto the other monster. The gesture itself is refused: no partner is
    // stored and nothing moves, so there is no swap to take back.
    DragCell(2, 3, 1, 0);
    EXPECT_FALSE(monster->swapping);
    EXPECT_FALSE(monster->swapItem);
    StepSeconds(0.5f);
    EXPECT_EQ(Cell(2, 3)->item(), monster);
    EXPECT_EQ(Cell(3, 3)->item(), other);
    EXPECT_EQ(board->MoveLeft(), 20);
    EXPECT_FALSE(board->swapLock());
}

TEST_F(BoardTest, TheSwapBackLeavesTheLockToARunningCascade) {
    ASSERT_TRUE(BuildGrid({"45454", "54545", "12345", "54545", "11154"}));
    board->FindMatches();  // the run in row 4 keeps a cascade busy
    // Swapping the two top-left pieces lines up no three, so this swap has to go back while the
    // cascade is still at work below.
    DragCell(0, 0, 0, 1);
    StepSeconds(0.3f);
    ASSERT_EQ(board->MoveLeft(), 20) << "the swap went back";
    // A cascade must still be alive at this point, otherwise the lock check that follows would
    // prove nothing about who holds the lock.
    EXPECT_GT(board->liveSequences().cascades, 0);
    EXPECT_TRUE(board->swapLock()) << "the cascade's end of the turn releases it";
    ASSERT_TRUE(SettleBoard());
    EXPECT_FALSE(board->swapLock());
}

TEST_F(BoardTest, ASwapFlagWhoseTweenDiedIsClearedAfterItsTime) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    Item* p = Cell(1, 1)->item();
    // The flag is set by hand with no movement behind it, so no finished tween will ever clear it.
    // Only the time limit counted from swapStartTime can, and it lies between 0.5 s and 1 s.
    p->swapping = true;
    p->swapStartTime = engine::Time::time();
    StepSeconds(0.5f);
    EXPECT_TRUE(p->swapping);
    StepSeconds(0.5f);
    EXPECT_FALSE(p->swapping);
}

TEST_F(BoardTest, TwoPressesWithinTheClickIntervalClickTheSecondTime) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    Place(2, 2, ItemType::Cookie2RowBreaker);
    auto press = [&] { PressCell(2, 2); };
    press();
    StepSeconds(0.5f);
    press();
    EXPECT_EQ(board->MoveLeft(), 20) << "presses 0.5 s apart are two single presses";
    // The second press failed as a double press but starts a new interval, so the third, about 0.3
    // s after it, completes a pair. Clicking the breaker then costs one move, as a swap would.
    StepSeconds(0.3f);
    press();
    EXPECT_EQ(board->MoveLeft(), 19) << "the double press clicks the breaker";
    ASSERT_TRUE(SettleBoard());
    EXPECT_FALSE(board->swapLock());
}

TEST_F(BoardTest, APressOnAStoneShakesItAndStartsNothing) {
    // The A in the middle of row 2 puts a stone there.
    ASSERT_TRUE(BuildGrid({"45454", "54545", "12A45", "54545", "45454"}));
    Item* stone = Cell(2, 2)->item();
    ASSERT_TRUE(stone && stone->IsStone());
    // Input arrives in screen coordinates, so the stone's world position is converted for the
    // press to land on it.
    const engine::Vector3 at = engine::Camera::MainView().WorldToScreen(stone->transform()->position());
    engine::Input::QueueMouseButton(0, true, {at.x, at.y});
    Step(1);
    EXPECT_TRUE(stone->inShakeScale);
    // Without the drag flag, moving the finger afterwards cannot turn the press into a swap.
    EXPECT_FALSE(stone->drag);
    StepSeconds(0.7f);
    EXPECT_FALSE(stone->inShakeScale);
}

TEST_F(BoardTest, TheBackKeyAsksForThePausePanelExceptWhenTheLevelIsOver) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    Step(1);
    // The key is released in a frame of its own, so that the later press counts as a new one.
    engine::Input::QueueKey(engine::KeyCode::Escape, false);
    Step(1);
    EXPECT_EQ(pause->shown, 1);
    EXPECT_EQ(board->pauseRequests(), 1);
    // The panel is marked as closed, so that the second refusal comes from the state and not from
    // a panel still on screen. Bonus time already counts as the level being over.
    pause->isShow = false;
    board->state = GameState::BonusTime;
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    Step(1);
    EXPECT_EQ(pause->shown, 1);
}

TEST_F(BoardTest, TheDeveloperKeysDoNothingWithoutTheDeveloperSetting) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    StepSeconds(10);
    // Kept to compare piece by piece: a reshuffle would put other pieces in this list.
    const auto pieces = board->GetListItem();
    for (engine::KeyCode key : {engine::KeyCode::R, engine::KeyCode::UpArrow, engine::KeyCode::Space}) PressKey(key);
    EXPECT_EQ(board->state, GameState::WaitUserSwap) << "no reshuffle";
    EXPECT_EQ(board->GetListItem(), pieces);
    EXPECT_EQ(board->MoveLeft(), 20);
    EXPECT_TRUE(top->increased.empty());
    EXPECT_FALSE(board->inMagicCharging()) << "no free rainbow";
}

TEST_F(BoardTest, TheRKeyReshufflesTheBoard) {
    EnableDeveloperKeys();
    ASSERT_TRUE(BuildGrid(kNoMove));
    StepSeconds(10);  // no reshuffle in the last 10 s, so no bomb is planted
    // The level's target pieces stay; every other piece is replaced.
    std::vector<engine::Ref<Item>> replaced, kept;
    for (Item* p : board->GetListItem()) (board->CheckItemIsTarget(p) ? kept : replaced).emplace_back(p);
    ASSERT_FALSE(replaced.empty());
    engine::Input::QueueKey(engine::KeyCode::R, true);
    Step(1);
    engine::Input::QueueKey(engine::KeyCode::R, false);
    EXPECT_EQ(board->state, GameState::NoMatchesRegenerate);
    ASSERT_FALSE(words->words.empty());
    EXPECT_EQ(words->words.back(), "Textures/word/word_shuffing");
    StepSeconds(2);
    EXPECT_EQ(board->state, GameState::WaitUserSwap);
    EXPECT_TRUE(std::none_of(replaced.begin(), replaced.end(), [](const engine::Ref<Item>& p) { return static_cast<bool>(p); }));
    EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [](const engine::Ref<Item>& p) { return static_cast<bool>(p); }));
    // One new piece has come for each one replaced, so the board is as full as before.
    EXPECT_EQ(board->GetListItem().size(), replaced.size() + kept.size());
    EXPECT_EQ(board->MoveLeft(), 20) << "a reshuffle costs no move";
}

TEST_F(BoardTest, TheUpArrowGivesFiveMovesAndTheTopBarShowsThemButNotOnceTheMovesAreSpent) {
    EnableDeveloperKeys();
    ASSERT_TRUE(BuildGrid(kNoMove));
    auto* refreshes = engine::GameObject::Create("Counter")->AddComponent<RefreshCounter>();
    PressKey(engine::KeyCode::UpArrow);
    EXPECT_EQ(board->MoveLeft(), 25);
    // The top bar is told the gain of 5 and not the new total of 25.
    EXPECT_EQ(top->increased, std::vector<int>{5});
    // Read before SetMoveLeft below, which sends a refresh of its own.
    EXPECT_EQ(refreshes->count, 1);
    // With no move left the board takes no input, these keys included.
    board->SetMoveLeft(0);
    PressKey(engine::KeyCode::UpArrow);
    PressKey(engine::KeyCode::R);
    EXPECT_EQ(board->MoveLeft(), 0);
    EXPECT_EQ(top->increased, std::vector<int>{5});
    EXPECT_EQ(board->state, GameState::WaitUserSwap);
}

TEST_F(BoardTest, TheTutorialRefusesASwapOntoACellOutsideItsHints) {
    ASSERT_TRUE(BuildGrid(kOneMove));
    board->inNewbieHelp = true;
    // Replaces the level's own hints with the two cells of the one swap that makes a run.
    level()->helpPointsList = {{2, 2}, {2, 3}};
    Item* p = Cell(2, 2)->item();
    p->SwapDirection({0.5f, 0, 0});  // toward (2,1), not a hint cell
    EXPECT_FALSE(p->swapItem);
    // A negative x means the finger moved right, towards (2, 3), which is a hint cell. Accepting
    // this swap is also what ends the tutorial and closes its help panel, once.
    p->SwapDirection({-0.5f, 0, 0});
    EXPECT_EQ(p->swapItem.get(), Cell(2, 3)->item());
    EXPECT_FALSE(board->inNewbieHelp);
    EXPECT_EQ(help->closes, (std::vector<bool>{true}));
}

} // namespace
} // namespace boardtest
