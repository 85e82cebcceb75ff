// Tools, spawn ratios, pre-level boosters and tutorial data of the level model.
#include "data/level/ConfigReader.h"
#include "data/level/Configure.h"
#include "data/level/LevelModel.h"

#include "engine/Log.h"
#include "engine/Random.h"

#include <algorithm>
#include <cstdio>

namespace {
using R = ConfigReader;
using K = ItemKinds;

int RandomColor(int colorCount) { return engine::Random::Range(1, colorCount + 1); }

// Row (0), column (1) or bomb (2) breaker of colour c.
ItemType BreakerByDraw(int c, int draw) {
    return draw == 0 ? K::RowBreakerOf(c) : draw == 1 ? K::ColumnBreakerOf(c) : K::BombBreakerOf(c);
}

// Reads points separated by spaces or line breaks, in the order written. A missing text gives an
// empty list.
std::vector<CellPos> ReadPoints(const LevelModel& m, const std::optional<std::string>& text, const char* what) {
    std::vector<CellPos> out;
    if (!text) return out;
    // "\r\n" is replaced before "\n", otherwise a stray "\r" would stay attached to the last point
    // of each line.
    std::string s = R::Trim(R::ReplaceAll(R::ReplaceAll(*text, "\r\n", " "), "\n", " "));
    // Two separators in a row produce an empty token, which is skipped so that ReadPoint never
    // sees it.
    for (auto& token : R::Split(s, ' '))
        if (!token.empty()) out.push_back(m.ReadPoint(token, 0, what));
    return out;
}
} // namespace

// Applies the tool codes to the visible pieces. It needs the item layer, the oil layer, ColorCount
// and the targets to be loaded already; without the targets, the check below would protect
// nothing.
void LevelModel::LoadTools(const std::optional<std::vector<std::string>>& tokens) {
    if (!tokens || tokens->empty()) return;
    for (size_t k = 0; k < tokens->size(); ++k) {
        if (!MapCellAbove0(static_cast<int>(k)) || k >= itemLayerData.size()) continue;
        ItemType& piece = itemLayerData[k];
        // A piece that a target asks for is left alone. With a Chocolate target, for instance,
        // code 5 on a chocolate cell would otherwise turn it into a rainbow and leave the target
        // one piece short.
        if (CheckTypeIsTarget(piece)) continue;
        const std::string& code = (*tokens)[k];
        // Taken before the branches, because piece refers to the layer entry itself and is
        // overwritten by them.
        const bool random = piece == ItemType::CookieRandom;
        const bool cookie = K::IsCookie(piece);
        const int c = K::FruitColor(piece);
        if (code == "1") {
            if (random) piece = K::RowBreakerOf(RandomColor(ColorCount));
            else if (cookie) piece = K::RowBreakerOf(c);
        } else if (code == "2") {
            if (random) piece = K::ColumnBreakerOf(RandomColor(ColorCount));
            else if (cookie) piece = K::ColumnBreakerOf(c);
        } else if (code == "4") {
            if (random) piece = K::BombBreakerOf(RandomColor(ColorCount));
            else if (cookie) piece = K::BombBreakerOf(c);
            else piece = ItemType::Cookie4BombBreaker;
        } else if (code == "5") {
            piece = ItemType::CookieRainbow;
        } else if (code == "6") {
            if (random) piece = Configure::butterflyTypeList[static_cast<size_t>(engine::Random::Range(0, ColorCount))];
            else if (cookie) piece = K::ButterflyOf(c);
        } else if (code == "11") {
            // Drawing from 0 and adding 1 gives the same colours as RandomColor, 1 to ColorCount.
            if (random) piece = K::EggOf(engine::Random::Range(0, ColorCount) + 1);
            else if (cookie) piece = K::EggOf(c);
        } else if (code == "12") {
            // The oil is set for any piece that gets this far, even one that is neither random nor
            // a cookie and so keeps its kind. oilLayerData must already have an entry for k.
            oilLayerData[k] = OilType::Oil1;
            if (random) {
                int color = RandomColor(ColorCount);
                piece = BreakerByDraw(color, engine::Random::Range(0, 3));
            } else if (cookie) {
                piece = BreakerByDraw(c, engine::Random::Range(0, 3));
            }
        }
    }
}

// Reads the optional [radio] and [radio_egg] sections for the given keys. Missing or empty entries
// leave the dictionaries as they are.
void LevelModel::LoadRatio(const std::string& text, const std::vector<std::string>& keys) {
    if (auto radio = R::ReadKey(text, "radio"))
        for (auto& key : keys) {
            auto v = R::ReadKey(*radio, key);
            if (!v || v->empty()) continue;
            int n = R::ParseWholeNumber(*v, "[radio] " + key);
            // Zero and negative weights are not stored, so a key with such a weight adds no copies
            // to the refill bag.
            if (n > 0) ratioDict.Set(key, n);
        }
    if (auto egg = R::ReadKey(text, "radio_egg"))
        for (auto& key : keys) {
            auto v = R::ReadKey(*egg, key);
            if (!v || v->empty()) continue;
            int n = R::ParseWholeNumber(*v, "[radio_egg] " + key);
            // Here -1 is accepted beside the positive numbers; 0 and anything below -1 are
            // dropped.
            if (n >= -1 && n != 0) ratioEggDict.Set(key, n);
        }
}

// The weight works in reverse, since 100 / weight copies go into the bag: weight 1 gives 100
// copies, 30 gives 3, and anything above 100 gives none. The two cat keys count only when catLevel
// is set.
void LevelModel::AppendRatioCopies(std::vector<ItemType>& bag, const std::string& key, int weight, bool catLevel) {
    if ((key == "radio_fruit_12" || key == "radio_fruit_13") && !catLevel) return;
    // Keeps the division below away from zero and negative weights.
    if (weight < 1) return;
    const int copies = 100 / weight;
    auto it = Configure::ratioConfigItemTypeDict.find(key);
    for (int n = 0; n < copies; ++n) {
        if (it == Configure::ratioConfigItemTypeDict.end()) {
            engine::Log::Error("Item Ratio is ERROR, ItemKey:", key);
            continue;
        }
        if (it->second != ItemType::None) bag.push_back(it->second);
    }
}

// Builds the pool of refill pieces, in which a kind's share of the entries is its chance under an
// even draw. Every colour in play starts with 20 cookies, so five colours give 100 entries before
// the weighted extras are added.
std::vector<ItemType> LevelModel::RefillBag(bool catLevel) const {
    std::vector<ItemType> bag;
    for (int n = 0; n < 20; ++n)
        for (int k = 1; k <= ColorCount && k <= 6; ++k) bag.push_back(K::CookieOf(k));
    for (const auto& [key, weight] : ratioDict) {
        // The last character of a key is taken as a colour counted from 0, so a key ending in 3 is
        // used only with at least four colours. Just that one digit is read: a key ending in 12 is
        // treated like 2 and needs three colours.
        if (key.empty() || key.back() < '0' || key.back() > '9') continue;
        if (key.back() - '0' + 1 > ColorCount) continue;
        AppendRatioCopies(bag, key, weight, catLevel);
    }
    return bag;
}

// Gives the chance that two independent draws from the bag share a colour, which is the sum of the
// squared colour shares. Four even colours give 4 x 0.25 x 0.25 = 0.25, five give 0.2.
double LevelModel::RefillColourMatchChance() const {
    // Entries of a random colour count evenly for every colour in play; stones and the other
    // kinds without a colour match nothing.
    const int colours = std::clamp(ColorCount, 1, 6);
    double share[7] = {};
    double random = 0;
    const std::vector<ItemType> bag = RefillBag(false);
    for (ItemType t : bag) {
        if (K::IsFruit(t)) share[K::FruitColor(t)] += 1;
        else if (K::IsButterfly(t)) share[ToInt(t) - ToInt(ItemType::Butterfly1) + 1] += 1;
        else if (K::IsEgg(t)) share[ToInt(t) - ToInt(ItemType::Egg1) + 1] += 1;
        else if (t == ItemType::CookieRandom || t == ItemType::ButterflyRandom || t == ItemType::EggRandom || K::IsTimebombName(t))
            random += 1;
    }
    // An empty bag counts as the worst case, so CheckRefillCanRest refuses it, and the division by
    // the bag size is never reached with 0.
    if (bag.empty()) return 1;
    double chance = 0;
    for (int c = 1; c <= 6; ++c) {
        // Random entries are split evenly: 8 of them with four colours add 2 to each. Dividing by
        // the whole bag lets colourless pieces lower every share, so stones make a match less
        // likely.
        const double s = (share[c] + (c <= colours ? random / colours : 0)) / static_cast<double>(bag.size());
        chance += s * s;
    }
    return chance;
}

void LevelModel::CheckRefillCanRest() const {
    const double chance = RefillColourMatchChance();
    // The small margin absorbs rounding, so a chance that sits exactly on the limit still passes.
    // Three even colours give about 0.33 and are refused.
    if (chance <= kMostRefillColourMatchChance + 1e-9) return;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", chance);
    throw LevelFormatError("color_count " + std::to_string(ColorCount) + (ratioDict.empty() ? "" : " with its [radio] weights") +
                           " refills too few colours for the board to come to rest: two new pieces share a colour with chance " +
                           text + ", at most 0.25 (four colours drawn evenly) can rest");
}

// Appends a number for each known name, in the order written: "beforesame,beforelineline" adds 2
// and then 0. The list is not cleared first, so a second call adds to it.
void LevelModel::LoadMagicSelect(const std::string& text) {
    auto value = R::ReadKey(text, "magic_select");
    if (!value) return;
    // An unknown name gives -1, which both callers below filter out, so it is skipped without an
    // error.
    auto number = [](const std::string& name) {
        if (name == "beforelineline") return 0;
        if (name == "beforebombbomb") return 1;
        if (name == "beforesame") return 2;
        return -1;
    };
    if (value->find(',') == std::string::npos) {
        if (int n = number(*value); n >= 0) magicSelectList.push_back(n);
        return;
    }
    for (auto& token : R::Split(R::Trim(*value), ','))
        if (int n = number(token); n >= 0) magicSelectList.push_back(n);
}

// With no help text only hasHelp is reset; the other help fields keep their values, so readers
// should look at hasHelp first. The board size must be known, because it limits the two help
// grids.
void LevelModel::LoadHelp(const std::optional<std::string>& help) {
    if (!help || help->empty()) {
        hasHelp = false;
        return;
    }
    hasHelp = true;
    helpImage = R::ReadKey(*help, "help_png_begin");
    helpImage2 = R::ReadKey(*help, "help_png_begin2");
    const size_t most = R::MaxGridEntries(row, column);
    auto screen = NamedGrid("[help_screen]", [&] { return R::ParseMatrix(R::ReadKey(*help, "help_screen").value_or(""), most); });
    // A missing grid becomes an empty vector, so helpScreen can be walked without a separate
    // check.
    helpScreen = screen.value_or(std::vector<int>{});
    auto screen2 = NamedGrid("[help_screen2]", [&] { return R::ParseMatrix(R::ReadKey(*help, "help_screen2").value_or(""), most); });
    helpScreen2 = screen2.value_or(std::vector<int>{});
    helpPointsList = ReadPoints(*this, R::ReadKey(*help, "help_points"), "help point");
    helpPointsList2 = ReadPoints(*this, R::ReadKey(*help, "help_points2"), "help point");
    // helpMagic is assigned only if the word occurs somewhere in the text; otherwise it keeps its
    // earlier value.
    if (help->find("helping_magic_gaming") != std::string::npos) {
        helpMagic = R::ReadKey(*help, "helping_magic_gaming");
        if (helpMagic && !helpMagic->empty()) {
            helpMagic = R::Trim(*helpMagic);
            if (auto p = R::ReadKey(*help, "helping_magic_gaming_points"); p && !p->empty()) {
                // Line breaks are removed here and not turned into spaces as in ReadPoints,
                // because the value is one single point and has to stay one token.
                std::string s = R::Trim(R::ReplaceAll(R::ReplaceAll(*p, "\r\n", ""), "\n", ""));
                helpMagicPoint = ReadPoint(s, 0, "helping_magic_gaming_points");
            }
        }
    }
}

void LevelModel::LoadMagicGaming(const std::string&) {}
