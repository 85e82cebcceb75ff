#pragma once
// One cell of the level's grid: its position, tile, piece, overlay layers, the walls on its four
// sides and the hit flash. It answers neighbour and position queries, creates pieces in itself,
// spawns refills and finds the colour flood through itself.
#include "board/BoardTypes.h"
#include "data/level/LevelTypes.h"

#include "engine/Behaviour.h"
#include "engine/Math.h"

#include <map>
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
    // The cell's own press area: on exactly while the cell is empty, so a press on a filled cell
    // reaches the piece.
    bool colliderEnabled = true;
    // Times the hit flash was started; the animation itself belongs to the view.
    int blurCount = 0;

    Node();

    Item* item() const { return _item.get(); }
    void SetItem(Item* value);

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
    // Only light and dark tiles hold a piece.
    bool CanStoreItem() const;
    void Blur();
    bool IsSpawner() const;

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

    static constexpr float kBlurTime = 0.3f;

private:
    engine::Routine BlurFade();
    Node* At(int row, int col) const;
    void FindMoreMatches(int c, FindDirection direction, int row, int col);
    Item* FinishPiece(engine::GameObject* obj, ItemType kind, int c);
    bool IsPortalCell(const Node* cell) const;
    const Node* PortalEntryOf(const Node* exitCell) const;

    engine::Ref<Item> _item;
    engine::Coroutine blurFade_;
    std::vector<Item*> findMatchesList;
    std::map<int, Item*> findMatchesCountedNodes;
    std::vector<Item*> findMatchesOrder;
};
