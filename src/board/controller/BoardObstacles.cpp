// Obstacles worn down by what happens next to them: when a piece's destroy starts, its four
// neighbours (walls do not protect them) lose a layer if they are coconuts, stones, moving stones,
// cake parts, oil or chocolate, and factories and firefly boxes beside it are hit.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"

#include <array>

namespace {
// Above, below, right, left.
std::array<Node*, 4> Neighbours(const Board& b, const Item* item) {
    // A piece that is on no cell yields four null entries, so nothing is hit.
    const Node* c = item->node.get();
    if (!c) return {};
    return {b.GetNode(c->i - 1, c->j), b.GetNode(c->i + 1, c->j), b.GetNode(c->i, c->j + 1), b.GetNode(c->i, c->j - 1)};
}

// Targets are collected before the first Destroy, because a destroy may change the neighbouring
// cells. They are held by handle, so one removed by an earlier hit is skipped.
template <class Pred> void HitNeighbours(const Board& b, const Item* item, Pred kind) {
    std::array<engine::Ref<Item>, 4> hit;
    size_t n = 0;
    for (Node* cell : Neighbours(b, item))
        if (Item* p = cell ? cell->item() : nullptr; p && kind(cell, p)) hit[n++] = p;
    for (size_t k = 0; k < n; ++k)
        if (hit[k]) hit[k]->Destroy(false, true);
}

// The index -1 means that no cake is waiting to be destroyed.
bool IsCakeWaiting(const Board& b) { return b.cakeWaitForDestroyIndex != -1; }
} // namespace

void Board::DestoryCoconut(Item* item) {
    if (item->IsCoconut() || item->IsStone()) return;
    HitNeighbours(*this, item, [](Node*, Item* p) { return p->IsCoconut(); });
}

// Only stones are barred here; DestoryNeighborItems turns away coconuts and others before calling.
void Board::DestroyStone(Item* item) {
    if (item->IsStone()) return;
    HitNeighbours(*this, item, [](Node*, Item* p) { return p->IsStone(); });
}

void Board::DestroyMoveStaticStone(Item* item) {
    if (item->IsMoveStaticStone()) return;
    HitNeighbours(*this, item, [](Node*, Item* p) { return p->IsMoveStaticStone(); });
}

void Board::DestroyCakePart(Item* item) {
    if (item->IsCake() || IsCakeWaiting(*this)) return;
    HitNeighbours(*this, item, [](Node*, Item* p) { return p->IsCake(); });
}

// A piece on an oiled cell does not wear down the oil beside it. The hit goes to the piece
// standing on the neighbouring oiled cell, whatever its kind.
void Board::DestroyOil(Item* item) {
    if (item->node && item->node->oil) return;
    HitNeighbours(*this, item, [](Node* cell, Item*) { return cell->oil && cell->oil->type != OilType::None; });
}

void Board::DestoryChocolate(Item* item) {
    if (item->IsChocolate() || item->IsStone() || item->IsCoconut()) return;
    std::array<engine::Ref<Item>, 4> hit;
    size_t n = 0;
    for (Node* cell : Neighbours(*this, item))
        if (Item* p = cell ? cell->item() : nullptr; p && p->IsChocolate()) hit[n++] = p;
    for (size_t k = 0; k < n; ++k) {
        // Set for each chocolate found, even if an earlier hit has already removed it. This flag
        // is why the loop does not use HitNeighbours.
        destroyedChocolate = true;
        if (hit[k]) hit[k]->Destroy(false, true);
    }
}

void Board::DestoryNeighborItems(Item* item) {
    if (item->IsCake() || IsCakeWaiting(*this)) return;
    if (item->IsStone() || item->IsChocolate() || item->IsCoconut() || item->IsCollectable() || item->IsMoveStaticStone()) return;
    // Any of these steps may destroy the piece itself, so the handle is tested before the raw
    // pointer is used again.
    engine::Ref<Item> self(item);
    DestoryCoconut(item);
    if (self) DestroyStone(item);
    if (self) DestroyMoveStaticStone(item);
    if (self) DestroyCakePart(item);
}

// Collectables pass here, although DestoryNeighborItems turns them away.
void Board::DestroyNeighborOilChocolate(Item* item) {
    if (item->IsCake() || IsCakeWaiting(*this)) return;
    if (item->IsStone() || item->IsChocolate() || item->IsCoconut() || item->IsMoveStaticStone()) return;
    engine::Ref<Item> self(item);
    DestroyOil(item);
    if (self) DestoryChocolate(item);
}

// Factories and firefly boxes receive OnHit instead of Destroy. A firefly box sets off nothing
// here, but a factory does.
void Board::HitNeighborItems(Item* item) {
    if (item->IsStone() || item->IsCake() || item->IsFireflyBox()) return;
    const Node* c = item->node.get();
    if (!c) return;
    // Above, below, left, right: left before right here.
    std::array<engine::Ref<Item>, 4> hit;
    size_t n = 0;
    for (Node* cell : {GetNode(c->i - 1, c->j), GetNode(c->i + 1, c->j), GetNode(c->i, c->j - 1), GetNode(c->i, c->j + 1)})
        if (Item* p = cell ? cell->item() : nullptr; p && (p->IsFactory() || p->IsFireflyBox())) hit[n++] = p;
    for (size_t k = 0; k < n; ++k)
        if (hit[k]) hit[k]->OnHit();
}
