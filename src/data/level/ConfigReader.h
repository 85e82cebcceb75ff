#pragma once
// The bracket-tagged text format of level files, hidden-layer files and the difficulty table:
// loading them by path, cutting a text into keyed sections and turning grid text into lists.
// Level files are authored outside the program, so the rules here must keep reading them the
// same way. Every operation works on its arguments only.
#include <cstddef>
#include <limits>
#include <optional>
#include <stdexcept>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// A level text that cannot be read. The level reader catches it, logs it once and drops the load.
class LevelFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs a grid parser and names the grid in the error it throws.
template <class F> auto NamedGrid(const std::string& name, F parse) -> decltype(parse()) {
    try {
        return parse();
    } catch (const LevelFormatError& e) {
        throw LevelFormatError(name + " " + e.what());
    }
}

class ConfigReader {
public:
    static inline const bool useTestScreen = true;
    static inline const std::string configPathDifficultLevel = "Config/";
    static inline const std::string configPath = "Levels/Screens/";
    static inline const std::string testConfigPath = "Levels/TestScreens/";

    // No real level text comes near this (they are a few kilobytes); a larger one is refused
    // before it is read, so that a broken or hostile file cannot cost seconds and gigabytes.
    static constexpr size_t kMaxLevelTextBytes = 1 << 20;
    static constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();
    // The most entries a grid of a rows x columns board may hold: its cells, one surplus row (as
    // [map] may have) and one surplus column (a trailing comma). The grid parsers stop with an
    // error as soon as a grid goes past the limit they are given, before it costs more memory.
    static size_t MaxGridEntries(int rows, int columns);
    // Throws when the text is longer than kMaxLevelTextBytes.
    static void RefuseOversizedText(std::string_view text, std::string_view what);

    // "level_001_" + the level number padded with zeros to at least three digits.
    static std::string LevelFileName(int level);
    // The resource path of a level text; from the test folder when `testLevels` is set.
    static std::string LevelPath(int level, bool testLevels);
    static std::string HidePath(int level);
    // The level number of a level text's file name ("level_001_007.txt" is 7), or nothing.
    static std::optional<int> LevelNumberOfFile(std::string_view name);
    // The numbers of the level texts in "Levels/Screens/" of the resource search folders and the
    // packed resources.
    static std::set<int> LevelNumbers();
    // How many level texts follow one another from level 1, looking no further than `limit`:
    // the last level before a missing one, found by a search over the numbers (a few lookups; a
    // gap among the levels is not looked for).
    static int CountConsecutiveLevels(bool testLevels, int limit);

    // Throws LevelFormatError when the resource is missing.
    static std::string ReadConfig(int level, bool testLevels = false);
    static std::optional<std::string> ReadHideConfig(int level);
    static std::string ReadDifficultLevel();

    // A section's value, trimmed and with blank lines folded; nothing when absent.
    static std::optional<std::string> ReadKey(std::string_view text, std::string_view key);
    // True only when the raw value is exactly "true". A tag written once has no value and throws.
    static bool ReadKeyBool(std::string_view text, std::string_view key);
    // The raw value between the first two tags.
    static std::optional<std::string> ReadKeyForce(std::string_view text, std::string_view key);

    // The grid parsers below throw LevelFormatError once a grid holds more than `maxEntries`.
    // Digit grid: one int per character ("+", "-" and "." throw).
    static std::optional<std::vector<int>> ParseMatrix(std::string_view text, size_t maxEntries = kNoLimit);
    // Fixed digit grid aligned to the bottom: always rows x columns ints.
    static std::optional<std::vector<int>> ParseIntMatrix(std::string_view text, int rows, int columns);
    // One-character codes with the row structure lost.
    static std::optional<std::vector<std::string>> ParseMatrixString(std::string_view text, size_t maxEntries = kNoLimit);
    // Comma grid aligned to the bottom, `columns` tokens per row; a short row throws.
    static std::optional<std::vector<std::string>> ParseMatrixString(std::string_view text, int rows, int columns,
                                                                     size_t maxEntries = kNoLimit);
    // Every comma-separated token of every row, untouched.
    static std::optional<std::vector<std::string>> ParseMatrixStringV2(std::string_view text, size_t maxEntries = kNoLimit);
    // Rows of tokens (lines with commas) or of characters (lines without).
    static std::optional<std::vector<std::vector<std::string>>> ParseMatrixStringV3(std::string_view text, int columnCount,
                                                                                    size_t maxEntries = kNoLimit);
    // Comma-separated whole numbers over any number of lines; a bad token throws.
    static std::optional<std::vector<int>> ParseMatrixInt(std::string_view text);
    static std::optional<std::vector<std::vector<std::string>>> ParseMatrixIntV3(std::string_view text, int columnCount);

    // Text helpers shared by the level readers.
    static std::string Trim(std::string_view s);
    // Pairs of line feeds, CR LF CR LF and CR LF each become one line feed, one pass each.
    static std::string Fold(std::string_view s);
    static std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
    static std::vector<std::string> Split(std::string_view s, char sep);
    // A whole number as written (optional sign, digits, white space around); throws otherwise.
    static int ParseWholeNumber(std::string_view s, std::string_view what);
    static bool TryParseWholeNumber(std::string_view s, int& out);
};
