// The map offers the levels the game ships: the game's settings have the record's manager count
// the level texts from level 1 up to the first missing one, after the record is read.
#include "data/level/ConfigReader.h"
#include "data/player/PlayerTestSupport.h"

using namespace playertest;

namespace {

class ShippedLevelsTest : public PlayerFixture {};

TEST_F(ShippedLevelsTest, CountingStopsAtTheFirstMissingLevel) {
    EXPECT_EQ(ConfigReader::CountConsecutiveLevels(false, 3000), 33);
    EXPECT_EQ(ConfigReader::CountConsecutiveLevels(false, 10), 10);
    WriteResource("Levels/TestScreens/level_001_001.txt", "x");
    WriteResource("Levels/TestScreens/level_001_002.txt", "x");
    WriteResource("Levels/TestScreens/level_001_004.txt", "x");
    EXPECT_EQ(ConfigReader::CountConsecutiveLevels(true, 3000), 2);
}

TEST_F(ShippedLevelsTest, TheManagerTakesTheCountOnlyWhereItsSettingsSaySo) {
    EXPECT_EQ(CreateManager()->totalLevelNum, 3000);  // tests and tools keep the full map
    GameDataManager* m = RestartWithManager({{"countShippedLevels", true}});
    EXPECT_EQ(m->totalLevelNum, 33);
}

TEST_F(ShippedLevelsTest, ARecordWithProgressBeyondTheShippedLevelsStillReads) {
    GameDataManager* m = CreateManager();
    m->SetLevelProgress(50);
    m->SetCoinCount(4321);
    m = RestartWithManager({{"countShippedLevels", true}});
    EXPECT_EQ(m->LevelProgress(), 50);
    EXPECT_EQ(m->CoinCount(), 4321);
    EXPECT_EQ(m->totalLevelNum, 33);
    EXPECT_EQ(m->saveLevelLimit, 3000);
    // Saves keep it too: the record is held to the full map, not to the levels shipped.
    m->SetCoinCount(5000);
    m->SetLevelProgress(60);
    EXPECT_EQ(m->LevelProgress(), 60);
    m = RestartWithManager({{"countShippedLevels", true}});
    EXPECT_EQ(m->LevelProgress(), 60);
    EXPECT_EQ(m->CoinCount(), 5000);
    EXPECT_FALSE(std::filesystem::exists(SavePath().string() + ".corrupt-1"));
}

} // namespace
