// The map offers the levels the game ships: the game's settings have the record's manager count
// the level texts from level 1 up to the first missing one, after the record is read. The count
// comes from the level folder's listing: the game reads no level text to start.
#include "data/level/ConfigReader.h"
#include "data/player/PlayerTestSupport.h"

using namespace playertest;

namespace {

class ShippedLevelsTest : public PlayerFixture {};

TEST_F(ShippedLevelsTest, TheGameShipsWholeWorldsOfLevels) {
    // The generator writes the map world by world (scripts/verify-levels checks all 3000 ship).
    const int shipped = ConfigReader::CountConsecutiveLevels(false, 3000);
    EXPECT_GE(shipped, 600);
    EXPECT_EQ(shipped % 300, 0);
    EXPECT_EQ(ConfigReader::CountConsecutiveLevels(false, 10), 10);
    const std::set<int> numbers = ConfigReader::LevelNumbers();
    EXPECT_EQ(numbers.size(), static_cast<size_t>(shipped)) << "no level beyond a gap";
    EXPECT_EQ(*numbers.rbegin(), shipped);
}

TEST_F(ShippedLevelsTest, CountingFindsTheLastLevelOfTheRun) {
    EXPECT_EQ(ConfigReader::CountConsecutiveLevels(true, 3000), 0);
    for (int n = 1; n <= 6; ++n) WriteResource("Levels/TestScreens/" + ConfigReader::LevelFileName(n) + ".txt", "x");
    EXPECT_EQ(ConfigReader::CountConsecutiveLevels(true, 3000), 6);
    EXPECT_EQ(ConfigReader::CountConsecutiveLevels(true, 4), 4);
    EXPECT_EQ(ConfigReader::CountConsecutiveLevels(true, 0), 0);
    // A level kept under another text extension the resources take counts as well.
    WriteResource("Levels/TestScreens/level_001_007.json", "x");
    EXPECT_EQ(ConfigReader::CountConsecutiveLevels(true, 3000), 7);
}

TEST_F(ShippedLevelsTest, OnlyTheNamesTheReaderAsksForAreLevels) {
    const struct {
        const char* name;
        int level;  // 0: not a level text
    } cases[] = {
        {"level_001_007.txt", 7},   {"level_001_123.txt", 123}, {"level_001_1234.txt", 1234}, {"level_001_3000.txt", 3000},
        {"level_001_0007.txt", 0},  {"level_001_7.txt", 0},     {"level_001_007.hide.txt", 0}, {"level_001_000.txt", 0},
        {"level_001_-01.txt", 0},   {"level_001_.txt", 0},      {"level_002_007.txt", 0},      {"level_001_007.txt.bak", 0},
        {"level_001_007", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConfigReader::LevelNumberOfFile(c.name).value_or(0), c.level);
    }
}

TEST_F(ShippedLevelsTest, TheManagerTakesTheCountOnlyWhereItsSettingsSaySo) {
    WriteResource("Levels/TestScreens/level_001_001.txt", "x");
    WriteResource("Levels/TestScreens/level_001_002.txt", "x");
    EXPECT_EQ(CreateManager({{"useTestScreen", true}})->totalLevelNum, 3000);  // tests and tools keep the full map
    GameDataManager* m = RestartWithManager({{"countShippedLevels", true}, {"useTestScreen", true}});
    EXPECT_EQ(m->totalLevelNum, 2);
    m = RestartWithManager({{"countShippedLevels", true}});
    EXPECT_EQ(m->totalLevelNum, ConfigReader::CountConsecutiveLevels(false, 3000));
    EXPECT_GE(m->totalLevelNum, 600);
}

TEST_F(ShippedLevelsTest, ARecordWithProgressBeyondTheShippedLevelsStillReads) {
    for (int n = 1; n <= 33; ++n) WriteResource("Levels/TestScreens/" + ConfigReader::LevelFileName(n) + ".txt", "x");
    const nlohmann::json shipping33 = {{"countShippedLevels", true}, {"useTestScreen", true}};
    GameDataManager* m = CreateManager({{"useTestScreen", true}});
    m->SetLevelProgress(50);
    m->SetCoinCount(4321);
    m = RestartWithManager(shipping33);
    EXPECT_EQ(m->LevelProgress(), 50);
    EXPECT_EQ(m->CoinCount(), 4321);
    EXPECT_EQ(m->totalLevelNum, 33);
    EXPECT_EQ(m->saveLevelLimit, 3000);
    // Saves keep it too: the record is held to the full map, not to the levels shipped.
    m->SetCoinCount(5000);
    m->SetLevelProgress(60);
    EXPECT_EQ(m->LevelProgress(), 60);
    m = RestartWithManager(shipping33);
    EXPECT_EQ(m->LevelProgress(), 60);
    EXPECT_EQ(m->CoinCount(), 5000);
    EXPECT_FALSE(std::filesystem::exists(SavePath().string() + ".corrupt-1"));
}

TEST_F(ShippedLevelsTest, TheLevelChestGoesOnWorldByWorld) {
    GameDataManager* m = CreateManager();
    ASSERT_EQ(m->PlayerLevelTaskData().size(), 15u);
    EXPECT_FALSE(m->AddLevelTasksThrough(300)) << "the first world's are there";
    ASSERT_TRUE(m->AddLevelTasksThrough(600));
    ASSERT_EQ(m->PlayerLevelTaskData().size(), 30u);
    EXPECT_EQ(m->PlayerLevelTaskData()[15], PlayerLevelTaskData(320, false));
    EXPECT_EQ(m->PlayerLevelTaskData().back(), PlayerLevelTaskData(600, false));
    EXPECT_FALSE(m->AddLevelTasksThrough(590));
    // No task past the map's last level.
    m->totalLevelNum = 650;
    ASSERT_TRUE(m->AddLevelTasksThrough(900));
    EXPECT_EQ(m->PlayerLevelTaskData().back().targetLevel, 640);
    m = RestartWithManager();
    EXPECT_EQ(m->PlayerLevelTaskData().size(), 32u) << "saved with the record";
}

TEST_F(ShippedLevelsTest, ARecordOfTheWholeMapWonStaysReadable) {
    GameDataManager* m = CreateManager();
    GameData d = GameData::NewRecord(3001);
    d.levelStarList.assign(3000, 3);
    m->gameData = d;
    ASSERT_TRUE(m->AddLevelTasksThrough(3000));
    for (auto& task : m->gameData.playerLevelTaskDatas) task.claimed = true;
    m->SetCoinCount(123456);
    m = RestartWithManager();
    EXPECT_EQ(m->LevelProgress(), 3001);
    EXPECT_EQ(m->CountTotalStars(), 9000);
    EXPECT_EQ(m->PlayerLevelTaskData().size(), 150u);
    EXPECT_TRUE(m->PlayerLevelTaskData().back().claimed);
    EXPECT_EQ(m->CoinCount(), 123456);
    EXPECT_FALSE(std::filesystem::exists(SavePath().string() + ".corrupt-1"));
}

} // namespace
