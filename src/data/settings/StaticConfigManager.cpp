/*
 * Turns the comma-separated store table into a map of items and answers lookups from it. The
 * constructor and Init share one read path: load the resource, parse it as a whole, then replace
 * the map or empty it. A single bad cell, row or id throws SKUTableError out of the parser and
 * rejects the entire table, so the map never holds part of one.
 */
#include "data/settings/StaticConfigManager.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <charconv>
#include <vector>

using ConfigData::SKUConfigData;

namespace {

// Gives one more piece than there are separators, and empty pieces are kept: "a,,b" yields three
// and "" yields one. The result therefore has a front() even for empty text.
std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(sep, start);
        out.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// The cell must be a number from its first to its last character, so "12a", " 5", an empty cell
// and a value out of range for T all throw.
template <class T> T Number(const std::string& cell, const std::string& column, size_t line) {
    T value{};
    auto r = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (cell.empty() || r.ec != std::errc() || r.ptr != cell.data() + cell.size())
        throw SKUTableError("line " + std::to_string(line) + ": " + column + " \"" + cell + "\" is not a number");
    return value;
}

int Count(const std::string& cell, const std::string& column, size_t line) {
    return cell.empty() ? 0 : Number<int>(cell, column, line);
}

// Column names must match exactly, and a column not listed here is ignored. The amounts read
// through Count may be blank and then mean 0, but a blank USD or CoinAmount cell throws.
void Store(SKUConfigData& row, const std::string& column, const std::string& cell, size_t line) {
    if (column == "SKUID") row.id = cell;
    else if (column == "Name") row.name = cell;
    else if (column == "USD") row.usd = Number<float>(cell, column, line);
    else if (column == "IsPack") row.isPack = !cell.empty() && cell != "0";
    else if (column == "CoinAmount") row.coinAmount = Number<int>(cell, column, line);
    else if (column == "Hammer") row.hammerAmount = Count(cell, column, line);
    else if (column == "Same") row.same = Count(cell, column, line);
    else if (column == "BeforeBomb") row.bomb = Count(cell, column, line);
    else if (column == "BeforeRainbow") row.beforeRainbow = Count(cell, column, line);
    else if (column == "InfiniteLifeTime") row.infiniteLifeTime = Count(cell, column, line);
}

} // namespace

std::map<std::string, SKUConfigData> StaticConfigManager::ParseSKUTable(std::string_view text) {
    std::string clean;
    for (char c : Trim(text))
        if (c != '\r') clean += c;
    std::vector<std::string> lines = Split(clean, '\n');
    std::vector<std::string> columns = Split(lines.front(), ',');
    std::map<std::string, SKUConfigData> rows;
    for (size_t i = 1; i < lines.size(); ++i) {
        // Lines are counted from the header as 1, and blank lines skipped below still count, so
        // the number in an error fits the trimmed text.
        size_t lineNo = i + 1;
        if (lines[i].empty()) continue;
        std::vector<std::string> cells = Split(lines[i], ',');
        // Each cell finds its column by position, so extra cells would index past the end of
        // columns. A shorter row is accepted, and its remaining fields keep their defaults.
        if (cells.size() > columns.size())
            throw SKUTableError("line " + std::to_string(lineNo) + " has " + std::to_string(cells.size()) +
                                " cells, the header " + std::to_string(columns.size()));
        SKUConfigData row;
        for (size_t j = 0; j < cells.size(); ++j) Store(row, columns[j], cells[j], lineNo);
        // emplace does not overwrite an existing id; it reports the duplicate through second.
        if (!rows.emplace(row.id, row).second)
            throw SKUTableError("line " + std::to_string(lineNo) + ": item id \"" + row.id + "\" occurs twice");
    }
    return rows;
}

StaticConfigManager::StaticConfigManager() { ReadSKUCofig(); }

StaticConfigManager& StaticConfigManager::Instance() {
    static StaticConfigManager instance;
    return instance;
}

void StaticConfigManager::ReadSKUCofig() {
    auto text = engine::Resources::LoadText(SKUTablePath);
    try {
        if (!text) throw SKUTableError("the resource is missing");
        // The assignment happens only after the whole text has parsed. It replaces all rows, so
        // pointers handed out earlier by GetSKUConfigData do not survive another read.
        SKUDatas = ParseSKUTable(*text);
    } catch (const SKUTableError& e) {
        SKUDatas.clear();
        engine::Log::Error("Store item table ", SKUTablePath, " cannot be read: ", e.what(),
                           "; the store has no items");
    }
}

void StaticConfigManager::Init() { ReadSKUCofig(); }

const SKUConfigData* StaticConfigManager::GetSKUConfigData(const std::string& id) const {
    auto it = SKUDatas.find(id);
    return it == SKUDatas.end() ? nullptr : &it->second;
}
