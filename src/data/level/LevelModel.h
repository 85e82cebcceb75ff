#pragma once
// The level model: one level text read into lists with one entry per board cell for every layer
// (cell (i, j) is entry j + column x i, row 0 at the top), plus limits, targets, star scores,
// spawn ratios, tutorial data and the hidden layers. The reader steps live here too, as plain
// code that needs no running engine; `LevelLoader` is the scene object that holds the model.
#include "data/level/GameTarget.h"
#include "data/level/ItemType.h"
#include "data/level/LevelTypes.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The developer's test reader runs a few steps of a load in another order than the game's reader.
enum class LevelReadOrder { Game, TestLevel };

class LevelModel {
public:
    LevelModel();

    int level = 1;
    int moves = 99;
    bool timeMode = false;
    int timeTotal = 0;
    int row = 0;
    int column = 0;
    int ColorCount = 5;
    std::map<std::string, std::string> names;
    std::vector<TileType> tileLayerData;
    std::vector<int> spawnerTileData;
    std::vector<ItemType> itemLayerData;
    std::vector<ItemType> hideConfigItemLayerData;
    std::vector<LockType> hideLockLayerData;
    std::vector<OilType> hideOilLayerData;
    std::vector<ItemData> itemDetailedInfomation;
    std::vector<JellyType> jellyLayerData;          // empty: no jelly
    std::vector<TargetBearData> bearLayerData;      // empty unless bears are a target
    std::vector<LockType> lockLayerData;            // empty: no lock grid
    std::vector<OilType> oilLayerData;
    std::vector<int> movableOilLayerData;
    std::vector<int> footclothValue;                // empty: no carpet grid
    std::vector<int> listDifficultLevel;
    std::vector<GameTargetPtr> gameTargetData;
    int iTargetScoreStar1 = 1000;
    int iTargetScoreStar2 = 2000;
    int iTargetScoreStar3 = 3000;
    InsertionOrderedMap<CellPos, CellPos> fromToDict;                  // portal entrance -> exit
    InsertionOrderedMap<CellPos, std::vector<CellPos>> dictMultipleFromTo;
    InsertionOrderedMap<std::string, int> ratioDict;
    InsertionOrderedMap<std::string, int> ratioEggDict;
    std::vector<std::vector<CellPos>> roadData;
    std::vector<std::vector<CellPos>> barData;
    std::vector<CellPos> mapExitData;
    std::vector<std::string> timebombValue;
    std::vector<std::vector<std::string>> timebommValueMatrix;
    std::vector<int> mapValue;
    int magicChargePoint = 200;
    int magicChargeTool = 4;
    int magicChargeColor = 0;
    int fxBurstCount = 70;
    bool loading = false;
    bool AutoOilTarget = false;
    bool hasHelp = false;
    bool fromOneToMulti = false;
    std::optional<std::string> helpMagic;
    std::optional<std::string> helpImage;
    std::vector<int> helpScreen;
    std::vector<CellPos> helpPointsList;
    std::optional<std::string> helpImage2;
    std::vector<int> helpScreen2;
    std::vector<CellPos> helpPointsList2;
    CellPos helpMagicPoint;
    std::vector<int> magicSelectList;
    std::vector<int> magicGameingList;
    std::vector<bool> bRoadData;
    int iFrameCount = 0;
    float fTimePassed = 0;
    float fFPSMeasuringDelta = 0.5f;
    float fFPS = 0;
    std::vector<std::string> bearTypes;
    std::map<std::string, int> pBearDictionary;

    // The 38 ratio keys, in the order they are read.
    static const std::vector<std::string>& RatioKeys();

    // What a spawner draws its pieces from, one entry per chance: 20 of each colour in play, then
    // for each spawn weight (`radio`) within the colours in play 100 / weight entries of its kind
    // (the cats only on a level that collects them).
    std::vector<ItemType> RefillBag(bool catLevel) const;
    static void AppendRatioCopies(std::vector<ItemType>& bag, const std::string& key, int weight, bool catLevel);
    // The chance that two pieces drawn from the refill bag share a colour. Above that of four
    // colours drawn evenly, refills line up runs so often that the board may never come to rest
    // (one colour never does, two did not on most boards, three did not end a 40 x 40 game), so
    // the reader refuses the level.
    double RefillColourMatchChance() const;
    static constexpr double kMostRefillColourMatchChance = 0.25;

    // The largest board the format holds, rows and columns alike.
    static constexpr int kMaxBoardSide = 99;

    int CellCount() const { return row * column; }
    int Order(int i, int j) const { return j + column * i; }

    // Resets the per-level lists before a load; star scores, the charge meter size, the tutorial
    // pictures, the hidden lock and oil lists and the portal mode stay until a level sets them.
    void ClearDatas();

    // Reads the level text (and its hidden-layer text) into this model, for the level in `level`.
    // Throws LevelFormatError at the step that cannot read the text, and for a text above
    // ConfigReader::kMaxLevelTextBytes or a grid larger than the board has room for.
    void LoadLevelConfig(bool testLevels = false);
    // With LevelReadOrder::TestLevel the tools are laid right after the oil layer (before locks
    // and targets), and a jelly level gets the bear target or the jelly target, never both.
    void ReadLevelText(const std::string& text, const std::optional<std::string>& hideText,
                       LevelReadOrder order = LevelReadOrder::Game);

    // Layer readers, in the order the load runs them.
    void LoadTiles(const std::vector<int>& values);
    void ConfigureTiles(const std::optional<std::string>& spawners);
    // Older tile rule: in every column the None tiles above the first other tile become PassThrough.
    void ConfigureTiles();
    void LoadItems(const std::vector<std::string>& symbols);
    // The kind a symbol code (in upper case) names, before the map and cake rules; CookieRandom
    // for every code the table does not know.
    static ItemType SymbolCodeKind(const std::string& code);
    void SetCakeItem();
    void LoadMoveStaticStone(const std::optional<std::vector<int>>& digits);
    void LoadRoad(const std::optional<std::string>& text);
    void LoadJelly(const std::optional<std::vector<int>>& digits);
    void LoadOil(const std::optional<std::vector<int>>& digits);
    void LoadLock(const std::optional<std::vector<int>>& digits);
    void LoadFromTo(const std::optional<std::string>& text);
    void LoadExit(const std::optional<std::string>& text);
    void LoadBar(const std::optional<std::string>& text);
    // Time bombs from a flat list of per-cell texts; the level's timer grid goes through
    // LoadMatrixTimebomb instead.
    void LoadTimebomb(const std::vector<std::string>& cells);
    void LoadMatrixTimebomb(const std::optional<std::vector<std::vector<std::string>>>& rows);
    void LoadFactory(const std::optional<std::vector<std::string>>& codes);
    void LoadHardStone(const std::optional<std::vector<std::string>>& codes);
    void LoadFirefly(const std::optional<std::vector<int>>& digits);
    void LoadMoveOil(const std::optional<std::vector<int>>& digits);
    void LoadFootcloth(const std::optional<std::vector<int>>& digits);
    void LoadBear();

    // Targets and star scores.
    void LoadTargets(const std::string& section);
    void LoadTarget(const std::string& section, const std::string& code);
    void LoadAuto(const std::string& section);
    void LoadAutoFirefly(const std::string& section, const std::string& key);
    void LoadAutoStone0(const std::string& section, const std::string& key);
    void LoadAutoStone10(const std::string& section, const std::string& key);
    void LoadAutoMoveStone(const std::string& section, const std::string& key);
    void LoadAutoHardStone(const std::string& section, const std::string& key);
    void LoadAutoOil(const std::string& section, const std::string& key);
    void LoadAutoLock(const std::string& section, const std::string& key);
    void LoadAutoMoveStaticStone(const std::string& section, const std::string& key);
    // `bearOrJelly`: a level with bear letters gets only the bear target (the test reader's rule).
    void LoadBearAndJellyTargets(const std::string& section, bool hadJellyDigits, bool bearOrJelly = false);
    bool CheckTypeIsTarget(ItemType type) const;
    bool HasTarget(Orvantis::GameTargetType type) const;
    bool HasTargetWithAmountZero() const;

    // Tools, ratios, pre-level boosters.
    void LoadTools(const std::optional<std::vector<std::string>>& tokens);
    void LoadRatio(const std::string& text, const std::vector<std::string>& keys);
    // Refuses a refill whose colours could not let the board come to rest.
    void CheckRefillCanRest() const;
    void LoadMagicSelect(const std::string& text);
    void LoadHelp(const std::optional<std::string>& help);
    // Kept for the level format's booster list; it reads nothing, so magicGameingList stays empty.
    void LoadMagicGaming(const std::string& text);

    // The older level format: a JSON tile-map export with "width", "height", the first tile set's
    // tile pictures (into `names`) and the layers "tile_layer" and "item_layer". Replaces names,
    // tiles and pieces as a whole; throws LevelFormatError, leaving the model as it was, when the
    // text is no such map.
    void ReadTileMapJson(const std::string& json);
    // A tile-map number: 0 is None, n names the picture of tile id n - 1 in `names`.
    TileType DataToTileType(int data) const;
    ItemType DataToItemType(int data) const;

    // Hidden layers.
    void LoadHideConfig();
    void LoadHideConfigText(const std::optional<std::string>& hideText);
    void LoadHideItems(const std::vector<std::string>& symbols);
    void LoadHideMoveStaticStone(const std::optional<std::vector<int>>& values);
    void LoadHideTools(const std::optional<std::vector<std::string>>& tokens);
    void LoadHideLock(const std::optional<std::vector<int>>& values);
    void LoadHideOil(const std::optional<std::vector<int>>& values);
    void LoadHideFactory(const std::optional<std::vector<std::string>>& codes);

    // Every per-cell list holds one entry per cell (or none, for the optional layers).
    void CheckWholeModel() const;
    // Every time bomb has its countdown, a whole number above 0, at its cell in the flat timer
    // list (which the piece counts down) and the same number in its row (which the piece shows).
    void CheckTimebombCounters() const;

    // A point written as row, separator, column (single digits; the row counts from the bottom)
    // at `at` and `at` + 2 of the text, stored as (row - 1 - r, c). Throws when the text is too
    // short, a character is no digit, or the cell lies outside the board.
    CellPos ReadPoint(std::string_view text, size_t at, std::string_view what) const;

private:
    // The steps of ReadLevelText, in the order it runs them.
    struct Sections;
    struct Grids;
    Sections FindSections(const std::string& text) const;
    void ReadBoardSize(const std::string& config);
    void ReadModeAndHelp(const std::string& text, const Sections& s);
    Grids ParseGrids(const Sections& s);
    void LoadBoardLayers(const Sections& s, Grids& g, LevelReadOrder order);
    void LoadBearsAndTargets(const std::string& text, const Grids& g, LevelReadOrder order);
    const std::string* TileName(int data) const;  // the picture of a tile-map number, if any

    void MakeTimebomb(size_t k);  // unless a cake or a stone stands there
    bool MapCellIs(int k, int value) const;  // mapValue has an entry k equal to value
    bool MapCellAbove0(int k) const;
    void RequireCell(int k, std::string_view what) const;
};
