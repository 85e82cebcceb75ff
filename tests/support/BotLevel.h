#pragma once
// One shipped level played to its end by the bot on a headless engine of its own: the play scene
// opens as the game opens it, stand-ins answer for the in-level screens the scene lacks, and the
// bot plays at a fixed step of game time, as fast as it computes. botplay and the benchmarks use it.
#include "support/BoardBot.h"

#include <cstdint>
#include <string>

namespace testsupport {

struct BotLevelRun {
    bool opened = false;
    std::string openError;  // the level reader's error when the level did not open
    BotRun run;
    long wallMs = 0;
    int winShown = -1;  // times the win panel opened (when the stand-in took the win panel's place)
};

// The engine is made here and gone on return; `frame` is the fixed step in game seconds.
BotLevelRun PlayShippedLevel(int level, uint32_t seed, float frame = 1.0f / 30.0f);

// Why a run did not play its level to an end: the level did not open, or the watchdog stopped the
// bot; empty when it was won or lost.
std::string RunFailure(const BotLevelRun& r);

// How a botplay worker ends: its exit code says what its one line reports. Any other end (a
// signal, or an exit code of its own such as a sanitizer's) is a crash.
enum WorkerExit : int { kWorkerPlayed = 0, kWorkerFailed = 3, kWorkerNotLoaded = 4 };
// The line for a worker of `level` that ended with wait status `status` after writing `output`:
// its own line when it ended as it reports, else the crash (or the line it wrote cut short)
// named; `failed` tells whether the run as a whole fails (a failure, a level that did not load,
// a crash).
std::string WorkerLine(int level, int status, const std::string& output, bool& failed);

// The largest of the hand-made levels (1 to 33): the most cells holding a piece at the start, then
// the most moves. The benchmarks keep measuring the same level however many levels the map holds.
int LargestShippedLevel();

} // namespace testsupport
