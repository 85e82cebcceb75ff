// Developer tool: loads levels through the level loader and prints one line per level.
//   levelcheck 1 2 3            levelcheck --all            levelcheck --resources DIR --all
// Exits non-zero when any level fails to load.
#include "data/level/ConfigReader.h"
#include "data/level/LevelLoader.h"

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Resources.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using K = ItemKinds;

namespace {

// An empty list gives false. The predicate is a plain function pointer, so the item-kind functions
// and lambdas without captures fit, but a lambda that captures does not.
bool Any(const std::vector<ItemType>& list, bool (*pred)(ItemType)) { return std::any_of(list.begin(), list.end(), pred); }

// The names come out in the order of the add calls below, joined by commas. The tests are
// independent, so one item may put several names in the list, and a level that matches none of
// them reads "plain".
std::string Layers(const LevelModel& m) {
    std::vector<std::string> out;
    auto add = [&](bool on, const char* name) {
        if (on) out.emplace_back(name);
    };
    const auto& items = m.itemLayerData;
    // One Jelly2 cell is enough to report the whole level as "jelly(2)".
    bool jelly2 = std::count(m.jellyLayerData.begin(), m.jellyLayerData.end(), JellyType::Jelly2) > 0;
    add(!m.jellyLayerData.empty(), jelly2 ? "jelly(2)" : "jelly");
    add(!m.bearLayerData.empty(), "bears");
    add(!m.footclothValue.empty(), "carpet");
    // StoneOil is left out here because the next test reports it under its own name; a level whose
    // only stones are StoneOil lists "stone-oil" without "stones".
    add(Any(items, [](ItemType t) { return K::IsStone(t) && t != ItemType::StoneOil; }), "stones");
    add(Any(items, [](ItemType t) { return t == ItemType::StoneOil; }), "stone-oil");
    add(Any(items, K::IsHardStone), "hard-stones");
    add(Any(items, K::IsMoveStaticStone), "moving-stones");
    add(Any(items, K::IsCoconut), "coconuts");
    add(Any(items, K::IsChocolate), "chocolate");
    // The lock and oil layers are searched for an entry other than None, so a layer filled with
    // None adds no name. Jelly and bears count as soon as their lists have entries.
    add(std::any_of(m.lockLayerData.begin(), m.lockLayerData.end(), [](LockType l) { return l != LockType::None; }), "locks");
    add(std::any_of(m.oilLayerData.begin(), m.oilLayerData.end(), [](OilType o) { return o != OilType::None; }), "oil");
    add(std::any_of(m.itemDetailedInfomation.begin(), m.itemDetailedInfomation.end(), [](const ItemData& d) { return d.movableOil != nullptr; }),
        "moving-oil");
    add(!m.roadData.empty(), "roads");
    add(!m.fromToDict.empty() || !m.dictMultipleFromTo.empty(), "portals");
    add(!m.barData.empty(), "walls");
    add(!m.mapExitData.empty(), "exits");
    add(Any(items, K::IsCat), "cats");
    add(Any(items, K::IsTimebomb), "time-bombs");
    add(Any(items, K::IsFactory), "factories");
    add(Any(items, K::IsFireflyBox), "firefly-boxes");
    add(Any(items, K::IsCake), "cakes");
    add(Any(items, K::IsMonster), "monsters");
    add(Any(items, K::IsButterfly), "butterflies");
    add(Any(items, K::IsEgg), "eggs");
    add(Any(items, K::IsBreaker), "breakers");
    add(Any(items, K::IsCookieRainbow), "rainbow");
    add(!m.ratioDict.empty() || !m.ratioEggDict.empty(), "ratios");
    add(!m.magicSelectList.empty(), "pre-boosters");
    add(m.hasHelp, "tutorial");
    add(Any(m.hideConfigItemLayerData, [](ItemType t) { return t != ItemType::None; }), "hidden");
    std::string s;
    // The comma goes before each name but the first: "jelly" and "locks" give "jelly,locks".
    for (auto& name : out) s += (s.empty() ? "" : ",") + name;
    return s.empty() ? "plain" : s;
}

// Reads the fields the last load left in the loader, so main calls it only after LoadLevel has
// returned true.
std::string Describe(const LevelLoader& m) {
    std::ostringstream out;
    out << "level " << m.level << ": " << m.row << "x" << m.column << ", ";
    if (m.timeMode) out << "time " << m.timeTotal << "s";
    else out << "moves " << m.moves;
    out << ", colours " << m.ColorCount << ", targets";
    for (auto& t : m.gameTargetData) {
        out << " " << Orvantis::GameTargetTypeName(t->type);
        // Only Cookie and Cat targets print their colour, directly between the type name and the
        // "x" of the amount.
        if (t->type == Orvantis::GameTargetType::Cookie || t->type == Orvantis::GameTargetType::Cat) out << t->color;
        out << "x" << t->amount;
    }
    out << ", stars " << m.iTargetScoreStar1 << "/" << m.iTargetScoreStar2 << "/" << m.iTargetScoreStar3;
    out << ", layers " << Layers(m);
    return out.str();
}

int Usage() {
    std::cerr << "usage: levelcheck [--resources DIR] (--all | LEVEL...)\n";
    return 2;
}

} // namespace

// Returns 0 when each level loaded, 1 when at least one failed and 2 for a usage error.
int main(int argc, char** argv) {
    std::vector<int> levels;
    bool all = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--all") all = true;
        else if (a == "--resources" && i + 1 < argc) engine::Resources::AddSearchFolder(argv[++i]);
        else if (int n = 0; ConfigReader::TryParseWholeNumber(a, n) && n > 0) levels.push_back(n);
        else return Usage();
    }
    // The numbers are added after the whole command line is read, so a --resources that follows
    // --all still counts. Duplicates stay: a level that is both named and found by --all is loaded
    // and counted twice.
    if (all)
        for (int n : ConfigReader::LevelNumbers()) levels.push_back(n);
    // This also catches --all when no level numbers are found.
    if (levels.empty()) return Usage();

    // Road errors are reported as analytics events; keep them out of the player's folder.
    fs::path scratch = fs::temp_directory_path() / "levelcheck";
    fs::create_directories(scratch);
    engine::Paths::SetUserDataFolder(scratch);

    std::string lastError;
    // The sink keeps only the latest error text and writes to lastError by reference, so it must
    // be removed before that string goes out of scope.
    int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Error) lastError = text;
    });
    engine::Log::SetConsole(false);

    // One loader serves the whole run, so a line describes its level correctly only as long as
    // LoadLevel replaces what the level before it left.
    LevelLoader loader;
    int failed = 0;
    for (int n : levels) {
        // Without this, a level that fails without logging an error would be printed with the
        // message of an earlier one.
        lastError.clear();
        if (loader.LoadLevel(n, false)) {
            std::cout << Describe(loader) << "\n";
        } else {
            ++failed;
            std::cout << "level " << n << ": FAILED: " << lastError << "\n";
        }
    }
    engine::Log::RemoveSink(sink);
    std::cout << levels.size() - static_cast<size_t>(failed) << " of " << levels.size() << " levels loaded\n";
    return failed == 0 ? 0 : 1;
}
