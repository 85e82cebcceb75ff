// The older level format (a JSON tile-map export) and the older tile rule of the level model.
#include "data/level/ConfigReader.h"
#include "data/level/LevelModel.h"

#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

// "../pics/light_tile.png" -> "light_tile": the file name up to its first dot.
std::string PictureName(const std::string& image) {
    // The folder part is cut off before the dot is searched, because the dots of a leading "../"
    // would otherwise end the name at once. A name without any dot is kept whole, since substr
    // accepts npos as its length.
    size_t slash = image.find_last_of('/');
    std::string file = slash == std::string::npos ? image : image.substr(slash + 1);
    return file.substr(0, file.find('.'));
}

// A number written with a fraction is refused even if it is whole, so 3.0 throws while 3 passes.
// The text in what only serves the message.
int WholeNumber(const json& v, const std::string& what) {
    if (!v.is_number_integer()) throw LevelFormatError("the tile map's " + what + " is no whole number");
    return v.get<int>();
}

// The tile set's pictures by tile id. Exports write "tiles" either as an object keyed by id or as
// a list of entries that carry their "id".
std::map<std::string, std::string> TileNames(const json& tileset) {
    std::map<std::string, std::string> names;
    // The pointer borrows from the parsed map and avoids copying the tiles. contains is asked
    // first because operator[] on a const json must not be used with a missing key.
    const json* tiles = tileset.is_object() && tileset.contains("tiles") ? &tileset["tiles"] : nullptr;
    if (!tiles) throw LevelFormatError("the tile map's first tile set has no \"tiles\"");
    // Tiles without a picture are left out without an error; a cell that uses one later resolves
    // to None. If an id occurs twice, the later entry replaces the earlier.
    auto add = [&](const std::string& id, const json& tile) {
        if (tile.is_object() && tile.contains("image") && tile["image"].is_string())
            names[id] = PictureName(tile["image"].get<std::string>());
    };
    if (tiles->is_object()) {
        for (auto& [id, tile] : tiles->items()) add(id, tile);
    } else if (tiles->is_array()) {
        // The numeric id is turned into text so that both forms share the same keys: a list entry
        // with id 7 is stored under "7", just as an object key would be.
        for (auto& tile : *tiles)
            if (tile.is_object() && tile.contains("id")) add(std::to_string(WholeNumber(tile["id"], "tile id")), tile);
    } else {
        throw LevelFormatError("the tile map's \"tiles\" is neither an object nor a list");
    }
    return names;
}

// Returns the first layer with this name as a reference into map, so map must outlive the result.
// A missing layer throws, which spares callers a null check.
const json& Layer(const json& map, const std::string& name) {
    if (map.contains("layers") && map["layers"].is_array())
        for (auto& layer : map["layers"])
            if (layer.is_object() && layer.value("name", std::string()) == name) return layer;
    throw LevelFormatError("the tile map has no layer \"" + name + "\"");
}

// Returns exactly cells numbers or throws. Callers index the result by cell, so a 9 x 9 map with
// 80 numbers is refused as a whole and not padded.
std::vector<int> LayerData(const json& map, const std::string& name, size_t cells) {
    const json& layer = Layer(map, name);
    if (!layer.contains("data") || !layer["data"].is_array()) throw LevelFormatError("the layer \"" + name + "\" has no \"data\"");
    const json& data = layer["data"];
    // The board needs one entry per cell.
    if (data.size() != cells)
        throw LevelFormatError("the layer \"" + name + "\" has " + std::to_string(data.size()) + " numbers for " +
                               std::to_string(cells) + " cells");
    std::vector<int> out;
    out.reserve(cells);
    for (auto& v : data) out.push_back(WholeNumber(v, "\"" + name + "\" number"));
    return out;
}
} // namespace

void LevelModel::ReadTileMapJson(const std::string& text) {
    // The length is checked before parsing, so an oversized text is turned away before a JSON tree
    // is built from it.
    ConfigReader::RefuseOversizedText(text, "the tile map");
    // The last argument turns off the parser's exceptions: bad JSON comes back as a discarded
    // value, which the next line turns into a LevelFormatError like every other format problem
    // here.
    json map = json::parse(text, nullptr, false);
    if (map.is_discarded() || !map.is_object()) throw LevelFormatError("the tile map is no JSON object");
    if (!map.contains("width") || !map.contains("height")) throw LevelFormatError("the tile map has no \"width\" or \"height\"");
    const int columns = WholeNumber(map["width"], "width");
    const int rows = WholeNumber(map["height"], "height");
    // The range check has to come before the product below, since a negative side cast to size_t
    // would become a huge cell count.
    if (rows < 1 || rows > kMaxBoardSide || columns < 1 || columns > kMaxBoardSide)
        throw LevelFormatError("the tile map size " + std::to_string(rows) + " x " + std::to_string(columns) + " is not 1.." +
                               std::to_string(kMaxBoardSide) + " x 1.." + std::to_string(kMaxBoardSide));
    if (!map.contains("tilesets") || !map["tilesets"].is_array() || map["tilesets"].empty())
        throw LevelFormatError("the tile map has no tile set");
    // Only the first tile set is read, so numbers that belong to further sets find no name and
    // become None.
    std::map<std::string, std::string> tileNames = TileNames(map["tilesets"][0]);
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    std::vector<int> tiles = LayerData(map, "tile_layer", cells);
    std::vector<int> items = LayerData(map, "item_layer", cells);

    // Everything read: only now does the model change.
    row = rows;
    column = columns;
    // The names must be stored before the two loops below, because DataToTileType and
    // DataToItemType look each number up in them through TileName.
    names = std::move(tileNames);
    tileLayerData.clear();
    itemLayerData.clear();
    for (int v : tiles) tileLayerData.push_back(DataToTileType(v));
    for (int v : items) itemLayerData.push_back(DataToItemType(v));
}

// Layer numbers are one higher than tile ids, with 0 left for an empty cell: 5 looks up the id
// "4". An empty cell and an unknown id both give null. The pointer refers into names, so it must
// not be kept across another ReadTileMapJson.
const std::string* LevelModel::TileName(int data) const {
    if (data == 0) return nullptr;
    // The subtraction is done in long long because the smallest int minus 1 would overflow, which
    // is undefined for int.
    auto it = names.find(std::to_string(static_cast<long long>(data) - 1));
    return it == names.end() ? nullptr : &it->second;
}

// Any picture other than these three, such as an item picture in the tile layer, counts as None
// and raises no error.
TileType LevelModel::DataToTileType(int data) const {
    const std::string* name = TileName(data);
    if (!name) return TileType::None;
    if (*name == "pass_through_tile") return TileType::PassThrough;
    if (*name == "light_tile") return TileType::LightTile;
    if (*name == "dark_tile") return TileType::DarkTile;
    return TileType::None;
}

ItemType LevelModel::DataToItemType(int data) const {
    const std::string* name = TileName(data);
    if (!name) return ItemType::None;
    // Being static, the table is built at the first call and shared by all later ones, which
    // matters because this method runs once per cell. The match is exact and case-sensitive.
    static const std::map<std::string, ItemType> kinds = {
        {"blue", ItemType::Cookie1},
        {"green", ItemType::Cookie2},
        {"orange", ItemType::Cookie3},
        {"purple", ItemType::Cookie4},
        {"red", ItemType::Cookie5},
        {"yellow", ItemType::Cookie6},
        {"yellow_bomb_breaker", ItemType::Cookie6BombBreaker},
        {"rainbow", ItemType::CookieRainbow},
        {"random_item", ItemType::CookieRandom},
        {"chocolate_1", ItemType::Chocolate1Layer},
        {"chocolate_2", ItemType::Chocolate2Layer},
        {"chocolate_3", ItemType::Chocolate3Layer},
        {"chocolate_4", ItemType::Chocolate4Layer},
        {"chocolate_5", ItemType::Chocolate5Layer},
        {"chocolate_6", ItemType::Chocolate6Layer},
    };
    auto it = kinds.find(*name);
    return it == kinds.end() ? ItemType::None : it->second;
}

// Walks each column from row 0 and turns empty tiles into PassThrough until the first real tile.
// None, None, LightTile, None becomes PassThrough, PassThrough, LightTile, None: the gap behind
// the real tile stays None. A column without any tile becomes PassThrough throughout.
void LevelModel::ConfigureTiles() {
    if (tileLayerData.size() < static_cast<size_t>(CellCount())) return;  // no whole tile layer to walk
    for (int j = 0; j < column; ++j)
        for (int i = 0; i < row; ++i) {
            TileType& t = tileLayerData[static_cast<size_t>(Order(i, j))];
            // This break leaves only the row loop; the walk goes on with the next column.
            if (t != TileType::None) break;
            t = TileType::PassThrough;
        }
}
