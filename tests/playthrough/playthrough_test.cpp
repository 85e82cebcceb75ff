// The whole game played through on the headless engine, as a player plays it: taps and keys
// through the engine's input queue, the bot's moves on the board, game time stepped. Each
// play-through ends by reading the save file with the game's own reader.
#include "support/PlaythroughFixture.h"
#include "support/Playthroughs.h"

using namespace testsupport;

namespace {

class PlaythroughTest : public PlaythroughFixture, public GameRun {
protected:
    Playthrough& play() override { return PlaythroughFixture::play(); }
    const std::filesystem::path& data() override { return dataFolder(); }
    void Launch() override { PlaythroughFixture::Launch(); }
    void Relaunch() override { PlaythroughFixture::Relaunch(); }
    void WriteResource(const std::string& path, const std::string& bytes) override { EngineFixture::WriteResource(path, bytes); }
};

TEST_F(PlaythroughTest, FirstLaunchGoesStraightIntoLevelOneAndItsWinIsKept) { playthroughs::FirstLaunch(*this); }

TEST_F(PlaythroughTest, ALaterLaunchGoesThroughTheMapAndAPreLevelBoosterToTheNextLevelsPanel) { playthroughs::LaterLaunch(*this); }

TEST_F(PlaythroughTest, ALossRevivedForCoinsLostAgainFailsAndIsPlayedAgain) { playthroughs::LossRevivedThenFailed(*this); }

TEST_F(PlaythroughTest, HomeFromThePauseOnANewDayOpensTheDailyReward) { playthroughs::PauseHomeOnANewDay(*this); }

TEST_F(PlaythroughTest, TheGameKilledInTheMiddleOfALevelLosesNothingItBooked) {
    playthroughs::KilledMidLevel(*this, playthroughs::RunningTestName());
}

} // namespace
