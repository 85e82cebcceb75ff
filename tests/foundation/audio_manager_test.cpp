/*
 * Drives AudioManager through simulated frames and judges it by what AudioRecorder logged,
 * "oneshot" for sound effects and "play" for the music channel, and by the manager's own public
 * fields. The fixture writes silent WAV files of known length, so whether a request is heard or
 * dropped follows from clip lengths, intervals and the time stepped between calls. Sound tests ask
 * for a clip, wait and ask again; music tests watch the clip, volume and playing state of one
 * AudioSource during fades and jingles.
 */
#include "support/EngineFixture.h"
#include "support/TestMedia.h"

#include "engine/AtomicFile.h"
#include "engine/Resources.h"
#include "engine/SceneBuilder.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/resources/ResMgr.h"

#include <cstdint>

using namespace engine;

namespace {
using testsupport::SilentWav;

class AudioTest : public testsupport::EngineFixture {
protected:
    // Frames of 0.01 s are short against the limits tested, so a wait of 0.05 s lands clearly
    // inside a 0.09 s interval.
    static constexpr float kDt = 0.01f;
    void SetUp() override {
        EngineFixture::SetUp();
        // The clip cache and the recorder are static and outlive a test. Without clearing them,
        // shots from an earlier test would be counted here.
        AudioClip::ClearCache();
        AudioRecorder::Clear();
        for (const char* n : {"sound_button_clicked", "sound_tool_bomb1", "sound_tool_line", "sound_clear_stone", "sound_create",
                              "sound_combo0", "sound_combo1", "sound_combo2", "sound_combo6", "sound_combo7", "sound_magic_same",
                              "sound_collect"})
            Write(std::string("Sound/") + n + ".wav", SilentWav(0.2f));
        // The one long effect: 0.8 s still sounds after a 0.5 s wait and is over after 0.9 s,
        // which the priority test relies on.
        Write("Sound/sound_tool_bomb_line.wav", SilentWav(0.8f));
        Write("Sound/music_menu.wav", SilentWav(3));
        Write("Sound/music_gaming.wav", SilentWav(3));
        Write("Sound/music_fail.wav", SilentWav(1));
        GameObject::Create("ResMgr")->AddComponent<ResMgr>();
        audio_ = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        Step(1, kDt);  // Start builds the preset table
    }
    void TearDown() override {
        AudioClip::ClearCache();
        EngineFixture::TearDown();
    }
    void Write(const std::string& rel, const std::string& bytes) { WriteResource(rel, bytes); }
    // Counts the shots of a clip since SetUp, so expected numbers add up over a test. The recorder
    // knows clips by file name, without the "Sound/" folder used in requests.
    static int Shots(const std::string& clip) {
        int n = 0;
        for (auto& e : AudioRecorder::Of("oneshot")) n += e.clip == clip;
        return n;
    }
    void Wait(float s) { StepSeconds(s, kDt); }
    AudioManager* audio_ = nullptr;
};
} // namespace

// The second request comes 0.05 s after the first, inside the 0.09 s interval, and is dropped. The
// third comes at 0.10 s and is heard, which also shows that a dropped request does not restart the
// interval: counted from the second, only 0.05 s would have passed.
TEST_F(AudioTest, FirstPlayIsHeardAndTheIntervalDropsQuickRepeats) {
    audio_->PlaySoundButtonClick();
    EXPECT_EQ(Shots("sound_button_clicked"), 1);
    ASSERT_TRUE(audio_->dictAudioRuntimeDatas.count("Sound/sound_button_clicked"));
    auto& rec = audio_->dictAudioRuntimeDatas["Sound/sound_button_clicked"];
    EXPECT_FLOAT_EQ(rec.playInterval, 0.09f);
    EXPECT_NEAR(rec.clipLength, 0.2f, 1e-3f);
    Wait(0.05f);
    audio_->PlaySoundButtonClick();
    EXPECT_EQ(Shots("sound_button_clicked"), 1);
    Wait(0.05f);
    audio_->PlaySoundButtonClick();
    EXPECT_EQ(Shots("sound_button_clicked"), 2);
}

// A preset sound counts as just played when the table is built. So sound_magic_same, never heard
// before, is dropped at once and at 0.9 s, and first sounds at about 1.05 s.
TEST_F(AudioTest, PresetRecordsStartAtTheMomentTheTableWasBuilt) {
    EXPECT_TRUE(audio_->inited);
    EXPECT_EQ(audio_->dictAudioRuntimeDatas.size(), 16u);
    audio_->PlaySound("Sound/sound_magic_same");
    Wait(0.9f);
    audio_->PlaySound("Sound/sound_magic_same");
    EXPECT_EQ(Shots("sound_magic_same"), 0);
    Wait(0.15f);
    audio_->PlaySound("Sound/sound_magic_same");
    EXPECT_EQ(Shots("sound_magic_same"), 1);
}

TEST_F(AudioTest, PrioritySoundKeepsItsDependantsSilentWhileItSounds) {
    Wait(1);  // past every preset interval
    audio_->PlaySound("Sound/sound_tool_bomb_line");
    ASSERT_EQ(Shots("sound_tool_bomb_line"), 1);
    // The order matters: bomb and line come before the combos, so on the second pass they have
    // already started again when the combos are asked for.
    struct Case {
        std::string path, clip;
    } dropped[] = {{"Sound/sound_tool_bomb1", "sound_tool_bomb1"},
                   {"Sound/sound_tool_line", "sound_tool_line"},
                   {"Sound/sound_clear_stone", "sound_clear_stone"},
                   {"Sound/sound_combo2", "sound_combo2"},
                   {"Sound/sound_combo0", "sound_combo0"}};
    Wait(0.5f);  // the 0.8 s line blast still sounds
    for (auto& c : dropped) {
        audio_->PlaySound(c.path);
        EXPECT_EQ(Shots(c.clip), 0) << c.path;
    }
    audio_->PlaySound("Sound/sound_collect");  // no priority list
    EXPECT_EQ(Shots("sound_collect"), 1);
    // 0.9 s after the line blast began, its 0.8 s clip is over and no longer holds the others
    // back.
    Wait(0.4f);
    for (auto& c : dropped) {
        audio_->PlaySound(c.path);
        // the combos now wait for the bomb and line sounds that have just started (0.5 s each)
        bool combo = c.clip.rfind("sound_combo", 0) == 0;
        EXPECT_EQ(Shots(c.clip), combo ? 0 : 1) << c.path;
    }
    Wait(0.6f);
    audio_->PlaySound("Sound/sound_combo2");
    EXPECT_EQ(Shots("sound_combo2"), 1);
}

TEST_F(AudioTest, ComboSoundsOnlyForOneToSix) {
    // With the preset intervals over and clips for 0 and 7 on disk, the silence of both numbers
    // can only come from the range check.
    Wait(1);
    audio_->PlaySoundCombo(0);
    audio_->PlaySoundCombo(7);
    EXPECT_EQ(Shots("sound_combo0") + Shots("sound_combo7"), 0);
    audio_->PlaySoundCombo(6);
    EXPECT_EQ(Shots("sound_combo6"), 1);
}

TEST_F(AudioTest, SoundOffDropsRequestsWithoutRecords) {
    audio_->SoundTurnOff();
    EXPECT_FLOAT_EQ(audio_->audioSourceEffectSound->volume(), 0);
    audio_->PlaySound("Sound/sound_collect_new");
    audio_->PlaySoundButtonClick();
    EXPECT_TRUE(AudioRecorder::Of("oneshot").empty());
    // No record is left behind, so a request dropped while sound is off starts no interval for
    // that sound.
    EXPECT_FALSE(audio_->dictAudioRuntimeDatas.count("Sound/sound_button_clicked"));
    audio_->SoundTurnOn();
    EXPECT_FLOAT_EQ(audio_->audioSourceEffectSound->volume(), 1);
}

// Neither request reaches the recorder and the clip length stays 0, so a missing sound has no
// playing time with which to hold others back.
TEST_F(AudioTest, MissingClipPlaysNothingAndBlocksNothing) {
    testsupport::LogCapture log;
    audio_->PlaySound("Sound/not_there");
    audio_->PlaySound("Sound/not_there");
    EXPECT_TRUE(AudioRecorder::Of("oneshot").empty());
    EXPECT_FLOAT_EQ(audio_->dictAudioRuntimeDatas["Sound/not_there"].clipLength, 0);
}

TEST_F(AudioTest, CrossFadeSwitchesTracksAndSkipsTheOneAlreadyPlaying) {
    audio_->PlayBGMMenu();
    Wait(3);
    // Both tracks share this one source. A cross fade therefore lowers the old track, swaps the
    // clip and raises the volume again, and the pointer stays good for the whole test.
    AudioSource* bgm = audio_->audioSourceBGM.get();
    ASSERT_TRUE(bgm->clip);
    EXPECT_EQ(bgm->clip->name, "music_menu");
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_GE(bgm->volume(), 0.98f);
    EXPECT_TRUE(bgm->loop);
    audio_->PlayBGMGame();
    Wait(0.3f);
    EXPECT_LT(bgm->volume(), 0.95f);  // fading out
    EXPECT_EQ(bgm->clip->name, "music_menu");
    Wait(6);
    EXPECT_EQ(bgm->clip->name, "music_gaming");
    EXPECT_GE(bgm->volume(), 0.98f);
    // Compared with a count taken now, so it does not matter how many plays the earlier fades
    // recorded.
    size_t plays = AudioRecorder::Of("play").size();
    audio_->PlayBGMGame();  // already on the channel and playing: nothing
    Wait(1);
    EXPECT_EQ(AudioRecorder::Of("play").size(), plays);
    EXPECT_GE(bgm->volume(), 0.98f);
}

TEST_F(AudioTest, MusicOffLeavesTheChannelUntouched) {
    audio_->BGMTurnOff();
    audio_->PlayBGMMenu();
    Wait(2);
    EXPECT_EQ(audio_->audioSourceBGM->clip, nullptr);
    EXPECT_TRUE(AudioRecorder::Of("play").empty());
}

TEST_F(AudioTest, CrossFadeToAMissingTrackEndsAndTheOldMusicComesBack) {
    testsupport::LogCapture log;
    audio_->PlayBGMMenu();
    Wait(3);
    // Started directly as a coroutine in order to pass a path with no file. The 8 s wait gives it
    // room to fade out, fail to load and bring the old track back up.
    audio_->StartCoroutine(audio_->CrossFadeBGM("Sound/music_none"));
    Wait(8);
    EXPECT_EQ(audio_->audioSourceBGM->clip->name, "music_menu");
    EXPECT_GE(audio_->audioSourceBGM->volume(), 0.98f);
    EXPECT_TRUE(log.Contains("Sound/music_none"));
}

// The jingle goes out as a one-shot, not on the music channel. The channel is stopped but keeps
// its clip, which is what BGMTurnOn resumes at the end.
TEST_F(AudioTest, JingleStopsTheMusicAndKeepsItsTrack) {
    audio_->PlayBGMMenu();
    Wait(3);
    audio_->PlayBGMFail();
    EXPECT_EQ(Shots("music_fail"), 1);
    EXPECT_FALSE(audio_->audioSourceBGM->isPlaying());
    EXPECT_EQ(audio_->audioSourceBGM->clip->name, "music_menu");
    audio_->PlayBGM("Sound/music_fail", true);  // looping jingles are not played
    EXPECT_EQ(Shots("music_fail"), 1);
    audio_->BGMTurnOn();
    EXPECT_TRUE(audio_->audioSourceBGM->isPlaying());
}

TEST_F(AudioTest, TheTrackAJingleStoppedPlaysAgainWhenAskedForUnlessMusicIsOff) {
    audio_->PlayBGMGame();
    Wait(3);
    audio_->PlayBGMFail();
    ASSERT_FALSE(audio_->audioSourceBGM->isPlaying());
    audio_->BGMTurnOff();
    audio_->PlayBGMGame();
    Wait(0.5f);
    EXPECT_FALSE(audio_->audioSourceBGM->isPlaying()) << "music off";
    // Only the flag is cleared here. BGMTurnOn would resume the track by itself and hide whether
    // the next request does it. That request names the clip already on the channel, which must not
    // be skipped because it is not playing.
    audio_->SetBgmOff(false);
    audio_->PlayBGMGame();
    Wait(0.5f);
    EXPECT_TRUE(audio_->audioSourceBGM->isPlaying());
    EXPECT_EQ(audio_->audioSourceBGM->clip->name, "music_gaming");
}

// Requests at 0, 0 and 0.3 s give one shot, and the one at 0.6 s gives the second. At 0.3 s the
// 0.2 s clip has already ended, so the limit is a fixed time and not the clip length.
TEST_F(AudioTest, DestroySoundsAreDroppedForHalfASecond) {
    Wait(1);
    audio_->PlayDestroyStone();
    audio_->PlayDestroyStone();
    EXPECT_EQ(Shots("sound_clear_stone"), 1);
    Wait(0.3f);
    audio_->PlayDestroyStone();
    EXPECT_EQ(Shots("sound_clear_stone"), 1);
    Wait(0.3f);
    audio_->PlayDestroyStone();
    EXPECT_EQ(Shots("sound_clear_stone"), 2);
}

TEST_F(AudioTest, DelayedSoundPlaysAfterItsDelay) {
    audio_->PlaySoundDelay("Sound/sound_collect", 0.3f);
    // Checked at 0.25 s and 0.35 s, about five frames on either side of the 0.3 s delay.
    Wait(0.25f);
    EXPECT_EQ(Shots("sound_collect"), 0);
    Wait(0.1f);
    EXPECT_EQ(Shots("sound_collect"), 1);
}

TEST_F(AudioTest, SecondPlayerRemovesItself) {
    // A Ref turns false once its object is destroyed, where a raw pointer would only dangle. The
    // removal is looked for after one frame.
    Ref<GameObject> second(GameObject::Create("AudioManager2"));
    second->AddComponent<AudioManager>();
    Step(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioManager::Instance, audio_);
}
