// Operations the turn calls whose own behaviour comes with later work: roads and monsters,
// chocolate spread, butterflies, cakes and factories.
// Each placeholder keeps the turn's bookkeeping whole (every raise of the flying count is lowered)
// so that the cascade reaches a still board meanwhile.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"

// Placeholder until roads move pieces: nothing ever stands ready to move along a road.
bool Board::CanRoadMove() const { return false; }

// Placeholder until roads move pieces.
engine::Routine Board::RoadMove() { co_return; }

// Placeholder until monsters move: no monster moves at the end of a turn.
bool Board::CanMoveMonster() const { return false; }

// Placeholder until monsters move.
engine::Routine Board::MoveMonster() { co_return; }

// Placeholder until chocolate spreads.
void Board::ChocolateSpread() {}

// Placeholder until butterflies send their fish: only the caller's raise of the flying count is
// balanced.
void Board::DestroyButterfly(Item*) { SetFlyingItem(FlyingItem() - 1); }

// Placeholder until cakes explode: a cake part at its last layer stays.
void Board::DestroyCake(Item*) {}

// Placeholder until factories produce: production ends at once and the hit's raise of the flying
// count is balanced.
void Board::FactoryProduce(Item* item) {
    if (item) item->inProducing = false;
    SetFlyingItem(FlyingItem() - 1);
}
