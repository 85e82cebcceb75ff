/*
 * Turns a level's text into flat arrays that describe its board, one entry per cell, with row 0 at
 * the top. ReadLevelText drives the work: it cuts the text into sections, reads the board size,
 * parses the grids and lays them over one another, later layers overwriting or respecting what
 * earlier ones put down. Bears and targets follow, and closing checks refuse a model whose layers
 * disagree. Errors are thrown and leave the model partly filled, which is why LevelLoader reads
 * into a copy. ClearDatas has to run before a read, because many loaders append.
 */
#include "data/level/LevelModel.h"

#include "data/level/ConfigReader.h"
#include "sdk/analytics/AnalyticsSink.h"

#include <algorithm>
#include <cctype>

namespace {
using R = ConfigReader;
using K = ItemKinds;

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which bytes outside ASCII can have.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
std::string N(size_t v) { return std::to_string(v); }

// Rows x columns of each bear size, by size index 1..8.
constexpr int kBearRows[9] = {0, 1, 2, 3, 4, 2, 4, 6, 8};
// Sizes 1 to 4 lie wide and 5 to 8 stand upright: size 3 covers 3 rows x 6 columns, size 6 covers
// 4 x 2. Index 0 stands for no bear and covers nothing.
constexpr int kBearColumns[9] = {0, 2, 4, 6, 8, 1, 2, 3, 4};
} // namespace

LevelModel::LevelModel() {
    for (const char* k : {"0", "1", "2"}) pBearDictionary[k] = 0;
    // The letters a to d get sizes 1 to 4 and h to k sizes 5 to 8, matching the index of kBearRows
    // and kBearColumns. The keys are lower case, so a code has to be lowered before it is looked
    // up.
    const char* letters[] = {"a", "b", "c", "d", "h", "i", "j", "k"};
    for (int i = 0; i < 8; ++i) pBearDictionary[letters[i]] = i + 1;
}

const std::vector<std::string>& LevelModel::RatioKeys() {
    static const std::vector<std::string> keys = {
        "radio_tool_1", "radio_bomb_timer_5", "radio_color_0", "radio_stone_1", "radio_chocolate_1", "radio_color2",
        "radio_fruit_12", "radio_tool_2", "radio_bomb_timer_7", "radio_color_1", "radio_stone_2", "radio_chocolate_2",
        "radio_coin_1", "radio_fruit_13", "radio_tool_3", "radio_bomb_timer_9", "radio_color_2", "radio_stone_3",
        "radio_move_stone_1", "radio_coin_2", "radio_tool_4", "radio_bomb_timer_12", "radio_color_3", "radio_stone_4",
        "radio_move_stone_2", "radio_tool_5", "radio_bomb_timer_15", "radio_color_4", "radio_stone_5", "radio_tool_6",
        "radio_bomb_timer_20", "radio_color_5", "radio_tool_7", "radio_bomb_timer_30", "radio_tool_8", "radio_tool_9",
        "radio_tool_11", "radio_tool_12"};
    return keys;
}

// Empties the per-level containers but leaves the scalars that a read sets anew, such as row,
// column and moves. It also leaves magicChargePoint and fromOneToMulti, which therefore carry over
// into the next level unless its text changes them.
void LevelModel::ClearDatas() {
    AutoOilTarget = false;
    helpMagic = std::string();
    names.clear();
    tileLayerData.clear();
    spawnerTileData.clear();
    itemLayerData.clear();
    itemDetailedInfomation.clear();
    jellyLayerData.clear();
    bearLayerData.clear();
    lockLayerData.clear();
    oilLayerData.clear();
    gameTargetData.clear();
    barData.clear();
    fromToDict.clear();
    dictMultipleFromTo.clear();
    timebombValue.clear();
    timebommValueMatrix.clear();
    footclothValue.clear();
    mapValue.clear();
    roadData.clear();
    ratioDict.clear();
    ratioEggDict.clear();
    helpScreen.clear();
    helpScreen2.clear();
    helpPointsList.clear();
    helpPointsList2.clear();
    magicSelectList.clear();
    magicGameingList.clear();
    mapExitData.clear();
    bRoadData.clear();
    hideConfigItemLayerData.clear();
    bearTypes.clear();
}

// A cell outside the map answers false for whatever value is asked. The negation !MapCellIs(k, 0)
// is therefore true out there, and a caller that uses it needs its own bounds test or a later one
// that catches the cell.
bool LevelModel::MapCellIs(int k, int value) const {
    return k >= 0 && k < static_cast<int>(mapValue.size()) && mapValue[static_cast<size_t>(k)] == value;
}
bool LevelModel::MapCellAbove0(int k) const {
    return k >= 0 && k < static_cast<int>(mapValue.size()) && mapValue[static_cast<size_t>(k)] > 0;
}

// Guards direct indexing of the piece layer and its details. It measures those two arrays
// themselves, so it is meaningful only after LoadItems has filled them.
void LevelModel::RequireCell(int k, std::string_view what) const {
    if (k < 0 || k >= static_cast<int>(itemLayerData.size()) || k >= static_cast<int>(itemDetailedInfomation.size()))
        throw LevelFormatError(std::string(what) + " reaches past the board's " + std::to_string(CellCount()) + " cells");
}

// Reads a one-digit row, one separator character that is not examined, and a one-digit column,
// starting at `at`. Text rows count from the bottom while the model counts from the top, so on a
// board of 9 rows "2,5" becomes row 6, column 5.
CellPos LevelModel::ReadPoint(std::string_view text, size_t at, std::string_view what) const {
    if (text.size() <= at + 2)
        throw LevelFormatError(std::string(what) + " \"" + std::string(text) + "\" is too short for a point");
    char r = text[at], c = text[at + 2];
    if (!IsDigit(r) || !IsDigit(c))
        throw LevelFormatError(std::string(what) + " \"" + std::string(text) + "\" has no digit where a point's row or column goes");
    int rr = r - '0', cc = c - '0';
    if (rr >= row || cc >= column)
        throw LevelFormatError(std::string(what) + " \"" + std::string(text) + "\" lies outside the " + std::to_string(row) +
                               " x " + std::to_string(column) + " board");
    return {row - 1 - rr, cc};
}

void LevelModel::LoadLevelConfig(bool testLevels) {
    // Both reads use the `level` field, so it must hold the wanted number before this is called.
    std::string text = R::ReadConfig(level, testLevels);
    ReadLevelText(text, R::ReadHideConfig(level));
}

// The level text cut into its sections: the top ones and the grids of [screen].
struct LevelModel::Sections {
    std::string screen, config;
    // A section that the text lacks stays nullopt, which lets a loader tell a missing section from
    // one that is present.
    std::optional<std::string> help, map, spawners, symbol, jelly, footcloth, bear, from, exit, staticStone, tool, oil,
        lock, bar, timer, factory, hardstone, firefly, moveoil, road;
};

// The screen grids, parsed; each refused while it is read once it outgrows the board.
struct LevelModel::Grids {
    std::optional<std::vector<std::string>> symbols, tools, factories, hardstones, bears;
    std::optional<std::vector<int>> staticStones, jelly, firefly, moveoil, footcloth, oil, lock;
    std::optional<std::vector<std::vector<std::string>>> timerRows;
    // Remembers that the text brought jelly digits. It is set before the road cells are zeroed,
    // and the target step still needs to know it after that.
    bool hadJellyDigits = false;
};

namespace {
int RequiredNumber(const std::string& config, const char* key) {
    auto v = R::ReadKey(config, key);
    if (!v) throw LevelFormatError(std::string("[config] has no [") + key + "]");
    return R::ParseWholeNumber(*v, key);
}
} // namespace

void LevelModel::ReadLevelText(const std::string& text, const std::optional<std::string>& hideText, LevelReadOrder order) {
    // The size cap comes first: every later step copies and splits the text.
    R::RefuseOversizedText(text, "the level text");
    if (hideText) R::RefuseOversizedText(*hideText, "the hidden-layer text");
    const Sections sections = FindSections(text);
    // The size has to be known before anything else is parsed: the grid limits, the cell count and
    // the flipping of points all depend on row and column.
    ReadBoardSize(sections.config);
    ReadModeAndHelp(text, sections);
    Grids grids = ParseGrids(sections);
    LoadBoardLayers(sections, grids, order);
    moves = RequiredNumber(sections.config, "moves_total");
    LoadBearsAndTargets(text, grids, order);
    // The tools are laid once per read. In game order that happens here, after the targets exist;
    // in test order LoadBoardLayers has already done it.
    if (order == LevelReadOrder::Game) LoadTools(grids.tools);
    LoadRatio(text, RatioKeys());
    CheckRefillCanRest();
    LoadMagicSelect(text);
    LoadHideConfigText(hideText);
    // Bombs can be replaced by factories, hard stones or firefly boxes after the timer grid was
    // laid, so the countdowns are checked only now, for the bombs that remain.
    CheckTimebombCounters();
    CheckWholeModel();
}

LevelModel::Sections LevelModel::FindSections(const std::string& text) const {
    Sections s;
    auto screen = R::ReadKey(text, "screen");
    if (!screen) throw LevelFormatError("the text has no [screen] section");
    auto config = R::ReadKey(text, "config");
    if (!config) throw LevelFormatError("the text has no [config] section");
    s.screen = std::move(*screen);
    s.config = std::move(*config);
    s.help = R::ReadKey(text, "help");
    // The lookup searches s.screen and not the whole text, so it works only once the section has
    // been moved there. Of the keys read through it, [map] and [symbol] are the two whose absence
    // is refused at once.
    auto key = [&](const char* k) { return R::ReadKey(s.screen, k); };
    s.map = key("map");
    s.spawners = key("new");
    s.symbol = key("symbol");
    s.jelly = key("jelly");
    s.footcloth = key("footcloth");
    s.bear = key("jelly_bear");
    s.from = key("from");
    s.exit = key("exit");
    s.staticStone = key("move_static_stone");
    s.tool = key("tool");
    s.oil = key("oil");
    s.lock = key("lock");
    s.bar = key("bar");
    s.timer = key("timer");
    s.factory = key("factory_symbol");
    s.hardstone = key("hardstone");
    s.firefly = key("firefly");
    s.moveoil = key("moveoil");
    s.road = key("road");
    if (!s.map) throw LevelFormatError("[screen] has no [map]");
    if (!s.symbol) throw LevelFormatError("[screen] has no [symbol]");
    return s;
}

void LevelModel::ReadBoardSize(const std::string& config) {
    row = RequiredNumber(config, "row_count");
    column = RequiredNumber(config, "column_count");
    if (row < 1 || row > kMaxBoardSide || column < 1 || column > kMaxBoardSide)
        throw LevelFormatError("the board size " + std::to_string(row) + " x " + std::to_string(column) + " is not 1.." +
                               std::to_string(kMaxBoardSide) + " x 1.." + std::to_string(kMaxBoardSide));
    ColorCount = RequiredNumber(config, "color_count");
    // The limit of 6 matches the six colours for which the piece kinds exist.
    if (ColorCount < 1 || ColorCount > 6)
        throw LevelFormatError("color_count " + std::to_string(ColorCount) + " is not 1..6");
}

void LevelModel::ReadModeAndHelp(const std::string& text, const Sections& s) {
    // A missing or empty entry keeps the charge that the model already holds, which may come from
    // the level before.
    if (auto charge = R::ReadKey(text, "magic_charge_need"); charge && !charge->empty())
        magicChargePoint = R::ParseWholeNumber(*charge, "magic_charge_need");
    // Roads mark their cells while they are read, later on.
    bRoadData.assign(static_cast<size_t>(CellCount()), false);
    LoadHelp(s.help);
    // A level is timed when its [config] names a time, however it is written.
    if (s.config.find("time_total") != std::string::npos) {
        auto t = R::ReadKey(s.config, "time_total");
        if (!t) throw LevelFormatError("[config] mentions time_total without a value");
        timeTotal = R::ParseWholeNumber(*t, "time_total");
        // Naming a time is not enough: with a total of 0 or less the level stays untimed.
        timeMode = timeTotal > 0;
    } else {
        timeTotal = 0;
        timeMode = false;
    }
}

LevelModel::Grids LevelModel::ParseGrids(const Sections& s) {
    // Passed to the parsers as the most entries a grid may have, so that an oversized grid stops
    // during parsing instead of growing first and being measured afterwards.
    const size_t most = R::MaxGridEntries(row, column);
    auto digits = [&](const char* name, const std::optional<std::string>& t) {
        return NamedGrid(name, [&] { return R::ParseMatrix(t.value_or(""), most); });
    };
    auto codes = [&](const char* name, const std::optional<std::string>& t) {
        return NamedGrid(name, [&] { return R::ParseMatrixString(t.value_or(""), most); });
    };
    // The map is parsed row by row but stored flat, by appending. mapValue must be empty at this
    // point, or the leftover cells would count towards the size that LoadTiles checks.
    auto mapRows = NamedGrid("[map]", [&] { return R::ParseMatrixStringV3(*s.map, column, most); });
    if (mapRows)
        for (auto& r : *mapRows)
            for (auto& token : r) mapValue.push_back(R::ParseWholeNumber(token, "map value"));

    Grids g;
    g.symbols = NamedGrid("[symbol]", [&] { return R::ParseMatrixString(*s.symbol, row, column, most); });
    g.staticStones = digits("[move_static_stone]", s.staticStone);
    g.jelly = digits("[jelly]", s.jelly);
    g.firefly = digits("[firefly]", s.firefly);
    g.moveoil = digits("[moveoil]", s.moveoil);
    g.footcloth = digits("[footcloth]", s.footcloth);
    if (g.footcloth) footclothValue = *g.footcloth;
    g.oil = R::ParseIntMatrix(s.oil.value_or(""), row, column);
    g.lock = R::ParseIntMatrix(s.lock.value_or(""), row, column);
    g.tools = NamedGrid("[tool]", [&] { return R::ParseMatrixStringV2(s.tool.value_or(""), most); });
    // The timer grid is kept twice: as the flat list of its tokens and row by row.
    if (auto flat = NamedGrid("[timer]", [&] { return R::ParseMatrixStringV2(s.timer.value_or(""), most); }))
        timebombValue = *flat;
    g.timerRows = NamedGrid("[timer]", [&] { return R::ParseMatrixStringV3(s.timer.value_or(""), column, most); });
    if (g.timerRows) timebommValueMatrix = *g.timerRows;
    g.factories = codes("[factory_symbol]", s.factory);
    g.hardstones = codes("[hardstone]", s.hardstone);
    g.bears = codes("[jelly_bear]", s.bear);
    return g;
}

void LevelModel::LoadBoardLayers(const Sections& s, Grids& g, LevelReadOrder order) {
    // The order of these steps matters. Tiles come first because the loaders of spawners, pieces,
    // jelly and locks ask whether a cell is playable. Pieces come before locks, which refuse
    // certain kinds, and roads before jelly, which must avoid them. Factories, hard stones and
    // firefly boxes follow the locks because they remove the lock of the cell they take.
    LoadTiles(mapValue);
    ConfigureTiles(s.spawners);
    // LoadItems appends one piece per symbol, so the count must match the board exactly here;
    // later loaders index the piece layer by cell.
    if (!g.symbols || static_cast<int>(g.symbols->size()) != CellCount())
        throw LevelFormatError("[symbol] has " + N(g.symbols ? g.symbols->size() / static_cast<size_t>(column) : 0) +
                               " rows, the board " + std::to_string(row));
    LoadItems(*g.symbols);
    LoadMoveStaticStone(g.staticStones);
    LoadRoad(s.road);
    // Jelly never lies on a road.
    g.hadJellyDigits = g.jelly && !g.jelly->empty();
    if (g.jelly)
        for (size_t k = 0; k < g.jelly->size(); ++k)
            if (k >= bRoadData.size() || bRoadData[k]) (*g.jelly)[k] = 0;
    LoadJelly(g.jelly);
    LoadOil(g.oil);
    // The test reader lays the tools here, before any target exists to protect a piece.
    if (order == LevelReadOrder::TestLevel) LoadTools(g.tools);
    LoadLock(g.lock);
    LoadFromTo(s.from);
    LoadExit(s.exit);
    LoadBar(s.bar);
    LoadMatrixTimebomb(g.timerRows);
    LoadFactory(g.factories);
    LoadHardStone(g.hardstones);
    LoadFirefly(g.firefly);
    // Movable oil comes after the loaders that replace a cell's whole ItemData, since an oil
    // record attached earlier would be lost with the old one.
    LoadMoveOil(g.moveoil);
    LoadFootcloth(g.footcloth);
}

void LevelModel::LoadBearsAndTargets(const std::string& text, const Grids& g, LevelReadOrder order) {
    if (g.bears) bearTypes = *g.bears;
    // Bears need the finished jelly layer, because a bear code counts only on a cell that still
    // has jelly after roads and factories have taken theirs away.
    LoadBear();
    auto target = R::ReadKey(text, "target");
    if (!target) throw LevelFormatError("the text has no [target] section");
    LoadTargets(*target);
    LoadBearAndJellyTargets(*target, g.hadJellyDigits, order == LevelReadOrder::TestLevel);
}

void LevelModel::LoadTiles(const std::vector<int>& values) {
    const int cells = CellCount();
    std::vector<int> aligned = values;
    // One surplus text row at the top is dropped.
    if (static_cast<int>(aligned.size()) > cells && column > 0) aligned.erase(aligned.begin(), aligned.begin() + column);
    // Only one surplus row is forgiven. On a 9 x 9 board 90 values lose their first 9 and fit,
    // while 99 still leave 90 and are refused.
    if (static_cast<int>(aligned.size()) != cells)
        throw LevelFormatError("[map] has " + N(aligned.size()) + " cells, the board " + std::to_string(cells));
    mapValue = aligned;
    tileLayerData.clear();
    tileLayerData.reserve(aligned.size());
    for (size_t k = 0; k < aligned.size(); ++k) {
        // The shade follows the parity of the flat index. With 9 columns cell 0 is dark and cell
        // 9, right below it, is light.
        if (aligned[k] == 1) tileLayerData.push_back(k % 2 == 1 ? TileType::LightTile : TileType::DarkTile);
        else if (aligned[k] == 0) tileLayerData.push_back(TileType::None);
        else throw LevelFormatError("[map] value " + std::to_string(aligned[k]) + " at cell " + N(k) + " is neither 0 nor 1");
    }
}

void LevelModel::ConfigureTiles(const std::optional<std::string>& spawners) {
    // Spawners come as points separated by blanks or line breaks. On a board of 9 rows and 9
    // columns "8,4" is the top row and gives cell 4. A single listed point is enough to switch off
    // the fallback below.
    if (spawners && !spawners->empty()) {
        std::string s = R::ReplaceAll(R::ReplaceAll(*spawners, "\r\n", " "), "\n", " ");
        for (auto& token : R::Split(s, ' ')) {
            if (token.empty()) continue;
            CellPos p = ReadPoint(token, 0, "spawner");
            spawnerTileData.push_back(Order(p.x, p.y));
        }
    }
    // Without listed spawners, the topmost row that has a playable tile supplies them, one for
    // each of its tiles; the empty rows above it are skipped and the search ends there.
    if (spawnerTileData.empty() && row > 0) {
        for (int i = 0; i < row; ++i) {
            bool playable = false;
            for (int j = 0; j < column; ++j) {
                TileType t = tileLayerData[static_cast<size_t>(Order(i, j))];
                if (t == TileType::LightTile || t == TileType::DarkTile) playable = true;
            }
            if (!playable) continue;
            for (int j = 0; j < column; ++j)
                if (tileLayerData[static_cast<size_t>(Order(i, j))] != TileType::None) spawnerTileData.push_back(Order(i, j));
            break;
        }
    }
}

ItemType LevelModel::SymbolCodeKind(const std::string& code) {
    // Expects the code in upper case. A digit is the colour minus one, so "3" is Cookie4, and the
    // letters A to E are one to five stone layers, so "D" is Stone4Layer.
    if (code.size() == 1 && code[0] >= '0' && code[0] <= '5') return K::CookieOf(code[0] - '0' + 1);
    if (code.size() == 1 && code[0] >= 'A' && code[0] <= 'E') return static_cast<ItemType>(ToInt(ItemType::Stone1Layer) + (code[0] - 'A'));
    static const std::map<std::string, ItemType> table = {
        {"8", ItemType::CookieRainbow}, {"12", ItemType::Cat1},         {"X", ItemType::Cat1},
        {"Y", ItemType::Cat2},          {"F", ItemType::StoneOil},      {"G", ItemType::Cake},
        {"H", ItemType::Chocolate},     {"I", ItemType::Chocolate},     {"J", ItemType::Coconut1Layer},
        {"K", ItemType::Coconut2Layer}, {"O", ItemType::Coconut3Layer}, {"P", ItemType::Coconut4Layer},
        {"Q", ItemType::Coconut5Layer}, {"N", ItemType::Monster},       {"Z", ItemType::None},
    };
    auto it = table.find(code);
    // An unknown code is not an error but becomes a random cookie. An empty cell has to be written
    // as "Z", which the table maps to None.
    return it == table.end() ? ItemType::CookieRandom : it->second;
}

void LevelModel::LoadItems(const std::vector<std::string>& symbols) {
    itemLayerData.reserve(symbols.size());
    itemDetailedInfomation.reserve(symbols.size());
    for (size_t k = 0; k < symbols.size(); ++k) {
        const std::string code = Upper(symbols[k]);
        const int cell = static_cast<int>(k);
        ItemType kind = SymbolCodeKind(code);
        ItemData details(ItemType::None, -1, -1, false);
        bool random = kind == ItemType::CookieRandom;
        // A layered stone on a cell without a tile is dropped. StoneOil is exempt and stays
        // wherever it is written.
        if (K::IsStone(kind) && kind != ItemType::StoneOil && !(k < mapValue.size() && mapValue[k] != 0)) kind = ItemType::None;
        // Both letters mark a cake, but only on a tile; elsewhere the cell becomes a random
        // cookie. "M" is not in the code table, so without this step it would be random on a tile
        // too.
        if (code == "G" || code == "M") {
            if (MapCellIs(cell, 1)) {
                kind = ItemType::Cake;
                random = false;
            } else {
                random = true;
            }
        }
        // "H" and "I" yield the same kind, and the difference between them survives only in the
        // details, as 1 or 2.
        if (kind == ItemType::Chocolate) details = ItemData(ItemType::Chocolate, 99, code == "H" ? 1 : 2, false);
        if (random) {
            kind = ItemType::CookieRandom;
            details.isOriginalRandom = true;
        }
        itemLayerData.push_back(kind);
        itemDetailedInfomation.push_back(details);
    }
    // Must wait until the last cell is appended, because a cake also writes to the cells above and
    // to the right of its anchor.
    SetCakeItem();
}

// Reduces the marked cells to one anchor per cake and then lays a 2 x 2 block from each anchor. A
// mark is an anchor when no cake mark lies to its left or in the three cells below it.
void LevelModel::SetCakeItem() {
    const int rows = row, cols = column;
    auto isCake = [&](int r, int c) {
        if (r < 0 || r >= rows || c < 0 || c >= cols) return false;
        size_t k = static_cast<size_t>(Order(r, c));
        return k < itemLayerData.size() && itemLayerData[k] == ItemType::Cake;
    };
    std::vector<int> anchors;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (!isCake(r, c)) continue;
            if (!isCake(r, c - 1) && !isCake(r + 1, c - 1) && !isCake(r + 1, c) && !isCake(r + 1, c + 1)) {
                anchors.push_back(Order(r, c));
            } else {
                size_t k = static_cast<size_t>(Order(r, c));
                // Clearing a mark during the scan lets neighbouring cakes be told apart. With
                // marks in columns 0 to 3 of two rows, the upper row is cleared first. In the
                // lower row column 0 is an anchor, column 1 is cleared because of it, and column 2
                // then has no cake on its left and becomes the second anchor.
                itemLayerData[k] = ItemType::CookieRandom;
                itemDetailedInfomation[k].type = ItemType::CookieRandom;
            }
        }
    for (size_t n = 0; n < anchors.size(); ++n) {
        int a = anchors[n];
        int r = a / cols, c = a % cols;
        // A cake covers its anchor's cell, the one to the right and the two above.
        if (r == 0 || c == cols - 1)
            throw LevelFormatError("the cake at row " + std::to_string(r) + ", column " + std::to_string(c) +
                                   " has no room for its 2 x 2 block (its anchor is its bottom-left cell)");
        // Pairs each cell with its part number: 0 and 1 on top, 2 and 3 below, from left to right.
        // With 9 columns an anchor at cell 39 takes cells 39, 40, 30 and 31, replacing whatever
        // the symbols put there. The shared cakeIndex ties the four together.
        const int parts[4][2] = {{a, 2}, {a + 1, 3}, {a - cols, 0}, {a - cols + 1, 1}};
        for (auto& [cell, part] : parts) {
            size_t k = static_cast<size_t>(cell);
            itemLayerData[k] = ItemType::Cake;
            ItemData d(ItemType::Cake, 99, 3, false);
            d.cakePart = part;
            d.cakeIndex = static_cast<int>(n);
            itemDetailedInfomation[k] = d;
        }
    }
}

void LevelModel::LoadMoveStaticStone(const std::optional<std::vector<int>>& digits) {
    if (!digits) return;
    for (size_t k = 0; k < digits->size(); ++k) {
        int v = (*digits)[k];
        if (v <= 0) continue;
        if (v > 5) throw LevelFormatError("[move_static_stone] digit " + std::to_string(v) + " is not 1..5");
        int cell = static_cast<int>(k);
        RequireCell(cell, "[move_static_stone]");
        // Stones need a tile and do not break up a cake. Elsewhere they replace the piece, so
        // digit 3 makes MoveStaticStone3, but the cell's details are left as they were.
        if (!MapCellAbove0(cell) || itemLayerData[k] == ItemType::Cake) continue;
        itemLayerData[k] = static_cast<ItemType>(ToInt(ItemType::MoveStaticStone1) + v - 1);
    }
}

void LevelModel::LoadRoad(const std::optional<std::string>& text) {
    if (!text || text->empty()) return;
    for (auto& rawLine : R::Split(R::ReplaceAll(R::Trim(*text), "\r\n", "\n"), '\n')) {
        std::string_view line = rawLine;
        while (!line.empty() && (line.front() == ',' || line.front() == ' ')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ',' || line.back() == ' ')) line.remove_suffix(1);
        auto tokens = R::Split(line, ',');
        // Points are pairs of numbers, so an odd count means that one half is missing. The lines
        // after this one are not read either.
        if (tokens.size() % 2 == 1) {
            // Reported, not fatal: the roads read so far stay.
            sdk::SecondAnalytics::NewDesignEvent("ERROR_LOAD_ROAD:Level_" + std::to_string(level));
            return;
        }
        std::vector<CellPos> road;
        for (size_t t = 0; t + 1 < tokens.size(); t += 2) {
            int r = R::ParseWholeNumber(tokens[t], "road row");
            int c = R::ParseWholeNumber(tokens[t + 1], "road column");
            if (r < 0 || r >= row || c < 0 || c >= column)
                throw LevelFormatError("road point " + std::to_string(r) + "," + std::to_string(c) + " lies outside the board");
            // Road rows count from the bottom like the other points, so on a board of 9 rows
            // "0,0,0,1" runs through row 8, columns 0 and 1.
            CellPos p{row - 1 - r, c};
            road.push_back(p);
            bRoadData[static_cast<size_t>(Order(p.x, p.y))] = true;
        }
        roadData.push_back(std::move(road));
    }
}

void LevelModel::LoadJelly(const std::optional<std::vector<int>>& digits) {
    // When there is no jelly at all the layer stays empty instead of being filled with None.
    // CheckWholeModel accepts both forms, and code that reads the layer has to check its size
    // first.
    if (!digits || digits->empty() || std::all_of(digits->begin(), digits->end(), [](int v) { return v == 0; })) return;
    jellyLayerData.reserve(digits->size());
    for (size_t k = 0; k < digits->size(); ++k) {
        int v = (*digits)[k];
        if (v > 2) throw LevelFormatError("[jelly] digit " + std::to_string(v) + " at cell " + N(k) + " is not 0, 1 or 2");
        TileType t = k < tileLayerData.size() ? tileLayerData[k] : TileType::None;
        bool playable = t == TileType::LightTile || t == TileType::DarkTile;
        if (v == 0 || !playable) jellyLayerData.push_back(JellyType::None);
        else jellyLayerData.push_back(v == 1 ? JellyType::Jelly1 : JellyType::Jelly2);
    }
}

void LevelModel::LoadOil(const std::optional<std::vector<int>>& digits) {
    if (!digits) {
        // Unlike jelly and locks, the oil layer must have an entry for each cell, so a level
        // without oil gets a full layer of None.
        oilLayerData.assign(static_cast<size_t>(CellCount()), OilType::None);
        return;
    }
    // The value 1 is the first oil type, 2 to 10 all mean the second, and anything else is no oil.
    for (int v : *digits) oilLayerData.push_back(v == 1 ? OilType::Oil1 : (v >= 2 && v <= 10 ? OilType::Oil2 : OilType::None));
}

void LevelModel::LoadLock(const std::optional<std::vector<int>>& digits) {
    if (!digits) return;
    for (size_t k = 0; k < digits->size(); ++k) {
        int v = (*digits)[k];
        int cell = static_cast<int>(k);
        LockType lockType = LockType::None;
        if (!MapCellIs(cell, 0) && v != 0) {
            ItemType piece = k < itemLayerData.size() ? itemLayerData[k] : ItemType::None;
            // These kinds cannot carry a lock. The test sees the pieces as laid so far, so kinds
            // laid later, such as factories and hard stones, clear the lock themselves.
            bool blocked = piece == ItemType::None || piece == ItemType::Factory || piece == ItemType::Cake ||
                           piece == ItemType::Chocolate || piece == ItemType::FireflyBox || K::IsStone(piece) ||
                           K::IsMoveStaticStone(piece);
            // Any non-zero value other than 1 gives the second lock type.
            if (!blocked) lockType = v == 1 ? LockType::Lock1 : LockType::Lock2;
        }
        lockLayerData.push_back(lockType);
    }
}

void LevelModel::LoadFromTo(const std::optional<std::string>& text) {
    if (!text || text->empty()) return;
    std::vector<std::pair<CellPos, CellPos>> links;  // (exit, entrance)
    for (auto& line : R::Split(R::ReplaceAll(R::Trim(*text), "\r\n", "\n"), '\n')) {
        if (line.empty() || line == "." || line == "\r") continue;
        // The exit stands first and the entrance starts at the fifth character: on a board of 9
        // rows "0,3 8,3" leads from row 0, column 3 to row 8, column 3.
        links.emplace_back(ReadPoint(line, 0, "portal"), ReadPoint(line, 4, "portal"));
    }
    bool repeated = false;
    for (auto& [exit, entrance] : links) {
        if (fromToDict.contains(entrance)) {
            // The first repeated entrance switches to the one-to-many form and ends the filling of
            // fromToDict, which keeps just the links before it.
            fromOneToMulti = true;
            repeated = true;
            break;
        }
        fromToDict.Set(entrance, exit);
    }
    // The second map is built from the complete list, including links already in fromToDict. If an
    // entrance leads to X and then to Y, fromToDict holds X and this map holds X and Y in text
    // order. The flag may also be set already from an earlier level.
    if (repeated || fromOneToMulti)
        for (auto& [exit, entrance] : links) dictMultipleFromTo[entrance].push_back(exit);
}

void LevelModel::LoadExit(const std::optional<std::string>& text) {
    if (!text || text->empty()) return;
    for (auto& line : R::Split(R::Trim(R::ReplaceAll(*text, "\r\n", "\n")), '\n'))
        if (!line.empty()) mapExitData.push_back(ReadPoint(line, 0, "exit"));
}

void LevelModel::LoadBar(const std::optional<std::string>& text) {
    if (!text || text->empty()) return;
    for (auto& line : R::Split(R::ReplaceAll(R::Trim(*text), "\r\n", "\n"), '\n')) {
        // A line that begins with a slash is skipped, so it can serve as a comment in the level
        // text.
        if (line.empty() || line[0] == '/') continue;
        barData.push_back({ReadPoint(line, 0, "wall"), ReadPoint(line, 4, "wall")});
    }
}

void LevelModel::LoadTimebomb(const std::vector<std::string>& cells) {
    for (size_t k = 0; k < cells.size() && k < itemLayerData.size() && k < itemDetailedInfomation.size(); ++k)
        if (cells[k] != "0") MakeTimebomb(k);
}

void LevelModel::MakeTimebomb(size_t k) {
    ItemType piece = itemLayerData[k];
    // Cakes and stones, StoneOil included, keep their place even when the timer grid names their
    // cell.
    if (piece == ItemType::Cake || K::IsStone(piece)) return;
    itemLayerData[k] = ItemType::Timebomb;
    itemDetailedInfomation[k].type = ItemType::Timebomb;
    // The bomb takes over the colour of a plain cookie: Cookie3 is kind 10, and (10 - 2) / 4 + 1
    // is 3. Other pieces, random cookies among them, give -1. The old kind was copied at the top
    // because the layer has been overwritten by now.
    itemDetailedInfomation[k].color = K::IsCookie(piece) ? K::FruitColor(piece) : -1;
}

void LevelModel::LoadMatrixTimebomb(const std::optional<std::vector<std::vector<std::string>>>& rows) {
    if (!rows) return;
    for (size_t i = 0; i < rows->size(); ++i)
        for (size_t j = 0; j < (*rows)[i].size(); ++j) {
            const std::string& token = (*rows)[i][j];
            if (token == "0") continue;
            // The cell comes from the row and the position within it, so a short row does not
            // shift the rows below.
            int cell = static_cast<int>(j) + column * static_cast<int>(i);
            RequireCell(cell, "[timer] row " + N(i + 1));
            // The cells read the countdown from this token when they make the bomb.
            int count = 0;
            // The countdown is checked even if the cell then refuses the bomb, so a bad token
            // under a stone still stops the level.
            if (!R::TryParseWholeNumber(token, count) || count <= 0)
                throw LevelFormatError("[timer] countdown \"" + token + "\" is not a whole number above 0");
            MakeTimebomb(static_cast<size_t>(cell));
        }
}

void LevelModel::CheckTimebombCounters() const {
    for (size_t k = 0; k < itemLayerData.size(); ++k) {
        if (itemLayerData[k] != ItemType::Timebomb) continue;
        const size_t i = k / static_cast<size_t>(column), j = k % static_cast<size_t>(column);
        const std::string where = "the time bomb at row " + N(i + 1) + ", column " + N(j + 1);
        // Rows of other widths or trailing commas put the flat list out of step with the rows.
        if (k >= timebombValue.size())
            throw LevelFormatError("[timer] has no countdown for " + where + " (its tokens, in cell order, end at " +
                                   N(timebombValue.size()) + ")");
        // The same countdown is looked up in the flat list and in the rows, and both must agree.
        // With 9 columns and a first row of only 8 tokens, the bomb at row 2, column 1 is cell 9,
        // while token 9 is already the second of that row; if the two differ, the level is
        // refused.
        int count = 0;
        if (!R::TryParseWholeNumber(timebombValue[k], count) || count <= 0)
            throw LevelFormatError("[timer] countdown \"" + timebombValue[k] + "\" of " + where +
                                   " (its token in cell order) is not a whole number above 0");
        int shown = 0;
        const bool inRow = i < timebommValueMatrix.size() && j < timebommValueMatrix[i].size() &&
                           R::TryParseWholeNumber(timebommValueMatrix[i][j], shown);
        if (!inRow || shown != count)
            throw LevelFormatError("[timer] countdown of " + where + " is " + N(static_cast<size_t>(count)) +
                                   " in cell order but " + (inRow ? N(static_cast<size_t>(shown)) : std::string("missing")) +
                                   " in its row");
    }
}

void LevelModel::LoadFactory(const std::optional<std::vector<std::string>>& codes) {
    if (!codes) return;
    for (size_t k = 0; k < codes->size(); ++k) {
        const std::string& code = (*codes)[k];
        // "z" means no factory here. Any other code must be a single digit, and 0 counts as a
        // factory too.
        if (code == "z" || code == "Z") continue;
        RequireCell(static_cast<int>(k), "[factory_symbol]");
        if (code.size() != 1 || !IsDigit(code[0]))
            throw LevelFormatError("[factory_symbol] code \"" + code + "\" is neither z nor a digit");
        itemLayerData[k] = ItemType::Factory;
        itemDetailedInfomation[k] = ItemData(ItemType::Factory, code[0] - '0', -1, false);
        // A factory takes over its cell completely, so lock and jelly go as well. The size tests
        // are needed because both layers may be empty.
        if (k < lockLayerData.size()) lockLayerData[k] = LockType::None;
        if (k < jellyLayerData.size()) jellyLayerData[k] = JellyType::None;
    }
}

void LevelModel::LoadHardStone(const std::optional<std::vector<std::string>>& codes) {
    if (!codes) return;
    for (size_t k = 0; k < codes->size(); ++k) {
        const std::string& code = (*codes)[k];
        char ch = code.empty() ? ' ' : code[0];
        if (ch == '+' || ch == '-' || ch == '.') throw LevelFormatError("[hardstone] code \"" + code + "\" is no number");
        // Only the first character counts: a digit from 1 to 9 is the strength stored in the
        // details, while 0 and other characters leave the cell alone.
        if (!IsDigit(ch)) continue;
        int n = ch - '0';
        int cell = static_cast<int>(k);
        if (n == 0) continue;
        RequireCell(cell, "[hardstone]");
        // Cells whose details already name a kind, such as bombs, cakes, chocolate and factories,
        // are kept. Ordinary cookies and layered stones have no kind in their details and are
        // replaced.
        if (MapCellIs(cell, 0) || itemDetailedInfomation[k].type != ItemType::None) continue;
        itemLayerData[k] = ItemType::HardStone;
        itemDetailedInfomation[k] = ItemData(ItemType::HardStone, 99, n, false);
        if (k < lockLayerData.size()) lockLayerData[k] = LockType::None;
    }
}

void LevelModel::LoadFirefly(const std::optional<std::vector<int>>& digits) {
    if (!digits) return;
    for (size_t k = 0; k < digits->size(); ++k) {
        int v = (*digits)[k];
        int cell = static_cast<int>(k);
        if (v == 0) continue;
        RequireCell(cell, "[firefly]");
        if (MapCellIs(cell, 0)) continue;
        // Unlike a hard stone, the box replaces whatever piece lies on the tile, even a bomb or a
        // factory. The lock goes with it, but the jelly stays.
        itemLayerData[k] = ItemType::FireflyBox;
        itemDetailedInfomation[k] = ItemData(ItemType::FireflyBox, 99, v, false);
        if (k < lockLayerData.size()) lockLayerData[k] = LockType::None;
    }
}

void LevelModel::LoadMoveOil(const std::optional<std::vector<int>>& digits) {
    if (!digits) return;
    for (size_t k = 0; k < digits->size(); ++k) {
        int v = (*digits)[k];
        if (v == 0) continue;
        RequireCell(static_cast<int>(k), "[moveoil]");
        // Factories and firefly boxes take no movable oil. On other cells it is attached to the
        // details, and the piece itself does not change.
        if (itemLayerData[k] == ItemType::Factory || itemLayerData[k] == ItemType::FireflyBox) continue;
        itemDetailedInfomation[k].movableOil = std::make_shared<MovableOilData>(v);
    }
}

void LevelModel::LoadFootcloth(const std::optional<std::vector<int>>& digits) {
    if (!digits || digits->empty()) return;
    bool any = false;
    // The bounds test is needed because MapCellIs answers false past the end of the map, which
    // would make a digit out there look like one on a tile.
    for (size_t k = 0; k < digits->size() && !any; ++k)
        if ((*digits)[k] != 0 && !MapCellIs(static_cast<int>(k), 0) && k < mapValue.size()) any = true;
    if (!any) return;
    int playable = static_cast<int>(std::count_if(mapValue.begin(), mapValue.end(), [](int v) { return v != 0; }));
    int laid = static_cast<int>(std::count_if(digits->begin(), digits->end(), [](int v) { return v != 0; }));
    // The target counts what is still to be covered: 81 playable cells with 6 already laid give an
    // amount of 75. A level with no cloth on a tile gets no such target.
    gameTargetData.push_back(std::make_shared<GameTarget>(Orvantis::GameTargetType::Footcloth, 99, playable - laid,
                                                          "Prefabs/Items/footcloth"));
}

void LevelModel::LoadBear() {
    if (bearTypes.empty()) return;
    static const std::string kept = "ABCDHIJK";
    for (size_t k = 0; k < bearTypes.size(); ++k) {
        std::string& e = bearTypes[k];
        // A code survives only as a single known letter on a tile with jelly; the rest become "0".
        // This happens before the blocks are worked out, so that an invalid bear cannot erase a
        // valid neighbour.
        bool ok = e.size() == 1 && kept.find(Upper(e)[0]) != std::string::npos && MapCellIs(static_cast<int>(k), 1) &&
                  k < jellyLayerData.size() && jellyLayerData[k] != JellyType::None;
        if (!ok) e.assign(1, '0');
    }
    const int size = static_cast<int>(bearTypes.size());
    // A bear is anchored at its bottom-left cell and covers cells to the right and above. Going
    // upwards from the bottom row and from left to right reaches the anchor first, so codes under
    // its body are erased before they could count as bears.
    for (int i = row - 1; i >= 0; --i)
        for (int j = 0; j < column; ++j) {
            int idx = Order(i, j);
            if (idx >= size) continue;
            auto it = pBearDictionary.find(Lower(bearTypes[static_cast<size_t>(idx)]));
            int s = it == pBearDictionary.end() ? 0 : it->second;
            if (s < 1 || s > 8) continue;
            for (int rr = 0; rr < kBearRows[s]; ++rr)
                for (int cc = 0; cc < kBearColumns[s]; ++cc) {
                    if (rr == 0 && cc == 0) continue;
                    // With 9 columns a "b" at cell 39 is 2 rows x 4 columns and erases cells 40 to
                    // 42 and 30 to 33. The bounds test below covers bodies that reach past the top
                    // or past a short list.
                    int other = (j + cc) + column * (i - rr);
                    if (other >= 0 && other < size) bearTypes[static_cast<size_t>(other)].assign(1, '0');
                }
        }
}

void LevelModel::CheckWholeModel() const {
    const size_t cells = static_cast<size_t>(CellCount());
    // Layers checked this way must be complete in every level. That includes the hidden layer, so
    // LoadHideConfigText has to fill it even when there is no hidden text.
    auto exact = [&](size_t n, const char* what) {
        if (n != cells) throw LevelFormatError(std::string(what) + " has " + N(n) + " entries for " + N(cells) + " cells");
    };
    // For these layers, empty means that the level does not use them; a partly filled one is
    // refused, because its entries could not be matched to cells.
    auto emptyOrExact = [&](size_t n, const char* what) {
        if (n != 0) exact(n, what);
    };
    exact(tileLayerData.size(), "the tile layer");
    exact(itemLayerData.size(), "the piece layer");
    exact(itemDetailedInfomation.size(), "the piece details");
    exact(oilLayerData.size(), "[oil]");
    exact(bRoadData.size(), "the road flags");
    exact(hideConfigItemLayerData.size(), "the hidden [symbol]");
    emptyOrExact(jellyLayerData.size(), "[jelly]");
    emptyOrExact(lockLayerData.size(), "[lock]");
    emptyOrExact(footclothValue.size(), "[footcloth]");
    emptyOrExact(bearLayerData.size(), "[jelly_bear]");
    emptyOrExact(helpScreen.size(), "[help_screen]");
    emptyOrExact(helpScreen2.size(), "[help_screen2]");
}
