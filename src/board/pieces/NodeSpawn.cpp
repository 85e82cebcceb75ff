// Spawners and the fill path: new pieces drop into a spawner cell from above, and a falling piece
// may slide in diagonally only when nothing could still come straight down into the cell.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"

#include "engine/Log.h"
#include "engine/Random.h"

#include <algorithm>

// The weights have to come from repeats in the list, since SpawnItemByList draws each position
// alike: a kind listed twice comes up twice as often as one listed once.
void Node::SpawnItemByRatioDict() {
    if (!board) return;
    SpawnItemByList(board->ItemTypeGenerateRatioList());
}

void Node::SpawnItemByList(const std::vector<ItemType>& kinds) {
    if (kinds.empty()) {
        engine::Log::Error("Board: nothing to spawn at cell ", i, ",", j, ": the kind list is empty");
        return;
    }
    // The old piece is remembered so that Generating runs only when InstantiateItem really put a
    // different piece in the cell.
    Item* before = item();
    InstantiateItem(kinds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kinds.size())))]);
    if (item() && item() != before) item()->Generating();
}

bool Node::IsPortalCell(const Node* cell) const {
    if (!board) return false;
    if (board->multiFromTo) {
        for (auto& [entry, exits] : board->dictMultipleNodeFromTo) {
            if (entry.get() == cell) return true;
            for (auto& x : exits)
                if (x.get() == cell) return true;
        }
        return false;
    }
    for (auto& [entry, exitCell] : board->fromToNodeDict)
        if (entry.get() == cell || exitCell.get() == cell) return true;
    return false;
}

// Looks a portal up backwards, from exit to entry. A cell that is no exit gives null; if several
// entries share the exit, the first one met wins.
const Node* Node::PortalEntryOf(const Node* exitCell) const {
    if (!board) return nullptr;
    if (board->multiFromTo) {
        for (auto& [entry, exits] : board->dictMultipleNodeFromTo)
            for (auto& x : exits)
                if (x.get() == exitCell) return entry.get();
        return nullptr;
    }
    for (auto& [entry, x] : board->fromToNodeDict)
        if (x.get() == exitCell) return entry.get();
    return nullptr;
}

// Only a source one row up and one column aside needs the search; for any other source, a free
// cell that can store a piece is enough. For cell (4,2) and source (3,1), the walk goes up column
// 2 from row 4. A movable piece at (2,2) gives false, because it will fall straight down, while a
// locked cell there gives true.
bool Node::CanFillDown(const Node* sourceNode) const {
    if (item() || !CanStoreItem()) return false;
    if (!sourceNode || sourceNode->i != i - 1) return true;
    if (sourceNode->j == j || std::abs(sourceNode->j - j) > 1) return true;
    if (!board) return true;

    // Portals can lead back into a column already searched, so the number of jumps is limited.
    constexpr int kMaxPasses = 100;
    int startRow = i, startCol = j;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool redirected = false;
        for (int r = startRow; r >= 0; --r) {
            const Node* cell = board->GetNode(r, startCol);
            if (!cell) continue;
            if (cell->bottomBar || cell->lockScript || cell->oil) return true;
            if (!cell->CanStoreItem() && !IsPortalCell(cell)) return true;
            if (cell->item()) return !cell->item()->Movable();
            // What arrives at a portal exit comes from its entry, so the search leaves this column
            // and goes on upward from the entry cell, beginning with that cell itself.
            if (const Node* entry = PortalEntryOf(cell)) {
                startRow = entry->i;
                startCol = entry->j;
                redirected = true;
                break;
            }
        }
        // A pass that reaches the top without a decision repeats itself; the answer after the
        // pass limit is the same.
        if (!redirected) return true;
    }
    return true;
}
