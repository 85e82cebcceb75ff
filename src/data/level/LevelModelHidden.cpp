// The hidden-layer companion of a level: what comes up on a cell after its piece is destroyed.
#include "data/level/ConfigReader.h"
#include "data/level/Configure.h"
#include "data/level/LevelModel.h"

#include "engine/Random.h"

#include <algorithm>
#include <cctype>

namespace {
using R = ConfigReader;
using K = ItemKinds;

// The + 1 treats the upper bound as excluded, so with four colours the draw covers 1 to 4, the
// same numbering that K::FruitColor feeds to the breaker lookups below.
int RandomColor(int colorCount) { return engine::Random::Range(1, colorCount + 1); }
} // namespace

void LevelModel::LoadHideConfig() { LoadHideConfigText(R::ReadHideConfig(level)); }

// Every grid is parsed into a local before the first layer is cleared, so a malformed symbol grid
// throws before the lock and oil layers are touched. The loaders at the end can still throw on a
// bad static stone or factory code. Board size, mapValue and the visible item layer must already
// be in place, since the loaders consult them.
void LevelModel::LoadHideConfigText(const std::optional<std::string>& hideText) {
    const int rows = row, cols = column;
    const size_t most = R::MaxGridEntries(rows, cols);
    // Filling the layer first gives the early returns below a valid result: one None per cell,
    // meaning nothing is hidden anywhere.
    hideConfigItemLayerData.assign(static_cast<size_t>(CellCount()), ItemType::None);
    if (!hideText) return;
    auto screen = R::ReadKey(*hideText, "screen");
    if (!screen) return;
    auto symbolText = R::ReadKey(*screen, "symbol");
    if (!symbolText || symbolText->empty()) return;

    auto symbols = NamedGrid("the hidden [symbol]", [&] { return R::ParseMatrixString(*symbolText, rows, cols, most); });
    // The later loaders overwrite this layer by index, so it needs exactly one symbol per cell. A
    // 9 x 9 board needs 81; with 72 the message reports 72 / 9 = 8 rows.
    if (!symbols || static_cast<int>(symbols->size()) != CellCount())
        throw LevelFormatError("the hidden [symbol] has " + std::to_string(symbols ? symbols->size() / static_cast<size_t>(cols) : 0) +
                               " rows, the board " + std::to_string(rows));
    // Read with the level's own size, so that a value lands on the cell of its row and column on
    // boards of any width.
    auto staticStones = R::ParseIntMatrix(R::ReadKey(*screen, "move_static_stone").value_or(""), rows, cols);
    auto tools = NamedGrid("the hidden [tool]", [&] { return R::ParseMatrixString(R::ReadKey(*screen, "tool").value_or(""), rows, cols, most); });
    auto locks = R::ParseIntMatrix(R::ReadKey(*screen, "lock").value_or(""), rows, cols);
    auto oil = R::ParseIntMatrix(R::ReadKey(*screen, "oil").value_or(""), rows, cols);
    // Unlike the other grids, this one is parsed without the row and column counts, so
    // LoadHideFactory checks each index against the layer sizes itself.
    auto factories = NamedGrid("the hidden [factory_symbol]",
                               [&] { return R::ParseMatrixString(R::ReadKey(*screen, "factory_symbol").value_or(""), most); });

    // The None filling has to go, because LoadHideItems appends; without the clear the symbols
    // would land behind it, one whole board too far.
    hideConfigItemLayerData.clear();
    hideLockLayerData.clear();
    hideOilLayerData.clear();
    // The items come first because they create the entries that the other loaders change. Static
    // stones follow, then tools, which look at the kind left on the cell, and factories last, so
    // that a factory replaces whatever the earlier steps put there.
    LoadHideItems(*symbols);
    LoadHideMoveStaticStone(staticStones);
    LoadHideTools(tools);
    LoadHideLock(locks);
    LoadHideOil(oil);
    LoadHideFactory(factories);
}

// Appends exactly one kind per symbol, None included, so that index k in the layer stays the index
// of the cell.
void LevelModel::LoadHideItems(const std::vector<std::string>& symbols) {
    for (size_t k = 0; k < symbols.size(); ++k) {
        std::string code = symbols[k];
        // The cast to unsigned char matters: toupper is undefined for negative values, which a
        // plain char may hold for bytes above 127.
        for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ItemType kind = SymbolCodeKind(code);
        // A stone is kept only where mapValue has a nonzero entry; on a cell with 0, or past the
        // end of mapValue, it becomes None. StoneOil is exempt and stays on any cell.
        if (K::IsStone(kind) && kind != ItemType::StoneOil && !(k < mapValue.size() && mapValue[k] != 0)) kind = ItemType::None;
        hideConfigItemLayerData.push_back(kind);
    }
}

void LevelModel::LoadHideMoveStaticStone(const std::optional<std::vector<int>>& values) {
    if (!values) return;
    for (size_t k = 0; k < values->size(); ++k) {
        int v = (*values)[k];
        // This test comes before the range check, so a value above 5 on a skipped cell is ignored
        // and does not throw.
        if (v <= 0 || !MapCellAbove0(static_cast<int>(k))) continue;
        if (v > 5) throw LevelFormatError("the hidden [move_static_stone] value " + std::to_string(v) + " is not 1..5");
        // The value counts from 1, so 1 gives MoveStaticStone1 itself and 3 gives the kind two
        // places after it. This relies on the five kinds having consecutive numbers.
        hideConfigItemLayerData[k] = static_cast<ItemType>(ToInt(ItemType::MoveStaticStone1) + v - 1);
    }
}

// Upgrades the hidden kind in place. A coloured cookie keeps its colour, while a random one gets a
// colour drawn here, so ColorCount must be set beforehand. Other kinds stay as they are, except
// under code 4, which turns them into Cookie4BombBreaker, and code 5, which makes a rainbow of
// anything. Unlisted codes change nothing.
void LevelModel::LoadHideTools(const std::optional<std::vector<std::string>>& tokens) {
    if (!tokens) return;
    for (size_t k = 0; k < tokens->size() && k < hideConfigItemLayerData.size(); ++k) {
        const std::string& code = (*tokens)[k];
        ItemType& kind = hideConfigItemLayerData[k];
        // These three are read before any branch writes, because kind is a reference into the
        // layer and changes with the first assignment.
        const bool random = kind == ItemType::CookieRandom;
        const bool cookie = K::IsCookie(kind);
        const int c = K::FruitColor(kind);
        if (code == "1") {
            if (cookie) kind = K::RowBreakerOf(c);
            else if (random) kind = K::RowBreakerOf(RandomColor(ColorCount));
        } else if (code == "2") {
            if (cookie) kind = K::ColumnBreakerOf(c);
            else if (random) kind = K::ColumnBreakerOf(RandomColor(ColorCount));
        } else if (code == "4") {
            if (cookie) kind = K::BombBreakerOf(c);
            else if (random) kind = K::BombBreakerOf(RandomColor(ColorCount));
            else kind = ItemType::Cookie4BombBreaker;
        } else if (code == "5") {
            kind = ItemType::CookieRainbow;
        } else if (code == "6") {
            // The butterfly list is indexed from 0, so this draw starts at 0 where RandomColor
            // starts at 1.
            if (cookie) kind = K::ButterflyOf(c);
            else if (random) kind = Configure::butterflyTypeList[static_cast<size_t>(engine::Random::Range(0, ColorCount))];
        } else if (code == "11") {
            if (cookie) kind = K::EggOf(c);
            else if (random) kind = K::EggOf(engine::Random::Range(1, 7));
        } else if (code == "12") {
            if (cookie) {
                // The draw is stored first so that both comparisons test the same number: 0 gives
                // a row breaker, 1 a column breaker and 2 a bomb, each equally likely.
                int draw = engine::Random::Range(0, 3);
                kind = draw == 0 ? K::RowBreakerOf(c) : draw == 1 ? K::ColumnBreakerOf(c) : K::BombBreakerOf(c);
            } else if (random) {
                int color = RandomColor(ColorCount);
                int draw = engine::Random::Range(0, 3);
                kind = draw == 0 ? K::RowBreakerOf(color) : draw == 1 ? K::ColumnBreakerOf(color) : K::BombBreakerOf(color);
            }
        }
    }
}

// Pushes one entry per value, also for cells that get no lock, to keep the layer aligned with the
// board. Without values the layer stays empty, so readers can't assume an entry per cell.
void LevelModel::LoadHideLock(const std::optional<std::vector<int>>& values) {
    if (!values) return;
    for (size_t k = 0; k < values->size(); ++k) {
        int v = (*values)[k];
        LockType lock = LockType::None;
        if (!MapCellIs(static_cast<int>(k), 0) && v != 0) {
            // The kind tested here is the visible piece in itemLayerData, not the hidden one: a
            // cell now held by a factory, stone, cake, chocolate or firefly box gets no hidden
            // lock.
            ItemType own = k < itemLayerData.size() ? itemLayerData[k] : ItemType::None;
            bool blocked = own == ItemType::Factory || K::IsStone(own) || K::IsMoveStaticStone(own) || own == ItemType::Cake ||
                           own == ItemType::Chocolate || own == ItemType::FireflyBox;
            // Only 1 gives Lock1; any other nonzero value gives Lock2.
            if (!blocked) lock = v == 1 ? LockType::Lock1 : LockType::Lock2;
        }
        hideLockLayerData.push_back(lock);
    }
}

void LevelModel::LoadHideOil(const std::optional<std::vector<int>>& values) {
    if (!values) {
        // With no grid the layer is still filled to board size, unlike the lock layer.
        hideOilLayerData.assign(static_cast<size_t>(CellCount()), OilType::None);
        return;
    }
    // 1 gives Oil1 and 2 to 10 give Oil2; 0, negatives and anything from 11 up give None.
    for (int v : *values) hideOilLayerData.push_back(v == 1 ? OilType::Oil1 : (v >= 2 && v <= 10 ? OilType::Oil2 : OilType::None));
}

// Puts a factory on each cell with a digit code. This also changes the visible level's data: the
// cell's detailed information is replaced and its jelly removed, so those lists must be loaded
// before this runs.
void LevelModel::LoadHideFactory(const std::optional<std::vector<std::string>>& codes) {
    if (!codes) return;
    for (size_t k = 0; k < codes->size(); ++k) {
        std::string code = (*codes)[k];
        // A z marks a cell without a factory. It is skipped before the size check, so surplus z
        // entries past the end of the board do no harm, while a surplus digit throws.
        if (code == "z" || code == "Z") continue;
        if (k >= hideConfigItemLayerData.size() || k >= itemDetailedInfomation.size())
            throw LevelFormatError("the hidden [factory_symbol] has more codes than the board has cells");
        // Exactly one digit is accepted, so an empty code or "10" throws.
        if (code.size() != 1 || code[0] < '0' || code[0] > '9')
            throw LevelFormatError("the hidden [factory_symbol] code \"" + code + "\" is neither z nor a digit");
        hideConfigItemLayerData[k] = ItemType::Factory;
        itemDetailedInfomation[k] = ItemData(ItemType::Factory, code[0] - '0', -1, false);
        if (k < jellyLayerData.size()) jellyLayerData[k] = JellyType::None;
    }
    // Jelly may just have been removed, so the jelly targets are set to what is left. If 20 cells
    // had jelly and two became factories, the target drops to 18; keeping 20 would make it
    // unreachable.
    if (!jellyLayerData.empty()) {
        int n = static_cast<int>(std::count_if(jellyLayerData.begin(), jellyLayerData.end(), [](JellyType j) { return j != JellyType::None; }));
        for (auto& t : gameTargetData)
            if (t->type == Orvantis::GameTargetType::Jelly) t->amount = n;
    }
}
