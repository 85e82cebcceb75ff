#pragma once
// Builds small level texts for the tests: a board of symbols plus whatever sections a test adds.
#include <string>
#include <utility>
#include <vector>

namespace leveltest {

inline std::string Section(const std::string& key, const std::string& value) {
    return "[" + key + "]" + value + "[" + key + "]\n";
}

struct LevelText {
    int rows = 3;
    int columns = 3;
    int colors = 5;
    int moves = 20;
    std::string map;      // empty: every cell playable
    std::string symbol;   // empty: every cell random
    std::vector<std::pair<std::string, std::string>> screen;
    std::string config;   // extra config keys
    std::string target = Section("target_s0", "10");
    std::string extra;    // further top sections

    LevelText& Screen(const std::string& key, const std::string& value) {
        screen.emplace_back(key, value);
        return *this;
    }

    static std::string Fill(int rows, int columns, const std::string& cell) {
        std::string s;
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) s += (j ? "," : "") + cell;
            s += "\n";
        }
        return s;
    }

    std::string Build() const {
        std::string s = Section("map", map.empty() ? Fill(rows, columns, "1") : map);
        s += Section("symbol", symbol.empty() ? Fill(rows, columns, "*") : symbol);
        for (auto& [k, v] : screen) s += Section(k, v);
        std::string c = Section("row_count", std::to_string(rows)) + Section("column_count", std::to_string(columns)) +
                        Section("color_count", std::to_string(colors)) + Section("moves_total", std::to_string(moves)) + config;
        return Section("screen", s) + Section("config", c) + Section("target", target) + extra;
    }
};

} // namespace leveltest
