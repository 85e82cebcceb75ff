/*
 * Applies one blast to one cell, with the rule chosen by what the cell holds, whether it is
 * covered and whether the board is in bonus time. A cell without a piece passes the hit to its
 * jelly. The piece is held in a Ref because Destroy may end it, so the Ref is tested again before
 * OnHit.
 */
#include "board/pieces/BlastHits.h"

#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"

namespace blasthits {

namespace {
// Oil on the cell or movable oil on the piece counts as cover; a lock does not, unlike in
// Item::HasUpperLayer.
bool UnderOverlay(const Node* cell, const Item* p) { return (cell && cell->oil) || (p && p->movableOil); }

void JellyHit(Node* cell) {
    if (cell) cell->JellyExplode();
}

} // namespace

// A cell on the blast's line.
void LineHit(Board& b, int row, int col) {
    Node* cell = b.GetNode(row, col);
    if (!cell) return;
    engine::Ref<Item> p(cell->item());
    if (!p) {
        JellyHit(cell);
    } else if (b.state == GameState::BonusTime) {
        // A breaker on the line is left as it is during bonus time; the cell still blurs.
        if (!p->IsBreaker()) {
            p->Destroy(false, true);
            if (p) p->OnHit();
        }
    } else {
        // A covered piece takes the hit without being armed; an uncovered one is armed before it
        // is destroyed.
        if (UnderOverlay(cell, p.get())) {
            p->Destroy(false, true);
        } else {
            p->SetToSecondBomb();
            p->Destroy(false, false);
        }
        if (p) p->OnHit();
    }
    cell->Blur();
}

// A cell beside the line: only tough pieces and covered ones are hit.
void SideHit(Board& b, int row, int col) {
    Node* cell = b.GetNode(row, col);
    if (!cell) return;
    engine::Ref<Item> p(cell->item());
    if (!p) {
        JellyHit(cell);
    } else if (Item::CanDestroyNeighborByCollumRowBreak(p.get()) || UnderOverlay(cell, p.get())) {
        p->Destroy(false, true);
        if (p) p->OnHit();
    }
    cell->Blur();
}

void BombHit(Board& b, Node* cell, const Item* exploding) {
    if (!cell) return;
    engine::Ref<Item> p(cell->item());
    if (b.state == GameState::BonusTime) {
        // Unlike on a line, a breaker here lets the hit through to the jelly while staying
        // untouched itself.
        if (!p || p->IsBreaker()) {
            JellyHit(cell);
        } else {
            p->Destroy(false, true);
            if (p) p->OnHit();
        }
    } else if (!p) {
        JellyHit(cell);
    } else {
        if (UnderOverlay(cell, p.get())) {
            p->Destroy(false, true);
        } else {
            // The exploding bomb skips the arming but still goes through Destroy and OnHit like
            // the others.
            if (p.get() != exploding) p->SetToSecondBomb();
            p->Destroy(false, false);
        }
        if (p) p->OnHit();
    }
    cell->Blur();
}

} // namespace blasthits
