#pragma once
// The game's music and sound player: a looping music channel switched by cross-fades and
// interrupted by three jingles, and sound effects by path through a table that keeps a minimum
// interval between two plays of a sound and keeps a sound silent while one of its priority sounds
// still sounds. Music and sound switch off and on separately, for the run only.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"
#include "engine/audio/AudioSource.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class AudioRuntimeData {
public:
    AudioRuntimeData() = default;
    // An interval of 0 becomes 0.09 s; a length of -1 becomes the clip's own length (0 without a clip).
    AudioRuntimeData(std::shared_ptr<engine::AudioClip> clip, std::string clipPath, float lastedPlayTime,
                     const std::vector<std::string>* listPriorityClip, float playInterval, float volumeScale, float clipLength);

    std::shared_ptr<engine::AudioClip> clip;
    std::vector<std::string> listPriorityClip;
    std::string clipPath;
    float clipLength = 0;
    float lastedPlayTime = 0;
    float playInterval = 0.09f;
    float volumeScale = 1;
};

class AudioManager : public engine::Behaviour {
public:
    static inline engine::SingleInstance<AudioManager> Instance;

    engine::Ref<engine::AudioSource> audioSourceBGM;
    engine::Ref<engine::AudioSource> audioSourceEffectSound;
    std::map<std::string, bool> soundPlayedList;
    std::map<std::string, AudioRuntimeData> dictAudioRuntimeDatas;
    bool bgmOff = false;
    bool soundOff = false;
    bool inited = false;
    // A cross-fade gives up waiting for its clip after this many seconds.
    float crossFadeTimeout = 5;

    bool BgmOff() const { return bgmOff; }
    void SetBgmOff(bool v) { bgmOff = v; }
    bool SoundOff() const { return soundOff; }
    void SetSoundOff(bool v) { soundOff = v; }

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void BGMTurnOff();
    void BGMTurnOn();
    void SoundTurnOff();
    void SoundTurnOn();

    void PlayBGMMenu();
    void PlayBGMGame();
    engine::Routine CrossFadeBGM(std::string path);
    void PlayBGM(const std::string& path, bool loop);
    void PlayBGM(const std::string& path);
    void PlayBGMFail();
    void PlayOutOfMove();
    void PlayBGMSuccess();

    void PlaySound(const std::string& path);
    void PlaySoundCombo(int combo);
    void PlaySoundSwitch() {}
    void PlaySoundButtonClick();
    void PlaySound_CoolAudio();
    void PlaySound_GoodAudio();
    void PlaySound_GreatAudio();
    void PlaySound_ExellentAudio();
    void PlaySound_PerfectAudio();
    void PlaySoundAddCoin();
    void PlaySoundCreate();
    void PlaySoundRoad();
    void PlaySoundToolBomb();
    void PlaySoundShowReward();
    void PlaySoundDiaglogOut();
    void PlaySoundNoSwap();
    void PlaySoundCollect();
    void PlaySoundBuyMagic();
    void PlaySoundToolSameSame();
    void PlaySoundStar1();
    void PlaySoundStar2();
    void PlaySoundStar3();

    void PlayDestroy(const std::string& soundPath);
    void PlayDestroyBomb();
    void PlayDestroyChocolate();
    void PlayDestroyChocolate2();
    void PlayDestroyCoconut();
    void PlayDestroyStone();
    void PlayDestroyEgg();
    void PlayDestroyOil();
    void PlayDestroyOil2();
    void PlayDestroyLock();
    engine::Routine PlayDestroySound(std::string soundPath);

    void PlaySoundDelay(const std::string& path, float delay);
    engine::Routine PlaySoundAfterTime(std::string path, float delay);

    // Builds the preset sound table.
    void Init();

private:
    std::string bgmPath_, effectPath_;
};
