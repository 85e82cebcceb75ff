// The store item table.
#include "data/settings/StaticConfigManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using ConfigData::SKUConfigData;

namespace {

// Returns a reference into the map, so the map must outlive it; the tests keep theirs in a named
// variable. A missing id records a failure and yields a default row with static lifetime, so the
// caller's remaining checks run without a dangling reference.
const SKUConfigData& Row(const std::map<std::string, SKUConfigData>& rows, const std::string& id) {
    static const SKUConfigData none;
    auto it = rows.find(id);
    EXPECT_NE(it, rows.end()) << "no row " << id;
    return it == rows.end() ? none : it->second;
}

// The rows differ on purpose: coins1 has all ten cells with the last five empty, pack2 mixes empty
// and filled ones, and coins2 stops after five cells.
constexpr const char* kTable =
    "SKUID,Name,USD,IsPack,CoinAmount,Hammer,Same,BeforeBomb,BeforeRainbow,InfiniteLifeTime\n"
    "coins1,Few Coins,0.99,0,1000,,,,,\n"
    "pack1,Pack One,1.99,1,2000,1,2,3,4,-1\n"
    "pack2,Pack Two,3.99,yes,4500,,2,,,12\n"
    "coins2,More Coins,4.99,,5500\n";

} // namespace

TEST(SKUTable, ReadsRowsByColumnName) {
    auto rows = StaticConfigManager::ParseSKUTable(kTable);
    ASSERT_EQ(rows.size(), 4u);
    const SKUConfigData& pack = Row(rows, "pack1");
    EXPECT_EQ(pack.name, "Pack One");
    EXPECT_FLOAT_EQ(pack.usd, 1.99f);
    EXPECT_TRUE(pack.isPack);
    EXPECT_EQ(pack.coinAmount, 2000);
    EXPECT_EQ(pack.hammerAmount, 1);
    EXPECT_EQ(pack.same, 2);
    EXPECT_EQ(pack.bomb, 3);
    EXPECT_EQ(pack.beforeRainbow, 4);
    EXPECT_EQ(pack.infiniteLifeTime, -1);
    // "0" and empty are no pack, any other text is.
    EXPECT_FALSE(Row(rows, "coins1").isPack);
    EXPECT_FALSE(Row(rows, "coins2").isPack);
    EXPECT_TRUE(Row(rows, "pack2").isPack);
    EXPECT_EQ(Row(rows, "pack2").hammerAmount, 0) << "an empty cell is 0";
    EXPECT_EQ(Row(rows, "coins2").infiniteLifeTime, 0) << "a short row keeps the defaults";
}

TEST(SKUTable, LineEndsColumnOrderAndExtraColumnsDoNotMatter) {
    auto plain = StaticConfigManager::ParseSKUTable(kTable);
    std::string crlf;
    // Turns each "\n" into "\r\n". A CR left on a line would stick to its last cell, here the
    // InfiniteLifeTime heading or pack2's 12, which is why that value is checked at the end.
    for (char c : std::string(kTable)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    auto fromCrlf = StaticConfigManager::ParseSKUTable(crlf);
    // Cells are matched through the heading, not by position: CoinAmount is second here and fifth
    // in kTable. Extra matches no field and is ignored, and the columns left out are no error.
    auto reordered = StaticConfigManager::ParseSKUTable(
        "Extra,CoinAmount,SKUID,USD,Hammer\n"
        "x,1000,coins1,0.99,\n"
        "y,2000,pack1,1.99,1\n");
    for (auto* rows : {&fromCrlf, &reordered}) {
        EXPECT_EQ(Row(*rows, "coins1").coinAmount, Row(plain, "coins1").coinAmount);
        EXPECT_FLOAT_EQ(Row(*rows, "pack1").usd, Row(plain, "pack1").usd);
        EXPECT_EQ(Row(*rows, "pack1").hammerAmount, 1);
    }
    EXPECT_EQ(Row(fromCrlf, "pack2").infiniteLifeTime, 12);
}

TEST(SKUTable, BrokenTablesAreRefused) {
    const char* header = "SKUID,Name,USD,IsPack,CoinAmount\n";
    // Each entry is put under the same five-column heading and breaks one rule. More cells than
    // columns is an error although fewer is not, and USD and CoinAmount may not be empty although
    // Hammer may. A number with text after it, as in 1e3x, is refused as a whole.
    const std::pair<const char*, const char*> cases[] = {
        {"a,A,0.99,0,100,extra\n", "more cells than columns"},
        {"a,A,cheap,0,100\n", "USD not a number"},
        {"a,A,,0,100\n", "USD empty"},
        {"a,A,0.99,0,\n", "CoinAmount empty"},
        {"a,A,0.99,0,1e3x\n", "CoinAmount not a number"},
        {"a,A,0.99,0,100\na,B,1.99,0,200\n", "id twice"},
    };
    for (auto& [rows, why] : cases)
        EXPECT_THROW(StaticConfigManager::ParseSKUTable(std::string(header) + rows), SKUTableError) << why;
}

TEST(SKUTable, ShippedTableServesEveryStoreItem) {
    // Starts before Instance() is called, so that errors logged during that call are caught.
    testsupport::LogCapture log;
    StaticConfigManager& table = StaticConfigManager::Instance();
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(table.SKUDatas.size(), 13u);
    const SKUConfigData* coins = table.GetSKUConfigData("q4_vlen736290558.coins1000.0099");
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->coinAmount, 1000);
    EXPECT_FLOAT_EQ(coins->usd, 0.99f);
    const SKUConfigData* pack = table.GetSKUConfigData("q4_vlen736290558.coinspack6.8999");
    ASSERT_TRUE(pack);
    EXPECT_TRUE(pack->isPack);
    EXPECT_EQ(pack->infiniteLifeTime, -1);
    EXPECT_EQ(table.GetSKUConfigData("no such item"), nullptr);
}
