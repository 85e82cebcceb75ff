#include "screens/panels/BoardRevive.h"

#include "board/controller/Board.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace boardrevive {

void Revive(Board& board) {
    // A timed level lost to a time bomb gets its time and loses the bomb's flag too: the close
    // must find the level playable again.
    if (board.timeMode) {
        board.SetTimeLeft(std::max(board.TimeLeft(), 0) + kSeconds);
        board.SetTimeBombTimeOver(false);
    } else if (board.TimeBombTimeOver()) {
        board.SetTimeBombTimeOver(false);
        if (board.MoveLeft() <= 0) board.SetMoveLeft(kMoves);
    } else {
        board.SetMoveLeft(std::max(board.MoveLeft(), 0) + kMoves);
    }
    board.state = GameState::WaitUserSwap;
    board.SetSwapLock(false);
    board.findMatchesCauseBySwap = false;
}

std::string Offer(const Board& board) {
    // Appended rather than joined with operator+: GCC 12's -Wrestrict misfires on the latter.
    std::string moves = "+";
    moves.append(std::to_string(kMoves)).append(" moves");
    if (board.timeMode) return std::string("+").append(std::to_string(kSeconds)).append(" seconds");
    if (board.TimeBombTimeOver())
        return board.MoveLeft() <= 0 ? std::string("The bomb is defused, ").append(moves) : "The bomb is defused: play on";
    return moves;
}

bool Lost(const Board& board) {
    if (board.TimeBombTimeOver() || board.deadBoard) return true;
    return board.timeMode ? board.TimeLeft() <= 0 : board.MoveLeft() <= 0;
}

namespace {
void Stop(engine::GameObject* go) {
    for (auto& c : go->components()) {
        engine::DOTween::Kill(c.get());
        if (auto* b = dynamic_cast<engine::Behaviour*>(c.get())) {
            b->StopAllCoroutines();
            b->CancelInvoke();
            b->SetEnabled(false);
        }
    }
    engine::DOTween::Kill(go);
    for (int i = 0; i < go->transform()->childCount(); ++i) Stop(go->transform()->GetChild(i)->gameObject());
}
} // namespace

void Leave(Board* board) {
    if (!board || !board->gameObject()) return;
    Stop(board->gameObject());
}

} // namespace boardrevive
