// The whole game played through on the headless engine, as a player plays it: taps and keys
// through the engine's input, the bot's moves on the board, game time stepped. Each play-through
// ends by reading the save file with the game's own reader.
#include "support/PlaythroughFixture.h"

#include "board/controller/Board.h"
#include "data/level/LevelLoader.h"
#include "engine/Scene.h"
#include "foundation/ui/UIManager.h"
#include "screens/map/UILevelItem2.h"
#include "screens/panels/UIWin.h"

using namespace testsupport;

namespace {

class PlaythroughTest : public PlaythroughFixture {};

TEST_F(PlaythroughTest, FirstLaunchGoesStraightIntoLevelOneAndItsWinIsKept) {
    Launch();
    Board* board = play().WaitForBoard();
    ASSERT_NE(board, nullptr) << "the first launch opens level 1 without the map";
    EXPECT_EQ(LevelLoader::Instance->level, 1);
    const int coinsBefore = GameDataManager::Instance->CoinCount();

    const BotRun run = play().PlayToEnd(*board, 1);
    ASSERT_EQ(run.end, BotRun::End::Win) << run.failure;
    UIWin* win = play().WaitForWinPanel();
    ASSERT_NE(win, nullptr) << "the win panel opens";
    const int stars = board->star;
    EXPECT_GE(stars, 1);
    const int coinsWon = win->coinsWon();

    ASSERT_TRUE(play().NextFromWinPanel(*win, 2)) << "the map opens with level 2's pre-level panel";
    UILevelItem2* next = Playthrough::LevelButton(2);
    ASSERT_NE(next, nullptr) << "the map shows the first world's page";
    EXPECT_FALSE(next->isLock);
    EXPECT_TRUE(next->pulsing()) << "level 2 is the current level";
    UILevelItem2* won = Playthrough::LevelButton(1);
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->star, stars);

    auto saved = Playthrough::SavedRecord(dataFolder());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelProgress, 2);
    EXPECT_EQ(saved->levelStarList.at(0), stars);
    EXPECT_EQ(saved->coinCount, coinsBefore + coinsWon);
    EXPECT_EQ(saved->coinCount, GameDataManager::Instance->CoinCount());
    // the bot's boosters came out of the record, one each
    const int boostersLeft = saved->singleBoosterCount + saved->bombBoosterCount + saved->sameBoosterCount;
    EXPECT_EQ(boostersLeft, 15 - run.boostersUsed);
}

TEST_F(PlaythroughTest, ALaterLaunchGoesThroughTheMapAndAPreLevelBoosterToTheNextLevelsPanel) {
    // An earlier run won levels 1 to 29 and kept two line breakers for the start of a level.
    GameData before = Playthrough::RecordWithLevelsWon(30, 2);
    before.gameBeforeItemColRowBreaker = 2;
    Playthrough::WriteRecord(dataFolder(), before);
    NotFirstLaunch();
    Launch();
    ASSERT_TRUE(play().StartFromStartScreen()) << "the start screen stays until its play button";
    ASSERT_TRUE(play().OpenWorld(0));
    ASSERT_TRUE(play().OpenLevelFromMap(30)) << "the current level's button opens its pre-level panel";
    ASSERT_TRUE(play().PickPreLevelBooster(0));
    Board* board = play().PlayFromPreLevelPanel();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(LevelLoader::Instance->level, 30);
    // The picked breaker is placed on the board and taken out of the record.
    ASSERT_TRUE(play().Until([] { return GameDataManager::Instance->GameBeforeItemColRowBreaker() == 1; }, 4));
    const int coinsBefore = GameDataManager::Instance->CoinCount();

    const BotRun run = play().PlayToEnd(*board, 5);
    ASSERT_EQ(run.end, BotRun::End::Win) << run.failure;
    UIWin* win = play().WaitForWinPanel();
    ASSERT_NE(win, nullptr);
    const int stars = board->star;
    const int coinsWon = win->coinsWon();
    ASSERT_TRUE(play().NextFromWinPanel(*win, 31));

    auto saved = Playthrough::SavedRecord(dataFolder());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelProgress, 31);
    EXPECT_EQ(saved->levelStarList.at(29), stars);
    EXPECT_EQ(saved->levelStarList.at(28), 2) << "the earlier levels keep their stars";
    EXPECT_EQ(saved->gameBeforeItemColRowBreaker, 1);
    EXPECT_EQ(saved->coinCount, coinsBefore + coinsWon);
    EXPECT_EQ(saved->singleBoosterCount + saved->bombBoosterCount + saved->sameBoosterCount, 15 - run.boostersUsed);
}

} // namespace
