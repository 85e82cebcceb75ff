// The level model's per-cell lists laid onto the cells as scene objects: tiles, frames, walls,
// jelly, carpets, roads, bears, pieces with their moving oil, oil, locks, exit markers, portals
// and cakes.
#include "board/controller/Board.h"
#include "board/controller/Tile.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "sdk/analytics/AnalyticsSink.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

using engine::GameObject;
using engine::Vector3;

namespace {
// Rows x columns of each bear size, by size index 1..8.
constexpr int kBearRows[9] = {0, 1, 2, 3, 4, 2, 4, 6, 8};
// Each size index pairs one row count with one column count: 1 to 4 lie wide (1x2, 2x4, 3x6, 4x8)
// and 5 to 8 are the same shapes upright (2x1 up to 8x4). Index 0 only fills the slot, since size
// 0 means no bear and is skipped before the lookup.
constexpr int kBearColumns[9] = {0, 2, 4, 6, 8, 1, 2, 3, 4};

// The cast to unsigned char is needed because std::tolower is undefined for negative char values.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A null piece answers false, so a cell without a piece gets no oil.
bool CanHoldOil(const Item* p) {
    return p && (p->IsTimebomb() || p->IsCookie() || p->IsBombBreaker() || p->IsColOrRowBreaker() || p->IsButterfly() ||
                 p->IsCookieRainbow());
}
} // namespace

// The object becomes a child of the cell. The orders passed in are 0 for tiles, 1 for footcloth, 2
// for jelly, 10 for oil and 11 for locks.
GameObject* Board::MakeLayerObject(Node* cell, const std::string& path, const std::string& name, int order) {
    return SpriteView::Create(name, path, cell->transform(), order, "Default");
}

// Has to run before the jelly, oil and lock layers, because they read the cell type that is set
// here.
void Board::GenerateTileLayer() {
    LevelLoader* level = levelLoader();
    if (!level || Row() <= 0) return;
    for (auto& ref : nodes) {
        Node* cell = ref.get();
        size_t k = static_cast<size_t>(cell->OrderOnBoard());
        // A tile list shorter than the board leaves the remaining cells at None instead of reading
        // past its end.
        TileType t = k < level->tileLayerData.size() ? level->tileLayerData[k] : TileType::None;
        // Every type other than light and dark takes the None prefab, so each cell ends up with a
        // Tile component.
        const std::string& path = t == TileType::LightTile  ? Configure::LightTilePrefabPath
                                  : t == TileType::DarkTile ? Configure::DarkTilePrefabPath
                                                            : Configure::NoneTilePrefabPath;
        GameObject* obj = MakeLayerObject(cell, path, SpriteView::BaseName(path), 0);
        Tile* tile = obj->AddComponent<Tile>();
        tile->node = cell;
        tile->type = t;
        // Spawner entries are flat cell indices, compared with this cell's place on the board.
        tile->IsSpawner = std::find(level->spawnerTileData.begin(), level->spawnerTileData.end(),
                                    static_cast<int>(k)) != level->spawnerTileData.end();
        cell->type = t;
        cell->tile = tile;
    }
}

// A separate pass after GenerateTileLayer, so all tiles exist before the first SetBoard call.
void Board::GenerateTileBoard() {
    for (auto& ref : nodes)
        if (ref && ref->tile) ref->tile->SetBoard();
}

// A wall is stored as a flag on both cells it separates, so either side can be asked about it. The
// sprite stands halfway between the two.
void Board::GenerateBar() {
    LevelLoader* level = levelLoader();
    if (!level || level->barData.empty()) return;
    for (const auto& wall : level->barData) {
        // A malformed wall is logged and skipped, and the walls after it are still built.
        if (wall.size() < 2) {
            engine::Log::Error("Board: level ", level->level, ": a wall needs two cells");
            continue;
        }
        Node* a = GetNode(wall[0].x, wall[0].y);
        Node* b = GetNode(wall[1].x, wall[1].y);
        if (!a || !b) {
            engine::Log::Error("Board: level ", level->level, ": a wall names a cell outside the board");
            continue;
        }
        // A wall touching a cell that cannot store an item gets neither flags nor a sprite.
        if (!a->CanStoreItem() || !b->CanStoreItem()) continue;
        Vector3 m = (a->transform()->position() + b->transform()->position()) * 0.5f;
        GameObject* bar;
        // Different rows mean a horizontal bar. Row numbers grow downwards: for cells (2,3) and
        // (3,3) the first gets bottomBar and the second topBar. Naming the cells in the other
        // order sets the same flags.
        if (a->i != b->i) {
            bar = SpriteView::Create("map_bar_d1", Configure::horizontalBar, transform(), 3);
            if (a->i < b->i) {
                a->bottomBar = true;
                b->topBar = true;
            } else {
                a->topBar = true;
                b->bottomBar = true;
            }
        } else {
            bar = SpriteView::Create("map_bar_d0", Configure::verticalBar, transform(), 3);
            if (a->j < b->j) {
                a->rightBar = true;
                b->leftBar = true;
            } else {
                a->leftBar = true;
                b->rightBar = true;
            }
        }
        // The world position places the bar. The local z is then set back to 0, because a parent
        // with its own z would otherwise leave an offset there.
        bar->transform()->SetPosition({m.x, m.y, 0});
        Vector3 lp = bar->transform()->localPosition();
        bar->transform()->SetLocalPosition({lp.x, lp.y, 0});
    }
}

// Runs before the road layer, which removes jelly from its cells, and before the bear layer, which
// looks for jelly under each bear.
void Board::GenerateJellyLayer() {
    LevelLoader* level = levelLoader();
    if (!level || level->jellyLayerData.empty() || Row() <= 0) return;
    for (auto& ref : nodes) {
        Node* cell = ref.get();
        size_t k = static_cast<size_t>(cell->OrderOnBoard());
        if (k >= level->jellyLayerData.size()) continue;
        if (cell->type == TileType::PassThrough || cell->type == TileType::None) continue;
        JellyType t = level->jellyLayerData[k];
        if (t == JellyType::None) continue;
        // Any type but Jelly1 gets the Jelly2 picture, while the component keeps the exact type.
        GameObject* obj = MakeLayerObject(cell, t == JellyType::Jelly1 ? Configure::Jelly1 : Configure::Jelly2, "Jelly", 2);
        Jelly* jelly = obj->AddComponent<Jelly>();
        jelly->type = t;
        jelly->node = cell;
        cell->jelly = jelly;
    }
}

void Board::GenerateFootclothLayer() {
    LevelLoader* level = levelLoader();
    if (!level || !HasTarget(Orvantis::GameTargetType::Footcloth)) return;
    // The position in nodes is used directly as the index into the level's list, so both must be
    // in the same cell order. The shorter of the two ends the loop.
    for (size_t k = 0; k < level->footclothValue.size() && k < nodes.size(); ++k) {
        Node* cell = nodes[k].get();
        if (level->footclothValue[k] == 0 || !cell->CanStoreItem()) continue;
        GameObject* obj = MakeLayerObject(cell, Configure::FootclothPrefab, "footcloth", 1);
        cell->footcloth = obj->AddComponent<Footcloth>();
    }
}

// Each road point picks its picture and angle from the points before and after it. One bad point
// ends the whole layer, because the try block surrounds the loop over the roads.
void Board::GenerateRoadLayer() {
    LevelLoader* level = levelLoader();
    if (!level || level->roadData.empty()) return;
    try {
        for (const auto& road : level->roadData) {
            std::vector<engine::Ref<Node>> cells;
            const size_t n = road.size();
            for (size_t k = 0; k < n; ++k) {
                Node* c = GetNode(road[k].x, road[k].y);
                // Neighbours wrap around: in a road of 4 points, point 0 has point 3 before it and
                // point 3 has point 0 after it. A closed loop thus needs no special case at its
                // seam.
                Node* p = GetNode(road[k == 0 ? n - 1 : k - 1].x, road[k == 0 ? n - 1 : k - 1].y);
                Node* nx = GetNode(road[k + 1 == n ? 0 : k + 1].x, road[k + 1 == n ? 0 : k + 1].y);
                // The throw leaves both loops. Roads completed earlier stay in the list, and the
                // current one is not added.
                if (!c || !p || !nx) throw std::out_of_range("a road point lies outside the board");
                cells.emplace_back(c);
                // A road cell keeps no jelly. The handle is cleared along with the object, so the
                // bear layer finds none here.
                if (c->jelly) {
                    engine::Destroy(c->jelly->gameObject());
                    c->jelly.reset();
                }
                std::string path;
                float angle = 0;
                // Three points in one column make a vertical bar. Going from row 5 through 4 to 3,
                // the next row is smaller than the previous one, which gives 270; going down gives
                // 90.
                if (c->j == p->j && c->j == nx->j) {
                    path = Configure::MapRoadBar;
                    angle = nx->i < p->i ? 270.f : 90.f;
                } else if (c->i == p->i && c->i == nx->i) {
                    path = Configure::MapRoadBar;
                    angle = p->j < nx->j ? 180.f : 0.f;
                } else if (p->j == c->j && nx->i == c->i) {
                    // A corner entered along a column and left along a row. From (1,2) through
                    // (2,2) to (2,3) the road comes from above and goes right, which gives 270.
                    path = Configure::MapRoadAngle;
                    if (c->i < p->i) angle = c->j < nx->j ? 180.f : 90.f;
                    else angle = c->j < nx->j ? 270.f : 0.f;
                } else if (p->i == c->i && nx->j == c->j && c->i != nx->i) {
                    // The opposite corner, entered along a row and left along a column. From (2,1)
                    // through (2,2) to (3,2) it comes from the left and goes down, which gives 90.
                    path = Configure::MapRoadAngle;
                    if (c->i < nx->i) angle = c->j < p->j ? 180.f : 90.f;
                    else angle = c->j < p->j ? 270.f : 0.f;
                } else if (k == 0) {
                    // Reached when the wrapped neighbour does not line up with the first point, as
                    // in an open road. Only the next point then decides the angle; the last
                    // point's branch below mostly looks at the previous one.
                    path = Configure::MapRoadBar;
                    angle = nx->j == c->j ? 90.f : (c->j < nx->j ? 180.f : 0.f);
                } else if (k + 1 == n) {
                    path = Configure::MapRoadBar;
                    angle = nx->j == c->j ? 90.f : (p->j < c->j ? 180.f : 0.f);
                }
                // A middle point that fits no case has an empty path and gets no sprite, but its
                // cell still belongs to the road.
                if (!path.empty()) {
                    GameObject* sprite = SpriteView::Create(SpriteView::BaseName(path), path, c->transform(), 2, "default");
                    sprite->transform()->SetLocalEulerZ(angle);
                }
            }
            roads.push_back(std::move(cells));
        }
    } catch (const std::exception& e) {
        engine::Log::Error("生成道路错误！");
        engine::Log::Error("Board: level ", level->level, ": ", e.what());
        sdk::SecondAnalytics::NewDesignEvent("ERROR_LOAD_ROAD_BOARD:Level_" + std::to_string(level->level));
        // The exception stops here, so the flag is what tells the rest of the class that the board
        // was not fully built.
        setupFailed_ = true;
    }
}

// Needs the final jelly state, so it follows the jelly and road layers. A bear is drawn only if
// its rectangle lies on the board, has some jelly and contains no cell that cannot store an item.
void Board::GenerateBearLayer() {
    LevelLoader* level = levelLoader();
    if (!level || level->bearLayerData.empty() || Row() <= 0) return;
    GameTargetPtr bearTarget;
    for (auto& t : level->gameTargetData)
        if (t && t->type == Orvantis::GameTargetType::Bear) {
            bearTarget = t;
            break;
        }
    for (auto& ref : nodes) {
        Node* cell = ref.get();
        size_t k = static_cast<size_t>(cell->OrderOnBoard());
        if (k >= level->bearLayerData.size()) break;
        // Taken by reference: the cells, the type and the bear object written below land in the
        // level model itself.
        TargetBearData& entry = level->bearLayerData[k];
        // The text is lowered before the lookup, so the dictionary keys must be lower case. An
        // unknown type becomes size 0 and is skipped.
        auto it = level->pBearDictionary.find(Lower(entry.type));
        int size = it == level->pBearDictionary.end() ? 0 : it->second;
        if (size < 1 || size > 8) continue;
        const int h = kBearRows[size], w = kBearColumns[size];
        entry.nodes.clear();
        bool outside = false;
        // The cell is the bottom left corner, and the rectangle grows up and to the right. Size 2
        // (2 rows, 4 columns) at (5,1) covers rows 5 and 4 and columns 1 to 4.
        for (int r = cell->i; r > cell->i - h && !outside; --r) {
            for (int c = cell->j; c < cell->j + w; ++c) {
                Node* part = GetNode(r, c);
                if (!part) {
                    // One cell off the board empties the list, which makes the test below refuse
                    // the bear.
                    outside = true;
                    entry.nodes.clear();
                    break;
                }
                // Cells that cannot store an item are collected too, on purpose for the test
                // below: a single one makes all_of fail. Plain cells without jelly are left out
                // and do not stop the bear.
                if (part->jelly || !part->CanStoreItem()) entry.nodes.emplace_back(part);
            }
        }
        bool drawn = !entry.nodes.empty() && std::all_of(entry.nodes.begin(), entry.nodes.end(),
                                                         [](const engine::Ref<Node>& n) { return n && n->CanStoreItem(); });
        if (!drawn) {
            // A single-letter bear that is not drawn is rewritten to "0" and taken off the bear
            // target, so the target does not ask for a bear that is absent. The amount stops at 0.
            if (entry.type.size() == 1 && std::isalpha(static_cast<unsigned char>(entry.type[0]))) {
                entry.type = "0";
                if (bearTarget) bearTarget->amount = std::max(0, bearTarget->amount - 1);
            }
            continue;
        }
        GameObject* bear = SpriteView::Create("jellybear", Configure::JellyBear, transform(), 1, "Default");
        // The picture is scaled as an upright bear. A wide one swaps the factors and is turned by
        // 90 degrees: with 2 rows and 4 columns, x is scaled by 2 and y by 4, and the turn lays
        // the long side along the row.
        if (h < w) {
            bear->transform()->SetLocalScale({h * bearScale.x, w * bearScale.y, 1});
            bear->transform()->SetLocalEulerZ(90);
        } else {
            bear->transform()->SetLocalScale({w * bearScale.x, h * bearScale.y, 1});
        }
        // Moves from the centre of the corner cell to the centre of the rectangle. For 4 columns
        // and 2 rows that is 1.5 cells right and 0.5 up.
        Vector3 at = cell->transform()->position() +
                     Vector3(w * nodeSize / 2 - nodeSize / 2, h * nodeSize / 2 - nodeSize / 2, 9);
        bear->transform()->SetPosition(at);
        entry.bearGameObject = bear;
    }
}

void Board::GenerateItemLayer() {
    LevelLoader* level = levelLoader();
    if (!level) return;
    for (auto& ref : nodes) {
        Node* cell = ref.get();
        if (!cell->CanStoreItem()) continue;
        size_t k = static_cast<size_t>(cell->OrderOnBoard());
        if (k < level->itemLayerData.size()) cell->GenerateItem(level->itemLayerData[k]);
        // Read after GenerateItem, so it reaches the piece just made; pieces of the opening board
        // have their creation animation flag turned off.
        if (Item* p = cell->item()) p->showSpineAnimCreate = false;
        GameObject::Create("Mask", cell->transform());
    }
    // Comes last because moving oil is attached to the pieces generated above.
    GenerateMovableOilLayer();
}

// This oil is a child of the piece, not of the cell, so it travels with the piece.
void Board::GenerateMovableOilLayer() {
    LevelLoader* level = levelLoader();
    if (!level) return;
    for (size_t k = 0; k < level->itemDetailedInfomation.size() && k < nodes.size(); ++k) {
        const auto& oilData = level->itemDetailedInfomation[k].movableOil;
        Item* piece = nodes[k]->item();
        if (!oilData || oilData->layerNumber == 0 || !piece) continue;
        // The layer number is appended to the resource path, so each layer count in the level data
        // needs a picture of its own.
        GameObject* obj = SpriteView::Create("moveoil", Configure::MovableOil + std::to_string(oilData->layerNumber),
                                             piece->transform(), 9, "default");
        MovableOil* script = obj->AddComponent<MovableOil>();
        script->layerNumber = oilData->layerNumber;
        piece->movableOil = script;
    }
}

// Must follow GenerateItemLayer, since oil is laid only where a suitable piece already stands.
void Board::GenerateOilLayer() {
    LevelLoader* level = levelLoader();
    if (!level || level->oilLayerData.empty() || Row() <= 0) return;
    for (auto& ref : nodes) {
        Node* cell = ref.get();
        size_t k = static_cast<size_t>(cell->OrderOnBoard());
        if (k >= level->oilLayerData.size()) continue;
        if (cell->type == TileType::PassThrough || cell->type == TileType::None || !CanHoldOil(cell->item())) continue;
        OilType t = level->oilLayerData[k];
        if (t == OilType::None) continue;
        GameObject* obj = MakeLayerObject(cell, t == OilType::Oil1 ? Configure::Oil1 : Configure::Oil2, "Oil", 10);
        Oil* oil = obj->AddComponent<Oil>();
        oil->type = t;
        cell->oil = oil;
    }
    // The automatic target counts the oil really laid, not the entries in the data: if 3 of 12
    // entries fall on cells without a suitable piece, the amount is 9. The first existing oil
    // target is replaced.
    if (!level->AutoOilTarget) return;
    auto& targets = level->gameTargetData;
    auto first = std::find_if(targets.begin(), targets.end(),
                              [](const GameTargetPtr& t) { return t && t->type == Orvantis::GameTargetType::Oil; });
    if (first != targets.end()) targets.erase(first);
    int count = static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [](const engine::Ref<Node>& n) { return n && n->oil; }));
    // With no oil laid, the old target stays removed and no target of 0 is added.
    if (count == 0) return;
    targets.push_back(std::make_shared<GameTarget>(Orvantis::GameTargetType::Oil, -1, count, Configure::Oil1));
}

// Unlike oil, a lock needs no piece on its cell; only the tile type matters.
void Board::GenerateLockLayer() {
    LevelLoader* level = levelLoader();
    if (!level || level->lockLayerData.empty() || Row() <= 0) return;
    for (auto& ref : nodes) {
        Node* cell = ref.get();
        size_t k = static_cast<size_t>(cell->OrderOnBoard());
        if (k >= level->lockLayerData.size()) continue;
        if (cell->type == TileType::PassThrough || cell->type == TileType::None) continue;
        LockType t = level->lockLayerData[k];
        if (t == LockType::None) continue;
        GameObject* obj = MakeLayerObject(cell, t == LockType::Lock1 ? Configure::Lock1 : Configure::Lock2, "Lock", 11);
        Lock* lock = obj->AddComponent<Lock>();
        lock->type = t;
        cell->lockScript = lock;
    }
}

void Board::GenerateMapExitSprite() {
    LevelLoader* level = levelLoader();
    if (!level || !HasTarget(Orvantis::GameTargetType::Cat)) return;
    std::vector<Node*> exits;
    // Exits named by the level win; otherwise every cell of the bottom row is an exit.
    if (!level->mapExitData.empty()) {
        for (auto& p : level->mapExitData) exits.push_back(GetNode(p.x, p.y));
    } else {
        for (int j = 0; j < Column(); ++j) exits.push_back(GetNode(Row() - 1, j));
    }
    for (Node* cell : exits) {
        // GetNode results were stored unchecked, so cells outside the board drop out here.
        if (!cell || !cell->CanStoreItem()) continue;
        GameObject* marker = SpriteView::Create("map_exit", Configure::map_exit, cell->transform(), 5, "default");
        marker->transform()->SetLocalPosition({0, -0.7f, 0});
        map_exit_symbols.emplace_back(marker);
        StartCoroutine(ExitMarkerLoop(marker));
    }
}

// The exit marker bobs between y -0.7 and -0.6 and fades between full and 0.7 alpha, 0.8 s each way.
engine::Routine Board::ExitMarkerLoop(engine::Ref<GameObject> marker) {
    constexpr float kHalf = 0.8f;
    float t = 0;
    while (marker) {
        co_await engine::NextFrame();
        // The marker can be destroyed while the routine waits for the next frame, so the handle is
        // tested again before use.
        if (!marker) co_return;
        t += engine::Time::deltaTime();
        // Phase runs from 0 to 2 and is folded back after 1. At t = 1.2 phase is 1.5 and u is 0.5,
        // so eased is about 0.71, y about -0.63 and alpha about 0.79.
        float phase = std::fmod(t, 2 * kHalf) / kHalf;
        float u = phase <= 1 ? phase : 2 - phase;
        float eased = std::sin(u * engine::Mathf::PI / 2);
        marker->transform()->SetLocalPosition({0, -0.7f + 0.1f * eased, 0});
        if (auto* v = marker->GetComponent<SpriteView>()) v->color.a = 1 - 0.3f * eased;
    }
}

void Board::StartPortalEffect(Node* cell, const std::string& path, float y) {
    GameObject* fx = SpriteView::Create(SpriteView::BaseName(path), path, cell->transform(), 0, "Default");
    fx->transform()->SetLocalPosition({0, y, 0});
}

// Fills one of two tables: entry to many exits, or entry to one exit. The flag multiFromTo is set
// only for the first kind.
void Board::InitFromToData() {
    LevelLoader* level = levelLoader();
    if (!level) return;
    if (level->fromOneToMulti) {
        multiFromTo = true;
        for (const auto& [from, tos] : level->dictMultipleFromTo) {
            Node* entry = GetNode(from.x, from.y);
            if (!entry || !entry->CanStoreItem()) continue;
            StartPortalEffect(entry, Configure::effect_chuansongmen, -0.62f);
            auto& exits = dictMultipleNodeFromTo[engine::Ref<Node>(entry)];
            for (const auto& to : tos) {
                Node* x = GetNode(to.x, to.y);
                // An unusable exit is left out alone; the entry and its other exits remain.
                if (!x || !x->CanStoreItem()) continue;
                StartPortalEffect(x, Configure::effect_chuansongmen1, 0.62f);
                exits.emplace_back(x);
            }
        }
        return;
    }
    for (const auto& [from, to] : level->fromToDict) {
        Node* entry = GetNode(from.x, from.y);
        Node* x = GetNode(to.x, to.y);
        // In the one-to-one form both ends must be usable, otherwise the pair gets neither effects
        // nor a table entry.
        if (!entry || !x || !entry->CanStoreItem() || !x->CanStoreItem()) continue;
        StartPortalEffect(entry, Configure::effect_chuansongmen, -0.62f);
        StartPortalEffect(x, Configure::effect_chuansongmen1, 0.62f);
        fromToNodeDict.Set(engine::Ref<Node>(entry), engine::Ref<Node>(x));
    }
}

// Runs after the pieces exist, because a part counts only if a piece stands on its cell.
void Board::InitCakeData() {
    LevelLoader* level = levelLoader();
    if (!level) return;
    for (int k = 0;; ++k) {
        bool any = false;
        Cake cake;
        cake.index = k;
        for (size_t e = 0; e < level->itemDetailedInfomation.size(); ++e) {
            const ItemData& d = level->itemDetailedInfomation[e];
            if (d.type != ItemType::Cake || d.cakeIndex != k) continue;
            any = true;
            if (e < nodes.size() && nodes[e]->item()) cake.cakeParts.emplace_back(nodes[e].get());
        }
        // The only way out of the endless loop. Cake indices must therefore run from 0 without a
        // gap: with 0, 1 and 3 the search ends at 2.
        if (!any || cake.cakeParts.empty()) return;
        cakeIndexDict[k] = std::move(cake);
    }
}

// Needs both the roads and the pieces. It appends to the list without clearing it first.
void Board::LockItemsInRoad() {
    for (auto& road : roads)
        for (auto& cell : road)
            if (cell && cell->item()) roadMoveItemList.emplace_back(cell->item());
}
