/*
 * Checks how level text becomes values: a string between two [key] tags, grids read in several
 * ways, whole numbers and resource paths. Nearly every test calls the reader's static functions on
 * short literals and shares no state, so those tests can run in any order. The parsers differ
 * mainly in how they treat short rows, surplus rows and odd characters, and the expected lists pin
 * those differences down. The last test alone needs an engine: it writes a level resource,
 * attaches a script and steps frames to see when the script reads it.
 */
#include "data/level/ConfigReader.h"
#include "data/level/ConfigReaderTest.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {
using R = ConfigReader;
using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

// The name becomes the test's suffix, so it must be unique and hold only characters googletest
// accepts. A value of nullopt means no readable section, which differs from the empty string a
// section with nothing in it gives.
struct KeyCase {
    const char* name;
    std::string text;
    std::string key;
    std::optional<std::string> value;
};

class ReadKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ReadKeyTest, ReadsTheSectionValue) {
    const auto& c = GetParam();
    EXPECT_EQ(R::ReadKey(c.text, c.key), c.value);
}

// A switched-off opening tag uses up the next plain tag as its end. In SwitchedOffThenLive the
// first [map] therefore closes [-map], and the value comes from the second and third. Folding does
// not repeat until no blank line is left: three line feeds become two.
INSTANTIATE_TEST_SUITE_P(
    Sections, ReadKeyTest,
    ::testing::Values(
        KeyCase{"Plain", "[moves]25[moves]", "moves", "25"},
        KeyCase{"Trimmed", "[moves]  \n 25 \r\n[moves]", "moves", "25"},
        KeyCase{"Absent", "[moves]25[moves]", "map", std::nullopt},
        KeyCase{"EmptyText", "", "map", std::nullopt},
        KeyCase{"OnlyOneTag", "[map]1,1", "map", std::nullopt},
        KeyCase{"SwitchedOffThenLive", "[-map] 1,1 [map]\n[map] 0,1\n1,1 [map]", "map", "0,1\n1,1"},
        KeyCase{"SwitchedOffAlone", "[-map] 1,1 [map]", "map", std::nullopt},
        KeyCase{"SwitchedOffAfterLive", "[map]0,1[map][-map]1,1[map]", "map", "0,1"},
        KeyCase{"FirstPairWins", "[moves]10[moves][moves]20[moves]", "moves", "10"},
        KeyCase{"NestingIgnored", "[config][time_total]60[time_total][config]", "time_total", "60"},
        KeyCase{"OilIsNotMoveoil", "[moveoil]11[moveoil][oil]22[oil]", "oil", "22"},
        KeyCase{"JellyIsNotJellyBear", "[jelly_bear]a[jelly_bear]", "jelly", std::nullopt},
        KeyCase{"BlankLinesFolded", "[map]\n1,1\n\n1,0\n[map]", "map", "1,1\n1,0"},
        KeyCase{"CrLfFolded", "[map]\r\n1,1\r\n\r\n1,0\r\n[map]", "map", "1,1\n1,0"},
        KeyCase{"ThreeLineFeedsKeepOneBlank", "[map]1\n\n\n2[map]", "map", "1\n\n2"},
        KeyCase{"EmptyValue", "[magic_select][magic_select]", "magic_select", ""}),
    [](const auto& info) { return info.param.name; });

// The value is not trimmed here, unlike in ReadKey, so one leading space is enough to make it
// false. An absent key is false too, not an error.
TEST(ReadKeyBool, IsTrueOnlyForTheExactWord) {
    EXPECT_TRUE(R::ReadKeyBool("[clean_jelly]true[clean_jelly]", "clean_jelly"));
    EXPECT_FALSE(R::ReadKeyBool("[clean_jelly] true[clean_jelly]", "clean_jelly"));
    EXPECT_FALSE(R::ReadKeyBool("[clean_jelly]\ntrue\n[clean_jelly]", "clean_jelly"));
    EXPECT_FALSE(R::ReadKeyBool("[clean_jelly]false[clean_jelly]", "clean_jelly"));
    EXPECT_FALSE(R::ReadKeyBool("[target_s0]5[target_s0]", "clean_jelly"));
    EXPECT_FALSE(R::ReadKeyBool("", "clean_jelly"));
}

// Here the switched-off tag wins even after a live pair, where ReadKey would still return the live
// value.
TEST(ReadKeyBool, ASwitchedOffTagAnywhereMakesItFalse) {
    EXPECT_FALSE(R::ReadKeyBool("[clean_jelly]true[clean_jelly] [-clean_jelly]true[clean_jelly]", "clean_jelly"));
    EXPECT_FALSE(R::ReadKeyBool("[-clean_jelly]x[clean_jelly][clean_jelly]true[clean_jelly]", "clean_jelly"));
}

// ReadKey answers nullopt for the same unpaired tag; this reader throws.
TEST(ReadKeyBool, ATagWrittenOnceCannotBeRead) {
    EXPECT_THROW(R::ReadKeyBool("[clean_jelly]true", "clean_jelly"), LevelFormatError);
}

TEST(ReadKeyForce, GivesTheRawValue) {
    EXPECT_EQ(R::ReadKeyForce("[k]\n a \n[k]", "k"), "\n a \n");
    EXPECT_EQ(R::ReadKeyForce("[-k]x[k]", "k"), std::nullopt);
    EXPECT_EQ(R::ReadKeyForce("[j]x[j]", "k"), std::nullopt);
}

TEST(ParseMatrix, ReadsOneDigitPerCharacter) {
    // The space, the bracket and the line feed add no entry, while in the next case the letter and
    // the comma each add a 0.
    EXPECT_EQ(R::ParseMatrix("0 1]\n12"), (Ints{0, 1, 1, 2}));
    EXPECT_EQ(R::ParseMatrix("a,1"), (Ints{0, 0, 1}));
    EXPECT_EQ(R::ParseMatrix("01\r\n20\r\n"), (Ints{0, 1, 2, 0}));
    EXPECT_EQ(R::ParseMatrix(""), std::nullopt);
    for (const char* bad : {"1-0", "1+0", "1.0"}) EXPECT_THROW(R::ParseMatrix(bad), LevelFormatError) << bad;
}

TEST(GridLimit, EachParserReadsUpToTheLimitAndStopsOnePast) {
    // Four entries are allowed; each grid below holds four, then five.
    struct Case {
        const char* what;
        std::function<size_t(const std::string&)> parse;
        const char* four;
        const char* five;
    };
    // The limit counts what is read, not what is kept. In "rows" only the bottom line a,b
    // survives, yet a fifth line above it throws; in "tokens" the trailing comma alone makes the
    // fifth, empty entry.
    const Case cases[] = {
        {"digits", [](const std::string& t) { return R::ParseMatrix(t, 4)->size(); }, "10\n01", "10\n011"},
        {"codes", [](const std::string& t) { return R::ParseMatrixString(t, 4)->size(); }, "a,b\nc,d", "a,b\nc,d,e"},
        {"rows", [](const std::string& t) { return R::ParseMatrixString(t, 1, 2, 4)->size(); }, "1\n2\n3\na,b", "1\n2\n3\n4\na,b"},
        {"row tokens", [](const std::string& t) { return R::ParseMatrixString(t, 1, 2, 4)->size(); }, "a,b,c,d", "a,b,c,d,e"},
        {"tokens", [](const std::string& t) { return R::ParseMatrixStringV2(t, 4)->size(); }, "1,2\n3,4", "1,2\n3,4,"},
        {"token rows", [](const std::string& t) { return R::ParseMatrixStringV3(t, 2, 4)->size(); }, "1,2\n3,4", "1,2\n3,4\n5"},
    };
    for (const Case& c : cases) {
        EXPECT_NO_THROW(c.parse(c.four)) << c.what;
        EXPECT_THROW(c.parse(c.five), LevelFormatError) << c.what;
    }
    // A 9 by 9 grid has 81 cells, so a file with one surplus row or column (90 entries) still
    // fits.
    EXPECT_EQ(R::MaxGridEntries(9, 9), 100u);
}

// Rows are matched from the bottom: of three rows the top one goes, and a lone 7 lands in the
// lower row under a row of zeros. Short rows are filled with 0 on the right, but empty text gives
// nullopt, not a grid of zeros.
TEST(ParseIntMatrix, IsAlignedToTheBottomAndAlwaysFull) {
    EXPECT_EQ(R::ParseIntMatrix("12\n34\n56", 2, 3), (Ints{3, 4, 0, 5, 6, 0}));
    EXPECT_EQ(R::ParseIntMatrix("7", 2, 2), (Ints{0, 0, 7, 0}));
    EXPECT_EQ(R::ParseIntMatrix("1x\r\n23", 2, 2), (Ints{1, 0, 2, 3}));
    EXPECT_EQ(R::ParseIntMatrix("", 2, 2), std::nullopt);
}

TEST(ParseMatrixString, WithoutSizesKeepsSingleCharacters) {
    EXPECT_EQ(R::ParseMatrixString("a, b\n\tc"), (Strings{"a", "b", "c"}));
    EXPECT_EQ(R::ParseMatrixString("zz3z\nz1zz"), (Strings{"z", "z", "3", "z", "z", "1", "z", "z"}));
}

// With sizes the text splits at commas only, so " 4" keeps its space. Surplus columns are cut, but
// missing rows are not added: one row of two gives two entries.
TEST(ParseMatrixString, WithSizesDropsSurplusTopRows) {
    EXPECT_EQ(R::ParseMatrixString("1,2\n3,4\n5,6", 2, 2), (Strings{"3", "4", "5", "6"}));
    EXPECT_EQ(R::ParseMatrixString("1,2,9\n3, 4", 2, 2), (Strings{"1", "2", "3", " 4"}));
    EXPECT_EQ(R::ParseMatrixString("1,2", 2, 2), (Strings{"1", "2"}));
}

// ParseIntMatrix would pad this row with 0.
TEST(ParseMatrixString, WithSizesFailsOnAShortRow) {
    EXPECT_THROW(R::ParseMatrixString("1,2\n3", 2, 2), LevelFormatError);
}

TEST(ParseMatrixStringV2, KeepsEveryToken) {
    EXPECT_EQ(R::ParseMatrixStringV2("1,2,\n3"), (Strings{"1", "2", "", "3"}));
    EXPECT_EQ(R::ParseMatrixStringV2("1, 2\r\n3"), (Strings{"1", " 2", "3"}));
}

// A row with a comma is split into tokens, one without is read character by character. Each row is
// then cut or padded with "0" to the width, so 01 at width 3 becomes 0, 1, 0.
TEST(ParseMatrixStringV3, ReadsTokenRowsOrCharacterRows) {
    using Rows = std::vector<Strings>;
    EXPECT_EQ(R::ParseMatrixStringV3("1,1,0,\n01", 3), (Rows{{"1", "1", "0"}, {"0", "1", "0"}}));
    EXPECT_EQ(R::ParseMatrixStringV3("1,1,1,1\n1", 2), (Rows{{"1", "1"}, {"1", "0"}}));
    EXPECT_EQ(R::ParseMatrixStringV3("1,1", 3), (Rows{{"1", "1"}}));
}

TEST(ParseMatrixInt, ReadsNumbersOverLinesAndFailsOnABadToken) {
    EXPECT_EQ(R::ParseMatrixInt("12,20\n29, 33"), (Ints{12, 20, 29, 33}));
    EXPECT_THROW(R::ParseMatrixInt("12,,20"), LevelFormatError);
    EXPECT_THROW(R::ParseMatrixInt("12,x"), LevelFormatError);
}

TEST(WholeNumbers, AreReadAsWritten) {
    int v = 0;
    EXPECT_TRUE(R::TryParseWholeNumber(" 42 ", v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(R::TryParseWholeNumber("-1", v));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(R::TryParseWholeNumber("+7", v));
    EXPECT_EQ(v, 7);
    // The last text has digits only but exceeds an int, so it must be refused, not wrapped.
    for (const char* bad : {"", "-", "+-1", "4x", "1.5", "99999999999"}) EXPECT_FALSE(R::TryParseWholeNumber(bad, v)) << bad;
}

// Three digits is a minimum width: 1234 is written whole.
TEST(ResourceNames, PadTheLevelNumber) {
    EXPECT_EQ(R::LevelPath(7, false), "Levels/Screens/level_001_007");
    EXPECT_EQ(R::LevelPath(123, false), "Levels/Screens/level_001_123");
    EXPECT_EQ(R::LevelPath(1234, false), "Levels/Screens/level_001_1234");
    EXPECT_EQ(R::LevelPath(5, true), "Levels/TestScreens/level_001_005");
    EXPECT_EQ(R::HidePath(5), "Levels/Screens/level_001_005.hide");
}

class ConfigReaderScriptTest : public testsupport::EngineFixture {};

TEST_F(ConfigReaderScriptTest, LogsTheMapCellsOfLevelOneBeforeItsFirstFrame) {
    WriteResource("Levels/Screens/level_001_001.txt",
                  "[screen][map]\n1,0\n0, 1\n[map][symbol]\n*,*\n*,*\n[symbol][screen]");
    auto* script = engine::GameObject::Create("Check")->AddComponent<ConfigReaderTest>();
    testsupport::LogCapture log;
    // Adding the component reads nothing yet; the cells appear during the first step.
    EXPECT_TRUE(script->symbol.empty());
    Step();
    // Despite its name, the field holds the [map] cells, not the asterisks of the [symbol]
    // section.
    EXPECT_EQ(script->symbol, (Strings{"1", "0", "0", "1"}));
    EXPECT_TRUE(log.Contains("ConfigReaderTest: 4 map cells: 1,0,0,1"));
    Step(3);
    int lines = 0;
    // Each matching line adds 1, so a message repeated in the three extra frames would raise the
    // count above one.
    for (auto& line : log.all()) lines += line.find("ConfigReaderTest") != std::string::npos;
    EXPECT_EQ(lines, 1) << "nothing per frame";
}

} // namespace
