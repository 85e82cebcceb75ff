#pragma once
// The small record types of the level model.
#include "data/level/ItemType.h"
#include "engine/Object.h"

#include <algorithm>
#include <compare>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}
class Node;

enum class TileType : int32_t { None = 0, PassThrough = 1, Spawner = 2, LightTile = 3, DarkTile = 4 };
enum class JellyType : int32_t { None = 0, Jelly1 = 1, Jelly2 = 2 };
enum class LockType : int32_t { None = 0, Lock1 = 1, Lock2 = 2 };
enum class OilType : int32_t { None = 0, Oil1 = 1, Oil2 = 2 };

// A board cell as (x = row from the top, y = column).
struct CellPos {
    int x = 0;
    int y = 0;
    constexpr auto operator<=>(const CellPos&) const = default;
};

// The moving-oil layers of one cell.
struct MovableOilData {
    int layerNumber = 0;
    explicit MovableOilData(int layers) : layerNumber(layers) {}
};

// Per-cell detail of the level's piece.
struct ItemData {
    ItemType type = ItemType::None;
    int color = -1;
    int layerNumber = -1;
    int cakePart = 0;
    int cakeIndex = 0;
    bool isOriginalRandom = false;
    std::shared_ptr<MovableOilData> movableOil;

    ItemData() = default;
    ItemData(ItemType type_, int color_, int layerNumber_, bool isOriginalRandom_)
        : type(type_), color(color_), layerNumber(layerNumber_), isOriginalRandom(isOriginalRandom_) {}
};

// One bear entry of the jelly-bear layer, one per cell. The board fills the cells and the picture.
struct TargetBearData {
    std::string type;  // "0", "1", "2": no bear
    std::vector<engine::Ref<Node>> nodes;
    int order = 0;
    bool cleared = false;
    engine::Ref<engine::GameObject> bearGameObject;

    TargetBearData(std::string type_, std::vector<engine::Ref<Node>> nodes_, int order_)
        : type(std::move(type_)), nodes(std::move(nodes_)), order(order_) {}
};

// One 2 x 2 cake on the running board: the cake number its cells carry and the cells of its parts
// in cell order. The board makes one per cake number when it builds the level.
struct Cake {
    int index = 0;
    std::vector<engine::Ref<Node>> cakeParts;
};

// One spawn weight.
struct RatioContent {
    ItemType itemType = ItemType::None;
    int ratio = 0;
    int color = 0;
    int layer = 0;
    RatioContent(ItemType itemType_, int ratio_, int color_, int layer_)
        : itemType(itemType_), ratio(ratio_), color(color_), layer(layer_) {}
    void Reset() { ratio = 0; }
};

// A map that keeps its entries in the order they were added, as the spawn lists and the portal
// table are read in the level file's order. Small, so lookups are linear.
template <class K, class V> class InsertionOrderedMap {
public:
    using value_type = std::pair<K, V>;
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    const V* find(const K& key) const {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    V* find(const K& key) {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool contains(const K& key) const { return find(key) != nullptr; }
    // The value of a key, made with a default value when missing.
    V& operator[](const K& key) {
        if (V* v = find(key)) return *v;
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    void Set(const K& key, V value) { (*this)[key] = std::move(value); }

private:
    std::vector<value_type> entries_;
};
