#pragma once
// A player stand-in for the headless board: it lists the swaps the board would take now, plays
// one through the real input path (press on the piece, drag past the threshold, release), and
// waits, frame by frame, for the board to be still again.
#include <functional>
#include <random>
#include <string>
#include <vector>

class Board;
class Item;

namespace testsupport {

struct BotSwap {
    Item* piece = nullptr;
    int dRow = 0, dCol = 0;  // toward the partner
};

class BoardBot {
public:
    // `step` advances the engine by one frame.
    BoardBot(Board& board, std::function<void()> step, float frameSeconds);

    // The swaps the gesture would accept now (both pieces free, no wall on the dragged piece's side).
    std::vector<BotSwap> LegalSwaps() const;
    // Presses on the piece, drags one cell toward the partner and releases, through Input.
    void Play(const BotSwap& swap);
    // Steps frames until the board is still or `seconds` of game time have passed; true when still.
    bool WaitStill(float seconds);
    // Steps frames until no cascade or blast runs, nothing falls, is destroyed or flies and the
    // swap lock is free (landing re-scans may still wait); true when so.
    bool WaitQuiet(float seconds);
    // Whether the board takes a swap now (state, moves, open targets).
    bool TakesInput() const;
    // One line on what keeps the board busy, for failure messages.
    std::string Describe() const;

    // Plays up to `swaps` random legal swaps, each once the board is quiet, and every tenth and the
    // last once it is still; returns an empty string, or what froze.
    std::string PlayRandom(int swaps, uint32_t seed, float stillBound = 30);
    int played = 0;

private:
    Board& board_;
    std::function<void()> step_;
    float frame_;
};

} // namespace testsupport
