/*
 * Finds level texts among the game's resources and turns their bracketed sections into flags,
 * numbers and grids. A level number becomes a path, the text is loaded after a size check, the
 * ReadKey functions cut out a section by its tag, and the Parse functions split such text into
 * entries. Missing or empty input mostly comes back as nullopt, while text that breaks the format
 * throws LevelFormatError. Nothing is kept between calls, so the functions can be used in any
 * order.
 */
#include "data/level/ConfigReader.h"

#include "engine/Paths.h"
#include "engine/Resources.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Tag(std::string_view key) {
    std::string t;
    t.reserve(key.size() + 2);
    t += '[';
    t += key;
    t += ']';
    return t;
}
// Marks a switched-off section: for the key "size" this is "[-size]". The live tag "[size]" does
// not occur inside it, so a search for one does not hit the other.
std::string OffTag(std::string_view key) { return "[-" + std::string(key) + "]"; }

void RefuseOversized(size_t bytes, std::string_view what) {
    if (bytes > ConfigReader::kMaxLevelTextBytes)
        throw LevelFormatError(std::string(what) + " has " + std::to_string(bytes) + " bytes, more than the " +
                               std::to_string(ConfigReader::kMaxLevelTextBytes) + " any level needs");
}

[[noreturn]] void TooManyEntries(size_t maxEntries) {
    throw LevelFormatError("holds more than " + std::to_string(maxEntries) + " entries, more than the board has room for");
}

// Split, stopping with an error before the parts number more than `maxParts`.
std::vector<std::string> SplitAtMost(std::string_view s, char sep, size_t maxParts) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (true) {
        // Tested before each part is stored, so an overlong text stops at the limit instead of
        // being split in full. With a limit of 3, "a,b,c" passes and "a,b,c,d" throws before the
        // fourth part is added.
        if (out.size() >= maxParts) TooManyEntries(maxParts);
        size_t hit = s.find(sep, pos);
        if (hit == std::string_view::npos) {
            out.emplace_back(s.substr(pos));
            return out;
        }
        out.emplace_back(s.substr(pos, hit - pos));
        pos = hit + 1;
    }
}

// Trimmed, folded lines of a grid text.
std::vector<std::string> Lines(std::string_view text, size_t maxLines = ConfigReader::kNoLimit) {
    // The trim covers the text as a whole, so blank lines at either end make no rows, but spaces
    // at the ends of inner lines remain.
    return SplitAtMost(ConfigReader::Fold(ConfigReader::Trim(text)), '\n', maxLines);
}
} // namespace

// Leaves room for one row and one column more than the board has, and counts negative sizes as 0:
// a 9 by 9 board allows 100 entries.
size_t ConfigReader::MaxGridEntries(int rows, int columns) {
    return (static_cast<size_t>(std::max(rows, 0)) + 1) * (static_cast<size_t>(std::max(columns, 0)) + 1);
}

void ConfigReader::RefuseOversizedText(std::string_view text, std::string_view what) { RefuseOversized(text.size(), what); }

std::optional<int> ConfigReader::LevelNumberOfFile(std::string_view name) {
    constexpr std::string_view prefix = "level_001_", suffix = ".txt";
    // The name must be longer than prefix and suffix together, which leaves at least one character
    // for the number and keeps the substr lengths below from wrapping around.
    if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix)
        return std::nullopt;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole middle part must be a number of 1 or more: "007a" stops before the end, and "000"
    // parses but is below 1.
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 1) return std::nullopt;
    // Only the name the reader asks for: level 7 is "level_001_007", not "level_001_0007".
    size_t width = 1;
    for (int v = n; v >= 10; v /= 10) ++width;
    if (digits.size() != std::max<size_t>(width, 3)) return std::nullopt;
    return n;
}

namespace {
// Calls `found` with the number of every level text in `folder` of the resource search folders
// and the packed resources: one listing of each, not a lookup per level. The game's start takes
// the count of 3000 levels this way, so the listing is the system's own, without a path made
// per file.
template <class F> void ForEachLevelFile(const std::string& folder, F found) {
    for (const std::filesystem::path& root : engine::Resources::SearchFolders()) {
        const std::filesystem::path dir = root / folder;
        DIR* listing = opendir(dir.c_str());
        if (!listing) continue;
        while (const dirent* entry = readdir(listing)) {
            const std::string_view name = entry->d_name;
            auto n = ConfigReader::LevelNumberOfFile(name);
            if (!n) continue;
            // A link, or a file system that does not tell the kind: asked of the file itself.
            bool regular = entry->d_type == DT_REG;
            // is_regular_file follows a link to its target, and with the error code a broken link
            // counts as not regular instead of throwing.
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                std::error_code ec;
                regular = std::filesystem::is_regular_file(dir / name, ec);
            }
            if (regular) found(*n);
        }
        closedir(listing);
    }
}
} // namespace

std::set<int> ConfigReader::LevelNumbers() {
    // The same level may lie in several search folders and is then reported more than once; the
    // set keeps one of each, in ascending order.
    std::set<int> out;
    ForEachLevelFile(configPath, [&](int n) { out.insert(n); });
    return out;
}

std::string ConfigReader::LevelFileName(int level) {
    char buf[32];
    // Pads to at least three digits and never cuts: 7 gives "level_001_007" and 1234 gives
    // "level_001_1234". LevelNumberOfFile accepts exactly these widths, so the two must change
    // together.
    std::snprintf(buf, sizeof buf, "level_001_%03d", level);
    return buf;
}

std::string ConfigReader::LevelPath(int level, bool testLevels) {
    return (testLevels ? testConfigPath : configPath) + LevelFileName(level);
}

std::string ConfigReader::HidePath(int level) { return configPath + LevelFileName(level) + ".hide"; }

namespace {
// A level resource, refused by its size before it is read.
std::optional<std::string> LoadLevelResource(const std::string& path) {
    auto file = engine::Resources::ResolveText(path);
    if (!file) return std::nullopt;
    std::error_code ec;
    auto bytes = std::filesystem::file_size(*file, ec);
    // When the size cannot be read, the check is skipped and the load goes ahead.
    if (!ec) RefuseOversized(bytes, "\"" + path + "\"");
    return engine::Resources::LoadText(path);
}
} // namespace

// Doubles the probe until a level is missing, then halves the gap. With 6 levels and a limit of 10
// it finds 2 and 4, misses 8, then finds 6 and misses 7, so the answer is 6. If the numbers had a
// hole, the result would be some level whose successor is missing, not necessarily the first such
// level.
int ConfigReader::CountConsecutiveLevels(bool testLevels, int limit) {
    // Every start of the game counts its levels. They follow one another from level 1 (the
    // shipped ones do: levelcheck and the loader's test see to it), so a search over the numbers
    // finds the last one in a few lookups, without listing the folder or reading a level.
    auto exists = [&](int n) { return engine::Resources::ResolveText(LevelPath(n, testLevels)).has_value(); };
    if (limit < 1 || !exists(1)) return 0;
    int present = 1, missing = -1;
    while (present < limit) {
        // Capping the probe at the limit makes the limit itself the last number tried: with a
        // limit of 10, the probe after 8 is 10.
        const int probe = std::min(limit, present * 2);
        if (!exists(probe)) {
            missing = probe;
            break;
        }
        present = probe;
    }
    if (missing < 0) return present;
    // Throughout the loop, present is a level that exists and missing one that does not, so the
    // loop is done when they are neighbours.
    while (missing - present > 1) {
        const int mid = present + (missing - present) / 2;
        (exists(mid) ? present : missing) = mid;
    }
    return present;
}

// A level must have its text, so a missing one throws here, whereas ReadHideConfig returns nullopt
// for a missing hide text.
std::string ConfigReader::ReadConfig(int level, bool testLevels) {
    std::string path = LevelPath(level, testLevels);
    auto text = LoadLevelResource(path);
    if (!text) throw LevelFormatError("the level text \"" + path + "\" does not exist");
    return std::move(*text);
}

std::optional<std::string> ConfigReader::ReadHideConfig(int level) { return LoadLevelResource(HidePath(level)); }

std::string ConfigReader::ReadDifficultLevel() {
    std::string path = configPathDifficultLevel + "stages_001";
    auto text = engine::Resources::LoadText(path);
    if (!text) throw LevelFormatError("the difficulty table \"" + path + "\" does not exist");
    return std::move(*text);
}

// Returns the trimmed and folded text between the first live pair of tags: "[size] 9,9 [size]"
// gives "9,9". A missing tag and an unclosed section both give nullopt; ReadKeyForce throws for
// the unclosed one.
std::optional<std::string> ConfigReader::ReadKey(std::string_view text, std::string_view key) {
    if (text.empty()) return std::nullopt;
    const std::string tag = Tag(key);
    size_t first = text.find(tag);
    if (first == std::string_view::npos) return std::nullopt;
    size_t last = text.rfind(tag);
    size_t off = text.find(OffTag(key));
    // In "[-k]old[k][k]new[k]" the off tag comes before the first "[k]", which therefore closes
    // the old block. The text is cut after it and the result is "new". With a single "[k]" there
    // is no live block, and the search for a closing tag below ends in nullopt.
    if (off != std::string_view::npos && first != last && off < first) {
        // The first tag closes a switched-off block; the live block follows it.
        text = text.substr(first + tag.size());
        first = text.find(tag);
        if (first == std::string_view::npos) return std::nullopt;
    }
    size_t close = text.find(tag, first + tag.size());
    if (close == std::string_view::npos) return std::nullopt;
    size_t begin = first + tag.size();
    return Fold(Trim(text.substr(begin, close - begin)));
}

// An off tag anywhere in the text makes the flag false, even if a live one is also there. A
// missing flag is false as well.
bool ConfigReader::ReadKeyBool(std::string_view text, std::string_view key) {
    if (text.empty()) return false;
    if (text.find(OffTag(key)) != std::string_view::npos) return false;
    const std::string tag = Tag(key);
    size_t first = text.find(tag);
    if (first == std::string_view::npos) return false;
    size_t last = text.rfind(tag);
    if (last == first) throw LevelFormatError("the flag [" + std::string(key) + "] is written once, without a closing tag");
    size_t begin = first + tag.size();
    // The match is exact, without trimming, so " true" is false. The span runs to the last tag, so
    // a flag written twice also reads as false, since the tags in between become part of the
    // value.
    return text.substr(begin, last - begin) == "true";
}

// Returns the section exactly as written, without the trim and fold of ReadKey. An off tag
// anywhere gives nullopt, even beside a live section.
std::optional<std::string> ConfigReader::ReadKeyForce(std::string_view text, std::string_view key) {
    if (text.empty()) return std::nullopt;
    if (text.find(OffTag(key)) != std::string_view::npos) return std::nullopt;
    const std::string tag = Tag(key);
    size_t first = text.find(tag);
    if (first == std::string_view::npos) return std::nullopt;
    size_t close = text.find(tag, first + tag.size());
    if (close == std::string_view::npos) throw LevelFormatError("the section [" + std::string(key) + "] has no closing tag");
    size_t begin = first + tag.size();
    return std::string(text.substr(begin, close - begin));
}

// Gives one flat list of digits, so the row breaks are lost and the caller has to know the width.
// "10]" and "2x" on two lines give 1, 0, 2, 0: spaces and closing brackets are skipped, and
// characters other than digits, signs and dots count as 0.
std::optional<std::vector<int>> ConfigReader::ParseMatrix(std::string_view text, size_t maxEntries) {
    if (text.empty()) return std::nullopt;
    std::string s = ReplaceAll(Trim(ReplaceAll(Trim(text), "\r\n", "")), "\n", "");
    std::vector<int> out;
    // The smaller of the two bounds is reserved, so a very large limit does not reserve memory the
    // text cannot fill.
    out.reserve(std::min(s.size(), maxEntries));
    for (char c : s) {
        if (c == ' ' || c == ']') continue;
        if (out.size() >= maxEntries) TooManyEntries(maxEntries);
        if (IsDigit(c)) out.push_back(c - '0');
        else if (c == '+' || c == '-' || c == '.') throw LevelFormatError(std::string("a digit grid holds '") + c + "'");
        else out.push_back(0);
    }
    return out;
}

// The result has exactly rows times columns entries, aligned to the bottom of the grid. With 3
// rows and 2 columns, the lines "12" and "34" give 0, 0, 1, 2, 3, 4: missing rows are added on
// top, short lines are filled with 0 and long ones cut.
std::optional<std::vector<int>> ConfigReader::ParseIntMatrix(std::string_view text, int rows, int columns) {
    if (text.empty()) return std::nullopt;
    auto lines = Lines(text);
    // Negative sizes become 0 first, because the casts to size_t below would turn them into huge
    // numbers.
    if (rows < 0) rows = 0;
    if (columns < 0) columns = 0;
    // Surplus lines are dropped from the top: of 5 lines for 3 rows, the last 3 stay.
    if (static_cast<int>(lines.size()) > rows) lines.erase(lines.begin(), lines.end() - rows);
    while (static_cast<int>(lines.size()) < rows) lines.insert(lines.begin(), std::string(static_cast<size_t>(columns), '0'));
    std::vector<int> out;
    out.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    for (auto& line : lines)
        for (int j = 0; j < columns; ++j) {
            char c = j < static_cast<int>(line.size()) ? line[static_cast<size_t>(j)] : ' ';
            out.push_back(IsDigit(c) ? c - '0' : 0);
        }
    return out;
}

// Each character is an entry of its own, with or without commas, so "12,3" gives "1", "2" and "3".
std::optional<std::vector<std::string>> ConfigReader::ParseMatrixString(std::string_view text, size_t maxEntries) {
    if (text.empty()) return std::nullopt;
    std::string s = Trim(ReplaceAll(Fold(Trim(text)), "\n", ","));
    std::vector<std::string> out;
    for (char c : s) {
        if (c == ',' || c == ' ' || c == '\t') continue;
        if (out.size() >= maxEntries) TooManyEntries(maxEntries);
        out.emplace_back(1, c);
    }
    return out;
}

// Keeps the last rows like ParseIntMatrix but does not fill up missing ones, so the result can be
// shorter than rows times columns. Entries beyond the column count are ignored, while a row with
// too few throws.
std::optional<std::vector<std::string>> ConfigReader::ParseMatrixString(std::string_view text, int rows, int columns,
                                                                        size_t maxEntries) {
    if (text.empty()) return std::nullopt;
    auto lines = Lines(text, maxEntries);
    if (rows < 0) rows = 0;
    if (static_cast<int>(lines.size()) > rows) lines.erase(lines.begin(), lines.end() - rows);
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(rows) * static_cast<size_t>(std::max(columns, 0)));
    for (size_t r = 0; r < lines.size(); ++r) {
        // The limit applies to each line's entries separately here, and to the number of lines in
        // the call above.
        auto tokens = SplitAtMost(lines[r], ',', maxEntries);
        if (static_cast<int>(tokens.size()) < columns)
            throw LevelFormatError("grid row " + std::to_string(r + 1) + " has " + std::to_string(tokens.size()) +
                                   " entries, " + std::to_string(columns) + " wanted");
        for (int j = 0; j < columns; ++j) out.push_back(std::move(tokens[static_cast<size_t>(j)]));
    }
    return out;
}

// Line breaks count as commas, so a line that already ends in a comma yields an empty entry:
// "a,b," followed by "c" gives "a", "b", "" and "c".
std::optional<std::vector<std::string>> ConfigReader::ParseMatrixStringV2(std::string_view text, size_t maxEntries) {
    if (text.empty()) return std::nullopt;
    return SplitAtMost(ReplaceAll(Fold(Trim(text)), "\n", ","), ',', maxEntries);
}

// Each line picks its own form. With 3 columns, "a,b,," is split at commas into "a" and "b" and
// not filled up, while "ab" is read by character and filled to "a", "b", "0". Rows can therefore
// differ in length.
std::optional<std::vector<std::vector<std::string>>> ConfigReader::ParseMatrixStringV3(std::string_view text, int columnCount,
                                                                                       size_t maxEntries) {
    if (text.empty()) return std::nullopt;
    std::vector<std::vector<std::string>> out;
    size_t entries = 0;
    for (auto& line : Lines(text, maxEntries)) {
        std::vector<std::string> row;
        if (line.find(',') != std::string::npos) {
            std::string_view l = line;
            while (!l.empty() && l.back() == ',') l.remove_suffix(1);
            auto tokens = SplitAtMost(l, ',', maxEntries);
            for (size_t j = 0; j < tokens.size() && static_cast<int>(j) < columnCount; ++j) row.push_back(std::move(tokens[j]));
        } else {
            for (int j = 0; j < columnCount; ++j)
                row.push_back(j < static_cast<int>(line.size()) ? std::string(1, line[static_cast<size_t>(j)]) : "0");
        }
        // The limit is on the sum over all rows, so many short rows are caught as well as one long
        // row.
        entries += row.size();
        if (entries > maxEntries) TooManyEntries(maxEntries);
        out.push_back(std::move(row));
    }
    return out;
}

// Every entry must be a whole number, and spaces around it are allowed. An empty entry throws, so
// a line ending in a comma before another line is refused.
std::optional<std::vector<int>> ConfigReader::ParseMatrixInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::vector<int> out;
    for (auto& token : Split(ReplaceAll(Fold(Trim(text)), "\n", ","), ','))
        out.push_back(ParseWholeNumber(token, "a list entry"));
    return out;
}

// An entry counts only when a comma follows it; what stands after a line's last comma is not
// taken. With 3 columns, "5,6," gives "5", "6", "0", so each row has exactly columnCount entries.
std::optional<std::vector<std::vector<std::string>>> ConfigReader::ParseMatrixIntV3(std::string_view text, int columnCount) {
    if (text.empty()) return std::nullopt;
    std::vector<std::vector<std::string>> out;
    for (auto& line : Lines(text)) {
        auto tokens = Split(line, ',');
        std::vector<std::string> row;
        for (int j = 0; j < columnCount; ++j)
            row.push_back(j + 1 < static_cast<int>(tokens.size()) ? tokens[static_cast<size_t>(j)] : "0");
        out.push_back(std::move(row));
    }
    return out;
}

std::string ConfigReader::Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// The order matters: doubled "\r\n" must shrink before single ones are converted, or each pair
// would become two line breaks and leave an empty line. Each replacement is one pass, so three
// "\n" in a row still leave two.
std::string ConfigReader::Fold(std::string_view s) {
    return ReplaceAll(ReplaceAll(ReplaceAll(s, "\n\n", "\n"), "\r\n\r\n", "\n"), "\r\n", "\n");
}

// The search goes on after each match in the source, so inserted text is never searched again. The
// text to find must not be empty: it would match at the same position forever.
std::string ConfigReader::ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (true) {
        size_t hit = s.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(s.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(s.substr(pos));
    return out;
}

// A text with n separators always gives n + 1 parts, empty ones included: "a,," gives "a", "" and
// "", and an empty text gives one empty part.
std::vector<std::string> ConfigReader::Split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (true) {
        size_t hit = s.find(sep, pos);
        if (hit == std::string_view::npos) {
            out.emplace_back(s.substr(pos));
            break;
        }
        out.emplace_back(s.substr(pos, hit - pos));
        pos = hit + 1;
    }
    return out;
}

// The output is meaningful only when the result is true: "12x" stores 12 and still returns false.
// A number too large for int also returns false.
bool ConfigReader::TryParseWholeNumber(std::string_view s, int& out) {
    std::string t = Trim(s);
    std::string_view v = t;
    if (!v.empty() && v.front() == '+') {
        // from_chars accepts a minus but no plus, so the plus is removed by hand. The check that
        // follows refuses "+-5", which would otherwise read as -5.
        v.remove_prefix(1);
        if (!v.empty() && v.front() == '-') return false;
    }
    if (v.empty() || (v.size() == 1 && v[0] == '-')) return false;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && ptr == v.data() + v.size();
}

// The caller's description opens the error message, followed by the text as given, so a bad list
// entry can be found in the level.
int ConfigReader::ParseWholeNumber(std::string_view s, std::string_view what) {
    int v = 0;
    if (!TryParseWholeNumber(s, v))
        throw LevelFormatError(std::string(what) + " \"" + std::string(s) + "\" is not a whole number");
    return v;
}
