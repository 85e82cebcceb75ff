/*
 * Plays whole scenarios against a GameRun, so one scenario serves both the headless and the window
 * fixture. What a scenario needs from an earlier run (record, prefs, changed level files, clock)
 * is put in place before Launch, because the game reads it as it starts. Control then goes through
 * the Playthrough's taps, keys and bot, while checks compare the live managers with the record
 * read back from the save file. A failed ASSERT returns from the scenario, so later steps can use
 * the pointers checked above them. KilledMidLevel runs its test a second time in a child process,
 * which plays until the parent kills it.
 */
#include "support/Playthroughs.h"

#include "support/ChildProcess.h"

#include "board/controller/Board.h"
#include "data/level/ConfigReader.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameClock.h"
#include "data/player/GameDataManager.h"
#include "data/player/InitScript.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "foundation/ui/UIManager.h"
#include "screens/map/UIChest.h"
#include "screens/map/UILevelItem2.h"
#include "screens/map/UISelectLevel.h"
#include "screens/panels/PanelKit.h"
#include "screens/panels/UIFailed.h"
#include "screens/panels/UIOutOfMove.h"
#include "screens/panels/UIPause.h"
#include "screens/panels/UIWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>

namespace testsupport::playthroughs {

namespace {
// A later launch: the very first one (straight into level 1) is behind the player.
void NotFirstLaunch() {
    // FirstLaunch reads this key with a default of 1, so an absent key counts as a first launch
    // and the 0 has to be written out.
    engine::Prefs::SetInt("FIRST_TIME_OPEN", 0);
    // Saved to disk and not just set: in KilledMidLevel another process loads these prefs from the
    // data folder.
    engine::Prefs::Save();
}

// Level 2 as a level of two moves and targets no one meets in them: every play of it is a loss.
void LevelTwoOfTwoMoves(GameRun& g) {
    // Reads the shipped text, edits it in memory and hands it to WriteResource under the same
    // relative path. The shipped file itself is not touched.
    std::ifstream in(engine::Paths::PackedResourcesFolder() / "Levels/Screens/level_001_002.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A value stands between two equal tags. Only the opening tag has digits after it, so
    // "[moves_total]25[moves_total]" becomes "[moves_total]2[moves_total]" and the closing tag
    // stays.
    text = std::regex_replace(text, std::regex(R"(\[moves_total\]\d+)"), "[moves_total]2");
    // $1 puts the matched target name back, so "[target_s1]20" becomes "[target_s1]300". Each
    // target with a one-digit number is raised, one of 0 included.
    text = std::regex_replace(text, std::regex(R"(\[(target_s\d)\]\d+)"), "[$1]300");
    // Proves that the replacement took place; a file that did not open gives an empty text and
    // fails here too. The ASSERT leaves this helper only, so the scenario checks the board's two
    // moves again for itself.
    ASSERT_NE(text.find("[moves_total]2[moves_total]"), std::string::npos);
    g.WriteResource("Levels/Screens/level_001_002.txt", text);
}

// A shipped level with its board and targets as shipped, and room enough for the bot to win it
// whatever the seed.
void LevelWithRoomToWin(GameRun& g, int level) {
    // One name serves for reading and writing, so the edited copy lies at the path the game asks
    // for.
    const std::string name = ConfigReader::LevelFileName(level) + ".txt";
    std::ifstream in(engine::Paths::PackedResourcesFolder() / "Levels/Screens" / name);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty()) << name;
    text = std::regex_replace(text, std::regex(R"(\[moves_total\]\d+)"), "[moves_total]99");
    // A level without a time limit has no match here and keeps its text unchanged.
    text = std::regex_replace(text, std::regex(R"(\[time_total\]\d+)"), "[time_total]900");
    g.WriteResource("Levels/Screens/" + name, text);
}
} // namespace

// Writes no record and no prefs, so the game starts from an empty data folder. The path is board,
// win panel, map; the saved record is then checked against values noted along the way.
void FirstLaunch(GameRun& g) {
    g.Launch();
    Board* board = g.play().WaitForBoard();
    ASSERT_NE(board, nullptr) << "the first launch opens level 1 without the map";
    EXPECT_EQ(LevelLoader::Instance->level, 1);
    // Noted before the level is played, since the win adds to it; the saved count must be this
    // plus the win panel's coins.
    const int coinsBefore = GameDataManager::Instance->CoinCount();

    const BotRun run = g.play().PlayToEnd(*board, 1);
    ASSERT_EQ(run.end, BotRun::End::Win) << run.failure;
    UIWin* win = g.play().WaitForWinPanel();
    ASSERT_NE(win, nullptr) << "the win panel opens";
    // Stars and coins are copied while the play scene is up. NextFromWinPanel goes on to the map,
    // and neither the board nor the win panel is read after that.
    const int stars = board->star;
    EXPECT_GE(stars, 1);
    const int coinsWon = win->coinsWon();
    // The level's purse lives in the top bar: without one in the scene the win brings no coins.
    if (board->topUI) {
        EXPECT_GE(coinsWon, 20);
    }

    ASSERT_TRUE(g.play().NextFromWinPanel(*win, 2)) << "the map opens with level 2's pre-level panel";
    UILevelItem2* next = Playthrough::LevelButton(2);
    ASSERT_NE(next, nullptr) << "the map shows the first world's page";
    EXPECT_FALSE(next->isLock);
    EXPECT_TRUE(next->pulsing()) << "level 2 is the current level";
    UILevelItem2* won = Playthrough::LevelButton(1);
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->star, stars);

    auto saved = Playthrough::SavedRecord(g.data());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelProgress, 2);
    // The list is indexed by level minus one: level 1 is at 0. at() throws on a list that is too
    // short instead of reading past it.
    EXPECT_EQ(saved->levelStarList.at(0), stars);
    EXPECT_EQ(saved->coinCount, coinsBefore + coinsWon);
    // The line above checks the sum; this one checks that the file holds what the running game
    // holds, so a change that was not saved shows up.
    EXPECT_EQ(saved->coinCount, GameDataManager::Instance->CoinCount());
    // The default of 1 makes an unwritten key fail the check.
    EXPECT_EQ(engine::Prefs::GetInt("FIRST_TIME_OPEN", 1), 0) << "the next launch stays on the start screen";
    // the bot's boosters came out of the record, one each
    const int boostersLeft = saved->singleBoosterCount + saved->bombBoosterCount + saved->sameBoosterCount;
    // The three counts add up to 15 in a new record. A bot that used 3 boosters must leave 12,
    // whichever kinds it took.
    EXPECT_EQ(boostersLeft, 15 - run.boostersUsed);
}

// Takes the long way to a level (start screen, world card, page, pre-level panel), where
// FirstLaunch lands on the board at once.
void LaterLaunch(GameRun& g) {
    // An earlier run won levels 1 to 29 and kept two line breakers for the start of a level.
    GameData before = Playthrough::RecordWithLevelsWon(30, 2);
    // Two and not one, so that a correct spend leaves 1 and can be told from a count that was
    // simply cleared.
    before.gameBeforeItemColRowBreaker = 2;
    Playthrough::WriteRecord(g.data(), before);
    NotFirstLaunch();
    g.Launch();
    ASSERT_TRUE(g.play().StartFromStartScreen()) << "the start screen stays until its play button";
    ASSERT_TRUE(g.play().OpenWorld(0));
    ASSERT_TRUE(g.play().OpenLevelFromMap(30)) << "the current level's button opens its pre-level panel";
    ASSERT_TRUE(g.play().PickPreLevelBooster(0));
    Board* board = g.play().PlayFromPreLevelPanel();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(LevelLoader::Instance->level, 30);
    // The picked breaker is placed on the board and taken out of the record.
    ASSERT_TRUE(g.play().Until([] { return GameDataManager::Instance->GameBeforeItemColRowBreaker() == 1; }, 4));
    const int coinsBefore = GameDataManager::Instance->CoinCount();

    const BotRun run = g.play().PlayToEnd(*board, 3);
    ASSERT_EQ(run.end, BotRun::End::Win) << run.failure;
    UIWin* win = g.play().WaitForWinPanel();
    ASSERT_NE(win, nullptr);
    const int stars = board->star;
    const int coinsWon = win->coinsWon();
    // Compared before the next button is tapped, while the board and its score still exist.
    EXPECT_EQ(engine::Prefs::GetInt("BEST_LEVEL_30", 0), board->score()) << "the best score is kept";
    ASSERT_TRUE(g.play().NextFromWinPanel(*win, 31));

    auto saved = Playthrough::SavedRecord(g.data());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelProgress, 31);
    // Index 29 is level 30, just won; index 28 is level 29, which holds the 2 stars the record was
    // written with.
    EXPECT_EQ(saved->levelStarList.at(29), stars);
    EXPECT_EQ(saved->levelStarList.at(28), 2) << "the earlier levels keep their stars";
    EXPECT_EQ(saved->gameBeforeItemColRowBreaker, 1);
    EXPECT_EQ(saved->coinCount, coinsBefore + coinsWon);
    EXPECT_EQ(saved->singleBoosterCount + saved->bombBoosterCount + saved->sameBoosterCount, 15 - run.boostersUsed);
}

// One play of level 2 with two losses: the first is bought back with coins, the second is given
// up, and a replay follows. The changed level is written before Launch, so that it is there when
// the level loads.
void LossRevivedThenFailed(GameRun& g) {
    LevelTwoOfTwoMoves(g);
    Playthrough::WriteRecord(g.data(), Playthrough::RecordWithLevelsWon(2, 3));
    NotFirstLaunch();
    g.Launch();
    ASSERT_TRUE(g.play().StartFromStartScreen());
    ASSERT_TRUE(g.play().OpenWorld(0));
    ASSERT_TRUE(g.play().OpenLevelFromMap(2));
    Board* board = g.play().PlayFromPreLevelPanel();
    ASSERT_NE(board, nullptr);
    // Shows that the game loaded the changed level and not the shipped one; the losses below
    // depend on it.
    ASSERT_EQ(board->MoveLeft(), 2);

    BotRun run = g.play().PlayToEnd(*board, 4);
    ASSERT_EQ(run.end, BotRun::End::Loss) << run.failure;
    UIOutOfMove* out = g.play().WaitForOutOfMovesPanel();
    ASSERT_NE(out, nullptr) << "every loss opens the out-of-moves panel first";
    // Copied, because currentPrice on the same panel has gone up by the second loss and is
    // compared with this.
    const int price = out->currentPrice;
    const int coins = GameDataManager::Instance->CoinCount();
    ASSERT_GT(price, 0);
    // The revive is paid in coins, so the purse must cover the price before the tap can mean
    // anything.
    ASSERT_GE(coins, price);
    ASSERT_TRUE(g.play().Tap(Playthrough::Child(out->gameObject(), "Content/GroupButton/ButtonBuy"))) << "the coin revive";
    // The tap only starts the revive. The board is polled until it takes input again, since the
    // bot cannot play on before that.
    ASSERT_TRUE(g.play().Until([&g, board] { return g.play().Bot(*board).TakesInput(); }, 3)) << "the revive gives moves back";
    EXPECT_EQ(board->MoveLeft(), 5);
    EXPECT_EQ(GameDataManager::Instance->CoinCount(), coins - price);

    // run is overwritten by the second play, so the first play's count is kept for the booster sum
    // at the end.
    const int boostersBefore = run.boostersUsed;
    run = g.play().PlayToEnd(*board, 4);
    ASSERT_EQ(run.end, BotRun::End::Loss) << run.failure;
    // The same panel object has to come back, so out stays valid for the price and close button
    // below.
    ASSERT_EQ(g.play().WaitForOutOfMovesPanel(), out) << "the second loss opens it again";
    EXPECT_GT(out->currentPrice, price) << "a second revive costs more";
    ASSERT_TRUE(g.play().Tap(Playthrough::Child(out->gameObject(), "Content/ButtonClose")));
    UIFailed* failed = panelkit::FindInScene<UIFailed>();
    ASSERT_NE(failed, nullptr);
    // Finding the object does not mean the panel is open, so its activity in the hierarchy is
    // waited for.
    ASSERT_TRUE(g.play().Until([failed] { return failed->gameObject()->activeInHierarchy(); }, 3)) << "closed without a revive: failed";
    // About 60 frames at 1/30 second or 30 at 1/15. Tap needs the button drawn on the screen and
    // returns false otherwise.
    g.play().Seconds(2);

    ASSERT_TRUE(g.play().Tap(Playthrough::Child(failed->gameObject(), "Content/ButtonReplay")));
    ASSERT_TRUE(g.play().Until([] { return Playthrough::PreLevelPanelOf(2); }, 3)) << "replay: the pre-level panel over the board";
    // The replay asks for the level again without going through the map.
    EXPECT_EQ(Playthrough::Scene(), "Play");
    g.play().Seconds(0.8f);
    Board* again = g.play().PlayFromPreLevelPanel();
    ASSERT_NE(again, nullptr) << "a fresh play of the level";
    // Back to 2: the moves the revive gave do not carry over into the new play.
    EXPECT_EQ(again->MoveLeft(), 2);

    auto saved = Playthrough::SavedRecord(g.data());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelProgress, 2) << "a loss wins nothing";
    // Index 1 is level 2. The record was written with progress 2, which wins level 1 alone, so
    // this entry must still be 0.
    EXPECT_EQ(saved->levelStarList.at(1), 0);
    EXPECT_EQ(saved->coinCount, coins - price) << "the revive was paid once";
    EXPECT_EQ(saved->lifeAmount, 4) << "the failed panel takes a life";
    // Both plays of the lost board count: with 4 boosters used and then 3, the record keeps 15 - 4
    // - 3 = 8. The replayed board is opened but not played.
    EXPECT_EQ(saved->singleBoosterCount + saved->bombBoosterCount + saved->sameBoosterCount, 15 - boostersBefore - run.boostersUsed);
}

// The reward day goes from 1 in the written record to 2 on the first map and 3 after midnight. The
// clock is moved by hand; the frames played do not bring the new day.
void PauseHomeOnANewDay(GameRun& g) {
    // Day 1 of the rewards was taken on an earlier day.
    GameData before = Playthrough::RecordWithLevelsWon(3, 3);
    before.dailyRewardDays = 1;
    Playthrough::WriteRecord(g.data(), before);
    NotFirstLaunch();
    // Replaces the fixture's morning hour and must come before Launch, because the first map
    // already books the day.
    GameClock::SetNow(GameClock::MakeDateTime(2026, 12, 26, 23, 50));
    g.Launch();
    ASSERT_TRUE(g.play().StartFromStartScreen());
    // Gives a reward panel time to open; checked at once, its absence would prove nothing.
    g.play().Seconds(1);
    EXPECT_EQ(Playthrough::Panel(UIType::DailyReward), nullptr) << "no reward before a level was played";
    EXPECT_EQ(GameDataManager::Instance->DailyRewardDays(), 2) << "the day's first map moves the reward day on";
    // Read before midnight, as the base for the one day added later.
    const int loginDays = InitScript::GetContinuousLoginDays();
    ASSERT_TRUE(g.play().OpenWorld(0));
    ASSERT_TRUE(g.play().OpenLevelFromMap(2));
    Board* board = g.play().PlayFromPreLevelPanel();
    ASSERT_NE(board, nullptr);
    BotSwap move;
    std::mt19937 pick(9);
    ASSERT_TRUE(g.play().Bot(*board).ChooseMove(pick, move));
    // A single move, so that a level has been played but is left unfinished. The wait after it
    // lets the board come to rest before the back key is pressed.
    g.play().Bot(*board).Play(move);
    ASSERT_TRUE(g.play().Bot(*board).WaitStill(20));

    ASSERT_TRUE(g.play().PauseWithBackKey());
    // Midnight passes while the game stands paused.
    GameClock::SetNow(GameClock::MakeDateTime(2026, 12, 27, 0, 5));
    UIPause* pause = panelkit::FindInScene<UIPause>();
    ASSERT_TRUE(g.play().Tap(Playthrough::Child(pause->gameObject(), "Content/ButtonHome")));
    // Both conditions are needed: the scene name tells that the map is there, the panel that the
    // reward opened on it.
    ASSERT_TRUE(g.play().Until([] { return Playthrough::Scene() == "LevelSelect" && Playthrough::Panel(UIType::DailyReward); }, 5))
        << "back from the level on a new day: the daily reward";
    EXPECT_EQ(GameDataManager::Instance->DailyRewardDays(), 3);
    EXPECT_EQ(InitScript::GetContinuousLoginDays(), loginDays + 1) << "the map was opened the day before too";
    g.play().Seconds(1);
    // Read with the reward panel open but not yet collected, so the 2000 coins have to come from
    // the tap on its button.
    const int coins = GameDataManager::Instance->CoinCount();
    ASSERT_TRUE(g.play().Tap(Playthrough::Child(Playthrough::Panel(UIType::DailyReward), "Content/ButtonClose"))) << "collect";
    ASSERT_TRUE(g.play().Until([] { return Playthrough::Panel(UIType::VideoReward) != nullptr; }, 2)) << "what the day gave";
    EXPECT_EQ(GameDataManager::Instance->CoinCount(), coins + 2000) << "day 3 gives 2000 coins";

    auto saved = Playthrough::SavedRecord(g.data());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->dailyRewardDays, 3);
    EXPECT_EQ(saved->coinCount, coins + 2000);
    EXPECT_EQ(saved->lifeAmount, 4) << "leaving a level from the pause takes a life";
    EXPECT_EQ(saved->levelProgress, 3);
    EXPECT_EQ(saved->levelStarList.at(1), 3) << "the level left keeps its stars";
}

// Wins the last level of the first world and follows the change of world through the map page, the
// world cards, the chests and the record.
void IntoTheSecondWorld(GameRun& g) {
    LevelWithRoomToWin(g, 300);
    // Levels 1 to 299 won, and every chest of the first world claimed.
    GameData before = Playthrough::RecordWithLevelsWon(300, 2);
    // With every existing task claimed, the level chest has nothing to hand out and can point at
    // the next target, 320.
    for (auto& task : before.playerLevelTaskDatas) task.claimed = true;
    Playthrough::WriteRecord(g.data(), before);
    NotFirstLaunch();
    // The day's login reward already taken: it would open over the map on the way back.
    InitScript::SetLaunchGameSomeday(GameClock::Today());
    InitScript::SetLoginRewardLaunch(1);
    g.Launch();
    ASSERT_TRUE(g.play().StartFromStartScreen());
    ASSERT_TRUE(g.play().OpenWorld(0));
    ASSERT_TRUE(g.play().OpenLevelFromMap(300)) << "the first world's last page";
    Board* board = g.play().PlayFromPreLevelPanel();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(LevelLoader::Instance->level, 300);
    const BotRun run = g.play().PlayToEnd(*board, 5);
    ASSERT_EQ(run.end, BotRun::End::Win) << run.failure;
    UIWin* win = g.play().WaitForWinPanel();
    ASSERT_NE(win, nullptr);
    const int stars = board->star;

    ASSERT_TRUE(g.play().NextFromWinPanel(*win, 301)) << "the map opens with level 301's pre-level panel";
    UISelectLevel* map = engine::FindObjectOfType<UISelectLevel>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->pageViewShown());
    // Worlds hold 300 levels and are counted from 0: level 301 gives (301 - 1) / 300 = 1.
    EXPECT_EQ(map->CurLevelGroupIndex(), 1) << "the second world";
    EXPECT_EQ(map->CurSmallGroupIndex(), 0) << "its first page";
    UILevelItem2* next = Playthrough::LevelButton(301);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->pulsing()) << "level 301 is the current level";
    EXPECT_TRUE(Playthrough::Drawn(next->gameObject())) << "on the page shown";
    // Buttons are looked up by level number, so a null here means the first world's page was
    // replaced and not just moved aside.
    EXPECT_EQ(Playthrough::LevelButton(300), nullptr) << "the first world's buttons are gone";

    // The pre-level panel closed with the back key, the return button shows the world view.
    g.play().PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(g.play().Until([] { return Playthrough::Panel(UIType::LevelInfo) == nullptr; }, 2));
    // The panel has already left the registry; the extra time passes before the return button
    // under it is tapped.
    g.play().Seconds(0.6f);
    ASSERT_TRUE(g.play().Tap(engine::GameObject::Find("CanvasUI2/PanelTop/ButtonReturn")));
    ASSERT_TRUE(g.play().Until([map] { return !map->pageViewShown(); }, 2));
    // Adding 299 rounds the division up: 600 levels give 2 cards, 601 give 3, so a world that is
    // not full still has its card.
    ASSERT_EQ(map->listBigLevelGameObjects.size(), static_cast<size_t>((ConfigReader::CountConsecutiveLevels(false, 3000) + 299) / 300))
        << "a world card for each 300 levels shipped";
    // An ASSERT, because the cards at index 1 and 2 are read below and a shorter list would be
    // read past its end.
    ASSERT_GE(map->listBigLevelGameObjects.size(), 3u);
    engine::GameObject* second = map->listBigLevelGameObjects[1].get();
    engine::GameObject* first = map->listBigLevelGameObjects[0].get();
    EXPECT_TRUE(Playthrough::Drawn(Playthrough::Child(second, "ImageGroup"))) << "the second world's card is shown";
    EXPECT_FALSE(Playthrough::Drawn(Playthrough::Child(first, "ImageGroup")));
    EXPECT_EQ(Playthrough::TextOf(second, "Level_Title_Text"), "Jelly Lake");
    EXPECT_FALSE(Playthrough::Child(second, "button_group_lock")->activeSelf()) << "and open";
    EXPECT_TRUE(Playthrough::Child(map->listBigLevelGameObjects[2].get(), "button_group_lock")->activeSelf())
        << "the third world stays locked";
    // The highlight marks a world by hanging under that world's dot; index 1 is the second world.
    EXPECT_EQ(map->objImgActiveDotlevelGroup->transform()->parent(), map->levelGroupDots[1]->transform());

    UIChest* levelChest = nullptr;
    // The scene holds more than one kind of chest; the blue one is the level chest. Should there
    // be several, the last one found is kept.
    for (UIChest* chest : engine::FindObjectsOfType<UIChest>())
        if (chest->isBlueChest) levelChest = chest;
    ASSERT_NE(levelChest, nullptr);
    // Level targets lie 20 apart. With 300 reached and claimed, the next is 320.
    EXPECT_EQ(levelChest->currentTargetLevel(), 320) << "the level chest goes on in the second world";
    EXPECT_EQ(levelChest->textChestTarget->text, "320");
    EXPECT_FALSE(levelChest->toBeClaimed);
    ASSERT_TRUE(g.play().Tap(levelChest->gameObject()));
    ASSERT_TRUE(g.play().Until([] { return Playthrough::Panel(UIType::GiftboxTip) != nullptr; }, 2));
    EXPECT_NE(Playthrough::TextOf(Playthrough::Panel(UIType::GiftboxTip), "Content/TextContentBlue").find("Level 320"), std::string::npos);

    auto saved = Playthrough::SavedRecord(g.data());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelProgress, 301);
    EXPECT_EQ(saved->levelStarList.at(299), stars);
    // The task at index i has the target (i + 1) * 20: index 15 gives 320, index 29 gives 600. The
    // 15 tasks up to level 300 are followed by 15 for the second world.
    ASSERT_EQ(saved->playerLevelTaskDatas.size(), 30u) << "the second world's chests are booked";
    EXPECT_EQ(saved->playerLevelTaskDatas[15], PlayerLevelTaskData(320, false));
    EXPECT_EQ(saved->playerLevelTaskDatas[29], PlayerLevelTaskData(600, false));
    EXPECT_EQ(engine::Prefs::GetInt("lastPlayedLevelNumber", 0), 301) << "the next start opens the second world";
}

// Gives "Suite.Name", the form that --gtest_filter takes, so KilledMidLevel can start just this
// test in its child. Outside a running test there is no info and the result is empty.
std::string RunningTestName() {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    return t ? std::string(t->test_suite_name()) + "." + t->name() : std::string();
}

namespace {
// What the doomed game tells the test, one line each, the moment it is booked.
void Tell(const std::string& what) {
    // The newline in front ends any half-written line of other output, so that the message stands
    // on a line of its own for WaitForLine.
    std::printf("\n%s\n", what.c_str());
    // Output into a pipe is buffered, and a killed process does not flush it. Without this the
    // test could wait for a line that never leaves the child.
    std::fflush(stdout);
}

// The doomed game: level 30 with a pre-level breaker, a hammer on the board, then moves until
// the test kills it.
void PlayUntilKilled(GameRun& g) {
    // Writes no record of its own: it plays on the one the parent test put in the shared data
    // folder.
    g.Launch();
    ASSERT_TRUE(g.play().StartFromStartScreen());
    ASSERT_TRUE(g.play().OpenWorld(0));
    ASSERT_TRUE(g.play().OpenLevelFromMap(30));
    ASSERT_TRUE(g.play().PickPreLevelBooster(0));
    Board* board = g.play().PlayFromPreLevelPanel();
    ASSERT_NE(board, nullptr);
    // The count going from 1 to 0 is waited for first, so the message is told only once the
    // breaker is spent.
    ASSERT_TRUE(g.play().Until([] { return GameDataManager::Instance->GameBeforeItemColRowBreaker() == 0; }, 4));
    Tell("booked: breaker");
    BoardBot bot = g.play().Bot(*board);
    ASSERT_TRUE(bot.WaitStill(20));
    std::mt19937 pick(3);
    // Hammers are the only boosters the record holds.
    ASSERT_TRUE(bot.UseBooster(pick));
    ASSERT_EQ(GameDataManager::Instance->SingleBoosterCount(), 1);
    Tell("booked: hammer");
    // The limit and Ended() let the process finish by itself if no one kills it. A break also just
    // ends the run; the test then does not get its line and prints the child's tail.
    for (int move = 1; move <= 200 && !bot.Ended(); ++move) {
        if (!bot.WaitStill(20)) break;
        BotSwap swap;
        if (!bot.TakesInput() || !bot.ChooseMove(pick, swap)) break;
        bot.Play(swap);
        // Only three frames after the swap, not a wait for stillness, so the message goes out
        // early in a move and the kill falls in the middle of play.
        g.play().Frames(3);
        Tell("moved: " + std::to_string(move));
    }
}
} // namespace

// Runs in two roles. Without childEnv it is the test: it writes the record, starts itself as a
// child, kills it and checks what is left. With childEnv it is the child and only plays.
void KilledMidLevel(GameRun& g, const std::string& test) {
    // getenv gives null for an unset variable, so the pointer is tested before its first
    // character; a variable set to nothing counts as unset.
    if (const char* folder = std::getenv(childEnv); folder && *folder) {
        // This run is the doomed game: the test's data folder is its own.
        engine::Paths::SetUserDataFolder(folder);
        // After the folder is changed, never before: the reload has to read the parent's prefs,
        // where the first launch is already marked as passed.
        engine::Prefs::Reload();
        PlayUntilKilled(g);
        // Ends the child's part here; going on would make it write the record anew and start a
        // child of its own.
        return;
    }
    GameData before = Playthrough::RecordWithLevelsWon(30, 3);
    // Small counts make each spend visible: the breaker goes from 1 to 0, the hammers from 2 to 1.
    before.gameBeforeItemColRowBreaker = 1;
    before.singleBoosterCount = 2;
    before.bombBoosterCount = 0;
    before.sameBoosterCount = 0;
    Playthrough::WriteRecord(g.data(), before);
    NotFirstLaunch();
    {
        // The same test program, filtered to this one test, with the data folder passed through
        // the environment. The block ends the child object's life before the record is read.
        ChildProcess game(ChildProcess::SelfProgram(), {"--gtest_filter=" + test}, {{childEnv, g.data().string()}});
        ASSERT_TRUE(game.ok());
        // The kill waits for both messages: the hammer must be booked, and two moves begun, before
        // the saved counts below say anything.
        ASSERT_TRUE(game.WaitForLine("booked: hammer")) << game.Tail();
        ASSERT_TRUE(game.WaitForLine("moved: 2")) << game.Tail();
        game.Kill();
        // A negative signal number means the child died by the kill; one that had ended by itself
        // would give its exit code here.
        EXPECT_EQ(game.Wait(), -SIGKILL);
    }
    auto kept = Playthrough::SavedRecord(g.data());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->gameBeforeItemColRowBreaker, 0) << "the breaker placed on the board stays spent";
    EXPECT_EQ(kept->singleBoosterCount, 1) << "the hammer used stays spent";
    EXPECT_EQ(kept->levelProgress, 30);
    EXPECT_EQ(kept->coinCount, before.coinCount);
    EXPECT_EQ(kept->levelStarList, before.levelStarList);

    // The game's own program starts on what the killed run left, and keeps it.
    {
        const std::vector<std::string> args = g.GameProgramArgs();
        // The real program gets the same data folder, and a cache inside it, so its run stays
        // within the test's own files.
        ChildProcess game(std::filesystem::path(TEST_GAME_PROGRAM).string(), args,
                          {{"GAME_DATA_DIR", g.data().string()}, {"XDG_CACHE_HOME", (g.data() / "cache").string()}});
        ASSERT_TRUE(game.ok());
        EXPECT_EQ(game.Wait(), 0) << game.Tail();
        // The closing line is looked for only when the run is headless; the window fixture passes
        // other arguments, and there the exit code is the check.
        if (std::find(args.begin(), args.end(), "--headless") != args.end()) {
            bool onStartScreen = false;
            // rfind with position 0 matches only at the start of the line, so the same words
            // further along do not count.
            for (const std::string& line : game.output()) onStartScreen |= line.rfind("Ran 90 frames headless in scene \"Splash\"", 0) == 0;
            EXPECT_TRUE(onStartScreen) << "the later start stays on the start screen: " << game.Tail();
        }
    }
    auto restarted = Playthrough::SavedRecord(g.data());
    ASSERT_TRUE(restarted);
    // Compared with the record read right after the kill, not the one first written, which still
    // had the breaker and the second hammer.
    EXPECT_TRUE(restarted->SameSavedFields(*kept)) << "a start changes nothing of the record";

    // And the player goes on where the killed run stood.
    g.Relaunch();
    g.Launch();
    ASSERT_TRUE(g.play().StartFromStartScreen());
    ASSERT_TRUE(g.play().OpenWorld(0));
    // The page is shown without opening the level, so that the button's pulse can be checked
    // first.
    ASSERT_TRUE(g.play().ShowPageOf(30));
    UILevelItem2* current = Playthrough::LevelButton(30);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->pulsing()) << "level 30 is still the current level";
    ASSERT_TRUE(g.play().OpenLevelFromMap(30));
    engine::GameObject* panel = Playthrough::Panel(UIType::LevelInfo);
    // The spent breaker is checked where the player sees it, on the panel's counter, and the
    // hammer in the live manager.
    EXPECT_EQ(Playthrough::TextOf(panel, "Content/SpecialItemContainer/ItemColRow/ImageNumber/Text"), "0");
    EXPECT_EQ(GameDataManager::Instance->SingleBoosterCount(), 1);
}

} // namespace testsupport::playthroughs
