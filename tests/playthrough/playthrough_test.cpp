// The whole game played through on the headless engine, as a player plays it: taps and keys
// through the engine's input, the bot's moves on the board, game time stepped. Each play-through
// ends by reading the save file with the game's own reader.
#include "support/PlaythroughFixture.h"

#include "board/controller/Board.h"
#include "data/level/LevelLoader.h"
#include "data/player/InitScript.h"
#include "engine/Scene.h"
#include "foundation/ui/UIManager.h"
#include "screens/map/UILevelItem2.h"
#include "screens/panels/PanelKit.h"
#include "screens/panels/UIFailed.h"
#include "screens/panels/UIOutOfMove.h"
#include "screens/panels/UIPause.h"
#include "screens/panels/UIWin.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>

using namespace testsupport;

namespace {

class PlaythroughTest : public PlaythroughFixture {
protected:
    // Level 2 as a level of two moves and targets no one meets in them: every play of it is a loss.
    void LevelTwoOfTwoMoves() {
        std::ifstream in(std::filesystem::path(TEST_BINARY_DIR) / "resources/Levels/Screens/level_001_002.txt");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text = std::regex_replace(text, std::regex(R"(\[moves_total\]\d+)"), "[moves_total]2");
        text = std::regex_replace(text, std::regex(R"(\[(target_s\d)\]\d+)"), "[$1]300");
        ASSERT_NE(text.find("[moves_total]2[moves_total]"), std::string::npos);
        WriteResource("Levels/Screens/level_001_002.txt", text);
    }
};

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

TEST_F(PlaythroughTest, ALossRevivedForCoinsLostAgainFailsAndIsPlayedAgain) {
    LevelTwoOfTwoMoves();
    Playthrough::WriteRecord(dataFolder(), Playthrough::RecordWithLevelsWon(2, 3));
    NotFirstLaunch();
    Launch();
    ASSERT_TRUE(play().StartFromStartScreen());
    ASSERT_TRUE(play().OpenWorld(0));
    ASSERT_TRUE(play().OpenLevelFromMap(2));
    Board* board = play().PlayFromPreLevelPanel();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->MoveLeft(), 2);

    BotRun run = play().PlayToEnd(*board, 3);
    ASSERT_EQ(run.end, BotRun::End::Loss) << run.failure;
    UIOutOfMove* out = play().WaitForOutOfMovesPanel();
    ASSERT_NE(out, nullptr) << "every loss opens the out-of-moves panel first";
    const int price = out->currentPrice;
    const int coins = GameDataManager::Instance->CoinCount();
    ASSERT_GT(price, 0);
    ASSERT_GE(coins, price);
    ASSERT_TRUE(play().Tap(Playthrough::Child(out->gameObject(), "Content/GroupButton/ButtonBuy"))) << "the coin revive";
    ASSERT_TRUE(play().Until([this, board] { return play().Bot(*board).TakesInput(); }, 3)) << "the revive gives moves back";
    EXPECT_EQ(board->MoveLeft(), 5);
    EXPECT_EQ(GameDataManager::Instance->CoinCount(), coins - price);

    const int boostersBefore = run.boostersUsed;
    run = play().PlayToEnd(*board, 4);
    ASSERT_EQ(run.end, BotRun::End::Loss) << run.failure;
    ASSERT_EQ(play().WaitForOutOfMovesPanel(), out) << "the second loss opens it again";
    EXPECT_GT(out->currentPrice, price) << "a second revive costs more";
    ASSERT_TRUE(play().Tap(Playthrough::Child(out->gameObject(), "Content/ButtonClose")));
    UIFailed* failed = panelkit::FindInScene<UIFailed>();
    ASSERT_NE(failed, nullptr);
    ASSERT_TRUE(play().Until([failed] { return failed->gameObject()->activeInHierarchy(); }, 3)) << "closed without a revive: failed";
    play().Seconds(2);

    ASSERT_TRUE(play().Tap(Playthrough::Child(failed->gameObject(), "Content/ButtonReplay")));
    ASSERT_TRUE(play().Until([] { return Playthrough::PreLevelPanelOf(2); }, 3)) << "replay: the pre-level panel over the board";
    EXPECT_EQ(Playthrough::Scene(), "Play");
    play().Seconds(0.8f);
    Board* again = play().PlayFromPreLevelPanel();
    ASSERT_NE(again, nullptr) << "a fresh play of the level";
    EXPECT_EQ(again->MoveLeft(), 2);

    auto saved = Playthrough::SavedRecord(dataFolder());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelProgress, 2) << "a loss wins nothing";
    EXPECT_EQ(saved->levelStarList.at(1), 0);
    EXPECT_EQ(saved->coinCount, coins - price) << "the revive was paid once";
    EXPECT_EQ(saved->lifeAmount, 4) << "the failed panel takes a life";
    EXPECT_EQ(saved->singleBoosterCount + saved->bombBoosterCount + saved->sameBoosterCount, 15 - boostersBefore - run.boostersUsed);
}

TEST_F(PlaythroughTest, HomeFromThePauseOnANewDayOpensTheDailyReward) {
    // Day 1 of the rewards was taken on an earlier day.
    GameData before = Playthrough::RecordWithLevelsWon(3, 3);
    before.dailyRewardDays = 1;
    Playthrough::WriteRecord(dataFolder(), before);
    NotFirstLaunch();
    GameClock::SetNow(GameClock::MakeDateTime(2026, 12, 26, 23, 50));
    Launch();
    ASSERT_TRUE(play().StartFromStartScreen());
    play().Seconds(1);
    EXPECT_EQ(Playthrough::Panel(UIType::DailyReward), nullptr) << "no reward before a level was played";
    EXPECT_EQ(GameDataManager::Instance->DailyRewardDays(), 2) << "the day's first map moves the reward day on";
    const int loginDays = InitScript::GetContinuousLoginDays();
    ASSERT_TRUE(play().OpenWorld(0));
    ASSERT_TRUE(play().OpenLevelFromMap(2));
    Board* board = play().PlayFromPreLevelPanel();
    ASSERT_NE(board, nullptr);
    BotSwap move;
    std::mt19937 pick(9);
    ASSERT_TRUE(play().Bot(*board).ChooseMove(pick, move));
    play().Bot(*board).Play(move);
    ASSERT_TRUE(play().Bot(*board).WaitStill(20));

    ASSERT_TRUE(play().PauseWithBackKey());
    // Midnight passes while the game stands paused.
    GameClock::SetNow(GameClock::MakeDateTime(2026, 12, 27, 0, 5));
    UIPause* pause = panelkit::FindInScene<UIPause>();
    ASSERT_TRUE(play().Tap(Playthrough::Child(pause->gameObject(), "Content/ButtonHome")));
    ASSERT_TRUE(play().Until([] { return Playthrough::Scene() == "LevelSelect" && Playthrough::Panel(UIType::DailyReward); }, 5))
        << "back from the level on a new day: the daily reward";
    EXPECT_EQ(GameDataManager::Instance->DailyRewardDays(), 3);
    EXPECT_EQ(InitScript::GetContinuousLoginDays(), loginDays + 1) << "the map was opened the day before too";
    play().Seconds(1);
    const int coins = GameDataManager::Instance->CoinCount();
    ASSERT_TRUE(play().Tap(Playthrough::Child(Playthrough::Panel(UIType::DailyReward), "Content/ButtonClose"))) << "collect";
    ASSERT_TRUE(play().Until([] { return Playthrough::Panel(UIType::VideoReward) != nullptr; }, 2)) << "what the day gave";
    EXPECT_EQ(GameDataManager::Instance->CoinCount(), coins + 2000) << "day 3 gives 2000 coins";

    auto saved = Playthrough::SavedRecord(dataFolder());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->dailyRewardDays, 3);
    EXPECT_EQ(saved->coinCount, coins + 2000);
    EXPECT_EQ(saved->lifeAmount, 4) << "leaving a level from the pause takes a life";
    EXPECT_EQ(saved->levelProgress, 3);
    EXPECT_EQ(saved->levelStarList.at(1), 3) << "the level left keeps its stars";
}

} // namespace
