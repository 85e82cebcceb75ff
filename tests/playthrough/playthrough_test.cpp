// The whole game played through on the headless engine, as a player plays it: taps and keys
// through the engine's input queue, the bot's moves on the board, game time stepped. Each
// play-through ends by reading the save file with the game's own reader.
#include "support/PlaythroughFixture.h"

using namespace testsupport;

namespace {

class PlaythroughTest : public PlaythroughFixture {};

TEST_F(PlaythroughTest, FirstLaunchGoesStraightIntoLevelOneAndItsWinIsKept) { playthroughs::FirstLaunch(*this); }

TEST_F(PlaythroughTest, ALaterLaunchGoesThroughTheMapAndAPreLevelBoosterToTheNextLevelsPanel) { playthroughs::LaterLaunch(*this); }

TEST_F(PlaythroughTest, ALossRevivedForCoinsLostAgainFailsAndIsPlayedAgain) { playthroughs::LossRevivedThenFailed(*this); }

TEST_F(PlaythroughTest, HomeFromThePauseOnANewDayOpensTheDailyReward) { playthroughs::PauseHomeOnANewDay(*this); }

TEST_F(PlaythroughTest, TheFirstWorldsLastLevelWonOpensTheSecondWorldWithItsChests) { playthroughs::IntoTheSecondWorld(*this); }

TEST_F(PlaythroughTest, TheGameKilledInTheMiddleOfALevelLosesNothingItBooked) {
    playthroughs::KilledMidLevel(*this, playthroughs::RunningTestName());
}

} // namespace
