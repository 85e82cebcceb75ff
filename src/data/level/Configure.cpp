/*
 * Builds the lookup tables of Configure once, during static initialisation, and they stay const
 * from then on. Each Build function fills a local map and returns it; AddBreakerSprites writes
 * into a map passed in by two of them, so both tables carry the same breaker paths. Colours run
 * from 1 to 6 in the kind helpers, while the breaker names and the colour keys count from 0.
 */
#include "data/level/Configure.h"

namespace {
using K = ItemKinds;

std::map<ItemType, std::string> BuildSkins() {
    std::map<ItemType, std::string> m;
    m[ItemType::CookieRainbow] = "same";
    for (int c = 1; c <= 6; ++c) m[K::RowBreakerOf(c)] = "row" + std::to_string(c - 1);
    for (int c = 1; c <= 6; ++c) m[K::ColumnBreakerOf(c)] = "col" + std::to_string(c - 1);
    for (int c = 1; c <= 6; ++c) m[K::BombBreakerOf(c)] = "bomb" + std::to_string(c - 1);
    return m;
}

// Writes with operator[], so a breaker entry already in the map is replaced. Colour 3 gives bomb2,
// row2 and col2.
void AddBreakerSprites(std::map<ItemType, std::string>& m) {
    for (int c = 1; c <= 6; ++c) m[K::BombBreakerOf(c)] = "Textures/symbol/bomb" + std::to_string(c - 1);
    for (int c = 1; c <= 6; ++c) {
        m[K::RowBreakerOf(c)] = "Textures/symbol/row" + std::to_string(c - 1);
        m[K::ColumnBreakerOf(c)] = "Textures/symbol/col" + std::to_string(c - 1);
    }
}

std::map<ItemType, std::string> BuildResourcePaths() {
    std::map<ItemType, std::string> m;
    AddBreakerSprites(m);
    m[ItemType::Chocolate] = "Textures/symbol/chocolate1";
    // Butterfly sprites count from 1, unlike their templates.
    for (int c = 1; c <= 6; ++c) m[K::ButterflyOf(c)] = "Textures/symbol/fish" + std::to_string(c);
    return m;
}

std::map<ItemType, std::string> BuildPrefixes() {
    std::map<ItemType, std::string> m;
    m[ItemType::Timebomb] = "Prefabs/Items/timer_bomb";
    // Left without a number, where the sprite table above stores the finished chocolate1.
    m[ItemType::Chocolate] = "Textures/symbol/chocolate";
    m[ItemType::HardStone] = "Sprites/hardstone";
    for (int c = 1; c <= 6; ++c) m[K::ButterflyOf(c)] = "Prefabs/Items/fish";
    AddBreakerSprites(m);
    return m;
}

std::map<std::string, ItemType> BuildRatioKinds() {
    std::map<std::string, ItemType> m;
    for (int c = 1; c <= 6; ++c) m["radio_color_" + std::to_string(c - 1)] = K::CookieOf(c);
    // Counts on the five layer kinds having consecutive, rising enum values: n = 1 is
    // Coconut1Layer itself, n = 3 is two values on. The cast checks nothing, so a kind inserted
    // between them would silently shift the keys.
    for (int n = 1; n <= 5; ++n) m["radio_move_stone_" + std::to_string(n)] = static_cast<ItemType>(ToInt(ItemType::Coconut1Layer) + n - 1);
    m["radio_fruit_12"] = ItemType::Cat1;
    m["radio_fruit_13"] = ItemType::Cat2;
    m["radio_bomb_timer_5"] = ItemType::Timebomb_5;
    m["radio_bomb_timer_7"] = ItemType::Timebomb_7;
    m["radio_bomb_timer_9"] = ItemType::Timebomb_9;
    m["radio_bomb_timer_12"] = ItemType::Timebomb_12;
    m["radio_bomb_timer_15"] = ItemType::Timebomb_15;
    m["radio_bomb_timer_20"] = ItemType::Timebomb_20;
    m["radio_bomb_timer_30"] = ItemType::Timebomb_30;
    m["radio_tool_1"] = ItemType::Cookie1RowBreaker;
    m["radio_tool_2"] = ItemType::Cookie1ColumnBreaker;
    for (const char* k : {"radio_tool_3", "radio_tool_5", "radio_tool_7", "radio_tool_8", "radio_tool_9", "radio_tool_10"})
        m[k] = ItemType::CookieRandom;
    m["radio_tool_4"] = ItemType::Cookie3BombBreaker;
    m["radio_tool_6"] = ItemType::ButterflyRandom;
    m["radio_tool_11"] = ItemType::EggRandom;
    m["radio_tool_12"] = ItemType::Cookie5ColumnBreaker;
    // The same arithmetic over six layers: n = 6 lands five values after Chocolate1Layer.
    for (int n = 1; n <= 6; ++n) m["radio_chocolate_" + std::to_string(n)] = static_cast<ItemType>(ToInt(ItemType::Chocolate1Layer) + n - 1);
    for (int n = 1; n <= 5; ++n) m["radio_stone_" + std::to_string(n)] = static_cast<ItemType>(ToInt(ItemType::Stone1Layer) + n - 1);
    return m;
}
} // namespace

// Static initialisers in other source files can't count on these tables being filled yet, since
// the order between files is not fixed.
const std::map<ItemType, std::string> Configure::dictSpineSymbolSkinName = BuildSkins();
const std::map<ItemType, std::string> Configure::TypeResourcePathDict = BuildResourcePaths();
const std::map<ItemType, std::string> Configure::typePrefixDict = BuildPrefixes();
const std::map<std::string, ItemType> Configure::ratioConfigItemTypeDict = BuildRatioKinds();
const std::vector<ItemType> Configure::cookieTypeList = {ItemType::Cookie1, ItemType::Cookie2, ItemType::Cookie3,
                                                         ItemType::Cookie4, ItemType::Cookie5, ItemType::Cookie6};
const std::vector<ItemType> Configure::butterflyTypeList = {ItemType::Butterfly1, ItemType::Butterfly2, ItemType::Butterfly3,
                                                            ItemType::Butterfly4, ItemType::Butterfly5, ItemType::Butterfly6};

// Uses find because the table holds just the breakers and the rainbow; ItemType::Cookie1, for one,
// gives "default".
std::string Configure::GetSpineSymbolSkinName(ItemType type) {
    auto it = dictSpineSymbolSkinName.find(type);
    return it == dictSpineSymbolSkinName.end() ? "default" : it->second;
}
