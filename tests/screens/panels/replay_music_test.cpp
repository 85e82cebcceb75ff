// The level's music after a loss: the failed panel's jingle stops the music channel, and the level
// replayed from that panel plays its music again.
#include "screens/panels/PlayPanelsFixture.h"

#include "engine/audio/AudioSource.h"
#include "foundation/audio/AudioManager.h"
#include "screens/panels/UIFailed.h"
#include "screens/panels/UILevelInfo.h"
#include "screens/panels/UIOutOfMove.h"

using namespace screenstest;

namespace {

class ReplayMusicTest : public PlayPanelsFixture {
protected:
    static engine::AudioSource* Music() {
        return AudioManager::Instance ? AudioManager::Instance->audioSourceBGM.get() : nullptr;
    }
    // The music channel plays the level's track.
    static bool LevelMusicPlays() {
        engine::AudioSource* m = Music();
        return m && m->clip && m->clip->name == "music_gaming" && m->isPlaying();
    }
    static int Plays(const std::string& clip, bool oneShot) {
        int n = 0;
        for (auto& e : engine::AudioRecorder::Of(oneShot ? "oneshot" : "play")) n += e.clip == clip;
        return n;
    }
};

TEST_F(ReplayMusicTest, TheReplayedLevelPlaysItsMusicAfterTheFailedJingle) {
    PlayLevel(2, 9);
    StepSeconds(2.0f);  // the cross-fade to the level's track
    ASSERT_TRUE(LevelMusicPlays());
    const int levelPlays = Plays("music_gaming", false);

    // Out of moves: the board opens the out-of-moves panel; closed without a revive, the failed panel.
    board->SetMoveLeft(0);
    UIOutOfMove* out = PanelOf<UIOutOfMove>();
    ASSERT_NE(out, nullptr);
    for (int i = 0; i < 600 && out->phase() != UIOutOfMove::Phase::Open; ++i) Step(1);
    ASSERT_EQ(out->phase(), UIOutOfMove::Phase::Open);
    out->btnClose->Press();
    StepSeconds(1.5f);
    UIFailed* failed = PanelOf<UIFailed>();
    ASSERT_TRUE(failed && failed->gameObject()->activeSelf());
    EXPECT_EQ(Plays("music_fail", true), 1) << "the failed panel's jingle";
    EXPECT_FALSE(Music()->isPlaying()) << "the jingle stopped the music";
    EXPECT_EQ(Music()->clip->name, "music_gaming") << "and left the level's track on the channel";

    // Replay: the pre-level panel over the board, its play button, the level again.
    const uint64_t firstBoard = board->GetInstanceID();
    failed->btnReplay->Press();
    Step(2);
    engine::GameObject* info = Panel(UIType::LevelInfo);
    ASSERT_NE(info, nullptr);
    info->GetComponent<UILevelInfo>()->btnPlay->Press();
    StepSeconds(5.0f);
    ASSERT_TRUE(Board::Instance);
    EXPECT_NE(Board::Instance->GetInstanceID(), firstBoard) << "a fresh board (its address may be the old one's)";
    EXPECT_TRUE(LevelMusicPlays()) << "the replayed level has its music";
    EXPECT_EQ(Plays("music_gaming", false), levelPlays + 1);
}

} // namespace
