/*
 * Checks how LevelModel turns a text of bracketed sections into board layers, targets, star scores
 * and tutorial data, and which texts it refuses. The tests build a text with LevelText and
 * Section, read it into a model, and compare flat layers that run row by row from the top, while
 * points in the text count rows from the bottom. Several outcomes depend on the order in which
 * layers, tools and targets are applied, or on values that an earlier read left in the model.
 * Tests that check drawn values seed engine::Random before the read. Broken texts are the
 * parameters of one test and must end in a LevelFormatError that names the trouble.
 */
#include "LevelTextBuilder.h"

#include "data/level/ConfigReader.h"
#include "data/level/LevelModel.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "support/EngineFixture.h"

#include "engine/Paths.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

namespace {
using leveltest::LevelText;
using leveltest::Section;
using T = Orvantis::GameTargetType;
using IT = ItemType;

// Every call reads into a new model, so nothing carries over between texts. Tests about values
// that survive a read keep their own LevelModel instead.
LevelModel Read(const std::string& text, const std::optional<std::string>& hide = std::nullopt, int level = 1) {
    LevelModel m;
    // This must be set before the read: the report of a bad road carries the level number, and the
    // star score rules differ for later levels.
    m.level = level;
    m.ReadLevelText(text, hide);
    return m;
}

// The order is kept, so comparing the result checks the display order of the targets as well as
// their kinds.
std::vector<T> Kinds(const LevelModel& m) {
    std::vector<T> out;
    for (auto& t : m.gameTargetData) out.push_back(t->type);
    return out;
}

// A 4 x 3 board with a surplus map row, every base layer and two coded targets.
const char* kWholeLevel = R"([screen]
[map]
0,0,0
1,1,1
1,0,1
1,1,1
0,1,1
[map]
[new]3,0 3,2[new]
[symbol]
0,1,2
A,*,8
X,Z,H
b,3,5
[symbol]
[screen]
[config]
[row_count]4[row_count]
[column_count]3[column_count]
[color_count]4[color_count]
[moves_total]18[moves_total]
[config]
[target]
[target_s0]5[target_s0]
[target_s12]1[target_s12]
[target_score_star1]1500[target_score_star1]
[target_score_star2]2500[target_score_star2]
[target_score_star3]4000[target_score_star3]
[target]
)";

// [map] has five rows for a board of four, and the first one is the surplus that is dropped. If
// the last were dropped instead, the three zeros would become the top row and the map would no
// longer fit the symbols.
TEST(LevelModelRead, WholeLevelInCellOrder) {
    LevelModel m = Read(kWholeLevel);
    EXPECT_EQ(m.row, 4);
    EXPECT_EQ(m.column, 3);
    EXPECT_EQ(m.ColorCount, 4);
    EXPECT_EQ(m.moves, 18);
    EXPECT_FALSE(m.timeMode);
    EXPECT_EQ(m.mapValue, (std::vector<int>{1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1}));
    using TT = TileType;
    // Even entries are dark and odd ones light on this three-column board. Entries 4 and 9 have
    // map value 0 and therefore no tile.
    EXPECT_EQ(m.tileLayerData, (std::vector<TT>{TT::DarkTile, TT::LightTile, TT::DarkTile, TT::LightTile, TT::None, TT::LightTile,
                                                TT::DarkTile, TT::LightTile, TT::DarkTile, TT::None, TT::DarkTile, TT::LightTile}));
    // "3,0" counts its row from the bottom: 4 - 1 - 3 = 0, the top row, so the point is entry 0,
    // and "3,2" is entry 2.
    EXPECT_EQ(m.spawnerTileData, (std::vector<int>{0, 2}));
    // A "*" on the empty map cell 4 still reads as CookieRandom, while "Z" and "b" give None. An
    // item entry alone therefore doesn't prove that the cell is playable.
    EXPECT_EQ(m.itemLayerData, (std::vector<IT>{IT::Cookie1, IT::Cookie2, IT::Cookie3, IT::Stone1Layer, IT::CookieRandom,
                                                IT::CookieRainbow, IT::Cat1, IT::None, IT::Chocolate, IT::None, IT::Cookie4,
                                                IT::Cookie6}));
    // Cell (2, 2) is entry 2 + 3 x 2.
    EXPECT_EQ(m.itemLayerData[static_cast<size_t>(m.Order(2, 2))], IT::Chocolate);
    const ItemData& choc = m.itemDetailedInfomation[8];
    EXPECT_EQ(choc.type, IT::Chocolate);
    EXPECT_EQ(choc.color, 99);
    EXPECT_EQ(choc.layerNumber, 1);
    EXPECT_TRUE(m.itemDetailedInfomation[4].isOriginalRandom);
    EXPECT_FALSE(m.itemDetailedInfomation[0].isOriginalRandom);
    // The detail record of a plain piece stays at its defaults, type None and colour -1, although
    // itemLayerData[0] is Cookie1. The kind of such a piece has to be taken from itemLayerData.
    EXPECT_EQ(m.itemDetailedInfomation[0].type, IT::None);
    EXPECT_EQ(m.itemDetailedInfomation[0].color, -1);
    ASSERT_EQ(m.gameTargetData.size(), 2u);
    EXPECT_EQ(m.gameTargetData[0]->type, T::Cookie);
    // Codes count colours from 0 and the model counts from 1: target_s0 is colour 1, though its
    // sprite path still ends in f0.
    EXPECT_EQ(m.gameTargetData[0]->color, 1);
    EXPECT_EQ(m.gameTargetData[0]->amount, 5);
    EXPECT_EQ(m.gameTargetData[0]->spritePath, "Prefabs/Cookies/f0");
    EXPECT_EQ(m.gameTargetData[1]->type, T::Cat);
    EXPECT_EQ(m.gameTargetData[1]->itemType, IT::Cat1);
    EXPECT_EQ(m.iTargetScoreStar1, 1500);
    EXPECT_EQ(m.iTargetScoreStar3, 4000);
    // Without their sections, the oil layer and the hidden item layer still have one None per
    // cell, but the jelly and lock layers are empty. Code that indexes those two has to check for
    // empty first.
    EXPECT_EQ(m.oilLayerData, std::vector<OilType>(12, OilType::None));
    EXPECT_TRUE(m.jellyLayerData.empty());
    EXPECT_TRUE(m.lockLayerData.empty());
    EXPECT_EQ(m.hideConfigItemLayerData, std::vector<IT>(12, IT::None));
}

TEST(LevelModelRead, ReadsTheSameFromCrLfText) {
    std::string crlf;
    for (const char* p = kWholeLevel; *p; ++p) {
        // A carriage return goes before each line end. If the reader kept it, the last token of a
        // row would be "2\r" instead of "2" and no longer match its symbol.
        if (*p == '\n') crlf += '\r';
        crlf += *p;
    }
    LevelModel a = Read(kWholeLevel), b = Read(crlf);
    EXPECT_EQ(a.itemLayerData, b.itemLayerData);
    EXPECT_EQ(a.tileLayerData, b.tileLayerData);
    EXPECT_EQ(a.spawnerTileData, b.spawnerTileData);
}

// The test adds no [new] section, so the spawners come from the map. The top row is all 0; the row
// below is playable in columns 2 to 6, giving 9 + 2 = 11 up to 15. The wider third row adds none.
TEST(LevelModelRead, DefaultSpawnersAreTheFirstPlayableRow) {
    LevelText t;
    t.rows = 3;
    t.columns = 9;
    t.map = "0,0,0,0,0,0,0,0,0\n0,0,1,1,1,1,1,0,0\n1,1,1,1,1,1,1,1,1\n";
    t.symbol = LevelText::Fill(3, 9, "Z");
    LevelModel m = Read(t.Build());
    EXPECT_EQ(m.spawnerTileData, (std::vector<int>{11, 12, 13, 14, 15}));
}

TEST(LevelModelRead, BoardsUpToTheFormatsNinetyNineBySideAreRead) {
    // The pairs cover both limits on each side, including boards that are a single row or column.
    // One step further, 100 columns, is among the broken texts.
    for (auto [rows, columns] : {std::pair{40, 40}, {99, 99}, {1, 99}, {99, 1}}) {
        LevelText t;
        t.rows = rows;
        t.columns = columns;
        LevelModel m;
        ASSERT_NO_THROW(m = Read(t.Build())) << rows << " x " << columns;
        EXPECT_EQ(m.CellCount(), rows * columns);
    }
}

// On nine rows, "0,3" is the bottom row: (9 - 1 - 0) x 9 + 3 = 75.
TEST(LevelModelRead, SpawnerPointsCountRowsFromTheBottom) {
    LevelText t;
    t.rows = 9;
    t.columns = 9;
    t.Screen("new", "0,3\n0,4");
    EXPECT_EQ(Read(t.Build()).spawnerTileData, (std::vector<int>{75, 76}));
}

// The time_total key turns timeMode on; the whole-level text has only moves_total and reads as
// false.
TEST(LevelModelRead, TimedLevel) {
    LevelText t;
    t.config = Section("time_total", "60");
    LevelModel m = Read(t.Build());
    EXPECT_TRUE(m.timeMode);
    EXPECT_EQ(m.timeTotal, 60);
}

// Road "2,0,2,1" covers (0, 0) and (0, 1), because row 2 from the bottom is the top row of three.
// Their jelly digits 2 are dropped, as is the 2 at (2, 2), where the map is 0.
TEST(LevelModelRead, JellyStaysOffRoadsAndEmptyTiles) {
    LevelText t;
    t.map = "1,1,1\n1,1,1\n1,1,0\n";
    t.Screen("jelly", "222\n111\n002").Screen("road", "2,0,2,1");
    LevelModel m = Read(t.Build());
    using J = JellyType;
    EXPECT_EQ(m.jellyLayerData, (std::vector<J>{J::None, J::None, J::Jelly2, J::Jelly1, J::Jelly1, J::Jelly1, J::None, J::None, J::None}));
    ASSERT_EQ(m.roadData.size(), 1u);
    EXPECT_EQ(m.roadData[0], (std::vector<CellPos>{{0, 0}, {0, 1}}));
}

// A grid of nothing but zeros ends as an empty layer, not as nine None entries, so empty() tells
// that a level has no jelly. No target may follow from it either.
TEST(LevelModelRead, JellyOfZerosMeansNoJellyAndNoJellyTarget) {
    LevelText t;
    t.target = "";
    t.Screen("jelly", "000\n000\n000");
    LevelModel m = Read(t.Build());
    EXPECT_TRUE(m.jellyLayerData.empty());
    EXPECT_TRUE(m.gameTargetData.empty());
}

// The codes are written as jelly, stone, cookie, line, but the targets follow a fixed order.
// Footcloth and Bear have no code in the text at all; they come from their layers.
TEST(LevelModelRead, TargetsComeInDisplayOrder) {
    LevelText t;
    t.rows = 4;
    t.columns = 4;
    t.symbol = "A,A,*,*\n*,*,*,*\n*,*,*,*\n*,*,*,*\n";
    t.Screen("footcloth", "0000\n0000\n0000\n1100").Screen("jelly", "0000\n0000\n1111\n1111");
    t.Screen("jelly_bear", "0000\n0000\n0000\na000");
    t.target = Section("clean_jelly", "true") + "target_stone_0_auto\n" + Section("target_s3", "7") + Section("target_line", "2");
    LevelModel m = Read(t.Build());
    EXPECT_EQ(Kinds(m), (std::vector<T>{T::Footcloth, T::Stone, T::Cookie, T::Line, T::Bear, T::Jelly}));
    EXPECT_EQ(m.gameTargetData[0]->amount, 14);  // 16 cells, 2 already carpeted
    EXPECT_EQ(m.gameTargetData[1]->amount, 2);
    EXPECT_EQ(m.gameTargetData[1]->color, -1);
    EXPECT_EQ(m.gameTargetData[2]->color, 4);
    EXPECT_EQ(m.gameTargetData[4]->amount, 1);
    // The jelly digits fill two rows of four, so 8 cells are counted. The bear on cell 12 lies
    // over jelly and doesn't lower that number.
    EXPECT_EQ(m.gameTargetData[5]->amount, 8);
    EXPECT_EQ(m.bearLayerData.size(), 16u);
    EXPECT_EQ(m.bearLayerData[12].type, "a");
    EXPECT_EQ(m.bearLayerData[13].type, "0");
}

// Both the automatic marker and a code ask for the same stone. One target must remain, with the 3
// stones counted on the board and not the 5 from the code.
TEST(LevelModelRead, AutomaticTargetsTakeThePlaceOfTheirCodes) {
    LevelText t;
    t.symbol = "A,B,C\n*,*,*\n*,*,*\n";
    t.target = "target_stone_0_auto\n" + Section("target_stone_0", "5");
    LevelModel m = Read(t.Build());
    ASSERT_EQ(m.gameTargetData.size(), 1u);
    EXPECT_EQ(m.gameTargetData[0]->amount, 3);
}

// The value must be exactly "true", so the leading space makes the key ineffective beside another
// target. A jelly level without any target code is different: it gets its jelly target from the
// layer, as the TestLevelReader tests show.
TEST(LevelModelRead, CleanJellyWithASpaceDoesNotAddJellyToOtherTargets) {
    LevelText t;
    t.Screen("jelly", "111\n111\n111");
    t.target = Section("target_s0", "5") + Section("clean_jelly", " true");
    EXPECT_EQ(Kinds(Read(t.Build())), (std::vector<T>{T::Cookie}));
}

TEST(LevelModelRead, LaterBearsInsideAnEarlierBearAreRemoved) {
    LevelText t;
    t.rows = 9;
    t.columns = 9;
    t.Screen("jelly", std::string(81, '1'));
    // 72 zeros fill eight rows of nine, so "a" stands at entry 72 and "A" at 73, in the bottom
    // row. Digit and letter grids may come as one run without line ends, as both do here.
    t.Screen("jelly_bear", std::string(72, '0') + "aA0000000");
    t.target = Section("clean_jelly", "true");
    LevelModel m = Read(t.Build());
    // The first bear reaches over the cell to its right, so the "A" there is cleared to "0" and
    // the target counts 1 bear.
    EXPECT_EQ(m.bearTypes[72], "a");
    EXPECT_EQ(m.bearTypes[73], "0");
    ASSERT_GE(m.gameTargetData.size(), 1u);
    EXPECT_EQ(m.gameTargetData[0]->type, T::Bear);
    EXPECT_EQ(m.gameTargetData[0]->amount, 1);
}

// The anchor of a cake is its lower left cell. Parts 0 and 1 are the upper row and 2 and 3 the
// lower one, and blocks are numbered in reading order, so the four cells of one cake share a
// cakeIndex.
TEST(LevelModelRead, CakesExpandToNumberedTwoByTwoBlocks) {
    LevelText t;
    t.rows = 5;
    t.columns = 5;
    t.symbol = "*,*,*,*,*\ng,g,*,G,G\ng,g,*,G,G\n*,*,*,*,*\n*,*,*,g,*\n";
    t.target = "target_stone_10_auto\n";
    LevelModel m = Read(t.Build());
    auto at = [&](int i, int j) { return m.itemDetailedInfomation[static_cast<size_t>(m.Order(i, j))]; };
    EXPECT_EQ(at(2, 0).cakePart, 2);
    EXPECT_EQ(at(2, 1).cakePart, 3);
    EXPECT_EQ(at(1, 0).cakePart, 0);
    EXPECT_EQ(at(1, 1).cakePart, 1);
    EXPECT_EQ(at(2, 0).cakeIndex, 0);
    EXPECT_EQ(at(2, 3).cakeIndex, 1);
    EXPECT_EQ(at(2, 3).layerNumber, 3);
    EXPECT_EQ(at(2, 3).color, 99);
    // A lone cake cell is the anchor of a block over its row and the one above.
    EXPECT_EQ(at(4, 3).cakeIndex, 2);
    // The anchor at (4, 3) covers rows 3 and 4 and columns 3 and 4. The "*" written at (3, 4) is
    // overwritten, so a cake cell can't be told from its symbol alone.
    EXPECT_EQ(m.itemLayerData[static_cast<size_t>(m.Order(3, 4))], IT::Cake);
    ASSERT_EQ(m.gameTargetData.size(), 1u);
    EXPECT_EQ(m.gameTargetData[0]->type, T::Cake);
    // The automatic target counts blocks, not cells: three cakes cover 12 cells but give 3.
    EXPECT_EQ(m.gameTargetData[0]->amount, 3);
}

// The "g" at (2, 0) has room for a block above and to the right, so only the map value 0 keeps it
// from becoming a cake. It turns into a random piece, while "b" on such a cell gives None.
TEST(LevelModelRead, CakeCodeOnAnEmptyMapCellIsRandom) {
    LevelText t;
    t.map = "1,1,1\n1,1,1\n0,1,0\n";
    t.symbol = "*,*,*\n*,*,*\ng,*,b\n";
    LevelModel m = Read(t.Build());
    EXPECT_EQ(m.itemLayerData[6], IT::CookieRandom);
    EXPECT_TRUE(m.itemDetailedInfomation[6].isOriginalRandom);
    EXPECT_EQ(m.itemLayerData[8], IT::None);
}

TEST(LevelModelRead, CarpetTargetCountsTheUncoveredCells) {
    LevelText t;
    t.rows = 6;
    t.columns = 10;
    // 50 zeros and 10 ones fill the 6 x 10 board. The cells still without carpet are the work
    // left: 60 - 10 = 50.
    t.Screen("footcloth", std::string(50, '0') + "1111111111");
    t.target = "";
    LevelModel m = Read(t.Build());
    ASSERT_EQ(m.gameTargetData.size(), 1u);
    EXPECT_EQ(m.gameTargetData[0]->type, T::Footcloth);
    EXPECT_EQ(m.gameTargetData[0]->amount, 50);
    EXPECT_EQ(m.gameTargetData[0]->spritePath, "Prefabs/Items/footcloth");
}

// Several layers claim the same cells here, so the expected values fix which one wins. Changing
// the order in which the sections are applied can change these results without any error being
// raised.
TEST(LevelModelRead, ObstacleLayersAndTheirPrecedence) {
    LevelText t;
    t.symbol = "H,K,3\nB,2,*\n*,*,*\n";
    t.Screen("lock", "222\n000\n000").Screen("oil", "700\n000\n010");
    t.Screen("timer", "0,0,7\n9,0,0\n0,0,0").Screen("hardstone", "z z 3\nz z z\nz z z");
    t.Screen("factory_symbol", "zzz\nz4z\nzzz").Screen("jelly", "000\n010\n000");
    t.Screen("firefly", "000\n000\n002").Screen("moveoil", "000\n000\n300");
    LevelModel m = Read(t.Build());
    EXPECT_EQ(m.lockLayerData[0], LockType::None);  // chocolate takes no lock
    EXPECT_EQ(m.lockLayerData[1], LockType::Lock2);  // a coconut does
    // Digit 7 and digit 1 are both valid oil: 7 ends as Oil2 and 1 as Oil1. The oil also lies on
    // the chocolate of cell 0, which refused the lock.
    EXPECT_EQ(m.oilLayerData[0], OilType::Oil2);
    EXPECT_EQ(m.oilLayerData[7], OilType::Oil1);
    EXPECT_EQ(m.itemLayerData[2], IT::Timebomb);  // the hard stone skips a time bomb
    // The bomb takes the colour of the piece it replaces: symbol 3 is Cookie4, so the colour is 4
    // and the 7 is only the countdown.
    EXPECT_EQ(m.itemDetailedInfomation[2].color, 4);
    EXPECT_EQ(m.itemLayerData[3], IT::Stone2Layer);  // no time bomb on a stone
    EXPECT_EQ(m.itemLayerData[4], IT::Factory);
    // A factory digit is the colour itself, so 4 gives colour 4. In [symbol] it would take a 3 to
    // mean the same colour.
    EXPECT_EQ(m.itemDetailedInfomation[4].color, 4);
    // The factory takes away the only jelly on the board. The layer may then be empty or hold None
    // at that cell, and the size has to be tested before the index.
    EXPECT_TRUE(m.jellyLayerData.empty() || m.jellyLayerData[4] == JellyType::None);
    EXPECT_EQ(m.itemLayerData[8], IT::FireflyBox);
    EXPECT_EQ(m.itemDetailedInfomation[8].layerNumber, 2);
    // Movable oil hangs on the detail record of the piece and leaves the item layer alone; the
    // pointer is checked first because the next line reads through it.
    ASSERT_NE(m.itemDetailedInfomation[6].movableOil, nullptr);
    EXPECT_EQ(m.itemDetailedInfomation[6].movableOil->layerNumber, 3);
    EXPECT_EQ(m.timebommValueMatrix[0][2], "7");
}

TEST(LevelModelRead, StaticStonesSkipCakesAndEmptyMapCells) {
    LevelText t;
    t.map = "1,1,1\n1,1,1\n0,1,1\n";
    t.symbol = "*,*,*\ng,g,*\n*,*,*\n";
    // The 2 lands on the free cell 2. The 3 falls on cell 6, where the map is 0, so that cell
    // keeps its random piece and the automatic target counts one stone, not two.
    t.Screen("move_static_stone", "002\n000\n300");
    t.target = "target_move_static_stone_auto\n";
    LevelModel m = Read(t.Build());
    EXPECT_EQ(m.itemLayerData[2], IT::MoveStaticStone2);
    EXPECT_EQ(m.itemLayerData[6], IT::CookieRandom);
    ASSERT_EQ(m.gameTargetData.size(), 1u);
    EXPECT_EQ(m.gameTargetData[0]->amount, 1);
}

// In each line the second point is the entrance and the first the exit. "8,1 0,1" therefore leads
// from (8, 1) at the bottom to (0, 1) at the top. Both lines share that entrance: fromToDict keeps
// the first exit only, and dictMultipleFromTo lists both. The closing "." line is skipped.
TEST(LevelModelRead, PortalsWithOneEntranceAndTwoExits) {
    LevelText t;
    t.rows = 9;
    t.columns = 9;
    t.Screen("from", "8,1 0,1\n8,2 0,1\n.");
    LevelModel m = Read(t.Build());
    EXPECT_TRUE(m.fromOneToMulti);
    ASSERT_EQ(m.fromToDict.size(), 1u);
    EXPECT_EQ(*m.fromToDict.find({8, 1}), (CellPos{0, 1}));
    ASSERT_NE(m.dictMultipleFromTo.find({8, 1}), nullptr);
    EXPECT_EQ(*m.dictMultipleFromTo.find({8, 1}), (std::vector<CellPos>{{0, 1}, {0, 2}}));
}

TEST(LevelModelRead, WallsExitsAndComments) {
    LevelText t;
    // Comment lines and blank lines inside a section are skipped. "1,2 2,2" joins rows 1 and 2
    // from the bottom, which are (1, 2) and (0, 2) from the top.
    t.Screen("bar", "// a comment\n0,0 0,1\n\n1,2 2,2").Screen("exit", "0,0\n0,2");
    LevelModel m = Read(t.Build());
    ASSERT_EQ(m.barData.size(), 2u);
    EXPECT_EQ(m.barData[0], (std::vector<CellPos>{{2, 0}, {2, 1}}));
    EXPECT_EQ(m.barData[1], (std::vector<CellPos>{{1, 2}, {0, 2}}));
    EXPECT_EQ(m.mapExitData, (std::vector<CellPos>{{2, 0}, {2, 2}}));
}

class RoadReportTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder for user data, so the events read back are not mixed
    // with those of other runs.
    void SetUp() override { engine::Paths::SetUserDataFolder(folder_.path()); }
    // The path is reset here because TearDown runs before folder_ is destroyed; later tests must
    // not be left pointing at that folder.
    void TearDown() override { engine::Paths::SetUserDataFolder({}); }
    testsupport::TempFolder folder_;
};

// A road line is a list of row and column pairs. "3,4,5" has three numbers, so reading stops there
// with one report instead of an exception. The road before it is kept, and the well-formed line
// after it is not read.
TEST_F(RoadReportTest, AnOddRoadLineIsReportedAndEndsTheRoads) {
    LevelText t;
    t.rows = 9;
    t.columns = 9;
    t.Screen("road", "0,0,0,1,0,2\n3,4,5\n1,1,1,2");
    LevelModel m = Read(t.Build(), std::nullopt, 7);
    ASSERT_EQ(m.roadData.size(), 1u);
    EXPECT_EQ(m.roadData[0], (std::vector<CellPos>{{8, 0}, {8, 1}, {8, 2}}));
    auto events = sdk::AnalyticsSink::ReadAll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "ERROR_LOAD_ROAD:Level_7");
    EXPECT_EQ(events[0]["kind"], "design");
    EXPECT_EQ(events[0]["service"], sdk::SecondAnalytics::kService);
}

// With no targets nothing is protected from the tools. A 5 gives a rainbow even where the symbol
// is "Z"; a 4 turns the coconut of cell 3 into a bomb of colour 4; but the 1 on the coconut of
// cell 4 changes nothing.
TEST(LevelModelRead, ToolsOverPieces) {
    LevelText t;
    t.symbol = "*,0,Z\nJ,J,1\n*,*,*\n";
    t.Screen("tool", "0,1,5\n4,1,12\n0,0,0");
    t.target = "";
    engine::Random::InitState(3);
    LevelModel m = Read(t.Build());
    EXPECT_EQ(m.itemLayerData[0], IT::CookieRandom);
    EXPECT_EQ(m.itemLayerData[1], IT::Cookie1RowBreaker);
    EXPECT_EQ(m.itemLayerData[2], IT::CookieRainbow);
    EXPECT_EQ(m.itemLayerData[3], IT::Cookie4BombBreaker);
    EXPECT_EQ(m.itemLayerData[4], IT::Coconut1Layer);
    // Tool 12 does two things to one cell: it lays oil and turns the piece into a breaker of a
    // random shape that keeps the colour of symbol 1, Cookie2.
    EXPECT_EQ(m.oilLayerData[5], OilType::Oil1);
    EXPECT_TRUE(m.itemLayerData[5] == IT::Cookie2RowBreaker || m.itemLayerData[5] == IT::Cookie2ColumnBreaker ||
                m.itemLayerData[5] == IT::Cookie2BombBreaker);
}

// Code target_s12 asks for Cat1, so the tool on that cell is ignored. This needs the targets to be
// read before the tools.
TEST(LevelModelRead, ToolsLeaveTargetPiecesAlone) {
    LevelText t;
    t.symbol = "X,*,*\n*,*,*\n*,*,*\n";
    t.Screen("tool", "2,0,0\n0,0,0\n0,0,0");
    t.target = Section("target_s12", "1");
    EXPECT_EQ(Read(t.Build()).itemLayerData[0], IT::Cat1);
}

// The developer's test reader lays the tools before the locks and the targets, and gives a jelly
// level the bear target or the jelly target, never both. Each fixture reads in both orders.
LevelModel ReadBoth(const std::string& text, LevelReadOrder order) {
    LevelModel m;
    m.ReadLevelText(text, std::nullopt, order);
    return m;
}

TEST(TestLevelReader, NoTargetProtectsAPieceFromATool) {
    LevelText t;
    t.symbol = "X,*,*\n*,*,*\n*,*,*\n";
    t.Screen("tool", "5,0,0\n0,0,0\n0,0,0");
    t.target = Section("target_s12", "1");
    // In the game order the target list is already filled when tool 5 reaches the cat, so the cat
    // stays. In the test order the tool comes first and finds no target to respect.
    EXPECT_EQ(ReadBoth(t.Build(), LevelReadOrder::Game).itemLayerData[0], IT::Cat1);
    LevelModel m = ReadBoth(t.Build(), LevelReadOrder::TestLevel);
    EXPECT_EQ(m.itemLayerData[0], IT::CookieRainbow);
    EXPECT_EQ(Kinds(m), (std::vector<T>{T::Cat}));  // the target is still read
}

TEST(TestLevelReader, ToolsComeBeforeTheLocks) {
    // A stone refuses a lock; the bomb tool turns it into a piece first in the test order.
    LevelText t;
    t.symbol = "A,*,*\n*,*,*\n*,*,*\n";
    t.Screen("tool", "4,0,0\n0,0,0\n0,0,0");
    t.Screen("lock", "100\n000\n000");
    // Here the lock meets the stone and is refused, and the tool makes the bomb afterwards. Both
    // orders end with the same piece, so only the lock layer shows the difference.
    LevelModel game = ReadBoth(t.Build(), LevelReadOrder::Game);
    EXPECT_EQ(game.itemLayerData[0], IT::Cookie4BombBreaker);
    EXPECT_EQ(game.lockLayerData[0], LockType::None);
    LevelModel test = ReadBoth(t.Build(), LevelReadOrder::TestLevel);
    EXPECT_EQ(test.itemLayerData[0], IT::Cookie4BombBreaker);
    EXPECT_EQ(test.lockLayerData[0], LockType::Lock1);
}

TEST(TestLevelReader, AJellyLevelGetsTheBearOrTheJellyTargetNeverBoth) {
    LevelText t;
    t.Screen("jelly", "111\n111\n111");
    t.Screen("jelly_bear", "000\n000\na00");
    t.target = "";
    EXPECT_EQ(Kinds(ReadBoth(t.Build(), LevelReadOrder::Game)), (std::vector<T>{T::Bear, T::Jelly}));
    LevelModel m = ReadBoth(t.Build(), LevelReadOrder::TestLevel);
    EXPECT_EQ(Kinds(m), (std::vector<T>{T::Bear}));
    EXPECT_EQ(m.bearLayerData.size(), 9u);

    // A [jelly_bear] grid of zeros holds no bear, so the test order falls back to the jelly
    // target. The choice hangs on bears being found, not on the section being present.
    LevelText noBears;
    noBears.Screen("jelly", "111\n111\n111");
    noBears.Screen("jelly_bear", "000\n000\n000");
    noBears.target = "";
    EXPECT_EQ(Kinds(ReadBoth(noBears.Build(), LevelReadOrder::TestLevel)), (std::vector<T>{T::Jelly}));
}

TEST(LevelModelRead, RandomToolsDrawFromTheLevelsColours) {
    LevelText t;
    t.colors = 4;
    t.Screen("tool", "1,2,4\n6,11,1\n2,4,6");
    // One seed could hit allowed colours by luck, so several are tried against a level with 4 of
    // the 6 colours.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        engine::Random::InitState(seed);
        LevelModel m = Read(t.Build());
        for (IT k : m.itemLayerData) {
            // Butterflies and eggs get their colour from the enum number, so these offsets break
            // if the enum is reordered. Any other kind gives 0 and fails the check below, since
            // each tool here must leave a coloured piece.
            int c = ItemKinds::IsFruit(k) ? ItemKinds::FruitColor(k)
                    : ItemKinds::IsButterfly(k) ? ToInt(k) - 54
                    : ItemKinds::IsEgg(k) ? ToInt(k) - 61 : 0;
            EXPECT_TRUE(c >= 1 && c <= 4) << ItemTypeName(k);
        }
    }
}

// The refill must leave the board a chance to come to rest: no more likely to bring two pieces of
// one colour than four colours drawn evenly. Stones and other kinds without a colour dilute it;
// a spawn weight that favours one colour concentrates it.
struct RefillCase {
    const char* name;
    int colours;
    // The content of [radio]; an empty string leaves the section out, and the colours are then
    // drawn evenly.
    std::string radio;
    bool accepted;
};

class RefillColoursTest : public ::testing::TestWithParam<RefillCase> {};

// Four even colours bring two alike with a chance of 4 x 1/4 x 1/4 = 0.25, which is still
// accepted. Three even colours give 1/3 and are refused.
TEST_P(RefillColoursTest, TheReaderRefusesColoursTheBoardCannotRestWith) {
    const RefillCase& c = GetParam();
    LevelText t;
    t.colors = c.colours;
    if (!c.radio.empty()) t.extra = Section("radio", c.radio);
    if (c.accepted) {
        EXPECT_NO_THROW(Read(t.Build()));
        return;
    }
    try {
        Read(t.Build());
        FAIL() << "read without an error";
    } catch (const LevelFormatError& e) {
        const std::string what = e.what();
        // The message must carry both the colour count and the reason, because other bad values of
        // color_count are refused with errors of their own.
        EXPECT_NE(what.find("color_count " + std::to_string(c.colours)), std::string::npos) << what;
        EXPECT_NE(what.find("come to rest"), std::string::npos) << what;
    }
}

// A smaller weight favours a colour more: 1 is refused where 5 passes. With weight 1, colour 1 has
// 120 of 200 pieces, so two match with a chance of 0.36 + 4 x 0.01 = 0.4, above the 0.25 allowed.
// Three colours of 20 among 160 pieces match with 3 x 1/64, about 0.05.
INSTANTIATE_TEST_SUITE_P(
    Refills, RefillColoursTest,
    ::testing::Values(RefillCase{"OneColour", 1, "", false}, RefillCase{"TwoColours", 2, "", false},
                      RefillCase{"ThreeColours", 3, "", false}, RefillCase{"FourColours", 4, "", true},
                      RefillCase{"SixColours", 6, "", true},
                      // 100 more of colour 1 beside 20 of each other: 0.6 of every refill.
                      RefillCase{"FiveColoursOneFavoured", 5, Section("radio_color_0", "1"), false},
                      RefillCase{"FiveColoursOneSlightlyFavoured", 5, Section("radio_color_0", "5"), true},
                      // 100 stones beside 60 pieces of colour: runs are rare.
                      RefillCase{"ThreeColoursAmongStones", 3, Section("radio_stone_1", "1"), true}),
    [](const auto& info) { return std::string(info.param.name); });

// A weight of 0 is dropped from both tables, so a missing key and a zero look the same afterwards.
// The egg table also keeps -1, so its readers must expect a negative value.
TEST(LevelModelRead, RatiosKeepPositiveWeightsAndEggsKeepMinusOne) {
    LevelText t;
    t.extra = Section("radio", Section("radio_color_0", "30") + Section("radio_color_1", "0") + Section("radio_stone_1", "5")) +
              Section("radio_egg", Section("radio_color_0", "30") + Section("radio_color_1", "0") + Section("radio_color_2", "-1"));
    LevelModel m = Read(t.Build());
    ASSERT_EQ(m.ratioDict.size(), 2u);
    // In the order the keys are read, not the order written.
    EXPECT_EQ(m.ratioDict.begin()->first, "radio_color_0");
    EXPECT_EQ(*m.ratioDict.find("radio_stone_1"), 5);
    EXPECT_EQ(m.ratioEggDict.size(), 2u);
    EXPECT_EQ(*m.ratioEggDict.find("radio_color_2"), -1);
    EXPECT_FALSE(m.ratioEggDict.contains("radio_color_1"));
}

// The numbers follow the order written in the text: beforesame is 2 and beforebombbomb is 1. Names
// are compared exactly, so the space after the comma loses the second one. An unknown name gives
// an empty list and no error.
TEST(LevelModelRead, PreLevelBoosters) {
    auto boosters = [](const std::string& value) {
        LevelText t;
        t.extra = Section("magic_select", value);
        return Read(t.Build()).magicSelectList;
    };
    EXPECT_EQ(boosters("beforesame,beforebombbomb"), (std::vector<int>{2, 1}));
    EXPECT_EQ(boosters("beforesame, beforebombbomb"), (std::vector<int>{2}));
    EXPECT_EQ(boosters("beforelineline"), (std::vector<int>{0}));
    EXPECT_EQ(boosters("nothing"), (std::vector<int>{}));
}

// Help points count rows from the bottom like the board's other points: "0,3" is row 9 - 1 - 0 =
// 8. The spaces around "hammer" and the line ends around "2,4" are trimmed, and an image without a
// key stays nullopt.
TEST(LevelModelRead, TutorialData) {
    LevelText t;
    t.rows = 9;
    t.columns = 9;
    t.extra = Section("help", Section("help_png_begin", "help_01.png") + Section("help_points", "0,3 1,3") +
                                  Section("helping_magic_gaming", " hammer ") + Section("helping_magic_gaming_points", "\n2,4\n"));
    LevelModel m = Read(t.Build());
    EXPECT_TRUE(m.hasHelp);
    EXPECT_EQ(m.helpImage, "help_01.png");
    EXPECT_EQ(m.helpImage2, std::nullopt);
    EXPECT_EQ(m.helpPointsList, (std::vector<CellPos>{{8, 3}, {7, 3}}));
    EXPECT_EQ(m.helpMagic, "hammer");
    EXPECT_EQ(m.helpMagicPoint, (CellPos{6, 4}));
}

// helpMagic has two ways of being absent. If the word occurs in [help] but not as a section of its
// own, it is nullopt; if the word doesn't occur at all, it is an empty string. Code that uses the
// value has to handle both.
TEST(LevelModelRead, BoosterTutorialWordOnlyInsideAnotherValue) {
    LevelText t;
    t.extra = Section("help", Section("help_png_begin", "helping_magic_gaming.png"));
    LevelModel m;
    m.ClearDatas();
    m.ReadLevelText(t.Build(), std::nullopt);
    EXPECT_EQ(m.helpMagic, std::nullopt);
    t.extra = Section("help", Section("help_png_begin", "a.png"));
    LevelModel n;
    n.ClearDatas();
    n.ReadLevelText(t.Build(), std::nullopt);
    EXPECT_EQ(n.helpMagic, std::string());
}

// The meter starts at 200, and neither ClearDatas nor a text without the key resets it. After a
// level with 150, the next one without a key also plays with 150.
TEST(LevelModelRead, ChargeMeterKeepsItsValueWithoutAKey) {
    LevelModel m;
    LevelText t;
    m.ReadLevelText(t.Build(), std::nullopt);
    EXPECT_EQ(m.magicChargePoint, 200);
    t.extra = Section("magic_charge_need", "150");
    m.ClearDatas();
    m.ReadLevelText(t.Build(), std::nullopt);
    t.extra = "";
    m.ClearDatas();
    m.ReadLevelText(t.Build(), std::nullopt);
    EXPECT_EQ(m.magicChargePoint, 150);
}

// Star rules, with the engine's seeded random source.
TEST(LevelModelStars, HighFirstScoreIsDrawnFromItsBand) {
    LevelText t;
    t.target = Section("target_s0", "1") + Section("target_score_star1", "150000");
    engine::Random::InitState(11);
    LevelModel a = Read(t.Build());
    EXPECT_GE(a.iTargetScoreStar1, 50000);
    EXPECT_LE(a.iTargetScoreStar1, 99999);
    // The first read moved the generator on, so it has to be seeded again before the second read
    // can draw the same score.
    engine::Random::InitState(11);
    EXPECT_EQ(Read(t.Build()).iTargetScoreStar1, a.iTargetScoreStar1);
}

// A star that isn't above the one before it becomes that score plus 30000: 500 turns into 4000 +
// 30000 = 34000. Star 3 is compared with the raised value, so 100 becomes 64000.
TEST(LevelModelStars, LowerScoresAreRaisedAboveThePreviousStar) {
    LevelText t;
    t.target = Section("target_s0", "1") + Section("target_score_star1", "4000") + Section("target_score_star2", "500") +
               Section("target_score_star3", "100");
    LevelModel m = Read(t.Build());
    EXPECT_EQ(m.iTargetScoreStar2, 34000);
    EXPECT_EQ(m.iTargetScoreStar3, 64000);
}

TEST(LevelModelStars, LaterLevelsWithoutScoresOfTheirOwnDrawTheirBandAtEveryLoad) {
    LevelText t;
    t.target = Section("target_s0", "1");
    for (uint32_t seed : {1u, 2u, 3u}) {
        engine::Random::InitState(seed);
        LevelModel m;
        // This stands in for a score left by an earlier level. At level 600 it must be replaced by
        // a draw, whereas a low level without codes keeps it.
        m.iTargetScoreStar1 = 20000;  // the level read before
        m.level = 600;
        m.ReadLevelText(t.Build(), std::nullopt);
        EXPECT_GE(m.iTargetScoreStar1, 35000);
        EXPECT_LE(m.iTargetScoreStar1, 49999);
        // Stars 2 and 3 are drawn as distances from the star before, so the three scores always
        // rise, whatever the seed.
        EXPECT_GE(m.iTargetScoreStar2 - m.iTargetScoreStar1, 20000);
        EXPECT_LE(m.iTargetScoreStar2 - m.iTargetScoreStar1, 49999);
        EXPECT_GE(m.iTargetScoreStar3 - m.iTargetScoreStar2, 20000);
        EXPECT_LE(m.iTargetScoreStar3 - m.iTargetScoreStar2, 49999);
    }
    t.target = Section("target_s0", "1") + Section("target_score_star1", "30000");
    // 30000 lies below the drawn band of 35000 to 49999, so this shows that a score in the text
    // switches the draw off.
    EXPECT_EQ(Read(t.Build(), std::nullopt, 600).iTargetScoreStar1, 30000);
}

TEST(LevelModelStars, ALaterLevelsOwnScoresAreKept) {
    // The map's levels carry star scores measured from winning games; a low one stays.
    LevelText t;
    t.target = Section("target_s0", "1") + Section("target_score_star1", "12000") + Section("target_score_star2", "15000") +
               Section("target_score_star3", "18000");
    // Two seeds give the same numbers, so no draw takes part. The steps of 3000 are far below the
    // drawn distances and are still not widened.
    for (uint32_t seed : {1u, 2u}) {
        engine::Random::InitState(seed);
        LevelModel m = Read(t.Build(), std::nullopt, 2400);
        EXPECT_EQ(m.iTargetScoreStar1, 12000);
        EXPECT_EQ(m.iTargetScoreStar2, 15000);
        EXPECT_EQ(m.iTargetScoreStar3, 18000);
    }
}

// ClearDatas leaves the star scores alone, and a text without the codes doesn't touch them either.
// Resetting them between levels would change what such a level asks for.
TEST(LevelModelStars, MissingCodesKeepThePreviousLevelsScores) {
    LevelModel m;
    LevelText t;
    t.target = Section("target_s0", "1") + Section("target_score_star1", "5000") + Section("target_score_star2", "7000") +
               Section("target_score_star3", "9000");
    m.ReadLevelText(t.Build(), std::nullopt);
    t.target = Section("target_s0", "1");
    m.ClearDatas();
    m.ReadLevelText(t.Build(), std::nullopt);
    EXPECT_EQ(m.iTargetScoreStar1, 5000);
    EXPECT_EQ(m.iTargetScoreStar3, 9000);
}

TEST(LevelModelTargets, KindTestForTools) {
    LevelModel m;
    m.gameTargetData.push_back(std::make_shared<GameTarget>(T::Cookie, 5, 3, ""));
    // Factory is no target with a Cookie target of colour 5 alone; it becomes one as soon as a
    // Cookie target of colour 6 is in the list.
    EXPECT_FALSE(m.CheckTypeIsTarget(IT::Factory));
    m.gameTargetData.push_back(std::make_shared<GameTarget>(T::Cookie, 6, 3, ""));
    EXPECT_TRUE(m.CheckTypeIsTarget(IT::Factory));
    m.gameTargetData.push_back(std::make_shared<GameTarget>(T::Line, 99, 3, ""));
    // A Line target covers the row breaker of any piece asked about here, but not the bomb
    // breaker, so tools may still replace bombs.
    EXPECT_TRUE(m.CheckTypeIsTarget(IT::Cookie3RowBreaker));
    EXPECT_FALSE(m.CheckTypeIsTarget(IT::Cookie3BombBreaker));
    EXPECT_FALSE(m.CheckTypeIsTarget(IT::StoneOil));
}

// Two boxes with 3 and 2 layers give 3 + 2 = 5: each layer counts, not each box.
TEST(LevelModelTargets, FireflyAutoSumsTheLayers) {
    LevelText t;
    t.Screen("firefly", "300\n000\n002");
    t.target = "target_firefly_auto\n";
    LevelModel m = Read(t.Build());
    ASSERT_EQ(m.gameTargetData.size(), 1u);
    EXPECT_EQ(m.gameTargetData[0]->type, T::Firefly);
    EXPECT_EQ(m.gameTargetData[0]->amount, 5);
}

// Hidden layers.
const char* kHiddenBase = "[screen][symbol]\nB,0,1\n*,b,3\nZ,Z,Z\n[symbol]%EXTRA%[screen]";

// The extra sections go inside [screen], behind the hidden symbols B,0,1 / *,b,3 / Z,Z,Z that the
// expected values below start from.
std::string Hidden(const std::string& extra) {
    return ConfigReader::ReplaceAll(kHiddenBase, "%EXTRA%", extra);
}

// Hidden tools work on the hidden symbols: at entry 1, symbol 0 with tool 4 gives
// Cookie1BombBreaker, although the visible piece there is Cookie4. Locks are decided by the
// visible piece instead.
TEST(HiddenLayers, PiecesToolsLocksAndOil) {
    LevelText t;
    t.map = "1,1,1\n1,0,1\n1,1,1\n";
    t.symbol = "A,3,*\n*,*,*\n*,*,*\n";
    std::string hide = Hidden(Section("tool", "0,4,5\n4,0,4\n0,0,5") + Section("lock", "110\n001\n000") + Section("oil", "000\n000\n120"));
    LevelModel m = Read(t.Build(), hide);
    auto& h = m.hideConfigItemLayerData;
    ASSERT_EQ(h.size(), 9u);
    EXPECT_EQ(h[0], IT::Stone2Layer);
    EXPECT_EQ(h[1], IT::Cookie1BombBreaker);
    EXPECT_EQ(h[2], IT::CookieRainbow);
    EXPECT_TRUE(ItemKinds::IsBombBreaker(h[3])) << ItemTypeName(h[3]);  // a random piece gets a random colour
    EXPECT_EQ(h[4], IT::None);                                          // "b" on an empty map cell
    EXPECT_EQ(h[5], IT::Cookie4BombBreaker);
    EXPECT_EQ(h[8], IT::CookieRainbow);                                 // a rainbow even over nothing
    // No lock over the cell's own stone; Lock1 over its own Cookie4.
    EXPECT_EQ(m.hideLockLayerData[0], LockType::None);
    EXPECT_EQ(m.hideLockLayerData[1], LockType::Lock1);
    EXPECT_EQ(m.hideLockLayerData[5], LockType::Lock1);
    // The bottom row of the hidden symbols is all "Z", so hidden oil needs no hidden piece under
    // it.
    EXPECT_EQ(m.hideOilLayerData[6], OilType::Oil1);
    EXPECT_EQ(m.hideOilLayerData[7], OilType::Oil2);
}

// A factory in the hidden text also becomes the visible piece of its cell and clears the jelly
// there. The jelly target must be counted after that: 9 - 1 = 8, since a target of 9 could never
// be reached.
TEST(HiddenLayers, AHiddenFactoryTakesTheJellyAndItsTarget) {
    LevelText t;
    t.Screen("jelly", "111\n111\n111");
    t.target = Section("clean_jelly", "true");
    std::string hide = Hidden(Section("factory_symbol", "zzz\nz3z\nzzz"));
    LevelModel m = Read(t.Build(), hide);
    EXPECT_EQ(m.hideConfigItemLayerData[4], IT::Factory);
    EXPECT_EQ(m.itemDetailedInfomation[4].type, IT::Factory);
    EXPECT_EQ(m.itemDetailedInfomation[4].color, 3);
    EXPECT_EQ(m.jellyLayerData[4], JellyType::None);
    ASSERT_EQ(m.gameTargetData.size(), 1u);
    EXPECT_EQ(m.gameTargetData[0]->amount, 8);
}

// The board isn't square, so a mix-up of rows and columns shows: (1, 2) is entry 1 x 4 + 2 = 6,
// while multiplying by the 3 rows would give 5.
TEST(HiddenLayers, StaticStonesLandOnTheirOwnRowAndColumn) {
    LevelText t;
    t.rows = 3;
    t.columns = 4;
    std::string hide = "[screen][symbol]\n*,*,*,*\n*,*,*,*\n*,*,*,*\n[symbol][move_static_stone]0000\n0020\n0000[move_static_stone][screen]";
    LevelModel m = Read(t.Build(), hide);
    EXPECT_EQ(m.hideConfigItemLayerData[static_cast<size_t>(m.Order(1, 2))], IT::MoveStaticStone2);
}

// A hidden text without [symbol] is skipped as a whole, even its [tool]. The hidden item layer is
// then reset to None, but the hidden locks of the earlier read survive ClearDatas too, so their
// presence says nothing about the current level.
TEST(HiddenLayers, WithoutASymbolGridNothingIsHiddenAndOldLocksStay) {
    LevelModel m;
    LevelText t;
    m.ReadLevelText(t.Build(), Hidden(Section("lock", "111\n111\n111")));
    ASSERT_EQ(m.hideLockLayerData.size(), 9u);
    m.ClearDatas();
    m.ReadLevelText(t.Build(), std::string("[screen][tool]0,0,0[tool][screen]"));
    EXPECT_EQ(m.hideConfigItemLayerData, std::vector<IT>(9, IT::None));
    EXPECT_EQ(m.hideLockLayerData.size(), 9u);
}

// Broken level texts: each one fails with an error that says what is wrong.
struct Broken {
    const char* name;
    std::string text;
    std::optional<std::string> hide;
    // A part of the expected message, compared as plain text. It has to be specific enough that a
    // different error can't satisfy it.
    const char* says;
};

LevelText Base() { return LevelText{}; }
// If the piece to replace doesn't occur in the default text, the result is still a valid level and
// the case ends at FAIL, so a change to LevelText's defaults shows up here.
std::string With(const std::string& from, const std::string& to) { return ConfigReader::ReplaceAll(Base().Build(), from, to); }
std::string WithScreen(const std::string& key, const std::string& value) {
    LevelText t;
    t.Screen(key, value);
    return t.Build();
}

class BrokenLevelTest : public ::testing::TestWithParam<Broken> {};

// Only LevelFormatError is caught. Any other exception leaves the test body, and the test
// framework reports it as a failure.
TEST_P(BrokenLevelTest, FailsCleanly) {
    const auto& c = GetParam();
    LevelModel m;
    try {
        m.ReadLevelText(c.text, c.hide);
        FAIL() << "read without an error";
    } catch (const LevelFormatError& e) {
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
}

std::vector<Broken> BrokenCases() {
    LevelText shortSymbols;
    shortSymbols.symbol = "*,*,*\n*,*,*\n";
    // The middle row has two symbols for three columns. The error counts rows from 1, so the case
    // looks for "row 2".
    LevelText shortRow;
    shortRow.symbol = "*,*,*\n*,*\n*,*,*\n";
    // A cake anchor covers the row above and the column to its right. On the top row the block
    // would leave the board upwards; the next case leaves it on the right.
    LevelText edgeCake;
    edgeCake.symbol = "g,*,*\n*,*,*\n*,*,*\n";
    LevelText rightCake;
    rightCake.symbol = "*,*,*\n*,*,*\n*,*,g\n";
    LevelText mapTwo;
    mapTwo.map = "1,1,1\n1,2,1\n1,1,1\n";
    LevelText shortMap;
    shortMap.map = "1,1,1\n1,1\n1,1,1\n";
    LevelText noTarget;
    noTarget.target = "";
    // An empty target still builds the pair of tags, which the reader accepts, so the whole line
    // has to be cut out to get the missing-section error.
    std::string noTargetText = ConfigReader::ReplaceAll(noTarget.Build(), "[target][target]\n", "");
    LevelText colours7;
    colours7.colors = 7;
    LevelText colours0;
    colours0.colors = 0;
    LevelText wide;
    wide.columns = LevelModel::kMaxBoardSide + 1;
    LevelText cleanOnce;
    // The key is opened but never closed, which must be an error and not count as a missing key.
    cleanOnce.target = "[clean_jelly]true";
    // A text one byte over the cap, padded in a section nobody reads.
    std::string base = Base().Build();
    // The 14 is the two [notes] tags of 7 characters each, so the base text, the tags and the
    // padding alone already reach exactly kMaxLevelTextBytes.
    std::string oversized = base + Section("notes", std::string(ConfigReader::kMaxLevelTextBytes - base.size() - 14, 'x'));
    // Grids far larger than the 3 x 3 board, on one line and on many, in a text under the cap.
    const std::string longLine(400000, '1'), manyLines = ConfigReader::ReplaceAll(std::string(200000, '1'), "1", "0\n");
    // Grids may have one row and one column more than the board, so on 3 x 3 the digit limit is 4
    // x 4 = 16. In TimerRowsShifted the tokens in cell order are 0, 0, 0, 3, 5, and the bomb at
    // row 2, column 2 is entry 4: that gives 5, while its own row gives 3. With trailing commas
    // each row yields four tokens, so entry 4 is the first 0 of the second row.
    return {
        {"NoScreen", "[config][row_count]3[row_count][config]", std::nullopt, "[screen]"},
        {"NoMap", ConfigReader::ReplaceAll(Base().Build(), "[map]", "[mop]"), std::nullopt, "[map]"},
        {"NoSymbol", ConfigReader::ReplaceAll(Base().Build(), "[symbol]", "[sym]"), std::nullopt, "[symbol]"},
        {"NoTarget", noTargetText, std::nullopt, "[target]"},
        {"RowsNotANumber", With("[row_count]3[row_count]", "[row_count]three[row_count]"), std::nullopt, "row_count"},
        {"NoMoves", With("[moves_total]20[moves_total]", ""), std::nullopt, "moves_total"},
        {"TimeWithoutValue", With("[moves_total]20[moves_total]", "[moves_total]20[moves_total] time_total"), std::nullopt, "time_total"},
        {"ColoursAboveSix", colours7.Build(), std::nullopt, "color_count"},
        {"ColoursZero", colours0.Build(), std::nullopt, "color_count"},
        {"WiderThanTheLargestBoard", wide.Build(), std::nullopt, "is not 1..99 x 1..99"},
        {"TooFewSymbolRows", shortSymbols.Build(), std::nullopt, "[symbol]"},
        {"ShortSymbolRow", shortRow.Build(), std::nullopt, "row 2"},
        {"MapValueTwo", mapTwo.Build(), std::nullopt, "neither 0 nor 1"},
        {"ShortMapRow", shortMap.Build(), std::nullopt, "[map]"},
        {"CakeOnTheTopRow", edgeCake.Build(), std::nullopt, "cake"},
        {"CakeOnTheLastColumn", rightCake.Build(), std::nullopt, "cake"},
        {"SpawnerOutsideTheBoard", WithScreen("new", "5,1"), std::nullopt, "outside"},
        {"SpawnerTooShort", WithScreen("new", "1"), std::nullopt, "too short"},
        {"PortalNotADigit", WithScreen("from", "0,0 x,1"), std::nullopt, "no digit"},
        {"WallOutsideTheBoard", WithScreen("bar", "0,0 0,3"), std::nullopt, "outside"},
        {"ExitOutsideTheBoard", WithScreen("exit", "3,0"), std::nullopt, "outside"},
        {"RoadOutsideTheBoard", WithScreen("road", "0,0,0,9"), std::nullopt, "outside"},
        {"RoadNotANumber", WithScreen("road", "0,0,0,x"), std::nullopt, "road"},
        {"DigitGridWithMinus", WithScreen("jelly", "1-1\n111\n111"), std::nullopt, "'-'"},
        {"JellyDigitThree", WithScreen("jelly", "131\n111\n111"), std::nullopt, "[jelly]"},
        {"JellyTooShort", WithScreen("jelly", "111\n111"), std::nullopt, "[jelly]"},
        {"CarpetTooShort", WithScreen("footcloth", "1"), std::nullopt, "[footcloth]"},
        {"StaticStoneSix", WithScreen("move_static_stone", "600\n000\n000"), std::nullopt, "move_static_stone"},
        {"FireflyPastTheBoard", WithScreen("firefly", "000\n000\n000\n1"), std::nullopt, "[firefly]"},
        {"FactoryLetter", WithScreen("factory_symbol", "zzz\nzxz\nzzz"), std::nullopt, "factory"},
        {"HardStoneSign", WithScreen("hardstone", "zzz\nz+z\nzzz"), std::nullopt, "hardstone"},
        {"TimerPastTheBoard", WithScreen("timer", "0,0,0\n0,0,0\n0,0,0\n5,0,0"), std::nullopt, "[timer]"},
        {"TimerNotANumber", WithScreen("timer", "0,x,0\n0,0,0\n0,0,0"), std::nullopt, "countdown"},
        // The piece counts down from the flat list of tokens in cell order and shows the token of
        // its row: rows out of step leave a bomb with no countdown or a wrong one.
        {"TimerRowsWithTrailingCommas", WithScreen("timer", "0,0,0,\n0,3,0,\n0,0,0,\n"), std::nullopt,
         "countdown \"0\" of the time bomb at row 2, column 2"},
        {"TimerFirstRowShort", WithScreen("timer", "0,0\n0,3,0\n0,0,0"), std::nullopt, "countdown \"0\" of the time bomb"},
        {"TimerDigitRows", WithScreen("timer", "000\n030\n000"), std::nullopt, "[timer] has no countdown for the time bomb at row 2"},
        {"TimerRowsShifted", WithScreen("timer", "0,0\n0,3,5\n0,0,0"), std::nullopt, "is 5 in cell order but 3 in its row"},
        {"RatioNotANumber", Base().Build() + Section("radio", Section("radio_color_0", "lots")), std::nullopt, "radio_color_0"},
        {"StarNotANumber", With("[target_s0]10[target_s0]", "[target_s0]10[target_s0][target_score_star1]x[target_score_star1]"),
         std::nullopt, "target_score_star1"},
        {"TargetNotANumber", With("[target_s0]10[target_s0]", "[target_s0]ten[target_s0]"), std::nullopt, "target_s0"},
        {"CleanJellyOnce", cleanOnce.Build(), std::nullopt, "clean_jelly"},
        {"HelpPointTooShort", Base().Build() + Section("help", Section("help_points", "1")), std::nullopt, "help point"},
        {"ChargeNotANumber", Base().Build() + Section("magic_charge_need", "x"), std::nullopt, "magic_charge_need"},
        {"HiddenSymbolsTooFewRows", Base().Build(), Hidden("").substr(0, 0) + "[screen][symbol]1,1,1[symbol][screen]", "hidden [symbol]"},
        {"HiddenFactoryLetter", Base().Build(), Hidden(Section("factory_symbol", "zzz\nzqz\nzzz")), "factory"},
        {"HiddenStaticStoneSeven", Base().Build(), Hidden(Section("move_static_stone", "700\n000\n000")), "move_static_stone"},
        {"TextAboveTheCap", oversized, std::nullopt, "more than the 1048576"},
        {"HiddenTextAboveTheCap", Base().Build(), oversized, "hidden-layer text has"},
        {"HugeBearLine", WithScreen("jelly_bear", longLine), std::nullopt, "[jelly_bear] holds more than 16"},
        {"HugeJellyLine", WithScreen("jelly", longLine), std::nullopt, "[jelly] holds more than 16"},
        {"HugeFireflyRows", WithScreen("firefly", manyLines), std::nullopt, "[firefly] holds more than"},
        {"HugeTimerLine", WithScreen("timer", ConfigReader::ReplaceAll(longLine, "1", ",")), std::nullopt, "[timer] holds more than"},
        {"HugeTimerRows", WithScreen("timer", manyLines), std::nullopt, "[timer] holds more than"},
        {"HugeToolLine", WithScreen("tool", ConfigReader::ReplaceAll(longLine, "1", "1,")), std::nullopt, "[tool] holds more than"},
        {"HugeSymbolLine", With("*,*,*\n*,*,*\n*,*,*\n", "*,*,*\n*,*,*\n" + ConfigReader::ReplaceAll(longLine, "1", "*,")),
         std::nullopt, "[symbol] holds more than"},
        {"HugeMapRows", With("1,1,1\n1,1,1\n1,1,1\n", manyLines), std::nullopt, "[map] holds more than"},
        {"HugeHelpScreen", Base().Build() + Section("help", Section("help_screen", longLine)), std::nullopt, "[help_screen] holds"},
        {"HugeHiddenFactory", Base().Build(), Hidden(Section("factory_symbol", longLine)), "hidden [factory_symbol] holds"},
    };
}

// The name of each case becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, BrokenLevelTest, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {
TEST(LevelModelRead, GridsUpToOneSurplusRowAndColumnAreRead) {
    // The grid limit leaves room for what level files hold: a surplus top row of [map], a
    // trailing comma on each [timer] row, [firefly] zeros past the board. (A time bomb under
    // such rows has no countdown in cell order and is refused; see the broken texts.)
    LevelText t;
    t.map = "0,0,0\n1,1,1\n1,1,1\n1,1,1\n";
    t.Screen("timer", "0,0,0,\n0,0,0,\n0,0,0,\n");
    // The fourth row passes only because it is all zeros; a 1 in the same place is one of the
    // broken texts.
    t.Screen("firefly", "000\n000\n000\n000");
    LevelModel m = Read(t.Build());
    EXPECT_EQ(m.tileLayerData.size(), 9u);
    // The trailing comma yields an empty fourth token in each row: 3 x 4 = 12 in the flat list,
    // while the matrix still has 3 rows.
    EXPECT_EQ(m.timebombValue.size(), 12u);
    EXPECT_EQ(m.timebommValueMatrix.size(), 3u);
}

TEST(LevelModelRead, FlatTimebombListSparesCakesAndStones) {
    LevelText t;
    t.symbol = "2,A,*\n*,*,*\n*,*,*\n";
    LevelModel m = Read(t.Build());
    // The list is shorter than the nine cells, and the cells past its end are left alone. The 9 on
    // the stone is ignored and the 0 places nothing.
    m.LoadTimebomb({"9", "9", "0", "5"});
    EXPECT_EQ(m.itemLayerData[0], IT::Timebomb);
    EXPECT_EQ(m.itemDetailedInfomation[0].color, 3);
    EXPECT_EQ(m.itemLayerData[1], IT::Stone1Layer);
    EXPECT_EQ(m.itemLayerData[2], IT::CookieRandom);
    // Entry 3 has a countdown of 5 over a random piece, so there is no fixed colour to take over
    // and the record reads -1. Entry 0 took colour 3 from its Cookie3.
    EXPECT_EQ(m.itemDetailedInfomation[3].color, -1);
}
} // namespace
