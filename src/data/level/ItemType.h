#pragma once
// Piece kinds and the arithmetic between a colour and its kinds. Level files, the kind tables and
// the pieces build kinds from composed names ("Cookie3RowBreaker"), so the names are binding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class ItemType : int32_t {
    None = 0,
    CookieRandom,
    Cookie1, Cookie1ColumnBreaker, Cookie1RowBreaker, Cookie1BombBreaker,
    Cookie2, Cookie2ColumnBreaker, Cookie2RowBreaker, Cookie2BombBreaker,
    Cookie3, Cookie3ColumnBreaker, Cookie3RowBreaker, Cookie3BombBreaker,
    Cookie4, Cookie4ColumnBreaker, Cookie4RowBreaker, Cookie4BombBreaker,
    Cookie5, Cookie5ColumnBreaker, Cookie5RowBreaker, Cookie5BombBreaker,
    Cookie6, Cookie6ColumnBreaker, Cookie6RowBreaker, Cookie6BombBreaker,
    CookieRainbow,
    Cat1, Cat2,
    Stone1Layer, Stone2Layer, Stone3Layer, Stone4Layer, Stone5Layer,
    StoneOil, HardStone,
    MoveStaticStone1, MoveStaticStone2, MoveStaticStone3, MoveStaticStone4, MoveStaticStone5,
    Coconut1Layer, Coconut2Layer, Coconut3Layer, Coconut4Layer, Coconut5Layer,
    Chocolate,
    Chocolate1Layer, Chocolate2Layer, Chocolate3Layer, Chocolate4Layer, Chocolate5Layer, Chocolate6Layer,
    Monster,
    ButterflyRandom, Butterfly1, Butterfly2, Butterfly3, Butterfly4, Butterfly5, Butterfly6,
    EggRandom, Egg1, Egg2, Egg3, Egg4, Egg5, Egg6,
    Timebomb, Timebomb_5, Timebomb_7, Timebomb_9, Timebomb_12, Timebomb_15, Timebomb_20, Timebomb_30,
    Factory, Cake, FireflyBox,
};

inline constexpr int kItemTypeCount = 79;

constexpr int ToInt(ItemType t) { return static_cast<int>(t); }

// The enumeration name, letter for letter ("Cookie3RowBreaker"); "" for a value out of range.
std::string_view ItemTypeName(ItemType t);
// The kind of a name; nothing for an unknown name. Exact and case-sensitive.
std::optional<ItemType> ParseItemType(std::string_view name);

// Classification of kinds. Piece predicates that also look at a piece's cell or flags (Movable,
// Matchable, CanSwap) build on these.
struct ItemKinds {
    static constexpr int v(ItemType t) { return static_cast<int>(t); }
    // Value v is one of first, first + 4, ..., first + 20.
    static constexpr bool InFamily(ItemType t, int first) {
        int d = v(t) - first;
        return d >= 0 && d <= 20 && d % 4 == 0;
    }

    static constexpr bool IsCookie(ItemType t) { return InFamily(t, 2); }
    static constexpr bool IsColumnBreaker(ItemType t) { return InFamily(t, 3); }
    static constexpr bool IsRowBreaker(ItemType t) { return InFamily(t, 4); }
    static constexpr bool IsRomBreaker(ItemType t) { return IsRowBreaker(t); }
    static constexpr bool IsColOrRowBreaker(ItemType t) { return IsColumnBreaker(t) || IsRowBreaker(t); }
    static constexpr bool IsBombBreaker(ItemType t) { return InFamily(t, 5); }
    static constexpr bool IsBreaker(ItemType t) { return IsColOrRowBreaker(t) || IsBombBreaker(t); }
    static constexpr bool IsFruit(ItemType t) { return v(t) >= 2 && v(t) <= 25; }
    static constexpr bool IsCookieRainbow(ItemType t) { return t == ItemType::CookieRainbow; }
    static constexpr bool IsRainbowBreaker(ItemType t) { return t == ItemType::CookieRainbow; }
    static constexpr bool IsCat(ItemType t) { return t == ItemType::Cat1 || t == ItemType::Cat2; }
    // The five stone layers and StoneOil.
    static constexpr bool IsStone(ItemType t) { return v(t) >= 29 && v(t) <= 34; }
    static constexpr bool IsHardStone(ItemType t) { return t == ItemType::HardStone; }
    static constexpr bool IsMoveStaticStone(ItemType t) { return v(t) >= 36 && v(t) <= 40; }
    static constexpr bool IsCoconut(ItemType t) { return v(t) >= 41 && v(t) <= 45; }
    static constexpr bool IsChocolate(ItemType t) { return v(t) >= 46 && v(t) <= 52; }
    static constexpr bool IsMonster(ItemType t) { return t == ItemType::Monster; }
    // The piece form: Butterfly1..Butterfly6 only.
    static constexpr bool IsButterfly(ItemType t) { return v(t) >= 55 && v(t) <= 60; }
    // The name form: every kind whose name holds "Butterfly", ButterflyRandom included.
    static constexpr bool IsButterflyName(ItemType t) { return v(t) >= 54 && v(t) <= 60; }
    static constexpr bool IsEgg(ItemType t) { return v(t) >= 62 && v(t) <= 67; }
    static constexpr bool IsEggName(ItemType t) { return v(t) >= 61 && v(t) <= 67; }
    static constexpr bool IsTimebomb(ItemType t) { return t == ItemType::Timebomb; }
    static constexpr bool IsTimebombName(ItemType t) { return v(t) >= 68 && v(t) <= 75; }
    static constexpr bool IsFactory(ItemType t) { return t == ItemType::Factory; }
    static constexpr bool IsCake(ItemType t) { return t == ItemType::Cake; }
    static constexpr bool IsFireflyBox(ItemType t) { return t == ItemType::FireflyBox; }

    // The part of Movable that depends on the kind alone: stones, hard stone, chocolate,
    // factories, cakes and firefly boxes never move; the rest move unless locked or oiled.
    static constexpr bool MovableKind(ItemType t) {
        return !(v(t) >= 29 && v(t) <= 35) && !IsChocolate(t) && !(v(t) >= 76 && v(t) <= 78);
    }
    // The part of Matchable that depends on the kind alone (an armed bomb is not matchable).
    static constexpr bool MatchableKind(ItemType t) { return !(v(t) >= 26 && v(t) <= 53) && !(v(t) >= 76 && v(t) <= 78); }

    // Kinds of colour c (1..6).
    static constexpr ItemType CookieOf(int c) { return static_cast<ItemType>(4 * c - 2); }
    static constexpr ItemType ColumnBreakerOf(int c) { return static_cast<ItemType>(4 * c - 1); }
    static constexpr ItemType RowBreakerOf(int c) { return static_cast<ItemType>(4 * c); }
    static constexpr ItemType BombBreakerOf(int c) { return static_cast<ItemType>(4 * c + 1); }
    static constexpr ItemType ButterflyOf(int c) { return static_cast<ItemType>(54 + c); }
    static constexpr ItemType EggOf(int c) { return static_cast<ItemType>(61 + c); }
    static constexpr bool IsColor(int c) { return c >= 1 && c <= 6; }
    // The colour of a plain piece or breaker (2..25); 0 for any other kind.
    static constexpr int FruitColor(ItemType t) { return IsFruit(t) ? (v(t) - 2) / 4 + 1 : 0; }

    // Derivations of breaker kinds. `pieceColor` is the piece's own colour, which time bombs use.
    static ItemType GetColumnBreaker(ItemType t);
    static ItemType GetRowBreaker(ItemType t);
    static ItemType GetBombBreaker(ItemType t, int pieceColor);
    // The line breaker a run of four makes, by the run's direction: a row breaker when
    // |dirX| > |dirY|, otherwise a column breaker.
    static ItemType GetColRowBreaker(ItemType t, int pieceColor, float dirX, float dirY);
    // A line breaker turns into the column or the row breaker of its colour at random.
    static ItemType GetRandomChangeType(ItemType t);
    // A composed kind name ("Cookie" + c + "RowBreaker") looked up; None when it names nothing.
    static ItemType FromName(const std::string& name);
};
