#pragma once
// What the level's panels do to its board: a revive (the out-of-moves panel and the older
// watch-video panel), the test of whether the level is still lost, and leaving the board before a
// replay reads its level again.
#include <string>

class Board;

namespace boardrevive {

constexpr int kMoves = 5;
constexpr int kSeconds = 20;

// Puts the board back into play for the kind of loss it had: a timed level gets 20 s more, a
// time-bomb loss is cleared (with 5 moves more when the moves ran out on the same turn), a moves
// level gets 5 moves more; then the board waits for a swap with swapping unlocked.
void Revive(Board& board);

// What Revive gives this board, in the words the out-of-moves panel offers it with.
std::string Offer(const Board& board);

// The level is lost: a time bomb went off, the board has no move that a reshuffle could make,
// or the level's own limit (its time on a timed level, its moves otherwise) is used up.
bool Lost(const Board& board);

// Stops the board and everything on it where it stands (its sequences, timed calls, tweens and
// frame steps), leaving its picture: nothing of the play left may touch the level model once a
// replay has read it again.
void Leave(Board* board);

} // namespace boardrevive
