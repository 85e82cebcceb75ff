#pragma once
// A player stand-in for the headless board. It lists the swaps the board would take now, chooses
// one with the game's own hint searches (or any legal swap), plays it through the real input path
// (press on the piece, drag past the threshold, release), and waits, frame by frame, for the board
// to be still again. PlayLevel goes on until the level is won or lost; a turn that does not
// settle within a bound of game time stops the run with what the board was doing. The test
// helpers and the botplay tool share it.
#include "board/BoardTypes.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

class Board;
class Item;
class Node;

namespace testsupport {

struct BotSwap {
    Item* piece = nullptr;
    int dRow = 0, dCol = 0;  // toward the partner; both 0: a press on a breaker that stands alone
};

// How a played level ended.
struct BotRun {
    enum class End { Win, Loss, Watchdog };
    End end = End::Watchdog;
    int movesUsed = 0;  // moves spent while the level was played (the bonus phase spends the rest)
    int swaps = 0;      // moves the bot played
    int boostersUsed = 0;
    int score = 0;
    int stars = 0;      // by the level's star scores
    float gameSeconds = 0;
    // Watchdog: what kept the board busy; otherwise empty.
    std::string failure;
    // What the bot had to do beside playing (a tutorial step it could not play, ...).
    std::vector<std::string> notes;
};

class BoardBot {
public:
    // `step` advances the engine by one frame of `frameSeconds`.
    BoardBot(Board& board, std::function<void()> step, float frameSeconds);

    // The swaps the gesture would accept now (both pieces free, no wall on the dragged piece's side).
    std::vector<BotSwap> LegalSwaps() const;
    // The move the game's hint searches name now (a rainbow swap, a breaker swapped with a
    // neighbour or pressed where it stands alone, or the swap that lines up three), or else a
    // legal swap drawn from `pick`; false when there is none.
    bool ChooseMove(std::mt19937& pick, BotSwap& out) const;
    // Presses on the piece, drags one cell toward the partner and releases, through Input (a
    // press and release where it stands for a lone breaker).
    void Play(const BotSwap& swap);
    // A press and release on a piece where it stands.
    void Press(Item* piece);
    // Arms one of the player's boosters with its key (1, 2 or 3) and presses a piece it takes, a
    // piece that a target counts when there is one; false, with nothing armed, when the player has
    // no booster, there is no booster bar, or no piece takes the one drawn.
    bool UseBooster(std::mt19937& pick);
    // Steps frames until the board is still or `seconds` of game time have passed; true when still.
    bool WaitStill(float seconds);
    // Steps frames until no cascade or blast runs, nothing falls, is destroyed or flies and the
    // swap lock is free (landing re-scans may still wait); true when so.
    bool WaitQuiet(float seconds);
    // Whether the board takes a swap now (state, moves, open targets).
    bool TakesInput() const;
    // The level was won or lost.
    bool Ended() const;
    // One line on what keeps the board busy: its flags and counters, for failure messages.
    std::string Describe() const;
    // What the tutorial waits for: its step, its cells with their pieces, and what a press at
    // each one picks through the tutorial's camera.
    std::string DescribeTutorial() const;
    // Moves of one tutorial step that the tutorial may leave untaken before the bot stops.
    static constexpr int kTutorialTries = 12;

    // Plays up to `swaps` random legal swaps, each once the board is quiet, and every tenth and the
    // last once it is still; returns an empty string, or what froze.
    std::string PlayRandom(int swaps, uint32_t seed, float stillBound = 30);
    // Plays the level to its end: before each move the board must come to rest within
    // `turnBound` seconds of game time (the watchdog; a board of more cells than 9 x 9 gets as
    // much more as it has cells), and a tutorial must take one of
    // kTutorialTries moves of a step (else the run stops saying what it waits for). While the
    // player has boosters, about one move in six is a booster instead, and a booster tutorial is
    // played with its booster.
    BotRun PlayLevel(uint32_t seed, float turnBound = 120);
    int played = 0;

private:
    // The tutorial's own move when it waits for one; false when it needs nothing of the bot.
    bool PlayTutorial(BotRun& run);
    bool SwapMakesRun(Node* a, Node* b) const;
    // Presses the key of a booster (1 hammer, 2 bomb, 3 same-colour).
    void PressBoosterKey(BoosterType booster);
    // Arms `booster` and presses `piece`; true when the booster went.
    bool ArmAndPress(BoosterType booster, Item* piece);

    Board& board_;
    std::function<void()> step_;
    float frame_;
};

} // namespace testsupport
