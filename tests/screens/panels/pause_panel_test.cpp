// The pause panel's buttons: resume, retry (the board leaves before the level is read again),
// home, music and sound; retry and home do nothing once the level is decided.
#include "screens/panels/PlayPanelsFixture.h"

#include "foundation/audio/AudioManager.h"
#include "screens/panels/UIPause.h"

using namespace screenstest;

namespace {

// The tests here start a level, open the pause panel over its board through one shared helper and
// press its buttons directly. What a press did is then read from outside the panel: the life count
// in the saved data, the board's enabled flag, the panels now open, the active scene or the audio
// flags. Retry and home are tested both on a running level and on one already won, since the
// level's state decides whether they act.
class PausePanelTest : public PlayPanelsFixture {
protected:
    UIPause* OpenPause() {
        UIPause* pause = PanelOf<UIPause>();
        EXPECT_NE(pause, nullptr);
        pause->Show();
        StepSeconds(1.0f);
        return pause;
    }
};

TEST_F(PausePanelTest, ResumeClosesAndTheLevelWasNotStopped) {
    PlayLevel(2, 9);
    UIPause* pause = OpenPause();
    EXPECT_TRUE(pause->isShow);
    // The board stays enabled under the open panel; only the retry below is expected to disable
    // it.
    EXPECT_TRUE(board->enabled());
    pause->btnClose->Press();
    StepSeconds(1.0f);
    EXPECT_FALSE(pause->isShow);
    EXPECT_FALSE(pause->gameObject()->activeSelf());
}

TEST_F(PausePanelTest, RetryTakesALifeLeavesTheBoardAndOpensThePreLevelPanel) {
    PlayLevel(2, 9);
    const int lives = Data().gameData.lifeAmount;
    UIPause* pause = OpenPause();
    // Holds on to the board that is being left, so its enabled flag can still be read after the
    // retry.
    engine::Ref<Board> old(board);
    pause->btnReplay->Press();
    Step(2);
    EXPECT_EQ(Data().gameData.lifeAmount, lives - 1);
    EXPECT_FALSE(old->enabled()) << "the board stopped before the level was read again";
    EXPECT_NE(Panel(UIType::LevelInfo), nullptr);
    // A second life taken here would leave lives - 2.
    pause->btnReplay->Press();  // locked after the first press
    EXPECT_EQ(Data().gameData.lifeAmount, lives - 1);
}

TEST_F(PausePanelTest, HomeGoesToTheMap) {
    PlayLevel(2, 9);
    UIPause* pause = OpenPause();
    pause->btnQuit->Press();
    EXPECT_TRUE(GameDataManager::SceneJumpFromPlayScene);
    StepSeconds(3.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LevelSelect");
}

TEST_F(PausePanelTest, RetryAndHomeDoNothingOnADecidedLevel) {
    PlayLevel(2, 9);
    const int lives = Data().gameData.lifeAmount;
    UIPause* pause = OpenPause();
    // The state is set after the panel opened, so the buttons must check it at the press and not
    // when the panel is shown.
    board->state = GameState::GameWin;
    pause->btnReplay->Press();
    pause->btnQuit->Press();
    Step(2);
    EXPECT_EQ(Data().gameData.lifeAmount, lives);
    EXPECT_EQ(Panel(UIType::LevelInfo), nullptr);
    EXPECT_FALSE(GameDataManager::SceneJumpFromPlayScene);
}

TEST_F(PausePanelTest, MusicAndSoundToggle) {
    PlayLevel(2, 9);
    UIPause* pause = OpenPause();
    AudioManager& audio = *AudioManager::Instance;
    // The starting flags are recorded, not assumed: the first pair of presses must flip both, and
    // the second pair on the same buttons must bring them back.
    const bool music = audio.bgmOff, sound = audio.soundOff;
    pause->btnMusicOn->Press();
    pause->btnSoundOn->Press();
    EXPECT_NE(audio.bgmOff, music);
    EXPECT_NE(audio.soundOff, sound);
    pause->btnMusicOn->Press();
    pause->btnSoundOn->Press();
    EXPECT_EQ(audio.bgmOff, music);
    EXPECT_EQ(audio.soundOff, sound);
}

} // namespace
