// Large boards come to rest: a 40 x 40 board's cascade after a rainbow pair clears it, and levels
// from one cell to 40 x 40 played by the bot to a win or a loss.
#include "board/BoardFixture.h"
#include "support/BoardBot.h"

#include "engine/Random.h"
#include "engine/Time.h"


namespace boardtest {
namespace {

using K = ItemType;

class LargeBoardTest : public BoardTest {};

TEST_F(LargeBoardTest, TwoRainbowsOnAFortyByFortyBoardClearItAndTheCascadeEnds) {
    const int n = 40;
    // A target out of reach: the level stays in play and the turn must end on its own.
    ASSERT_TRUE(BuildGrid(NoLineGrid(n), "", "", 5, 20, "[target_s0]100000[target_s0]\n"));
    Place(n / 2, n / 2, K::CookieRainbow);
    Place(n / 2, n / 2 + 1, K::CookieRainbow);
    StepSeconds(0.2f);
    DragCell(n / 2, n / 2 + 1, 0, -1);
    const float start = engine::Time::time();
    ASSERT_TRUE(StepUntil([this] { return board->inBreakerEffect; }, 2));
    // The circle clears all 1600 cells in about 4 s; the refill of 40 rows and its chain of matches
    // follow. Game time is stepped, so both builds measure the same 44.9 s; other seeds take 26 to
    // 102 s (the aim is 30), nearly all of it the chain.
    EXPECT_TRUE(SettleBoard(120)) << "not still after " << engine::Time::time() - start << " s";
    EXPECT_EQ(board->state, GameState::WaitUserSwap);
    RecordProperty("settled_after_seconds", std::to_string(engine::Time::time() - start));
}

class BoardSizes : public BoardTest, public ::testing::WithParamInterface<BoardShape> {};

TEST_P(BoardSizes, TheBotPlaysALevelOfEverySizeTheReaderTakesToItsEnd) {
    constexpr float kBotStep = 1.0f / 30.0f;
    const BoardShape& b = GetParam();
    WriteResource("Levels/Screens/level_001_960.txt", LevelOf(b));
    engine::Random::InitState(3);
    ASSERT_TRUE(LoadLevel(960));
    Board* board = MakeBoard();
    testsupport::BoardBot bot(*board, [this] { Step(1, kBotStep); }, kBotStep);
    const testsupport::BotRun run = bot.PlayLevel(3);
    EXPECT_NE(run.end, testsupport::BotRun::End::Watchdog) << run.failure;
    RecordProperty("game_seconds", std::to_string(run.gameSeconds));
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardSizes,
                         ::testing::Values(BoardShape{"OneCell", 1, 1, 4, 3, false}, BoardShape{"OneRow", 1, 4, 4, 3, false},
                                           BoardShape{"TwoByTwo", 2, 2, 6, 3, false}, BoardShape{"ThreeByThree", 3, 3, 4, 4, true},
                                           BoardShape{"TallAndNarrow", 15, 2, 4, 4, false},
                                           BoardShape{"TwelveByFifteenOfFourColours", 12, 15, 4, 6, true},
                                           BoardShape{"TwentyByTwenty", 20, 20, 4, 3, false},
                                           BoardShape{"FortyByForty", 40, 40, 5, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace boardtest
