// Tools, spawn ratios, pre-level boosters and tutorial data of the level model.
#include "data/level/ConfigReader.h"
#include "data/level/Configure.h"
#include "data/level/LevelModel.h"

#include "engine/Random.h"

namespace {
using R = ConfigReader;
using K = ItemKinds;

int RandomColor(int colorCount) { return engine::Random::Range(1, colorCount + 1); }

// Row (0), column (1) or bomb (2) breaker of colour c.
ItemType BreakerByDraw(int c, int draw) {
    return draw == 0 ? K::RowBreakerOf(c) : draw == 1 ? K::ColumnBreakerOf(c) : K::BombBreakerOf(c);
}

std::vector<CellPos> ReadPoints(const LevelModel& m, const std::optional<std::string>& text, const char* what) {
    std::vector<CellPos> out;
    if (!text) return out;
    std::string s = R::Trim(R::ReplaceAll(R::ReplaceAll(*text, "\r\n", " "), "\n", " "));
    for (auto& token : R::Split(s, ' '))
        if (!token.empty()) out.push_back(m.ReadPoint(token, 0, what));
    return out;
}
} // namespace

void LevelModel::LoadTools(const std::optional<std::vector<std::string>>& tokens) {
    if (!tokens || tokens->empty()) return;
    for (size_t k = 0; k < tokens->size(); ++k) {
        if (!MapCellAbove0(static_cast<int>(k)) || k >= itemLayerData.size()) continue;
        ItemType& piece = itemLayerData[k];
        if (CheckTypeIsTarget(piece)) continue;
        const std::string& code = (*tokens)[k];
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
            if (random) piece = K::EggOf(engine::Random::Range(0, ColorCount) + 1);
            else if (cookie) piece = K::EggOf(c);
        } else if (code == "12") {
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

void LevelModel::LoadRatio(const std::string& text, const std::vector<std::string>& keys) {
    if (auto radio = R::ReadKey(text, "radio"))
        for (auto& key : keys) {
            auto v = R::ReadKey(*radio, key);
            if (!v || v->empty()) continue;
            int n = R::ParseWholeNumber(*v, "[radio] " + key);
            if (n > 0) ratioDict.Set(key, n);
        }
    if (auto egg = R::ReadKey(text, "radio_egg"))
        for (auto& key : keys) {
            auto v = R::ReadKey(*egg, key);
            if (!v || v->empty()) continue;
            int n = R::ParseWholeNumber(*v, "[radio_egg] " + key);
            if (n >= -1 && n != 0) ratioEggDict.Set(key, n);
        }
}

void LevelModel::LoadMagicSelect(const std::string& text) {
    auto value = R::ReadKey(text, "magic_select");
    if (!value) return;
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
    helpScreen = screen.value_or(std::vector<int>{});
    auto screen2 = NamedGrid("[help_screen2]", [&] { return R::ParseMatrix(R::ReadKey(*help, "help_screen2").value_or(""), most); });
    helpScreen2 = screen2.value_or(std::vector<int>{});
    helpPointsList = ReadPoints(*this, R::ReadKey(*help, "help_points"), "help point");
    helpPointsList2 = ReadPoints(*this, R::ReadKey(*help, "help_points2"), "help point");
    if (help->find("helping_magic_gaming") != std::string::npos) {
        helpMagic = R::ReadKey(*help, "helping_magic_gaming");
        if (helpMagic && !helpMagic->empty()) {
            helpMagic = R::Trim(*helpMagic);
            if (auto p = R::ReadKey(*help, "helping_magic_gaming_points"); p && !p->empty()) {
                std::string s = R::Trim(R::ReplaceAll(R::ReplaceAll(*p, "\r\n", ""), "\n", ""));
                helpMagicPoint = ReadPoint(s, 0, "helping_magic_gaming_points");
            }
        }
    }
}

void LevelModel::LoadMagicGaming(const std::string&) {}
