// Read-only questions about the grid: a row, a column, the 3 x 3 block and the diamond around a
// cell, all pieces or those of one kind, the wall between two pieces, and the piece a monster may
// swap with. Cells are reached only through GetNode, so positions off the board add nothing.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"

#include <cstdlib>

std::vector<Node*> Board::GetColumnNodes(int column) const {
    std::vector<Node*> out;
    for (int i = 0; i < Row(); ++i)
        if (Node* n = GetNode(i, column)) out.push_back(n);
    return out;
}

std::vector<Node*> Board::GetRowNodes(int row) const {
    std::vector<Node*> out;
    for (int j = 0; j < Column(); ++j)
        if (Node* n = GetNode(row, j)) out.push_back(n);
    return out;
}

std::vector<Node*> Board::GetAroundNodes(const Node* cell) const {
    std::vector<Node*> out;
    if (!cell) return out;
    for (int r = cell->i - 1; r <= cell->i + 1; ++r)
        for (int c = cell->j - 1; c <= cell->j + 1; ++c)
            if (Node* n = GetNode(r, c)) out.push_back(n);
    return out;
}

std::vector<Node*> Board::GetDiamondNodes(const Node* cell, int radius) const {
    std::vector<Node*> out;
    if (!cell) return out;
    for (int r = cell->i - radius; r <= cell->i + radius; ++r) {
        const int w = radius - std::abs(cell->i - r);
        for (int c = cell->j - w; c <= cell->j + w; ++c)
            if (Node* n = GetNode(r, c)) out.push_back(n);
    }
    return out;
}

std::vector<Item*> Board::GetListItem() const {
    std::vector<Item*> out;
    out.reserve(nodes.size());
    for (const auto& cell : nodes)
        if (cell) out.push_back(cell->item());
    return out;
}

std::vector<Item*> Board::GetItems(ItemType kind) const {
    std::vector<Item*> out;
    for (const auto& cell : nodes)
        if (Item* p = cell ? cell->item() : nullptr; p && p->type == kind) out.push_back(p);
    return out;
}

Item* Board::GetCanSwapUpperItem(const Item* monster) const {
    const Node* cell = monster ? monster->node.get() : nullptr;
    while (cell) {
        const Node* above = cell->TopNeighbor();
        if (!above) return nullptr;
        Item* p = above->item();
        if (p && p->Movable() && !p->IsMonster()) return p;
        if (above->CanStoreItem() || !p) return nullptr;
        cell = p->node.get();
    }
    return nullptr;
}

bool Board::CanSwap(const Item* a, const Item* b) const {
    const Node* na = a ? a->node.get() : nullptr;
    const Node* nb = b ? b->node.get() : nullptr;
    if (!na || !nb) return false;
    if (na->i == nb->i) {
        if (na->j >= nb->j) return !na->leftBar && !nb->rightBar;
        return !na->rightBar && !nb->leftBar;
    }
    if (na->i >= nb->i) return !na->topBar && !nb->bottomBar;
    return !na->bottomBar && !nb->topBar;
}
