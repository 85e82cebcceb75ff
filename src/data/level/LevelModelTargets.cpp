// Targets, star scores and the derived jelly, bear and carpet counts of the level model.
#include "data/level/ConfigReader.h"
#include "data/level/LevelModel.h"

#include "engine/Random.h"

#include <algorithm>

namespace {
using R = ConfigReader;
using K = ItemKinds;
using T = Orvantis::GameTargetType;

// One row ties a config code to the arguments of the GameTarget that LoadTarget creates; only the
// amount comes from the level text.
struct CodeTarget {
    const char* code;
    T type;
    ItemType itemType;
    int color;
    const char* sprite;
};

// The cookie codes count from 0 but the colours from 1, so "target_s0" is colour 1 and "target_s5"
// colour 6. The star scores are missing on purpose from this table's lookup: LoadTarget handles
// them before it searches here.
constexpr CodeTarget kCodes[] = {
    {"target_s0", T::Cookie, ItemType::None, 1, "Prefabs/Cookies/f0"},
    {"target_s1", T::Cookie, ItemType::None, 2, "Prefabs/Cookies/f1"},
    {"target_s2", T::Cookie, ItemType::None, 3, "Prefabs/Cookies/f2"},
    {"target_s3", T::Cookie, ItemType::None, 4, "Prefabs/Cookies/f3"},
    {"target_s4", T::Cookie, ItemType::None, 5, "Prefabs/Cookies/f4"},
    {"target_s5", T::Cookie, ItemType::None, 6, "Prefabs/Cookies/f5"},
    {"target_stone_0", T::Stone, ItemType::None, 0, "Prefabs/Items/stone1"},
    {"target_stone_10", T::Cake, ItemType::None, 0, "Prefabs/Items/cake"},
    {"target_oil", T::Oil, ItemType::None, 0, "Prefabs/Items/Oil1"},
    {"target_movestone", T::Coconut, ItemType::None, 0, "Prefabs/Items/move_stone1"},
    {"target_s12", T::Cat, ItemType::Cat1, 1, "Prefabs/Items/f12"},
    {"target_s13", T::Cat, ItemType::Cat2, 2, "Prefabs/Items/f13"},
    {"target_lock", T::Lock, ItemType::None, 99, "Prefabs/Items/lock1"},
    {"target_chocolate", T::Chocolate, ItemType::None, 99, "Prefabs/Items/chocolate1"},
    {"target_firefly", T::Firefly, ItemType::None, 99, "Prefabs/Items/target_firefly"},
    {"target_bomb", T::Bomb, ItemType::None, 99, "Prefabs/Target/target_bomb"},
    {"target_line", T::Line, ItemType::None, 99, "Prefabs/Target/target_Line"},
    {"target_same", T::Same, ItemType::None, 99, "Prefabs/Target/target_same"},
    {"target_move_static_stone", T::MoveStaticStone, ItemType::None, 0, "Prefabs/Items/move_static_stone_target_sprite"},
};

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }
} // namespace

bool LevelModel::HasTarget(T type) const {
    return std::any_of(gameTargetData.begin(), gameTargetData.end(), [&](const GameTargetPtr& t) { return t->type == type; });
}

// LoadTarget accepts only amounts above 0, so a 0 found during target loading stems from a counted
// target, such as three Cake cells giving 3 / 4 = 0.
bool LevelModel::HasTargetWithAmountZero() const {
    return std::any_of(gameTargetData.begin(), gameTargetData.end(), [](const GameTargetPtr& t) { return t->amount == 0; });
}

// Reads one code from the section. Missing, empty, zero and negative values all mean that there is
// no such target, and an unknown code is ignored.
void LevelModel::LoadTarget(const std::string& section, const std::string& code) {
    auto value = R::ReadKey(section, code);
    if (!value || value->empty()) return;
    int v = R::ParseWholeNumber(*value, code);
    if (v <= 0) return;
    if (code == "target_score_star1") {
        // A first star score above 100000 is not used as written but replaced by a draw between
        // 50000 and 100000.
        iTargetScoreStar1 = v > 100000 ? engine::Random::Range(50000, 100000) : v;
    } else if (code == "target_score_star2") {
        // Keeps the scores in rising order: with 40000 for the first star, a second of 35000
        // becomes 70000. The first score must therefore be set before the second, and the second
        // before the third. Equal scores are left as they are.
        iTargetScoreStar2 = v < iTargetScoreStar1 ? iTargetScoreStar1 + 30000 : v;
    } else if (code == "target_score_star3") {
        iTargetScoreStar3 = v < iTargetScoreStar2 ? iTargetScoreStar2 + 30000 : v;
    } else {
        for (auto& c : kCodes)
            if (code == c.code) {
                gameTargetData.push_back(std::make_shared<GameTarget>(c.type, c.itemType, c.color, v, c.sprite));
                return;
            }
    }
}

// Counted targets are created first and written ones fill the gaps. The layers and detailed
// information must be loaded before this runs, because the counting reads them.
void LevelModel::LoadTargets(const std::string& section) {
    LoadAuto(section);
    for (const char* code : {"target_s0", "target_s1", "target_s2", "target_s3", "target_s4", "target_s5"}) LoadTarget(section, code);
    // The written amount is used only if counting produced no Stone target. A target with amount 0
    // also blocks it, as it does for Cake and Oil below, but not for Coconut.
    if (!HasTarget(T::Stone) && !HasTargetWithAmountZero()) LoadTarget(section, "target_stone_0");
    if (!HasTarget(T::Cake) && !HasTargetWithAmountZero()) LoadTarget(section, "target_stone_10");
    if (!HasTarget(T::Oil) && !HasTargetWithAmountZero()) LoadTarget(section, "target_oil");
    if (!HasTarget(T::Coconut)) LoadTarget(section, "target_movestone");
    for (const char* code : {"target_s12", "target_s13", "target_lock", "target_chocolate", "target_firefly", "target_bomb",
                             "target_line", "target_same"})
        LoadTarget(section, code);
    if (!HasTarget(T::MoveStaticStone)) LoadTarget(section, "target_move_static_stone");
    // The order of this list matters, since each star score is checked against the one before it.
    for (const char* code : {"target_score_star1", "target_score_star2", "target_score_star3"}) LoadTarget(section, code);
    // Later levels that give no first star score of their own get scores of their own band,
    // drawn anew at every load. One that gives its own keeps it: the map's levels have theirs
    // measured from winning games, and a win must earn its star.
    const auto own = R::ReadKey(section, "target_score_star1");
    // Uses the same test as LoadTarget, so an empty, zero or negative entry doesn't count as a
    // score of the level's own.
    const bool ownStar1 = own && !own->empty() && R::ParseWholeNumber(*own, "target_score_star1") > 0;
    // All three conditions must hold, so a written first score is kept even if it is as low as
    // 5000.
    if (level >= 501 && iTargetScoreStar1 <= 29999 && !ownStar1) {
        iTargetScoreStar1 = engine::Random::Range(35000, 50000);
        // Each score is built on the one before, which keeps them rising: 40000 with draws of
        // 25000 and 30000 gives 65000 and 95000. Second and third scores written in the level are
        // replaced as well.
        iTargetScoreStar2 = iTargetScoreStar1 + engine::Random::Range(20000, 50000);
        iTargetScoreStar3 = iTargetScoreStar2 + engine::Random::Range(20000, 50000);
    }
}

// Each step below first looks for its key as plain text in the section. The key's presence alone
// switches the counting on; its value is never read.
void LevelModel::LoadAuto(const std::string& section) {
    LoadAutoFirefly(section, "target_firefly_auto");
    LoadAutoStone0(section, "target_stone_0_auto");
    LoadAutoStone10(section, "target_stone_10_auto");
    LoadAutoMoveStone(section, "target_movestone_auto");
    LoadAutoHardStone(section, "target_hardstone1_auto");
    LoadAutoOil(section, "target_oil_auto");
    LoadAutoLock(section, "target_lock_auto");
    LoadAutoMoveStaticStone(section, "target_move_static_stone_auto");
}

void LevelModel::LoadAutoFirefly(const std::string& section, const std::string& key) {
    if (!Contains(section, key)) return;
    // The amount is the sum of the layers, not the number of boxes: two boxes with 3 and 2 layers
    // make a target of 5. The box count only decides whether there is a target at all.
    int boxes = 0, layers = 0;
    for (auto& d : itemDetailedInfomation)
        if (d.type == ItemType::FireflyBox) {
            ++boxes;
            layers += d.layerNumber;
        }
    if (boxes > 0) gameTargetData.push_back(std::make_shared<GameTarget>(T::Firefly, -1, layers, "Prefabs/Items/target_firefly"));
}

void LevelModel::LoadAutoStone0(const std::string& section, const std::string& key) {
    if (!Contains(section, key) || HasTarget(T::Stone) || HasTargetWithAmountZero()) return;
    // Counts cells, so a stone of three layers adds 1, not 3. The range test relies on Stone1Layer
    // to Stone5Layer having consecutive numbers.
    int n = static_cast<int>(std::count_if(itemLayerData.begin(), itemLayerData.end(), [](ItemType t) {
        return ToInt(t) >= ToInt(ItemType::Stone1Layer) && ToInt(t) <= ToInt(ItemType::Stone5Layer);
    }));
    if (n > 0) gameTargetData.push_back(std::make_shared<GameTarget>(T::Stone, -1, n, "Prefabs/Items/stone1"));
}

void LevelModel::LoadAutoStone10(const std::string& section, const std::string& key) {
    if (!Contains(section, key) || HasTarget(T::Cake) || HasTargetWithAmountZero()) return;
    int n = static_cast<int>(std::count(itemLayerData.begin(), itemLayerData.end(), ItemType::Cake));
    // One cake takes up four cells, so the count is divided: 8 Cake cells make a target of 2.
    if (n > 0) gameTargetData.push_back(std::make_shared<GameTarget>(T::Cake, 0, n / 4, "Prefabs/Items/cake"));
}

void LevelModel::LoadAutoMoveStone(const std::string& section, const std::string& key) {
    if (!Contains(section, key) || HasTarget(T::Coconut)) return;
    int n = static_cast<int>(std::count_if(itemLayerData.begin(), itemLayerData.end(), [](ItemType t) { return K::IsCoconut(t); }));
    if (n > 0) gameTargetData.push_back(std::make_shared<GameTarget>(T::Coconut, -1, n, "Prefabs/Items/move_stone1"));
}

void LevelModel::LoadAutoHardStone(const std::string& section, const std::string& key) {
    if (!Contains(section, key) || HasTarget(T::HardStone)) return;
    int n = static_cast<int>(std::count(itemLayerData.begin(), itemLayerData.end(), ItemType::HardStone));
    if (n > 0) gameTargetData.push_back(std::make_shared<GameTarget>(T::HardStone, -1, n, "Prefabs/Items/hard_stone_target_sprite"));
}

void LevelModel::LoadAutoOil(const std::string& section, const std::string& key) {
    if (!Contains(section, key)) return;
    // Set as soon as the key is present, even if no cell has oil and no target is created.
    AutoOilTarget = true;
    int n = static_cast<int>(std::count_if(oilLayerData.begin(), oilLayerData.end(), [](OilType o) { return o != OilType::None; }));
    if (n > 0) gameTargetData.push_back(std::make_shared<GameTarget>(T::Oil, -1, n, "Prefabs/Items/Oil1"));
}

void LevelModel::LoadAutoLock(const std::string& section, const std::string& key) {
    if (!Contains(section, key)) return;
    // Every locked cell counts once, whichever lock it has, so a Lock2 weighs no more than a
    // Lock1.
    int n = static_cast<int>(std::count_if(lockLayerData.begin(), lockLayerData.end(), [](LockType l) { return l != LockType::None; }));
    if (n > 0) gameTargetData.push_back(std::make_shared<GameTarget>(T::Lock, -1, n, "Prefabs/Items/lock1"));
}

void LevelModel::LoadAutoMoveStaticStone(const std::string& section, const std::string& key) {
    if (!Contains(section, key)) return;
    int n = 0;
    // The index is needed here, unlike in the other counts, because the piece counts only if its
    // cell also passes the map test for 1.
    for (size_t k = 0; k < itemLayerData.size(); ++k)
        if (K::IsMoveStaticStone(itemLayerData[k]) && MapCellIs(static_cast<int>(k), 1)) ++n;
    if (n > 0)
        gameTargetData.push_back(std::make_shared<GameTarget>(T::MoveStaticStone, -1, n, "Prefabs/Items/move_static_stone_target_sprite"));
}

// Must run after LoadTargets, because an empty target list is one of the two ways in: a level gets
// bear or jelly targets if it sets clean_jelly or has no other target, and in both cases only with
// hadJellyDigits.
void LevelModel::LoadBearAndJellyTargets(const std::string& section, bool hadJellyDigits, bool bearOrJelly) {
    bool flag = R::ReadKeyBool(section, "clean_jelly");
    if (!(flag || gameTargetData.empty()) || !hadJellyDigits) return;
    if (!bearTypes.empty()) {
        // The entries "0", "1" and "2" are not bears; anything else is counted as one.
        int bears = static_cast<int>(std::count_if(bearTypes.begin(), bearTypes.end(), [](const std::string& b) {
            return b != "0" && b != "1" && b != "2";
        }));
        if (bears > 0) {
            gameTargetData.push_back(std::make_shared<GameTarget>(T::Bear, 99, bears, "Prefabs/JellyBear/jellybear"));
            // Every entry is added, including those that are not bears, so the position in
            // bearLayerData still equals the index k passed along with it.
            for (size_t k = 0; k < bearTypes.size(); ++k) bearLayerData.emplace_back(bearTypes[k], std::vector<engine::Ref<Node>>{}, static_cast<int>(k));
            // With bearOrJelly set, the bears stand alone; otherwise the jelly target is added
            // beside them. Without any bear the jelly target is tried in either case.
            if (bearOrJelly) return;
        }
    }
    if (!jellyLayerData.empty()) {
        // Each cell with jelly counts once, whatever its JellyType. LoadHideFactory later corrects
        // this amount if a hidden factory takes a jelly away.
        int n = static_cast<int>(std::count_if(jellyLayerData.begin(), jellyLayerData.end(), [](JellyType j) { return j != JellyType::None; }));
        if (n > 0) gameTargetData.push_back(std::make_shared<GameTarget>(T::Jelly, 99, n, "Prefabs/JellyBear/jelly1"));
    }
}

// Tells whether some target depends on pieces of this type. LoadTools asks it before changing a
// piece, so a kind missing here can be overwritten by a tool code even though it is a target.
bool LevelModel::CheckTypeIsTarget(ItemType type) const {
    for (auto& t : gameTargetData) {
        switch (t->type) {
        case T::Cookie:
            // Of the cookie targets only colour 6, which "target_s5" creates, protects anything,
            // and what it protects is the factory and not the cookies.
            if (type == ItemType::Factory && t->color == 6) return true;
            break;
        case T::Stone:
            if (ToInt(type) >= ToInt(ItemType::Stone1Layer) && ToInt(type) <= ToInt(ItemType::Stone5Layer)) return true;
            break;
        case T::HardStone:
            if (type == ItemType::HardStone) return true;
            break;
        case T::MoveStaticStone:
            if (K::IsMoveStaticStone(type)) return true;
            break;
        case T::Coconut:
            if (K::IsCoconut(type)) return true;
            break;
        case T::Cat:
            // The target's own itemType is not compared, so a target for one cat protects both
            // kinds.
            if (K::IsCat(type)) return true;
            break;
        case T::Chocolate:
            if (K::IsChocolate(type)) return true;
            break;
        case T::Firefly:
            if (type == ItemType::FireflyBox) return true;
            break;
        case T::Bomb:
            // Bomb targets, like the line and rainbow targets below, protect breakers that already
            // lie on the board, so a tool code can't swap them for another kind.
            if (K::IsBombBreaker(type)) return true;
            break;
        case T::Line:
            if (K::IsColOrRowBreaker(type)) return true;
            break;
        case T::Same:
            if (type == ItemType::CookieRainbow) return true;
            break;
        // Target types without a case, such as Oil, Lock, Jelly, Bear and Cake, protect no piece;
        // the loop simply moves on to the next target.
        default:
            break;
        }
    }
    return false;
}
