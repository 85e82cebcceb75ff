#pragma once
// The play-throughs of the whole game, each written once and run both on the headless engine
// (tests/playthrough) and in the real window (tests/playthrough_window). Each ends on the screen
// the player last saw and checks the record in the save file with the game's own reader; the
// window's tests then check that screen's pixels.
#include "support/Playthrough.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// What a play-through needs of the test it runs in.
class GameRun {
public:
    virtual ~GameRun() = default;
    virtual Playthrough& play() = 0;
    virtual const std::filesystem::path& data() = 0;
    // The game started: its start screen.
    virtual void Launch() = 0;
    // The game started anew over the same data folder (a new engine; what a run kept in memory
    // is gone).
    virtual void Relaunch() = 0;
    // A resource file read before the shipped ones.
    virtual void WriteResource(const std::string& path, const std::string& bytes) = 0;
    // How the game's own program is started on the test's data folder, to end by itself.
    virtual std::vector<std::string> GameProgramArgs() { return {"--headless", "--frames", "90"}; }
};

namespace playthroughs {

// The very first launch: straight into level 1 (its tutorial swap), the bot's win, the win
// panel's next button, the map with level 2 current and its pre-level panel.
void FirstLaunch(GameRun& g);
// A later launch with levels 1-29 won: the start screen's button, the map's pages swiped to level
// 30, a pre-level line breaker picked, the win, level 31's pre-level panel.
void LaterLaunch(GameRun& g);
// A level of two moves: out of moves, a coin revive, out of moves again, closed to the failed
// panel, replayed from the pre-level panel over the board.
void LossRevivedThenFailed(GameRun& g);
// A level left from the pause panel's home button after midnight: the map opens the day's reward,
// which is collected.
void PauseHomeOnANewDay(GameRun& g);

// The last level of the first world (300) won: the win panel's next button opens the map on
// the second world's first page, with level 301's pre-level panel; back on the world view, the
// second world's card is the one shown and open, the level chest points at 320, and the save
// holds the progress and the new world's chest tasks.
void IntoTheSecondWorld(GameRun& g);

// The game killed in the middle of a level, after it booked a pre-level breaker and a hammer, and
// started again: the game's own program starts on the save the killed run left, then the map
// offers the level with the bookings kept. `test` is the full name of the running test: its
// program is started again as the doomed game, with `childEnv` set in its environment (the
// play-through knows by that which part it plays).
void KilledMidLevel(GameRun& g, const std::string& test);
inline constexpr const char* childEnv = "PLAYTHROUGH_DOOMED_GAME_DATA";
// The name of the running test, for KilledMidLevel.
std::string RunningTestName();

} // namespace playthroughs
} // namespace testsupport
