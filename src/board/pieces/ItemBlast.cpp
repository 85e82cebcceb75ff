// Line and bomb blasts. A blast is a sequence the destroyed piece starts on the board: it takes the
// board, the cell and the range when it starts and never touches the piece again, so it keeps
// running after the piece has shrunk away. Every blast ends with a match pass of the board.
#include "board/controller/Board.h"
#include "board/pieces/BlastHits.h"
#include "board/pieces/BoardFx.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "data/level/GameTarget.h"
#include "data/level/LevelLoader.h"
#include "foundation/util/Yielders.h"

namespace {
using blasthits::BombHit;
using blasthits::LineHit;
using blasthits::SideHit;

// With no level loaded both sizes are 0, so the carpet walks visit no cell and the line loops make
// no pass.
int LevelRows() { return LevelLoader::Instance ? LevelLoader::Instance->row : 0; }
int LevelColumns() { return LevelLoader::Instance ? LevelLoader::Instance->column : 0; }

// --- carpet carried by blasts and swaps ---
// Walks from the start outward; once carpet was met, every later cell of the walk gets carpet.
template <class At> void CarryCarpet(int from, int last, At at) {
    // The two walks share only the start cell, and `met` begins again for each, so carpet found on
    // one side does not cross to the other. From 4, with carpet only at 2, the walk down lays it
    // on 1 and 0 and the walk up lays none. Carpet on the start cell itself spreads both ways.
    for (int step : {-1, 1}) {
        bool met = false;
        for (int k = from; k >= 0 && k <= last; k += step) {
            Node* cell = at(k);
            // A gap is stepped over without ending the walk, and `met` survives it.
            if (!cell) continue;
            if (met) cell->FootclothSpread();
            else if (cell->footcloth) met = true;
        }
    }
}

void CarpetAlongRow(Board& b, int row, int column) {
    CarryCarpet(column, LevelColumns() - 1, [&](int k) { return b.GetNode(row, k); });
}
void CarpetAlongColumn(Board& b, int row, int column) {
    CarryCarpet(row, LevelRows() - 1, [&](int k) { return b.GetNode(k, column); });
}
// The cell at (`row`, `column`) only decides whether there is carpet to carry; the diamond is laid
// out around the centre cell, which may be a different one.
void CarpetOverDiamond(Board& b, int row, int column, int range, int centreRow, int centreCol) {
    Node* at = b.GetNode(row, column);
    Node* centre = b.GetNode(centreRow, centreCol);
    if (!at || !at->footcloth || !centre) return;
    for (Node* cell : b.GetDiamondNodes(centre, range)) cell->FootclothSpread();
}


} // namespace

// `carpetRow`/`carpetCol` is the piece's own cell; `column` may lie just outside the board.
engine::Routine Item::ColumnDestroyCoroutine(engine::Ref<Board> board, int column, int row, int carpetRow, int carpetCol) {
    // Lives in the coroutine's frame, so the hold lasts through each wait below until the sequence
    // ends.
    const auto held = board->HoldSequence(&TurnSequences::blasts);
    co_await Yielders::GetWaitForSeconds(board->breakerDestroyBeforeTime);
    // BigColumDestroy at column 0 passes -1; the carpet walk then takes the piece's own column
    // instead.
    CarpetAlongColumn(*board, carpetRow, column == -1 ? carpetCol : column);
    Board& b = *board;
    // The origin is blurred but gets no line hit, since the loop starts at offset 1; only its two
    // sides are hit here.
    if (Node* origin = b.GetNode(row, column)) origin->Blur();
    SideHit(b, row, column - 1);
    SideHit(b, row, column + 1);
    const int rows = LevelRows();
    // Running to `rows` - 1 reaches the far edge from any start: from row 0 of 9, offset 8 hits
    // row 8. From row 2 the upward half runs off the board after offset 2, so the hit helpers are
    // also asked for negative rows.
    for (int offset = 1; offset < rows; ++offset) {
        LineHit(b, row - offset, column);
        LineHit(b, row + offset, column);
        SideHit(b, row + offset, column - 1);
        SideHit(b, row + offset, column + 1);
        SideHit(b, row - offset, column - 1);
        SideHit(b, row - offset, column + 1);
        // One wait per step makes the blast travel. Its length does not depend on the start row: 9
        // rows always give 8 waits.
        co_await Yielders::GetWaitForSeconds(board->shotTime);
    }
    co_await Yielders::GetWaitForSeconds(board->bombDestroyAfterTime);
    board->FindMatches();
}

// The row twin of the column blast; note that `row` comes first here and `column` first there.
engine::Routine Item::RowDestroyCoroutine(engine::Ref<Board> board, int row, int column, int carpetRow, int carpetCol) {
    const auto held = board->HoldSequence(&TurnSequences::blasts);
    co_await Yielders::GetWaitForSeconds(board->breakerDestroyBeforeTime);
    CarpetAlongRow(*board, row == -1 ? carpetRow : row, carpetCol);
    Board& b = *board;
    if (Node* origin = b.GetNode(row, column)) origin->Blur();
    SideHit(b, row - 1, column);
    SideHit(b, row + 1, column);
    const int cols = LevelColumns();
    for (int offset = 1; offset < cols; ++offset) {
        LineHit(b, row, column - offset);
        LineHit(b, row, column + offset);
        SideHit(b, row - 1, column - offset);
        SideHit(b, row - 1, column + offset);
        SideHit(b, row + 1, column - offset);
        SideHit(b, row + 1, column + offset);
        co_await Yielders::GetWaitForSeconds(board->shotTime);
    }
    co_await Yielders::GetWaitForSeconds(board->bombDestroyAfterTime);
    board->FindMatches();
}

namespace {
engine::Routine BombDestroyCoroutine(engine::Ref<Board> board, engine::Ref<Item> piece, int row, int column, int range) {
    const auto held = board->HoldSequence(&TurnSequences::blasts);
    const Item* exploding = piece.get();
    co_await Yielders::GetWaitForSeconds(board->breakerDestroyBeforeTime);
    Board& b = *board;
    Node* centre = b.GetNode(row, column);
    if (centre) {
        // The list of cells is complete before the first hit, and unlike a line blast all of them
        // are hit in one go, with no wait in between.
        const std::vector<Node*> diamond = b.GetDiamondNodes(centre, range);
        CarpetOverDiamond(b, row, column, range, row, column);
        centre->Blur();
        // The piece may be gone after the wait, so its Ref is tested for each cell and a dead
        // piece is passed as null, not as a stale pointer.
        for (Node* cell : diamond) BombHit(b, cell, piece ? exploding : nullptr);
    }
    co_await Yielders::GetWaitForSeconds(board->bombDestroyAfterTime);
    board->FindMatches();
}

} // namespace

// A null piece gives false.
bool Item::CanDestroyNeighborByCollumRowBreak(const Item* item) {
    return item && (!item->Movable() || item->IsCoconut() || item->IsMonster());
}

// The effect plays at the piece's position even when `column` is a neighbouring one, while the
// carpet cell is read from `node` now, before the sequence waits.
void Item::ColumnDestroy(int column, int row) {
    Board* b = GetBoard();
    if (!b || !node) return;
    boardfx::Pooled("Effects/Common/effect_shuxiao_jianhua1", transform()->position());
    b->Host(ColumnDestroyCoroutine(b, column, row, node->i, node->j));
}

void Item::RowDestroy(int row, int column) {
    Board* b = GetBoard();
    if (!b || !node) return;
    boardfx::Pooled("Effects/Common/effect_hengxiao_jianhua1", transform()->position());
    b->Host(RowDestroyCoroutine(b, row, column, node->i, node->j));
}

void Item::CrossDestroy() {
    if (!node) return;
    const int i = node->i, j = node->j;
    ColumnDestroy(j, i);
    RowDestroy(i, j);
}

// Three separate sequences, each with its own waits and match pass. At column 0 they run for -1, 0
// and 1; the one at -1 still side-hits column 0.
void Item::BigColumDestroy() {
    if (!node) return;
    const int i = node->i, j = node->j;
    ColumnDestroy(j - 1, i);
    ColumnDestroy(j, i);
    ColumnDestroy(j + 1, i);
}

void Item::BigRowDestroy() {
    if (!node) return;
    const int i = node->i, j = node->j;
    RowDestroy(i - 1, j);
    RowDestroy(i, j);
    RowDestroy(i + 1, j);
}

// `bombRange` is copied into the sequence here, so a later change to the field does not alter a
// blast already started.
void Item::BombDestory() {
    Board* b = GetBoard();
    if (!b || !node) return;
    boardfx::Pooled("Effects/Common/BombExplosion_S", transform()->position());
    b->Host(BombDestroyCoroutine(b, this, node->i, node->j, bombRange));
}


void Item::FootclothSpreadByRow(int row, int column) {
    if (Board* b = GetBoard()) CarpetAlongRow(*b, row, column);
}

void Item::FootclothSpreadByColumn(int row, int column) {
    if (Board* b = GetBoard()) CarpetAlongColumn(*b, row, column);
}

void Item::FootclothSpreadByBomb(int row, int column, int range) {
    if (Board* b = GetBoard(); b && node) CarpetOverDiamond(*b, row, column, range, node->i, node->j);
}

// Acts only when exactly one of the two swapped cells has carpet, and lays it on the other.
void Item::FootclothSpreadBySwitch() {
    Node* a = node.get();
    Item* partner = swapItem.get();
    Node* c = partner ? partner->node.get() : nullptr;
    if (!a || !c || static_cast<bool>(a->footcloth) == static_cast<bool>(c->footcloth)) return;
    (a->footcloth ? c : a)->LayFootcloth();
}
