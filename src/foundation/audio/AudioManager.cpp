/*
 * Plays music on one channel and effects on another, both found or made in Awake from the paths
 * that Configure read before it. CrossFadeBGM fades the old track out, waits for the new clip and
 * fades back in, while jingles stop the track and sound on the same channel. PlaySound checks a
 * path against dictAudioRuntimeDatas, which Init presets and first plays extend, and drops a
 * request that comes too soon or under a priority sound. The PlayDestroy calls put a half-second
 * gate per path in front of it, kept in soundPlayedList. PlaySoundDelay bypasses both checks.
 */
#include "foundation/audio/AudioManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UIEvent.h"
#include "foundation/resources/ResMgr.h"
#include "foundation/util/Yielders.h"

#include <nlohmann/json.hpp>


namespace {
float Now() { return engine::Time::realtimeSinceStartup(); }

std::shared_ptr<engine::AudioClip> ClipOf(const ResMgr::AssetRef& asset) {
    auto* a = dynamic_cast<engine::AudioClipAsset*>(asset.get());
    return a ? a->clip : nullptr;
}

// The file name without folder and extension, as a clip is named.
std::string FileName(const std::string& path) {
    // The folder goes first, so a dot in a folder name cannot cut the result: "v1.2/theme.ogg"
    // gives "theme", and "Sound/music_menu" gives "music_menu".
    auto slash = path.find_last_of('/');
    std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = n.find_last_of('.');
    return dot == std::string::npos ? n : n.substr(0, dot);
}
} // namespace

AudioRuntimeData::AudioRuntimeData(std::shared_ptr<engine::AudioClip> c, std::string path, float last,
                                   const std::vector<std::string>* priority, float interval, float volume, float length)
    : clip(std::move(c)), clipPath(std::move(path)), clipLength(length), lastedPlayTime(last), playInterval(interval),
      volumeScale(volume) {
    if (priority) listPriorityClip = *priority;
    if (playInterval == 0) playInterval = 0.09f;
    // Reads the member clip, because the parameter c has been moved from by now.
    if (clipLength == -1) clipLength = clip ? clip->length : 0;
}

void AudioManager::Configure(const nlohmann::json& s) {
    bgmOff = s.value("bgmOff", bgmOff);
    soundOff = s.value("soundOff", soundOff);
    bgmPath_ = s.value("audioSourceBGM", bgmPath_);
    effectPath_ = s.value("audioSourceEffectSound", effectPath_);
    crossFadeTimeout = s.value("crossFadeTimeout", crossFadeTimeout);
}

void AudioManager::Awake() {
    // A manager whose claim fails stops here: its channels stay unset, and the playing methods
    // test for that.
    if (!Instance.Claim(this)) return;
    engine::DontDestroyOnLoad(gameObject());
    auto channel = [this](const std::string& path, const char* fallbackName) -> engine::AudioSource* {
        engine::GameObject* g = path.empty() ? nullptr : engine::ResolveObjectPath(gameObject(), path);
        if (!path.empty() && !g) engine::Log::Error("AudioManager: no audio channel at \"", path, "\"");
        if (!g) {
            // no channel set in the scene: the player makes its own
            for (auto& c : gameObject()->children())
                if (c->name() == fallbackName) g = c.get();
            if (!g) g = engine::GameObject::Create(fallbackName, transform());
        }
        auto* src = g->GetComponent<engine::AudioSource>();
        return src ? src : g->AddComponent<engine::AudioSource>();
    };
    audioSourceBGM = engine::Ref<engine::AudioSource>(channel(bgmPath_, "BGM"));
    audioSourceEffectSound = engine::Ref<engine::AudioSource>(channel(effectPath_, "EffectSound"));
    if (audioSourceBGM) audioSourceBGM->loop = true;
    // The switches from Configure act on the channels only now, as the channel references were not
    // set before.
    if (bgmOff) BGMTurnOff();
    if (soundOff) SoundTurnOff();
}

void AudioManager::Start() {
    if (!inited && ResMgr::GetInstance()) {
        Init();
        inited = true;
    }
}

void AudioManager::OnDestroy() {
    Instance.Release(this);
}

void AudioManager::Init() {
    ResMgr* rm = ResMgr::GetInstance();
    float now = Now();
    auto add = [&](const std::string& path, float interval, float length, std::vector<std::string> priority) {
        auto clip = rm ? ClipOf(rm->LoadAssetSync(path, engine::AssetType::AudioClip)) : nullptr;
        // Each preset counts as played at this moment, so its interval and its hold over lower
        // sounds run from here: sound_magic_same first plays more than 1 second after Init.
        dictAudioRuntimeDatas[path] = AudioRuntimeData(clip, path, now, &priority, interval, 1, length);
    };
    const std::string line = "Sound/sound_tool_bomb_line", bomb = "Sound/sound_tool_bomb1", tool = "Sound/sound_tool_line",
                      create = "Sound/sound_create";
    add(line, 0.1f, -1, {});
    // The fixed length of 0.5 replaces the clip's own, so the sounds that list this one are held
    // back for half a second after it, however long its tail is.
    add(bomb, 0.09f, 0.5f, {line});
    add(tool, 0.09f, 0.5f, {line});
    add("Sound/sound_clear_stone", 0.09f, -1, {line});
    add("Sound/sound_combo0", 0.09f, -1, {bomb, tool, line, create});
    add("Sound/sound_combo1", 0.09f, -1, {bomb, tool, line, create});
    for (int i = 2; i <= 7; ++i) add("Sound/sound_combo" + std::to_string(i), 0.09f, -1, {bomb, tool, line});
    add("Sound/sound_collect", 0.09f, -1, {});
    add(create, 0.09f, 0.5f, {});
    add("Sound/sound_magic_same", 1.0f, -1, {});
    add("Sound/sound_magic_hammer", 1.0f, -1, {});
}

// --- switches ---

void AudioManager::BGMTurnOff() {
    bgmOff = true;
    if (audioSourceBGM) audioSourceBGM->Pause();
    engine::Log::Info("goi luc nao");
}

void AudioManager::BGMTurnOn() {
    bgmOff = false;
    if (audioSourceBGM) audioSourceBGM->Play();
}

void AudioManager::SoundTurnOff() {
    soundOff = true;
    // The flag stops new requests in PlaySound; the zero volume also silences what already sounds
    // on the channel.
    if (audioSourceEffectSound) audioSourceEffectSound->SetVolume(0);
}

void AudioManager::SoundTurnOn() {
    soundOff = false;
    if (audioSourceEffectSound) audioSourceEffectSound->SetVolume(1);
}

// --- music ---

void AudioManager::PlayBGMMenu() { StartCoroutine(CrossFadeBGM("Sound/music_menu")); }
void AudioManager::PlayBGMGame() { StartCoroutine(CrossFadeBGM("Sound/music_gaming")); }

// The path is taken by value because the routine keeps it across its waits; a reference to the
// caller's string could dangle.
engine::Routine AudioManager::CrossFadeBGM(std::string path) {
    // The raw pointer serves only up to the first wait. After that audioSourceBGM is tested again
    // before it is used, since the channel may be gone when the routine resumes.
    engine::AudioSource* ch = audioSourceBGM.get();
    if (!ch) co_return;
    if (ch->clip && ch->clip->name == FileName(path)) {
        // A jingle stops the channel but leaves the track on it: asked for again, it plays again
        // (a replayed level would otherwise stay silent).
        if (!bgmOff && !ch->isPlaying()) ch->Play();
        co_return;
    }
    if (bgmOff) co_return;
    if (ch->isPlaying()) {
        while (audioSourceBGM && audioSourceBGM->volume() > 0.02f) {
            // The volume drops by one frame's time per step: at 0.02 s a frame, a fade from 1 to
            // the 0.02 limit takes about 49 steps.
            audioSourceBGM->SetVolume(audioSourceBGM->volume() - engine::Time::deltaTime());
            co_await Yielders::GetWaitForSeconds(0.02f);
        }
    }
    // the listener outlives this routine when the routine is stopped first
    auto result = std::make_shared<std::pair<std::shared_ptr<engine::AudioClip>, bool>>(nullptr, false);
    auto listener = LoadListener::Make(
        [result](const ResMgr::AssetRef& asset) {
            // An asset that is not a clip gives null here but still ends the wait, and is then
            // treated as a failed load.
            result->first = ClipOf(asset);
            result->second = true;
        },
        [result] { result->second = true; });
    if (ResMgr* rm = ResMgr::GetInstance()) {
        rm->LoadAsset(path, listener, engine::AssetType::AudioClip, false);
    } else {
        result->first = engine::AudioClip::Load(path);
        result->second = true;
    }
    // a missing clip, or one that never arrives, ends the wait instead of holding the music for ever
    float waited = 0;
    while (!result->second && waited < crossFadeTimeout) {
        co_await Yielders::GetWaitForSeconds(0.02f);
        waited += 0.02f;
    }
    bool failed = !result->first;
    if (failed) engine::Log::Error("Music ", path, " could not be loaded; the music stays as it was");
    if (!audioSourceBGM) co_return;
    if (!failed) {
        audioSourceBGM->clip = result->first;
        audioSourceBGM->Stop();
        audioSourceBGM->Play();
    }
    // This runs after a failed load too: the old track was only faded, not stopped, and has to be
    // brought back up.
    while (audioSourceBGM && audioSourceBGM->volume() < 0.98f) {
        audioSourceBGM->SetVolume(audioSourceBGM->volume() + engine::Time::deltaTime());
        co_await Yielders::GetWaitForSeconds(0.02f);
    }
}

void AudioManager::PlayBGM(const std::string& path, bool loop) {
    if (loop || bgmOff || !audioSourceBGM) return;
    // Stop leaves the track's clip on the channel and the jingle plays as a one-shot, so
    // CrossFadeBGM can still compare names and start the track again.
    audioSourceBGM->Stop();
    auto clip = engine::AudioClip::Load(path);
    if (!clip) {
        engine::Log::Error("Jingle ", path, " is missing");
        return;
    }
    audioSourceBGM->PlayOneShot(clip);
}

void AudioManager::PlayBGM(const std::string& path) {
    if (!audioSourceBGM) return;
    ResMgr* rm = ResMgr::GetInstance();
    auto clip = rm ? ClipOf(rm->LoadAssetSync(path)) : engine::AudioClip::Load(path);
    audioSourceBGM->clip = clip;
    audioSourceBGM->Stop();
    audioSourceBGM->Play();
}

void AudioManager::PlayBGMFail() { PlayBGM("Sound/music_fail", false); }
void AudioManager::PlayOutOfMove() { PlayBGM("Sound/popup_outofmoves", false); }
void AudioManager::PlayBGMSuccess() { PlayBGM("Sound/music_succ", false); }

// --- sound effects ---

void AudioManager::PlaySound(const std::string& path) {
    if (soundOff) return;
    ResMgr* rm = ResMgr::GetInstance();
    auto clip = rm ? ClipOf(rm->LoadAssetSync(path, engine::AssetType::AudioClip)) : engine::AudioClip::Load(path);
    auto it = dictAudioRuntimeDatas.find(path);
    if (it == dictAudioRuntimeDatas.end()) {
        // A path without a row plays once unconditionally and gets one: interval 0.09, no priority
        // sounds, length from the clip. The time is stored, so the next request meets the checks
        // below.
        dictAudioRuntimeDatas[path] = AudioRuntimeData(clip, path, Now(), nullptr, 0.09f, 1, -1);
        if (clip && audioSourceEffectSound) audioSourceEffectSound->PlayOneShot(clip);
        return;
    }
    AudioRuntimeData& rec = it->second;
    float now = Now();
    // With a last play at 10.00 and an interval of 0.09, a request at 10.05 is dropped and one at
    // 10.10 passes.
    if (!(now > rec.lastedPlayTime + rec.playInterval)) return;
    for (auto& p : rec.listPriorityClip) {
        auto pr = dictAudioRuntimeDatas.find(p);
        // A priority sound holds this one back from its last play until its stored length has run:
        // a bomb played at 10.0 with length 0.5 silences a combo at 10.3 but not at 10.6. One with
        // no row holds nothing back.
        if (pr != dictAudioRuntimeDatas.end() && now < pr->second.lastedPlayTime + pr->second.clipLength) return;
    }
    if (clip && audioSourceEffectSound) audioSourceEffectSound->PlayOneShot(clip, rec.volumeScale);
    // Dropped requests returned earlier, so they never push back the next allowed play.
    rec.lastedPlayTime = now;
}

void AudioManager::PlaySoundCombo(int combo) {
    if (combo >= 1 && combo <= 6) PlaySound("Sound/sound_combo" + std::to_string(combo));
}

void AudioManager::PlaySoundButtonClick() { PlaySound("Sound/sound_button_clicked"); }
void AudioManager::PlaySound_CoolAudio() { PlaySound("Sound/combo_cool"); }
void AudioManager::PlaySound_GoodAudio() { PlaySound("Sound/combo_good"); }
void AudioManager::PlaySound_GreatAudio() { PlaySound("Sound/combo_great"); }
void AudioManager::PlaySound_ExellentAudio() { PlaySound("Sound/combo_Excellent"); }
void AudioManager::PlaySound_PerfectAudio() { PlaySound("Sound/combo_perfect"); }
void AudioManager::PlaySoundAddCoin() { PlaySound("Sound/CoinAdd"); }
void AudioManager::PlaySoundCreate() { PlaySound("Sound/sound_create"); }
void AudioManager::PlaySoundRoad() { PlaySound("Sound/sound_road"); }
void AudioManager::PlaySoundToolBomb() { PlaySound("Sound/sound_tool_bomb1"); }
void AudioManager::PlaySoundShowReward() { PlaySound("Sound/UI_Star_3"); }
void AudioManager::PlaySoundDiaglogOut() { PlaySound("Sound/sound_dialog_out"); }
void AudioManager::PlaySoundNoSwap() { PlaySound("Sound/sound_no_swap"); }
void AudioManager::PlaySoundCollect() { PlaySound("Sound/sound_collect"); }
void AudioManager::PlaySoundBuyMagic() { PlaySound("Sound/sound_buy_magic"); }
void AudioManager::PlaySoundToolSameSame() { PlaySound("Sound/sound_tool_samesame"); }
void AudioManager::PlaySoundStar1() { PlaySound("Sound/sound_star1"); }
void AudioManager::PlaySoundStar2() { PlaySound("Sound/sound_star2"); }
void AudioManager::PlaySoundStar3() { PlaySound("Sound/sound_star3"); }

void AudioManager::PlayDestroy(const std::string& soundPath) { StartCoroutine(PlayDestroySound(soundPath)); }
void AudioManager::PlayDestroyBomb() { PlayDestroy("Sound/sound_tool_bomb1"); }
void AudioManager::PlayDestroyChocolate() { PlayDestroy("Sound/sound_clear_chocolate"); }
void AudioManager::PlayDestroyChocolate2() { PlayDestroy("Sound/sound_clear_chocolate2"); }
void AudioManager::PlayDestroyCoconut() { PlayDestroy("Sound/sound_clear_move_stone"); }
void AudioManager::PlayDestroyStone() { PlayDestroy("Sound/sound_clear_stone"); }
void AudioManager::PlayDestroyEgg() { PlayDestroy("Sound/sound_clear_egg"); }
void AudioManager::PlayDestroyOil() { PlayDestroy("Sound/sound_clear_oil"); }
void AudioManager::PlayDestroyOil2() { PlayDestroy("Sound/sound_clear_oil2"); }
void AudioManager::PlayDestroyLock() { PlayDestroy("Sound/sound_clear_lock"); }

engine::Routine AudioManager::PlayDestroySound(std::string soundPath) {
    // Indexing adds a false entry for a path not seen before, so the first request passes. While
    // the entry is true, further requests for this path end here, and several calls in quick
    // succession make one sound.
    if (soundOff || soundPlayedList[soundPath]) co_return;
    PlaySound(soundPath);
    soundPlayedList[soundPath] = true;
    float sum = 0;
    while (sum < 0.5f) {
        co_await Yielders::EndOfFrame();
        sum += engine::Time::deltaTime();
    }
    soundPlayedList[soundPath] = false;
}

void AudioManager::PlaySoundDelay(const std::string& path, float delay) { StartCoroutine(PlaySoundAfterTime(path, delay)); }

engine::Routine AudioManager::PlaySoundAfterTime(std::string path, float delay) {
    // Loaded before the wait, so that loading does not add to the delay.
    auto clip = engine::AudioClip::Load(path);
    float sum = 0;
    while (sum < delay) {
        co_await Yielders::EndOfFrame();
        sum += engine::Time::deltaTime();
    }
    // Goes to the channel directly: no interval, no priority test and no new play time in the
    // table. After SoundTurnOff, the channel's zero volume is what keeps this quiet.
    if (clip && audioSourceEffectSound) audioSourceEffectSound->PlayOneShot(clip);
}

ENGINE_REGISTER_COMPONENT(AudioManager)
