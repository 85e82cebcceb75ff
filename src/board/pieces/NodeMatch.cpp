// The cascade's group finders of a cell: five in line, L and T, four in line and plain runs, the
// pre-test that picks the cells worth asking, and the special a swap makes at its cell. Every
// finder fills the cell's own buffers; callers that keep a group copy it.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"

#include <algorithm>

namespace {
bool FreeOwn(const Item* p, bool strict) {
    if (p->destroying || p->dropping || p->destroyingRainbow || p->toBeDestroy) return false;
    return !(strict && p->toBeCombine);
}
bool FreeNeighbour(const Item* p, bool strict) {
    if (p->dropping || p->destroying || p->destroyingRainbow) return false;
    return !(strict && p->toBeCombine);
}
// Appends the pieces of `from` not yet in `out`, keeping their order.
void AppendUnique(std::vector<Item*>& out, const std::vector<Item*>& from) {
    for (Item* p : from)
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
}
} // namespace

void Node::Scan(int dr, int dc, bool strict, std::vector<Item*>& out) const {
    Item* own = item();
    if (!own || !own->Matchable() || !FreeOwn(own, strict) || !board) return;
    for (int r = i + dr, c = j + dc; r >= 0 && c >= 0 && r < board->Row() && c < board->Column(); r += dr, c += dc) {
        const Node* cell = board->GetNode(r, c);
        Item* p = cell ? cell->item() : nullptr;
        if (!cell || !cell->CanStoreItem() || !p || !p->Matchable() || p->color != own->color || !FreeNeighbour(p, strict))
            return;
        out.push_back(p);
    }
}

void Node::RunThrough(bool row, bool strict, std::vector<Item*>& out) const {
    out.clear();
    Item* own = item();
    if (!own || !own->Matchable() || own->toBeDestroy || (strict && own->toBeCombine)) return;
    out.push_back(own);
    if (row) {
        Scan(0, -1, strict, out);
        Scan(0, 1, strict, out);
    } else {
        Scan(-1, 0, strict, out);
        Scan(1, 0, strict, out);
    }
}

const std::vector<Item*>& Node::FindMatchesRow(bool) {
    RunThrough(true, true, rowRun_);
    return rowRun_;
}

const std::vector<Item*>& Node::FindMatchesColumn() {
    RunThrough(false, true, colRun_);
    return colRun_;
}

const std::vector<Item*>& Node::FindMatchesRowNormal() {
    RunThrough(true, false, rowRun_);
    return rowRun_;
}

const std::vector<Item*>& Node::FindMatchesColumnNormal() {
    RunThrough(false, false, colRun_);
    return colRun_;
}

namespace {
// Row and/or column runs above `more` pieces, merged in order of first appearance; null when none.
const std::vector<Item*>* LongRuns(const std::vector<Item*>& row, const std::vector<Item*>& col, size_t more,
                                   std::vector<Item*>& out) {
    if (row.size() <= more && col.size() <= more) return nullptr;
    out.clear();
    if (row.size() > more) AppendUnique(out, row);
    if (col.size() > more) AppendUnique(out, col);
    return &out;
}
} // namespace

const std::vector<Item*>* Node::GetMatchesSame() {
    FindMatchesRow();
    FindMatchesColumn();
    return LongRuns(rowRun_, colRun_, 4, sameResult_);
}

const std::vector<Item*>* Node::GetMatchesColRow() {
    FindMatchesRow();
    FindMatchesColumn();
    return LongRuns(rowRun_, colRun_, 3, colRowResult_);
}

const std::vector<Item*>& Node::GetMatchesBomb() {
    bombResult_.clear();
    FindMatchesRow();
    FindMatchesColumn();
    // The row comes first: a shape that is an L from both sides is reported from its row.
    if (rowRun_.size() >= 3) {
        for (Item* p : std::vector<Item*>(rowRun_)) {
            Node* cell = p->node.get();
            if (!cell) continue;
            const std::vector<Item*>& col = cell == this ? colRun_ : cell->FindMatchesColumn();
            if (col.size() >= 3) {
                AppendUnique(bombResult_, rowRun_);
                AppendUnique(bombResult_, col);
                return bombResult_;
            }
        }
        return bombResult_;
    }
    if (colRun_.size() >= 3) {
        for (Item* p : std::vector<Item*>(colRun_)) {
            Node* cell = p->node.get();
            if (!cell) continue;
            const std::vector<Item*>& row = cell == this ? rowRun_ : cell->FindMatchesRow();
            if (row.size() >= 3) {
                AppendUnique(bombResult_, row);
                AppendUnique(bombResult_, colRun_);
                return bombResult_;
            }
        }
    }
    return bombResult_;
}

const std::vector<Item*>* Node::GetMatchesNormal() {
    Item* own = item();
    if (!own || own->toBeCombine || own->toBeDestroy) return nullptr;
    FindMatchesRowNormal();
    FindMatchesColumnNormal();
    const std::vector<Item*>* run = rowRun_.size() >= 3 ? &rowRun_ : colRun_.size() >= 3 ? &colRun_ : nullptr;
    if (!run) return nullptr;
    normalResult_.clear();
    AppendUnique(normalResult_, *run);
    return &normalResult_;
}

bool Node::ColorEquals(const Node* other) const {
    const Item* own = item();
    if (!own || !other || !other->CanStoreItem()) return false;
    const Item* p = other->item();
    return p && p->Matchable() && p->color == own->color;
}

bool Node::CanGoToMatching() const {
    // ColorEquals with this cell's piece and board read once: every pass of every cascade copy
    // asks every cell
    const Item* own = item();
    const Board* b = board.get();
    if (!CanStoreItem() || !own || !own->Matchable() || !b) return false;
    auto same = [own, b](int row, int col) {
        const Node* other = b->GetNode(row, col);
        if (!other || !other->CanStoreItem()) return false;
        const Item* p = other->item();
        return p && p->Matchable() && p->color == own->color;
    };
    if (same(i, j + 1) && same(i, j + 2)) return true;
    return same(i + 1, j) && same(i + 2, j);
}

void Node::SetCombineType(engine::Vector3) {
    Item* own = item();
    if (!own) return;
    const std::vector<Item*>* four = GetMatchesColRow();
    std::vector<Item*> fourRun = four ? *four : std::vector<Item*>{};
    // The piece that already carries a next kind keeps the special; otherwise this cell's piece
    // gets `kind`. Either way the group's charge points are added where the special will be.
    auto mark = [&](const std::vector<Item*>& group, ItemType kind) {
        Item* place = nullptr;
        for (Item* p : group)
            if (p->Next() != ItemType::None) {
                place = p;
                break;
            }
        if (!place) {
            place = own;
            if (kind != ItemType::None) own->SetNext(kind);
        }
        const int n = static_cast<int>(group.size());
        if (board) board->AddChargePoint(n * n, place->transform()->position());
    };
    if (const auto* same = GetMatchesSame(); same && !same->empty()) {
        mark(std::vector<Item*>(*same), ItemType::CookieRainbow);
        return;
    }
    if (const auto& bomb = GetMatchesBomb(); !bomb.empty()) {
        mark(std::vector<Item*>(bomb), ItemKinds::GetBombBreaker(own->type, own->color));
        return;
    }
    if (!fourRun.empty()) {
        const bool oneRow = fourRun.size() >= 2 && fourRun[0]->node && fourRun[1]->node && fourRun[0]->node->i == fourRun[1]->node->i;
        const ItemType kind = oneRow ? ItemKinds::GetColRowBreaker(own->type, own->color, 0, 1)
                                     : ItemKinds::GetColRowBreaker(own->type, own->color, 1, 0);
        mark(fourRun, kind);
    }
}
