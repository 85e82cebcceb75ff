/*
 * Fixes the numbering of the item types and what is derived from it: names, colour arithmetic,
 * kind predicates, breaker derivations and the Configure tables keyed by type. Expected values are
 * written out as literal numbers and strings, so a reordered enum fails here. The sweeps run from
 * 0 to kItemTypeCount - 1 and need a named type at every value in between. The tests share no
 * fixture, and the one that draws random results seeds the generator itself.
 */
#include "data/level/Configure.h"
#include "data/level/ItemType.h"

#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {
using K = ItemKinds;

// Going from value to name and back proves the names are unique as well as present: two types
// sharing a name could not both parse back to themselves.
TEST(ItemType, NamesRoundTripLetterForLetter) {
    for (int v = 0; v < kItemTypeCount; ++v) {
        auto t = static_cast<ItemType>(v);
        auto name = ItemTypeName(t);
        // Stops at the first value without a name, since parsing an empty name would add nothing
        // useful to the report.
        ASSERT_FALSE(name.empty()) << v;
        EXPECT_EQ(ParseItemType(name), t) << name;
    }
    EXPECT_EQ(ItemTypeName(ItemType::FireflyBox), "FireflyBox");
    // The round trip would still pass if the whole enum were renumbered, so a few values are fixed
    // by number.
    EXPECT_EQ(ToInt(ItemType::FireflyBox), 78);
    EXPECT_EQ(ToInt(ItemType::CookieRainbow), 26);
    EXPECT_EQ(ToInt(ItemType::Timebomb_30), 75);
    // Parsing is case-sensitive: "Cookie1" is a type, "cookie1" gives an empty optional.
    EXPECT_EQ(ParseItemType("cookie1"), std::nullopt);
}

// Colours run from 1 to 6 and each takes four consecutive values: cookie, column, row, bomb.
// Colour 1 starts at 2, so the bomb breaker of colour 3 is 2 + 2 * 4 + 3 = 13, the value listed
// for it in the predicate table below.
TEST(ItemType, ColourKindsFollowTheColourArithmetic) {
    for (int c = 1; c <= 6; ++c) {
        std::string d = std::to_string(c);
        // A name that does not parse gives an empty optional, which equals no item type, so a
        // misspelt name fails instead of slipping through.
        EXPECT_EQ(K::CookieOf(c), ParseItemType("Cookie" + d));
        EXPECT_EQ(K::ColumnBreakerOf(c), ParseItemType("Cookie" + d + "ColumnBreaker"));
        EXPECT_EQ(K::RowBreakerOf(c), ParseItemType("Cookie" + d + "RowBreaker"));
        EXPECT_EQ(K::BombBreakerOf(c), ParseItemType("Cookie" + d + "BombBreaker"));
        EXPECT_EQ(K::ButterflyOf(c), ParseItemType("Butterfly" + d));
        EXPECT_EQ(K::EggOf(c), ParseItemType("Egg" + d));
        // FruitColor undoes the arithmetic: it gets the colour back from a breaker, not just from
        // a plain cookie.
        EXPECT_EQ(K::FruitColor(K::BombBreakerOf(c)), c);
    }
}

// Each predicate against the exact value set it should hold.
struct Family {
    const char* name;
    bool (*pred)(ItemType);
    // The complete set: a value that is not listed must be rejected by the predicate.
    std::vector<int> values;
};

TEST(ItemKinds, PredicatesHoldExactlyTheirSets) {
    // Neighbouring families differ at their edges. IsButterflyName takes 54 while IsButterfly
    // starts at 55, IsEgg starts at 62, and IsTimebomb holds 68 alone, so Timebomb_30 (75) is
    // outside it.
    const std::vector<Family> families = {
        {"IsCookie", K::IsCookie, {2, 6, 10, 14, 18, 22}},
        {"IsColumnBreaker", K::IsColumnBreaker, {3, 7, 11, 15, 19, 23}},
        {"IsRowBreaker", K::IsRowBreaker, {4, 8, 12, 16, 20, 24}},
        {"IsBombBreaker", K::IsBombBreaker, {5, 9, 13, 17, 21, 25}},
        {"IsCookieRainbow", K::IsCookieRainbow, {26}},
        {"IsCat", K::IsCat, {27, 28}},
        {"IsStone", K::IsStone, {29, 30, 31, 32, 33, 34}},
        {"IsHardStone", K::IsHardStone, {35}},
        {"IsMoveStaticStone", K::IsMoveStaticStone, {36, 37, 38, 39, 40}},
        {"IsCoconut", K::IsCoconut, {41, 42, 43, 44, 45}},
        {"IsChocolate", K::IsChocolate, {46, 47, 48, 49, 50, 51, 52}},
        {"IsMonster", K::IsMonster, {53}},
        {"IsButterfly", K::IsButterfly, {55, 56, 57, 58, 59, 60}},
        {"IsButterflyName", K::IsButterflyName, {54, 55, 56, 57, 58, 59, 60}},
        {"IsEgg", K::IsEgg, {62, 63, 64, 65, 66, 67}},
        {"IsTimebomb", K::IsTimebomb, {68}},
        {"IsFactory", K::IsFactory, {76}},
        {"IsCake", K::IsCake, {77}},
        {"IsFireflyBox", K::IsFireflyBox, {78}},
    };
    for (auto& f : families)
        for (int v = 0; v < kItemTypeCount; ++v) {
            // Checks both directions at once. For IsCat, 27 and 28 must give true, and 26 and 29
            // must give false just like the rest.
            bool expected = std::find(f.values.begin(), f.values.end(), v) != f.values.end();
            EXPECT_EQ(f.pred(static_cast<ItemType>(v)), expected) << f.name << " " << ItemTypeName(static_cast<ItemType>(v));
        }
    for (int v = 0; v < kItemTypeCount; ++v) {
        auto t = static_cast<ItemType>(v);
        // The range 2 to 25 is the six colours times four kinds, 24 values without a gap.
        EXPECT_EQ(K::IsFruit(t), v >= 2 && v <= 25);
        EXPECT_EQ(K::IsBreaker(t), K::IsColOrRowBreaker(t) || K::IsBombBreaker(t));
    }
}

// Moving and matching are separate questions: a two-layer coconut can move but cannot match.
// Despite its name, MoveStaticStone1 counts as movable, whereas HardStone does not.
TEST(ItemKinds, MovableAndMatchableByKind) {
    EXPECT_FALSE(K::MovableKind(ItemType::Stone2Layer));
    EXPECT_FALSE(K::MovableKind(ItemType::HardStone));
    EXPECT_FALSE(K::MovableKind(ItemType::Chocolate3Layer));
    EXPECT_FALSE(K::MovableKind(ItemType::Cake));
    EXPECT_TRUE(K::MovableKind(ItemType::MoveStaticStone1));
    EXPECT_TRUE(K::MovableKind(ItemType::Coconut2Layer));
    EXPECT_TRUE(K::MovableKind(ItemType::Monster));
    EXPECT_FALSE(K::MatchableKind(ItemType::Coconut2Layer));
    EXPECT_FALSE(K::MatchableKind(ItemType::CookieRainbow));
    EXPECT_FALSE(K::MatchableKind(ItemType::MoveStaticStone3));
    EXPECT_TRUE(K::MatchableKind(ItemType::Timebomb_7));
    EXPECT_TRUE(K::MatchableKind(ItemType::Egg2));
    EXPECT_TRUE(K::MatchableKind(ItemType::Cookie2BombBreaker));
}

// The second argument is the colour for a type that carries none of its own: a time bomb with 4
// becomes Cookie4BombBreaker. Cookies, breakers, butterflies and eggs bring their colour with
// them, so 0 is enough there.
TEST(ItemKinds, BombBreakerDerivation) {
    EXPECT_EQ(K::GetBombBreaker(ItemType::Cookie3ColumnBreaker, 0), ItemType::Cookie3BombBreaker);
    EXPECT_EQ(K::GetBombBreaker(ItemType::Cookie6, 0), ItemType::Cookie6BombBreaker);
    EXPECT_EQ(K::GetBombBreaker(ItemType::Butterfly2, 0), ItemType::Cookie2BombBreaker);
    EXPECT_EQ(K::GetBombBreaker(ItemType::Egg5, 0), ItemType::Cookie5BombBreaker);
    EXPECT_EQ(K::GetBombBreaker(ItemType::Timebomb, 4), ItemType::Cookie4BombBreaker);
    // A valid colour does not help a kind that has no bomb breaker. The result is None, which a
    // caller has to expect.
    EXPECT_EQ(K::GetBombBreaker(ItemType::Stone1Layer, 1), ItemType::None);
    EXPECT_EQ(K::GetBombBreaker(ItemType::EggRandom, 1), ItemType::None);
}

// The last two arguments are the direction of the run. (1, 0) gives a row breaker and (0, 1) a
// column breaker; the sign makes no difference, as the two time bomb cases show.
TEST(ItemKinds, LineBreakerDerivationFollowsTheRunDirection) {
    EXPECT_EQ(K::GetColRowBreaker(ItemType::Cookie2, 0, 1, 0), ItemType::Cookie2RowBreaker);
    EXPECT_EQ(K::GetColRowBreaker(ItemType::Cookie2, 0, 0, 1), ItemType::Cookie2ColumnBreaker);
    // When both parts are non-zero, the column breaker wins.
    EXPECT_EQ(K::GetColRowBreaker(ItemType::Cookie2, 0, 1, 1), ItemType::Cookie2ColumnBreaker);
    EXPECT_EQ(K::GetColRowBreaker(ItemType::Timebomb, 4, -1, 0), ItemType::Cookie4RowBreaker);
    EXPECT_EQ(K::GetColRowBreaker(ItemType::Timebomb, 4, 0, -1), ItemType::Cookie4ColumnBreaker);
    // The source may already be a breaker: only its colour is kept, so a bomb breaker can turn
    // into a line breaker.
    EXPECT_EQ(K::GetColRowBreaker(ItemType::Cookie5BombBreaker, 0, 1, 0), ItemType::Cookie5RowBreaker);
    EXPECT_EQ(K::GetColRowBreaker(ItemType::Egg3, 0, 0, 1), ItemType::Cookie3ColumnBreaker);
    EXPECT_EQ(K::GetColRowBreaker(ItemType::Butterfly6, 0, 1, 0), ItemType::Cookie6RowBreaker);
    EXPECT_EQ(K::GetColRowBreaker(ItemType::Monster, 1, 1, 0), ItemType::None);
    // The two direct helpers do not mirror each other for an egg: one yields the column breaker of
    // its colour, the other None.
    EXPECT_EQ(K::GetColumnBreaker(ItemType::Egg2), ItemType::Cookie2ColumnBreaker);
    EXPECT_EQ(K::GetRowBreaker(ItemType::Egg2), ItemType::None);
}

TEST(ItemKinds, RandomChangeTypeKeepsTheColour) {
    // A fixed seed makes the 50 draws repeat from run to run, so seeing both results does not
    // depend on luck.
    engine::Random::InitState(7);
    bool sawRow = false, sawColumn = false;
    for (int n = 0; n < 50; ++n) {
        ItemType t = K::GetRandomChangeType(ItemType::Cookie4RowBreaker);
        ASSERT_TRUE(t == ItemType::Cookie4RowBreaker || t == ItemType::Cookie4ColumnBreaker);
        sawRow |= t == ItemType::Cookie4RowBreaker;
        sawColumn |= t == ItemType::Cookie4ColumnBreaker;
    }
    EXPECT_TRUE(sawRow && sawColumn);
    // A bomb breaker has no row or column variant to choose between and comes back unchanged.
    EXPECT_EQ(K::GetRandomChangeType(ItemType::Cookie4BombBreaker), ItemType::Cookie4BombBreaker);
}

TEST(Configure, TablesAnswerByKindAndKey) {
    // Skin names count colours from 0, so colour 3 is "bomb2" and colour 1 is "row0".
    EXPECT_EQ(Configure::GetSpineSymbolSkinName(ItemType::Cookie3BombBreaker), "bomb2");
    EXPECT_EQ(Configure::GetSpineSymbolSkinName(ItemType::Cookie1RowBreaker), "row0");
    EXPECT_EQ(Configure::GetSpineSymbolSkinName(ItemType::CookieRainbow), "same");
    // A plain cookie has no skin of its own and gets the fallback name.
    EXPECT_EQ(Configure::GetSpineSymbolSkinName(ItemType::Cookie3), "default");
    // The numbering base differs by table: the butterfly texture keeps the colour number (fish1),
    // while the butterfly1 template and the column breaker texture count from 0 (fish0, and col5
    // for colour 6). Going through at() makes a lost entry throw and fail the test.
    EXPECT_EQ(Configure::TypeResourcePathDict.at(ItemType::Butterfly1), "Textures/symbol/fish1");
    EXPECT_EQ(Configure::butterfly1, "Prefabs/Items/fish0");
    EXPECT_EQ(Configure::TypeResourcePathDict.at(ItemType::Cookie6ColumnBreaker), "Textures/symbol/col5");
    EXPECT_EQ(Configure::typePrefixDict.at(ItemType::Butterfly4), "Prefabs/Items/fish");
    EXPECT_EQ(Configure::typePrefixDict.at(ItemType::Timebomb), "Prefabs/Items/timer_bomb");
    // The sizes catch entries added or dropped that the single lookups would miss.
    EXPECT_EQ(Configure::dictSpineSymbolSkinName.size(), 19u);
    EXPECT_EQ(Configure::TypeResourcePathDict.size(), 25u);
    EXPECT_EQ(Configure::typePrefixDict.size(), 27u);
    EXPECT_EQ(Configure::ratioConfigItemTypeDict.size(), 43u);
    EXPECT_EQ(Configure::ratioConfigItemTypeDict.at("radio_tool_4"), ItemType::Cookie3BombBreaker);
    EXPECT_EQ(Configure::ratioConfigItemTypeDict.at("radio_move_stone_2"), ItemType::Coconut2Layer);
    EXPECT_EQ(Configure::ratioConfigItemTypeDict.at("radio_bomb_timer_12"), ItemType::Timebomb_12);
    for (const char* missing : {"radio_color2", "radio_coin_1", "radio_coin_2"})
        EXPECT_EQ(Configure::ratioConfigItemTypeDict.count(missing), 0u) << missing;
}

TEST(Configure, SpecialPieceTemplatesAndKeyGroups) {
    struct Case {
        // Each template is a function returning a reference, so the path is fetched when the loop
        // calls get().
        const std::string& (*get)();
        const char* path;
    } templates[] = {
        {Configure::Cookie1ColumnBreaker, "Prefabs/Cookies/col0"}, {Configure::Cookie1RowBreaker, "Prefabs/Cookies/row0"},
        {Configure::Cookie2BombBreaker, "Prefabs/Cookies/bomb1"},  {Configure::Cookie2ColumnBreaker, "Prefabs/Cookies/col1"},
        {Configure::Cookie2RowBreaker, "Prefabs/Cookies/row1"},    {Configure::Cookie3ColumnBreaker, "Prefabs/Cookies/col2"},
        {Configure::Cookie3RowBreaker, "Prefabs/Cookies/row2"},    {Configure::Cookie4ColumnBreaker, "Prefabs/Cookies/col3"},
        {Configure::Cookie4RowBreaker, "Prefabs/Cookies/row3"},    {Configure::Cookie5ColumnBreaker, "Prefabs/Cookies/col4"},
        {Configure::Cookie5RowBreaker, "Prefabs/Cookies/row4"},    {Configure::Cookie6BombBreaker, "Prefabs/Cookies/bomb5"},
        {Configure::Cookie6ColumnBreaker, "Prefabs/Cookies/col5"}, {Configure::Cookie6RowBreaker, "Prefabs/Cookies/row5"},
        {Configure::CookieRainbow, "Prefabs/Cookies/same"},
    };
    for (auto& c : templates) EXPECT_EQ(c.get(), c.path);
    // Index 0 is colour 1, in step with bomb1 for colour 2 above.
    EXPECT_EQ(Configure::BombBreakerPrefabs[0], "Prefabs/Cookies/bomb0");
    EXPECT_EQ(Configure::UIPrefabsFolder, "Prefabs/UI/");
    EXPECT_EQ(Configure::HdEffectsFolder, "Effects/hd/");
    const std::string props[] = {Configure::PROP_HAMMER, Configure::PROP_BOMB, Configure::PROP_SAME, Configure::PROP_PRE_COLROW,
                                 Configure::PROP_PRE_BOMB, Configure::PROP_PRE_SAME, Configure::PROP_FIVE_MOVE};
    EXPECT_EQ(props[0], "prop_hammer");
    EXPECT_EQ(props[6], "prop_five_move");
    const std::string videos[] = {Configure::USE_VIDEO_MAIN, Configure::USE_VIDEO_STORE, Configure::USE_VIDEO_BUY_PRE_ITEM,
                                  Configure::USE_VIDEO_BUY_PROP, Configure::USE_VIDEO_OUTMOVE, Configure::USE_VIDEO_WIN,
                                  Configure::USE_VIDEO_LOSE};
    EXPECT_EQ(videos[0], "video_main");
    EXPECT_EQ(videos[6], "video_lose");
    // Each group is a set of distinct keys.
    EXPECT_EQ(std::set<std::string>(std::begin(props), std::end(props)).size(), 7u);
    // A set drops duplicates, so a size below 7 would mean that two keys share the same string.
    EXPECT_EQ(std::set<std::string>(std::begin(videos), std::end(videos)).size(), 7u);
}

} // namespace
