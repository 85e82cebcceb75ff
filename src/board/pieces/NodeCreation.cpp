// Piece creation on a cell: which picture each kind shows, which colour it gets, what it takes from
// the level model, and the one-time reveal of the cell's hidden layer.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "data/level/ConfigReader.h"
#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"

#include "engine/Log.h"
#include "engine/Random.h"

#include <string>

using engine::GameObject;
using engine::Vector3;

namespace {
using K = ItemKinds;

// A counter text from the level; a text that is not a whole number is logged and counts as 0.
int CounterValue(const std::string& text, const Node& cell) {
    // Read as the level reader checked it.
    if (int v = 0; ConfigReader::TryParseWholeNumber(text, v)) return v;
    engine::Log::Error("Board: time bomb counter \"", text, "\" at cell ", cell.i, ",", cell.j, " is not a number");
    return 0;
}

// Gives -1 for the plain Timebomb as well, since its counter comes from the level, so a result
// above 0 picks out the kinds with a fixed counter.
int TimebombCounterOf(ItemType t) {
    switch (t) {
    case ItemType::Timebomb_5: return 5;
    case ItemType::Timebomb_7: return 7;
    case ItemType::Timebomb_9: return 9;
    case ItemType::Timebomb_12: return 12;
    case ItemType::Timebomb_15: return 15;
    case ItemType::Timebomb_20: return 20;
    case ItemType::Timebomb_30: return 30;
    default: return -1;
    }
}

// The path lacks its closing digit, which the callers append; a part outside 0 to 3 gives null,
// and the callers then create no piece.
const char* CakePartPath(int part) {
    switch (part) {
    case 0: return "Textures/symbol/cake_left_top";
    case 1: return "Textures/symbol/cake_right_top";
    case 2: return "Textures/symbol/cake_left_bottom";
    case 3: return "Textures/symbol/cake_right_bottom";
    default: return nullptr;
    }
}

constexpr int kFireflySlots = 5;
} // namespace

// Kinds outside these tests are ignored and the cell keeps what it held. The range test compares
// enum values, so a kind placed between Cookie1 and Chocolate6Layer in the enum is let through
// here too.
void Node::GenerateItem(ItemType kind) {
    const int v = ToInt(kind);
    if (kind == ItemType::CookieRandom) {
        GenerateItem();
    } else if (kind == ItemType::Monster || (v >= ToInt(ItemType::Cookie1) && v <= ToInt(ItemType::Chocolate6Layer)) ||
               K::IsButterfly(kind) || K::IsEgg(kind) || kind == ItemType::Timebomb || kind == ItemType::Factory ||
               kind == ItemType::Cake || kind == ItemType::FireflyBox) {
        InstantiateItem(kind);
    }
}

// The choice depends on the piece still in the cell: a butterfly is followed by a butterfly,
// anything else, an empty cell included, by a cookie.
void Node::GenerateItem() {
    std::vector<ItemType> candidates;
    if (item() && item()->IsButterfly()) {
        candidates = Configure::butterflyTypeList;
    } else {
        candidates = Configure::cookieTypeList;
        int colors = LevelLoader::Instance ? LevelLoader::Instance->ColorCount : 6;
        // Only counts from 2 to 5 cut the list, so 4 colours draw among its first four entries;
        // any other count leaves the whole list in play.
        if (colors >= 2 && colors <= 5) candidates.resize(static_cast<size_t>(colors));
    }
    InstantiateItem(candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))]);
}

void Node::GenerateItemRandomByList(const std::vector<ItemType>& list) {
    int colors = LevelLoader::Instance ? LevelLoader::Instance->ColorCount : 1;
    // The draw runs over the level's colour count, not the list's length: with 3 colours and 5
    // entries only the first three can come up. A draw past the end logs an error and leaves the
    // cell as it is.
    int k = engine::Random::Range(0, colors);
    if (k < 0 || k >= static_cast<int>(list.size())) {
        engine::Log::Error("Board: a random kind list of ", list.size(), " entries is shorter than the level's ", colors,
                           " colours");
        return;
    }
    GenerateItem(list[static_cast<size_t>(k)]);
}

// Fills in the piece and links it both ways with the cell; SetItem also turns off the cell's press
// area. A piece held before only loses its place in `_item`; its object is not destroyed here.
Item* Node::FinishPiece(GameObject* obj, ItemType kind, int c) {
    obj->transform()->SetLocalPosition({0, 0, 9});
    obj->SetName("Item " + std::string(ItemTypeName(kind)));
    Item* piece = obj->GetComponent<Item>();
    if (!piece) piece = obj->AddComponent<Item>();
    piece->node = this;
    piece->color = c;
    piece->type = kind;
    SetItem(piece);
    return piece;
}

// The picture, colour and final kind of a piece of `kind` made in this cell; `randomColor` serves
// the kinds whose colour is drawn.
Node::PieceLook Node::LookOf(ItemType kind, const ItemData& data, int randomColor) const {
    PieceLook look;
    look.kind = kind;
    look.ok = true;
    const int c = randomColor;
    const int v = ToInt(kind);
    if (kind == ItemType::CookieRandom) {
        // Colours count from 1 but picture numbers from 0, so colour 3 uses the picture ending in
        // 2. The random kind is also swapped for the concrete one, which is what the finished
        // piece carries.
        look.path = Configure::cookiePrefix + std::to_string(c - 1);
        look.color = c;
        look.kind = K::CookieOf(c);
    } else if (K::IsCookie(kind)) {
        look.color = K::FruitColor(kind);
        look.path = Configure::cookiePrefix + std::to_string(look.color - 1);
    } else if (K::IsCat(kind)) {
        look.color = kind == ItemType::Cat1 ? 1 : 2;
        look.path = kind == ItemType::Cat1 ? Configure::Cat1 : Configure::Cat2;
    } else if (v >= ToInt(ItemType::Stone1Layer) && v <= ToInt(ItemType::Stone5Layer)) {
        // The number is the distance in the enum, so the stone kinds must stay consecutive:
        // Stone1Layer gives stone1, the kind two places later stone3.
        look.path = "Prefabs/Items/stone" + std::to_string(v - ToInt(ItemType::Stone1Layer) + 1);
    } else if (kind == ItemType::StoneOil) {
        look.path = Configure::StoneOil;
    } else if (kind == ItemType::HardStone) {
        look.path = Configure::HardStone + std::to_string(data.layerNumber);
    } else if (K::IsMoveStaticStone(kind)) {
        std::string_view name = ItemTypeName(kind);
        // The picture hangs on the last character of the kind's name, so renaming such a kind can
        // change what is loaded.
        look.path = Configure::MoveStaticStonePrefabPrefix + std::string(1, name.back());
    } else if (K::IsCoconut(kind)) {
        look.path = "Prefabs/Items/move_stone" + std::to_string(v - ToInt(ItemType::Coconut1Layer) + 1);
    } else if (kind == ItemType::Chocolate) {
        // The cell still holds the old piece at this point, and its layer wins over the level's
        // value.
        int layer = item() ? item()->layerNumber : data.layerNumber;
        look.path = Configure::chocolatePrefix + std::to_string(layer);
    } else if (kind == ItemType::Chocolate1Layer) {
        look.path = Configure::Chocolate1;
    } else if (kind == ItemType::Chocolate2Layer) {
        look.path = Configure::Chocolate2;
    } else if (v >= ToInt(ItemType::Chocolate3Layer) && v <= ToInt(ItemType::Chocolate6Layer)) {
        look.path = "Prefabs/Items/chocolate_" + std::to_string(v - ToInt(ItemType::Chocolate1Layer) + 1);
    } else if (kind == ItemType::Monster) {
        look.path = Configure::monster;
        look.color = 99;
    } else if (kind == ItemType::ButterflyRandom) {
        look.path = Configure::butterflyPrefix + std::to_string(c - 1);
        look.color = c;
        look.kind = K::ButterflyOf(c);
    } else if (K::IsButterfly(kind)) {
        look.color = v - ToInt(ItemType::ButterflyRandom);
        look.path = Configure::butterflyPrefix + std::to_string(look.color - 1);
    } else if (kind == ItemType::EggRandom) {
        look.path = Configure::eggPrefix + std::to_string(c - 1);
        look.color = c;
        look.kind = K::EggOf(c);
    } else if (K::IsEgg(kind)) {
        look.color = v - ToInt(ItemType::EggRandom);
        look.path = Configure::eggPrefix + std::to_string(look.color - 1);
    } else if (K::IsTimebombName(kind)) {
        // A level colour of -1 means none was set, so the drawn one is used.
        look.color = data.color == -1 ? c : data.color;
        look.path = Configure::timebombPrefix + std::to_string(look.color - 1);
    } else if (kind == ItemType::Factory) {
        look.path = Configure::basketFrame;
        // The piece's colour is one above the level's value, while the basket picture uses the
        // value itself: 2 gives colour 3 and a basket picture ending in 2_3.
        look.color = data.color + 1;
    } else if (kind == ItemType::Cake) {
        // An unknown part makes the look unusable and no piece is created. The picture digit is
        // fixed at 3 here, whatever layer the level gives.
        const char* part = CakePartPath(data.cakePart);
        look.ok = part != nullptr;
        if (part) look.path = std::string(part) + "3";
    } else if (kind == ItemType::FireflyBox) {
        look.path = Configure::FireflyBoxPrefab;
    } else {
        look.ok = false;
    }
    return look;
}

// The parts some kinds carry: the time bomb's counter digit, the factory's basket, the fireflies.
void Node::DecorateKind(Item* piece, ItemType kind, const ItemData& data) {
    GameObject* obj = piece->gameObject();
    if (K::IsTimebombName(kind)) {
        int n = TimebombCounterOf(kind);
        if (kind == ItemType::Timebomb) {
            // `Instance` is not tested again because InstantiateItem has already returned when
            // there is no level. The digits shown come from this matrix and the piece's counter
            // from `timebombValue` in SetKindCounters, so the two must agree for this cell; a cell
            // outside the matrix shows 0.
            const auto& matrix = LevelLoader::Instance->timebommValueMatrix;
            n = (i < static_cast<int>(matrix.size()) && j < static_cast<int>(matrix[static_cast<size_t>(i)].size()))
                    ? CounterValue(matrix[static_cast<size_t>(i)][static_cast<size_t>(j)], *this)
                    : 0;
        }
        GameObject* bomb = GameObject::Create("timer_bomb", obj->transform());
        GameObject* frame = GameObject::Create("bomb_timer_frame", bomb->transform());
        SpriteView::Create("num", Configure::timebombNumberPrefix + std::to_string(n), frame->transform(), 4);
    } else if (kind == ItemType::Factory) {
        SpriteView::Create("basket", Configure::factoryPrefix + std::to_string(data.color) + "_3", obj->transform(), 4);
    } else if (kind == ItemType::FireflyBox) {
        // All five are created and the surplus is switched off, so a layer number of 3 shows
        // fireflies 0 to 2 and keeps 3 and 4 as inactive objects.
        for (int f = 0; f < kFireflySlots; ++f) {
            GameObject* fly = SpriteView::Create("firefly" + std::to_string(f), Configure::FireflyPrefab, obj->transform(), 4);
            if (f >= data.layerNumber) fly->SetActive(false);
        }
    }
}

// Counter and layer values the level gives the piece.
void Node::SetKindCounters(Item* piece, ItemType kind, const ItemData& data) {
    if (kind == ItemType::Timebomb) {
        const auto& values = LevelLoader::Instance->timebombValue;
        size_t k = static_cast<size_t>(OrderOnBoard());
        piece->timebombNumber = k < values.size() ? CounterValue(values[k], *this) : 0;
    } else if (TimebombCounterOf(kind) > 0) {
        piece->timebombNumber = TimebombCounterOf(kind);
        // The sized kinds become plain Timebomb once their counter is stored, so Timebomb_7 ends
        // as a Timebomb with 7. FinishPiece has to run before this, because it writes the type
        // too.
        piece->type = ItemType::Timebomb;
    }
    if ((kind == ItemType::Chocolate || kind == ItemType::Cake || kind == ItemType::HardStone ||
         kind == ItemType::FireflyBox) &&
        piece->layerNumber == -1)
        piece->layerNumber = data.layerNumber;
}

void Node::InstantiateItem(ItemType kind) {
    LevelLoader* level = LevelLoader::Instance.get();
    if (!level) return;
    const size_t k = static_cast<size_t>(OrderOnBoard());
    const ItemData data = k < level->itemDetailedInfomation.size() ? level->itemDetailedInfomation[k] : ItemData();
    const int colors = std::max(1, level->ColorCount);
    const int c = engine::Random::Range(1, colors + 1);
    // Specials show a shared animation instead of a picture.
    if (K::IsBreaker(kind)) {
        CreateItemGameObject(kind, K::FruitColor(kind));
        return;
    }
    if (kind == ItemType::CookieRainbow) {
        CreateItemGameObject(kind, 0);
        return;
    }
    // Has to come before FinishPiece, since a chocolate's look depends on the piece that is still
    // in the cell. An unusable look leaves that piece in place.
    const PieceLook look = LookOf(kind, data, c);
    if (!look.ok) return;
    GameObject* obj = SpriteView::Create("Item", look.path, transform(), 3);
    if (!obj) return;
    Item* piece = FinishPiece(obj, look.kind, look.color);
    DecorateKind(piece, kind, data);
    obj->GetComponent<SpriteView>()->sortingLayerName = "Default";
    SetKindCounters(piece, kind, data);
}

GameObject* Node::CreateItemGameObject(ItemType kind, int c) {
    GameObject* obj = GameObject::Create("Item", transform());
    if (!obj) return nullptr;
    Item* piece = FinishPiece(obj, kind, c);
    piece->SetSpineSprite();
    return obj;
}

// Makes a piece with a given colour and layer instead of drawing them. A layer of -1, an unknown
// cake part or a kind with no picture prefix returns early, and the cell keeps its piece.
void Node::InstantiateItem(ItemType kind, int layerColor, int layer) {
    if (layer == -1) return;
    std::string path;
    if (kind == ItemType::Cake) {
        LevelLoader* level = LevelLoader::Instance.get();
        size_t k = static_cast<size_t>(OrderOnBoard());
        int part = level && k < level->itemDetailedInfomation.size() ? level->itemDetailedInfomation[k].cakePart : -1;
        const char* p = CakePartPath(part);
        if (!p) return;
        path = p;
    } else {
        auto it = Configure::typePrefixDict.find(kind);
        if (it == Configure::typePrefixDict.end()) {
            engine::Log::Error("Board: no layer picture for ", ItemTypeName(kind), " at cell ", i, ",", j);
            return;
        }
        path = it->second;
    }
    path += std::to_string(layer);
    GameObject* obj = SpriteView::Create("Item", path, transform(), 3);
    if (!obj) return;
    Item* piece = obj->AddComponent<Item>();
    piece->type = kind;
    piece->node = this;
    piece->color = layerColor;
    piece->layerNumber = layer;
    piece->EnsureAnimator();
    obj->SetName("Item " + std::string(ItemTypeName(kind)));
    SetItem(piece);
}

ItemType Node::GetRandomBreakType() {
    static const ItemType kinds[] = {
        ItemType::Cookie1ColumnBreaker, ItemType::Cookie1RowBreaker, ItemType::Cookie2ColumnBreaker,
        ItemType::Cookie2RowBreaker,    ItemType::Cookie3ColumnBreaker, ItemType::Cookie3RowBreaker,
        ItemType::Cookie4ColumnBreaker, ItemType::Cookie4RowBreaker,    ItemType::Cookie5ColumnBreaker,
        ItemType::Cookie5RowBreaker,
    };
    int r = engine::Random::Range(0, 15);
    // Fifteen equal draws: each breaker has 1 chance in 15 and the rainbow takes the remaining 5,
    // one in three.
    return r < 10 ? kinds[r] : ItemType::CookieRainbow;
}

// Reveals the hidden piece once: the flag blocks a second run while it stays set, and the level's
// entry is cleared so that other readers of that list find nothing left. True means the reveal was
// used up, even if GenerateItem ignored the hidden kind.
bool Node::SetNextByHide() {
    LevelLoader* level = LevelLoader::Instance.get();
    if (!level) return false;
    size_t k = static_cast<size_t>(OrderOnBoard());
    if (k >= level->hideConfigItemLayerData.size()) return false;
    ItemType hidden = level->hideConfigItemLayerData[k];
    if (hidden == ItemType::None || useHideConfig) return false;
    useHideConfig = true;
    Item* before = item();
    GenerateItem(hidden);
    // GenerateItem may leave the old piece in place, so only a piece that really is new gets the
    // spawn flag.
    if (item() && item() != before) item()->showSpawnAnim = true;
    level->hideConfigItemLayerData[k] = ItemType::None;
    InstantiateHideLock();
    // Comes after GenerateItem because the oil is laid according to the piece now in the cell.
    InstantiateHideOil();
    return true;
}

void Node::InstantiateHideLock() {
    LevelLoader* level = LevelLoader::Instance.get();
    size_t k = static_cast<size_t>(OrderOnBoard());
    if (!level || k >= level->hideLockLayerData.size() || k >= level->tileLayerData.size()) return;
    TileType t = level->tileLayerData[k];
    if (t == TileType::None || t == TileType::PassThrough) return;
    LockType lock = level->hideLockLayerData[k];
    if (lock == LockType::None) return;
    GameObject* obj = SpriteView::Create("Lock", lock == LockType::Lock1 ? Configure::Lock1 : Configure::Lock2, transform(), 11);
    Lock* script = obj->AddComponent<Lock>();
    script->type = lock;
    lockScript = script;
}

void Node::InstantiateHideOil() {
    LevelLoader* level = LevelLoader::Instance.get();
    size_t k = static_cast<size_t>(OrderOnBoard());
    if (!level || k >= level->hideOilLayerData.size() || k >= level->tileLayerData.size()) return;
    TileType t = level->tileLayerData[k];
    if (t == TileType::None || t == TileType::PassThrough) return;
    Item* p = item();
    // Unlike the lock, the oil needs a piece of one of these kinds, so an empty cell gets none.
    if (!p || !(p->IsTimebomb() || p->IsCookie() || p->IsBreaker() || p->IsButterfly() || p->IsCookieRainbow())) return;
    OilType o = level->hideOilLayerData[k];
    if (o == OilType::None) return;
    GameObject* obj = SpriteView::Create("Oil", o == OilType::Oil1 ? Configure::Oil1 : Configure::Oil2, transform(), 10);
    Oil* script = obj->AddComponent<Oil>();
    script->type = o;
    oil = script;
}
