#pragma once
// One cell of the level's grid: its position, tile, piece, overlay layers, the walls on its four
// sides and the hit flash. It answers neighbour and position queries, creates pieces in itself,
// spawns refills and finds the colour flood through itself.
#include "board/BoardTypes.h"
#include "board/controller/Tile.h"
#include "data/level/LevelTypes.h"

#include "engine/Behaviour.h"
#include "engine/Math.h"

#include <map>
#include <string>
#include <vector>

class Board;
class Item;
class Tile;
class Jelly;
class Footcloth;
class Oil;
class Lock;

class Node : public engine::Behaviour {
public:
    engine::Ref<Board> board;
    engine::Ref<Tile> tile;
    TileType type = TileType::None;
    int i = 0;
    int j = 0;
    engine::Ref<Jelly> jelly;
    engine::Ref<Footcloth> footcloth;
    engine::Ref<Oil> oil;
    engine::Ref<Lock> lockScript;
    bool leftBar = false;
    bool rightBar = false;
    bool topBar = false;
    bool bottomBar = false;
    engine::Ref<engine::GameObject> goBlur;
    int bombRange = 2;
    bool useHideConfig = false;
    // Times the hit flash was started; the animation itself belongs to the view.
    int blurCount = 0;

    Node();

    Item* item() const { return _item.get(); }
    // Also turns the cell's own press area on exactly while the cell is empty, so a press on a
    // filled cell reaches the piece.
    void SetItem(Item* value);
    bool colliderEnabled() const;

    engine::Vector3 WorldPosition() const;
    int OrderOnBoard() const;
    Node* TopNeighbor() const;
    Node* BottomNeighbor() const;
    Node* leftNeighbor() const;
    Node* RightNeighbor() const;
    Node* TopLeftNeighbor() const;
    Node* TopRightNeighbor() const;
    Node* BottomLeftNeighbor() const;
    Node* BottomRightNeighbor() const;
    // Only light and dark tiles hold a piece. (Inline, as IsSpawner: the refill asks every cell.)
    bool CanStoreItem() const {
        const Tile* t = tile.get();
        return t && (t->type == TileType::LightTile || t->type == TileType::DarkTile);
    }
    void Blur();
    bool IsSpawner() const {
        const Tile* t = tile.get();
        return t && t->IsSpawner;
    }

    // Piece creation.
    void GenerateItem(ItemType kind);
    void GenerateItem();
    void GenerateItemRandomByList(const std::vector<ItemType>& list);
    void InstantiateItem(ItemType kind);
    void InstantiateItem(ItemType kind, int layerColor, int layer);
    engine::GameObject* CreateItemGameObject(ItemType kind, int c);
    ItemType GetRandomBreakType();
    bool SetNextByHide();
    void InstantiateHideLock();
    void InstantiateHideOil();

    // Spawners and fill paths.
    void SpawnItemByRatioDict();
    void SpawnItemByList(const std::vector<ItemType>& kinds);
    bool CanFillDown(const Node* sourceNode) const;

    // The colour flood through the cell of at least `matches` pieces, along the row, the column
    // or both. Returns the cell's own buffer (overwritten by the next search here), or null.
    const std::vector<Item*>* FindMatches(FindDirection direction, int matches);

    // --- Group finders of the cascade (NodeMatch.cpp); they return the cell's own buffers ---
    const std::vector<Item*>& FindMatchesRow(bool isNormal = false);
    const std::vector<Item*>& FindMatchesColumn();
    const std::vector<Item*>& FindMatchesRowNormal();
    const std::vector<Item*>& FindMatchesColumnNormal();
    const std::vector<Item*>* GetMatchesSame();
    const std::vector<Item*>* GetMatchesColRow();
    const std::vector<Item*>& GetMatchesBomb();
    const std::vector<Item*>* GetMatchesNormal();
    bool CanGoToMatching() const;
    bool ColorEquals(const Node* comparedNode) const;
    void SetCombineType(engine::Vector3 direction);

    // --- Overlay hits (NodeOverlay.cpp) ---
    void JellyExplode();
    void LockExplode();
    void OilExplode();
    void FootclothSpread();
    // Carpet on this cell whatever it holds; the first carpet target counts it.
    void LayFootcloth();
    void FootclothSpreadByBombByNode(int row, int column, int range);
    void BombDestoryByNode();

    static constexpr float kBlurTime = 0.3f;

private:
    engine::Routine BlurFade();
    // One-direction scans: strict (skips claimed pieces) or lenient (ignores toBeCombine).
    void Scan(int dr, int dc, bool strict, std::vector<Item*>& out) const;
    void RunThrough(bool row, bool strict, std::vector<Item*>& out) const;
    // The look and colour a kind gets in this cell (piece creation).
    struct PieceLook {
        std::string path;
        int color = 0;
        ItemType kind = ItemType::None;
        bool ok = false;
    };
    PieceLook LookOf(ItemType kind, const ItemData& data, int randomColor) const;
    void DecorateKind(Item* piece, ItemType kind, const ItemData& data);
    void SetKindCounters(Item* piece, ItemType kind, const ItemData& data);
    Node* At(int row, int col) const;
    void FindMoreMatches(int c, FindDirection direction, int row, int col);
    Item* FinishPiece(engine::GameObject* obj, ItemType kind, int c);
    bool IsPortalCell(const Node* cell) const;
    const Node* PortalEntryOf(const Node* exitCell) const;

    engine::Ref<Item> _item;
    engine::Coroutine blurFade_;
    std::vector<Item*> findMatchesList;
    std::vector<Item*> findMatchesOrder;
    std::vector<Item*> rowRun_, colRun_, scanTmp_;
    std::vector<Item*> sameResult_, colRowResult_, bombResult_, normalResult_;
};
