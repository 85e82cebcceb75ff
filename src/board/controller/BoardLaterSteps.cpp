// Operations the turn calls whose own behaviour comes with later work: the gift box and the charge
// meter's rainbow.
// Each placeholder keeps the turn's bookkeeping whole (every raise of the flying count is lowered)
// so that the cascade reaches a still board meanwhile.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"

// Placeholder until the gift box: the box is not made; the counter keeps counting as if it had been
// opened for a rainbow.
void Board::GenerateGiftBox(engine::Vector3) { generatedGiftbox = false; }

// Placeholder until the charge meter's rainbow flight: the meter's points are spent and nothing
// flies; the charge flag is never set, so no cascade waits for it.
engine::Routine Board::MagicChargeCompleteCoroutine() { co_return; }
