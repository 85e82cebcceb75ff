// The frame of one cascade run. The match passes, falls and refills plug in here; what stands is
// the bookkeeping every run keeps: it counts itself in matchCount, and the run that finds itself
// alone finishes the turn and releases the swap lock.
#include "board/controller/Board.h"

engine::Routine Board::DestroyMatches() {
    ++matchCount;
    co_await engine::NextFrame();
    if (matchCount > 1) {
        --matchCount;
        co_return;
    }
    findMatchesCauseBySwap = false;
    SetSwapLock(false);
    --matchCount;
}
