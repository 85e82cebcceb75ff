// The older level format (a JSON tile-map export) and the older tile rule.
#include "data/level/ConfigReader.h"
#include "data/level/LevelModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {
using IT = ItemType;
using TT = TileType;

// A model whose tile set names tile id k after the k-th picture.
LevelModel WithNames(const std::vector<std::string>& pictures) {
    LevelModel m;
    // Keys are tile ids written as decimal text from "0" on, so pictures[3] is stored under "3"
    // and the map number 4 finds it.
    for (size_t k = 0; k < pictures.size(); ++k) m.names[std::to_string(k)] = pictures[k];
    return m;
}

// Each case looks up its picture's position and asks both conversions about the same number.
// "blue" is at position 3, so the number 4 must give Cookie1 as an item and None as a tile.
TEST(TileMapConversions, EveryPictureNameGivesItsKind) {
    const std::vector<std::string> pictures = {
        "pass_through_tile", "light_tile", "dark_tile", "blue", "green", "orange", "purple", "red", "yellow",
        "yellow_bomb_breaker", "rainbow", "random_item", "chocolate_1", "chocolate_2", "chocolate_3", "chocolate_4",
        "chocolate_5", "chocolate_6", "spawner", "Blue"};
    LevelModel m = WithNames(pictures);
    struct Case {
        const char* picture;
        TT tile;
        IT item;
    } cases[] = {
        {"pass_through_tile", TT::PassThrough, IT::None}, {"light_tile", TT::LightTile, IT::None},
        {"dark_tile", TT::DarkTile, IT::None},            {"blue", TT::None, IT::Cookie1},
        {"green", TT::None, IT::Cookie2},                 {"orange", TT::None, IT::Cookie3},
        {"purple", TT::None, IT::Cookie4},                {"red", TT::None, IT::Cookie5},
        {"yellow", TT::None, IT::Cookie6},                {"yellow_bomb_breaker", TT::None, IT::Cookie6BombBreaker},
        {"rainbow", TT::None, IT::CookieRainbow},         {"random_item", TT::None, IT::CookieRandom},
        {"chocolate_1", TT::None, IT::Chocolate1Layer},   {"chocolate_2", TT::None, IT::Chocolate2Layer},
        {"chocolate_3", TT::None, IT::Chocolate3Layer},   {"chocolate_4", TT::None, IT::Chocolate4Layer},
        {"chocolate_5", TT::None, IT::Chocolate5Layer},   {"chocolate_6", TT::None, IT::Chocolate6Layer},
        {"spawner", TT::None, IT::None},                  {"Blue", TT::None, IT::None},  // names match exactly
    };
    for (auto& c : cases) {
        // Tile-map number n names tile id n - 1.
        int data = static_cast<int>(std::find(pictures.begin(), pictures.end(), c.picture) - pictures.begin()) + 1;
        // Asking both ways shows that a tile picture gives no piece and a piece picture gives no
        // tile. "spawner" and "Blue" give neither.
        EXPECT_EQ(m.DataToTileType(data), c.tile) << c.picture;
        EXPECT_EQ(m.DataToItemType(data), c.item) << c.picture;
    }
    // 0 is empty, and a number without a tile is nothing.
    EXPECT_EQ(m.DataToTileType(0), TT::None);
    EXPECT_EQ(m.DataToItemType(0), IT::None);
    // There are 20 pictures with ids 0 to 19. The number 21 means id 20, which has no name, and
    // this must end in None rather than an exception.
    EXPECT_EQ(m.DataToItemType(static_cast<int>(pictures.size()) + 1), IT::None);
    EXPECT_EQ(m.DataToItemType(-3), IT::None);
}

// A 2-row, 3-column export; `tiles` is the first tile set's "tiles".
nlohmann::json Map(nlohmann::json tiles) {
    // Each layer holds 3 x 2 = 6 numbers, row by row from the top. A test that changes a size or a
    // layer has to keep these in step unless it wants the read to fail.
    return {{"width", 3},
            {"height", 2},
            {"tilesets", {{{"firstgid", 1}, {"tiles", std::move(tiles)}}}},
            {"layers",
             {{{"name", "tile_layer"}, {"data", {1, 2, 3, 0, 2, 3}}},
              {{"name", "item_layer"}, {"data", {4, 5, 0, 6, 7, 4}}}}}};
}

// The item numbers 4, 5, 0, 6, 7, 4 mean ids 3, 4, none, 5, 6, 3. Id 6 has the picture "unknown",
// which is no error and leaves its cell None, just like the 0.
TEST(TileMapReader, ReadsSizeNamesTilesAndPieces) {
    // Tiles keyed by id, pictures with folders and extensions.
    nlohmann::json tiles = {{"0", {{"image", "../tiles/pass_through_tile.png"}}},
                            {"1", {{"image", "../tiles/light_tile.png"}}},
                            {"2", {{"image", "dark_tile.v2.png"}}},
                            {"3", {{"image", "../pieces/blue.png"}}},
                            {"4", {{"image", "../pieces/rainbow.png"}}},
                            {"5", {{"image", "../pieces/chocolate_3.png"}}},
                            {"6", {{"image", "../pieces/unknown.png"}}}};
    LevelModel m;
    m.ReadTileMapJson(Map(tiles).dump());
    EXPECT_EQ(m.row, 2);
    EXPECT_EQ(m.column, 3);
    // The name runs from the last slash to the first dot after it. The folder has to go first:
    // cutting "../pieces/blue.png" at its first dot would leave nothing, and cutting
    // "dark_tile.v2.png" at its last would leave "dark_tile.v2".
    EXPECT_EQ(m.names.at("2"), "dark_tile");
    EXPECT_EQ(m.names.at("3"), "blue");
    EXPECT_EQ(m.tileLayerData, (std::vector<TT>{TT::PassThrough, TT::LightTile, TT::DarkTile, TT::None, TT::LightTile, TT::DarkTile}));
    EXPECT_EQ(m.itemLayerData, (std::vector<IT>{IT::Cookie1, IT::CookieRainbow, IT::None, IT::Chocolate3Layer, IT::None, IT::Cookie1}));

    // The same tile set written as a list of entries with ids reads the same.
    nlohmann::json list = nlohmann::json::array();
    // In the list form the id is a number inside each entry, not the key of an object, so the
    // reader has to accept both shapes.
    for (auto& [id, tile] : tiles.items()) list.push_back({{"id", std::stoi(id)}, {"image", tile["image"]}});
    LevelModel n;
    n.ReadTileMapJson(Map(list).dump());
    EXPECT_EQ(n.tileLayerData, m.tileLayerData);
    EXPECT_EQ(n.itemLayerData, m.itemLayerData);
}

TEST(TileMapReader, AMapThatCannotBeReadLeavesTheModelAsItWas) {
    nlohmann::json tiles = {{"0", {{"image", "light_tile.png"}}}};
    LevelModel m;
    // A good read comes first, so that there is a size and a tile layer which a failed read could
    // damage.
    m.ReadTileMapJson(Map(tiles).dump());
    const auto tilesBefore = m.tileLayerData;

    nlohmann::json shortLayer = Map(tiles);
    // The item layer now has 2 numbers where 3 x 2 = 6 are needed.
    shortLayer["layers"][1]["data"] = {1, 1};
    nlohmann::json noItems = Map(tiles);
    noItems["layers"].erase(1);
    nlohmann::json badNumber = Map(tiles);
    // Only the third tile number becomes a string; the rest of the map stays well formed.
    badNumber["layers"][0]["data"][2] = "x";
    nlohmann::json noTileSet = Map(tiles);
    noTileSet["tilesets"] = nlohmann::json::array();
    // The last text breaks off after a comma, so the JSON parser itself fails. That failure must
    // also come out as LevelFormatError, since callers see one kind of error for every unreadable
    // map here.
    for (const std::string& text : {shortLayer.dump(), noItems.dump(), badNumber.dump(), noTileSet.dump(), std::string("{\"width\": 3,")}) {
        EXPECT_THROW(m.ReadTileMapJson(text), LevelFormatError) << text;
        EXPECT_EQ(m.tileLayerData, tilesBefore);
        EXPECT_EQ(m.row, 2);
    }
}

// Column 0 has its first tile in the bottom row, so both cells above it change. Column 1 starts
// with a tile and its gaps below stay None. Column 2 has no tile at all and changes from top to
// bottom.
TEST(TileMapReader, NoneTilesAboveEachColumnsFirstTileBecomePassThrough) {
    LevelModel m;
    // The layer is filled by hand here, so the size must be set to match its nine entries before
    // ConfigureTiles walks the columns.
    m.row = 3;
    m.column = 3;
    m.tileLayerData = {TT::None, TT::DarkTile, TT::None,
                       TT::None, TT::None,     TT::None,
                       TT::LightTile, TT::None, TT::None};
    m.ConfigureTiles();
    EXPECT_EQ(m.tileLayerData, (std::vector<TT>{TT::PassThrough, TT::DarkTile, TT::PassThrough,
                                                TT::PassThrough, TT::None,     TT::PassThrough,
                                                TT::LightTile,   TT::None,     TT::PassThrough}));
}

} // namespace
