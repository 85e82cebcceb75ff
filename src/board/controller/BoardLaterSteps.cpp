// Operations the turn calls whose own behaviour comes with later work: roads and monsters, the
// possible-move check with its reshuffle and hint, chocolate spread, the bonus phase, the rainbow
// and board-wide effects, butterflies, cakes, factories and the gift box. Each placeholder keeps
// the turn's bookkeeping whole (every raise of the flying count is lowered, every effect ends in a
// match pass) so that the cascade reaches a still board meanwhile.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "foundation/util/Yielders.h"

// Placeholder until roads move pieces: nothing ever stands ready to move along a road.
bool Board::CanRoadMove() const { return false; }

// Placeholder until roads move pieces.
engine::Routine Board::RoadMove() { co_return; }

// Placeholder until monsters move: no monster moves at the end of a turn.
bool Board::CanMoveMonster() const { return false; }

// Placeholder until monsters move.
engine::Routine Board::MoveMonster() { co_return; }

// Placeholder until the hint search: answers that a move exists, so the end of the turn never
// reshuffles; the hint pieces stay empty.
bool Board::GetHintByRainbow() {
    hintItems.clear();
    return true;
}

// Placeholder until the hint search (see GetHintByRainbow).
bool Board::GetHintByColRowBomb() {
    hintItems.clear();
    return true;
}

// Placeholder until the hint search (see GetHintByRainbow).
bool Board::GetHintByColor() {
    hintItems.clear();
    return true;
}

// Placeholder until the delayed hint check: nothing is scheduled.
void Board::Hint() {}

// Placeholder until the reshuffle.
engine::Routine Board::NoMatchesRegenerateCoroutine() { co_return; }

// Placeholder until chocolate spreads.
void Board::ChocolateSpread() {}

// Placeholder until the bonus phase: the level is won at once, as the phase ends.
engine::Routine Board::BonusTime() {
    co_await Yielders::GetWaitForSeconds(0.5f);
    state = GameState::GameWin;
    co_await Yielders::GetWaitForSeconds(0.5f);
    if (winUI) winUI->Show();
}

// Placeholder until the big cross: its three columns and rows blast through the piece's cell as
// one cross, then the cascade goes on.
void Board::BigCrossDestroy(Item* item) {
    if (item) item->CrossDestroy();
}

// Placeholder until the rainbow effects: the rainbow stays and the turn goes on.
void Board::RainbowDestroy(Item*, int, Item*) { FindMatches(); }

// Placeholder until the rainbow effects (see RainbowDestroy).
void Board::TwoRainbowDestroy(Item*, Item*) { FindMatches(); }

// Placeholder until the rainbow effects (see RainbowDestroy).
void Board::RainbowWithBreaker(Item*, ItemType, int, Item*) { FindMatches(); }

// Placeholder until the rainbow effects (see RainbowDestroy).
void Board::RainbowWithNothing(Item*) { FindMatches(); }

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

// Placeholder until the gift box: the box is not made; the counter keeps counting as if it had been
// opened for a rainbow.
void Board::GenerateGiftBox(engine::Vector3) { generatedGiftbox = false; }
