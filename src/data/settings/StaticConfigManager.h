#pragma once
// The store item table "Config/SKUTable", read once on first access and served by item id.
// Comma-separated, carriage returns ignored, the first line names the columns.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ConfigData {

// One store item, a row of the table.
struct SKUConfigData {
    std::string id;          // "SKUID"
    std::string name;        // "Name"
    float usd = 0;           // "USD"
    bool isPack = false;     // "IsPack": empty or "0" is false, any other text true
    int coinAmount = 0;      // "CoinAmount"
    int hammerAmount = 0;    // "Hammer"
    int same = 0;            // "Same"
    int bomb = 0;            // "BeforeBomb"
    int beforeRainbow = 0;   // "BeforeRainbow"
    int infiniteLifeTime = 0; // "InfiniteLifeTime": hours, -1 unlimited
};

} // namespace ConfigData

class SKUTableError : public std::runtime_error {
public:
    explicit SKUTableError(const std::string& msg) : std::runtime_error(msg) {}
};

class StaticConfigManager {
public:
    static constexpr const char* SKUTablePath = "Config/SKUTable";

    // Made and filled on first access. A table that cannot be read is logged once and leaves
    // the table empty, so every lookup gives nothing and the game goes on.
    static StaticConfigManager& Instance();

    // The row of an item id, or nullptr when the table has none.
    const ConfigData::SKUConfigData* GetSKUConfigData(const std::string& id) const;
    // Reads the table again (the game does not call it).
    void Init();

    std::map<std::string, ConfigData::SKUConfigData> SKUDatas;

    // The table text into rows; throws SKUTableError.
    static std::map<std::string, ConfigData::SKUConfigData> ParseSKUTable(std::string_view text);

private:
    StaticConfigManager();
    void ReadSKUCofig();
};
