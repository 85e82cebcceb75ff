/*
 * Converts piece kinds to names and back, and derives breaker kinds from other kinds. Both name
 * directions rest on one table indexed by enum value; the reverse map is built from it on the
 * first lookup. The breaker functions first reduce a kind to its colour number and then apply the
 * header's arithmetic, returning None when the kind has no such breaker.
 */
#include "data/level/ItemType.h"

#include "engine/Random.h"

#include <array>
#include <cmath>
#include <unordered_map>

namespace {
// A name's position is its enum value, so a new kind needs its name at the same place here and
// kItemTypeCount raised with it. Cookie3RowBreaker, for instance, is entry 12, which is also 4 x 3
// in RowBreakerOf. Too few names would still compile and leave empty entries at the end.
constexpr std::array<std::string_view, kItemTypeCount> kNames = {
    "None", "CookieRandom",
    "Cookie1", "Cookie1ColumnBreaker", "Cookie1RowBreaker", "Cookie1BombBreaker",
    "Cookie2", "Cookie2ColumnBreaker", "Cookie2RowBreaker", "Cookie2BombBreaker",
    "Cookie3", "Cookie3ColumnBreaker", "Cookie3RowBreaker", "Cookie3BombBreaker",
    "Cookie4", "Cookie4ColumnBreaker", "Cookie4RowBreaker", "Cookie4BombBreaker",
    "Cookie5", "Cookie5ColumnBreaker", "Cookie5RowBreaker", "Cookie5BombBreaker",
    "Cookie6", "Cookie6ColumnBreaker", "Cookie6RowBreaker", "Cookie6BombBreaker",
    "CookieRainbow",
    "Cat1", "Cat2",
    "Stone1Layer", "Stone2Layer", "Stone3Layer", "Stone4Layer", "Stone5Layer",
    "StoneOil", "HardStone",
    "MoveStaticStone1", "MoveStaticStone2", "MoveStaticStone3", "MoveStaticStone4", "MoveStaticStone5",
    "Coconut1Layer", "Coconut2Layer", "Coconut3Layer", "Coconut4Layer", "Coconut5Layer",
    "Chocolate",
    "Chocolate1Layer", "Chocolate2Layer", "Chocolate3Layer", "Chocolate4Layer", "Chocolate5Layer", "Chocolate6Layer",
    "Monster",
    "ButterflyRandom", "Butterfly1", "Butterfly2", "Butterfly3", "Butterfly4", "Butterfly5", "Butterfly6",
    "EggRandom", "Egg1", "Egg2", "Egg3", "Egg4", "Egg5", "Egg6",
    "Timebomb", "Timebomb_5", "Timebomb_7", "Timebomb_9", "Timebomb_12", "Timebomb_15", "Timebomb_20", "Timebomb_30",
    "Factory", "Cake", "FireflyBox",
};

// The colour digit that a kind's name carries: the last digit of eggs, the seventh character of
// breakers. 0 when the name has none.
int EggDigit(ItemType t) { return ItemKinds::IsEggName(t) && t != ItemType::EggRandom ? ToInt(t) - 61 : 0; }
} // namespace

std::string_view ItemTypeName(ItemType t) {
    int i = ToInt(t);
    if (i < 0 || i >= kItemTypeCount) return {};
    return kNames[static_cast<size_t>(i)];
}

std::optional<ItemType> ParseItemType(std::string_view name) {
    static const auto table = [] {
        std::unordered_map<std::string_view, ItemType> m;
        // The keys are views of string literals, so they stay valid as long as the map does.
        for (int i = 0; i < kItemTypeCount; ++i) m.emplace(kNames[static_cast<size_t>(i)], static_cast<ItemType>(i));
        return m;
    }();
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

ItemType ItemKinds::FromName(const std::string& name) { return ParseItemType(name).value_or(ItemType::None); }

ItemType ItemKinds::GetColumnBreaker(ItemType t) {
    if (IsCookie(t)) return ColumnBreakerOf(FruitColor(t));
    if (int d = EggDigit(t)) return ColumnBreakerOf(d);
    return ItemType::None;
}

ItemType ItemKinds::GetRowBreaker(ItemType t) {
    if (IsCookie(t)) return RowBreakerOf(FruitColor(t));
    return ItemType::None;
}

ItemType ItemKinds::GetBombBreaker(ItemType t, int pieceColor) {
    if (IsFruit(t)) return BombBreakerOf(FruitColor(t));
    if (IsButterfly(t)) return BombBreakerOf(ToInt(t) - 54);
    if (int d = EggDigit(t)) return BombBreakerOf(d);
    // Time bombs go through the name lookup, so a colour outside 1..6, such as the -1 of a
    // colourless bomb, yields None rather than a number outside the family.
    if (IsTimebombName(t)) return FromName("Cookie" + std::to_string(pieceColor) + "BombBreaker");
    return ItemType::None;
}

ItemType ItemKinds::GetColRowBreaker(ItemType t, int pieceColor, float dirX, float dirY) {
    int c = 0;
    if (IsCookie(t)) c = FruitColor(t);
    else if (IsButterfly(t)) c = ToInt(t) - 54;
    else if (int d = EggDigit(t)) c = d;
    else if (IsTimebombName(t)) c = pieceColor;
    else if (IsBreaker(t)) c = FruitColor(t);
    // Without this test colour 0 would go through the arithmetic and come out as kind 0 or -1.
    if (!IsColor(c)) return ItemType::None;
    // Equal lengths count as a column: (1, 1) gives a column breaker, (-2, 1) a row breaker.
    return std::fabs(dirX) > std::fabs(dirY) ? RowBreakerOf(c) : ColumnBreakerOf(c);
}

ItemType ItemKinds::GetRandomChangeType(ItemType t) {
    if (!IsColOrRowBreaker(t)) return t;
    int c = FruitColor(t);
    return engine::Random::Range(0, 2) == 1 ? ColumnBreakerOf(c) : RowBreakerOf(c);
}
