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
    p->SwapDirection({0.1f, 0, 0});
    EXPECT_FALSE(p->swapItem);
    p->SwapDirection({0.11f, 0, 0});
    EXPECT_EQ(p->swapItem.get(), Cell(2, 1)->item()) << "a positive x means the finger moved left";
}

TEST_F(BoardTest, AnExactlyDiagonalDragOrAWallOnTheOwnSideEndsTheGesture) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    Item* p = Cell(2, 2)->item();
    p->drag = true;
    p->SwapDirection({0.5f, 0.5f, 0});
    EXPECT_FALSE(p->swapItem);
    EXPECT_FALSE(p->drag);
    Cell(2, 2)->leftBar = true;
    p->SwapDirection({0.5f, 0, 0});
    EXPECT_FALSE(p->swapItem);
    // Only the dragged piece's own side counts.
    Cell(2, 2)->leftBar = false;
    Cell(2, 1)->rightBar = true;
    p->SwapDirection({0.5f, 0, 0});
    EXPECT_EQ(p->swapItem.get(), Cell(2, 1)->item());
}

TEST_F(BoardTest, APlainSwapWithoutARunGoesBackAndSpendsNoMove) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    Item* a = Cell(2, 2)->item();
    Item* b = Cell(2, 3)->item();
    DragCell(2, 2, 0, 1);
    EXPECT_TRUE(board->swapLock()) << "locked while the pieces move";
    StepSeconds(0.6f);
    EXPECT_EQ(Cell(2, 2)->item(), a);
    EXPECT_EQ(Cell(2, 3)->item(), b);
    EXPECT_EQ(board->MoveLeft(), 20);
    EXPECT_FALSE(board->swapLock());
    EXPECT_FALSE(a->swapping);
    EXPECT_FALSE(b->swapping);
    EXPECT_NEAR(a->transform()->localPosition().x, 0, 1e-4);
}

TEST_F(BoardTest, APlainSwapWithARunSpendsTheMoveAndEndsOneTurn) {
    ASSERT_TRUE(BuildGrid(kOneMove));
    engine::Random::InitState(7);
    const int score = board->score();
    DragCell(2, 2, 0, 1);
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(board->MoveLeft(), 19);
    EXPECT_GT(board->score(), score);
    EXPECT_EQ(board->endOfTurnRuns(), 1);
    EXPECT_EQ(board->matchCount, 0);
    EXPECT_FALSE(board->swapLock());
    EXPECT_FALSE(board->findMatchesCauseBySwap) << "cleared by the end of the turn";
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_NE(Cell(i, j)->item(), nullptr) << "refilled at " << i << "," << j;
}

TEST_F(BoardTest, ALineBreakerSwappedWithAPlainPieceGoesOffWithoutARun) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    Place(2, 2, ItemType::Cookie2ColumnBreaker);
    DragCell(2, 2, 0, 1);
    StepSeconds(0.5f);
    EXPECT_EQ(board->MoveLeft(), 19);
    // The breaker now stands in column 3 and clears it.
    int clearing = 0;
    for (int i : {0, 1, 3, 4})
        if (!Cell(i, 3)->item() || Cell(i, 3)->item()->destroying) ++clearing;
    EXPECT_EQ(clearing, 4);
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(board->endOfTurnRuns(), 1);
    EXPECT_FALSE(board->swapLock());
}

TEST_F(BoardTest, ARainbowSwappedWithACoconutIsAPlainSwap) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    Item* rainbow = Place(2, 2, ItemType::CookieRainbow);
    Item* coconut = Place(2, 3, ItemType::Coconut1Layer);
    DragCell(2, 2, 0, 1);
    StepSeconds(0.6f);
    EXPECT_EQ(Cell(2, 2)->item(), rainbow);
    EXPECT_EQ(Cell(2, 3)->item(), coconut);
    EXPECT_EQ(board->MoveLeft(), 20);
}

TEST_F(BoardTest, TheSwapBackLeavesTheLockToARunningCascade) {
    ASSERT_TRUE(BuildGrid({"45454", "54545", "12345", "54545", "11154"}));
    board->FindMatches();  // the run in row 4 keeps a cascade busy
    DragCell(0, 0, 0, 1);
    StepSeconds(0.3f);
    ASSERT_EQ(board->MoveLeft(), 20) << "the swap went back";
    EXPECT_GT(board->liveSequences().cascades, 0);
    EXPECT_TRUE(board->swapLock()) << "the cascade's end of the turn releases it";
    ASSERT_TRUE(SettleBoard());
    EXPECT_FALSE(board->swapLock());
}

TEST_F(BoardTest, ASwapFlagWhoseTweenDiedIsClearedAfterItsTime) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    Item* p = Cell(1, 1)->item();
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
    StepSeconds(0.3f);
    press();
    EXPECT_EQ(board->MoveLeft(), 19) << "the double press clicks the breaker";
    ASSERT_TRUE(SettleBoard());
    EXPECT_FALSE(board->swapLock());
}

TEST_F(BoardTest, APressOnAStoneShakesItAndStartsNothing) {
    ASSERT_TRUE(BuildGrid({"45454", "54545", "12A45", "54545", "45454"}));
    Item* stone = Cell(2, 2)->item();
    ASSERT_TRUE(stone && stone->IsStone());
    const engine::Vector3 at = engine::Camera::MainView().WorldToScreen(stone->transform()->position());
    engine::Input::QueueMouseButton(0, true, {at.x, at.y});
    Step(1);
    EXPECT_TRUE(stone->inShakeScale);
    EXPECT_FALSE(stone->drag);
    StepSeconds(0.7f);
    EXPECT_FALSE(stone->inShakeScale);
}

TEST_F(BoardTest, TheBackKeyAsksForThePausePanelExceptWhenTheLevelIsOver) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    Step(1);
    engine::Input::QueueKey(engine::KeyCode::Escape, false);
    Step(1);
    EXPECT_EQ(pause->shown, 1);
    EXPECT_EQ(board->pauseRequests(), 1);
    pause->isShow = false;
    board->state = GameState::BonusTime;
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    Step(1);
    EXPECT_EQ(pause->shown, 1);
}

TEST_F(BoardTest, TheDeveloperKeysDoNothingWithoutTheDeveloperSetting) {
    ASSERT_TRUE(BuildGrid(kNoMove));
    StepSeconds(10);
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
    EXPECT_EQ(board->GetListItem().size(), replaced.size() + kept.size());
    EXPECT_EQ(board->MoveLeft(), 20) << "a reshuffle costs no move";
}

TEST_F(BoardTest, TheUpArrowGivesFiveMovesAndTheTopBarShowsThemButNotOnceTheMovesAreSpent) {
    EnableDeveloperKeys();
    ASSERT_TRUE(BuildGrid(kNoMove));
    auto* refreshes = engine::GameObject::Create("Counter")->AddComponent<RefreshCounter>();
    PressKey(engine::KeyCode::UpArrow);
    EXPECT_EQ(board->MoveLeft(), 25);
    EXPECT_EQ(top->increased, std::vector<int>{5});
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
    level()->helpPointsList = {{2, 2}, {2, 3}};
    Item* p = Cell(2, 2)->item();
    p->SwapDirection({0.5f, 0, 0});  // toward (2,1), not a hint cell
    EXPECT_FALSE(p->swapItem);
    p->SwapDirection({-0.5f, 0, 0});
    EXPECT_EQ(p->swapItem.get(), Cell(2, 3)->item());
    EXPECT_FALSE(board->inNewbieHelp);
    EXPECT_EQ(help->closes, (std::vector<bool>{true}));
}

} // namespace
} // namespace boardtest
