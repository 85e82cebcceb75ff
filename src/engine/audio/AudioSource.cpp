/*
 * Sends each channel's requests to the current device under the channel's instance id and writes
 * most of them to the recorder as well. The device reports nothing back, so position and end of
 * play are worked out from the clock: Play notes the start, Pause the moment of pausing, and
 * UnPause moves the start on. The device is one for the process, while the recorded list belongs
 * to the current engine.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Engine.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
// Not owned: whoever sets it must set null, which brings back the silent device, before destroying
// it.
AudioDevice* g_device = nullptr;

// Plays nothing: the recorder already has the request.
class SilentDevice : public AudioDevice {
public:
    void Play(uint64_t, const AudioClip&, float, bool) override {}
    void PlayOneShot(uint64_t, const AudioClip&, float) override {}
    void Stop(uint64_t) override {}
    void Pause(uint64_t) override {}
    void Resume(uint64_t) override {}
    void SetVolume(uint64_t, float) override {}
};

double Now() { return Time::realtimeSinceStartup(); }
} // namespace

AudioDevice& AudioDevice::Current() {
    static SilentDevice silent;
    return g_device ? *g_device : silent;
}
void AudioDevice::SetCurrent(AudioDevice* d) { g_device = d; }

namespace {
// What an engine was asked to play.
struct PlayedSounds {
    std::vector<AudioRecorder::Entry> entries;
};
} // namespace

std::vector<AudioRecorder::Entry>& AudioRecorder::Entries() { return CurrentState<PlayedSounds>().entries; }
void AudioRecorder::Record(Entry e) {
    auto& list = Entries();
    // a long session keeps only the recent requests
    if (list.size() > 4096) list.erase(list.begin(), list.begin() + 2048);
    e.time = static_cast<float>(Now());
    list.push_back(std::move(e));
}
void AudioRecorder::Clear() { Entries().clear(); }
std::vector<AudioRecorder::Entry> AudioRecorder::Of(const std::string& kind) {
    std::vector<Entry> out;
    for (auto& e : Entries())
        if (e.kind == kind) out.push_back(e);
    return out;
}

// Settings that are absent keep their present value. Nothing is sent to the device, so a sound
// already playing is not changed.
void AudioSource::Configure(const nlohmann::json& s) {
    if (s.contains("clip") && s["clip"].is_string()) clip = AudioClip::Load(s["clip"].get<std::string>());
    loop = s.value("loop", loop);
    playOnAwake = s.value("playOnAwake", playOnAwake);
    mute = s.value("mute", mute);
    volume_ = std::clamp(s.value("volume", volume_), 0.0f, 1.0f);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // playing_ stays true during a pause, so paused sounds are stopped here too. No entry is
    // recorded, unlike in Stop.
    if (playing_) {
        AudioDevice::Current().Stop(GetInstanceID());
        playing_ = false;
        paused_ = false;
    }
}

void AudioSource::OnDestroy() { AudioDevice::Current().Stop(GetInstanceID()); }

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    // A muted channel sends 0 while volume_ and the record keep the real value. Changing `mute`
    // itself sends nothing; the next request with a volume carries it.
    AudioDevice::Current().SetVolume(GetInstanceID(), mute ? 0 : volume_);
    AudioRecorder::Record({"volume", clip ? clip->name : "", volume_, loop, GetInstanceID(), 0});
}

void AudioSource::Play() {
    if (!clip) {
        // a channel without a clip stops and plays nothing
        if (playing_) AudioDevice::Current().Stop(GetInstanceID());
        playing_ = false;
        return;
    }
    AudioDevice::Current().Play(GetInstanceID(), *clip, mute ? 0 : volume_, loop);
    AudioRecorder::Record({"play", clip->name, volume_, loop, GetInstanceID(), 0});
    playing_ = true;
    paused_ = false;
    // time() and isPlaying() go by what the device was told, so a later change of `loop` counts
    // only from the next Play.
    loopWhenStarted_ = loop;
    startedAt_ = Now();
}

void AudioSource::Stop() {
    AudioDevice::Current().Stop(GetInstanceID());
    AudioRecorder::Record({"stop", clip ? clip->name : "", volume_, loop, GetInstanceID(), 0});
    playing_ = false;
    paused_ = false;
}

void AudioSource::Pause() {
    // A second Pause would overwrite pausedAt_, and the time between the two would count as
    // played.
    if (!playing_ || paused_) return;
    AudioDevice::Current().Pause(GetInstanceID());
    AudioRecorder::Record({"pause", clip ? clip->name : "", volume_, loop, GetInstanceID(), 0});
    paused_ = true;
    pausedAt_ = Now();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    AudioDevice::Current().Resume(GetInstanceID());
    AudioRecorder::Record({"resume", clip ? clip->name : "", volume_, loop, GetInstanceID(), 0});
    // Started at 10, paused at 12 and resumed at 20, the start moves to 18, so at 21 time() gives
    // 3.
    startedAt_ += Now() - pausedAt_;
    paused_ = false;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float scale) {
    if (!c) return;
    // Here the record holds the volume as sent, with mute and scale in it: 0.5 at scale 0.5 is
    // 0.25. playing_ is left alone, so one-shots do not show in isPlaying().
    float v = (mute ? 0 : volume_) * scale;
    AudioDevice::Current().PlayOneShot(GetInstanceID(), *c, v);
    AudioRecorder::Record({"oneshot", c->name, v, false, GetInstanceID(), 0});
}

float AudioSource::time() const {
    if (!playing_ || !clip) return 0;
    double t = (paused_ ? pausedAt_ : Now()) - startedAt_;
    // A 2 second loop is at 1 after 5 seconds. The length check matters because fmod by zero gives
    // NaN.
    if (loopWhenStarted_ && clip->length > 0) t = std::fmod(t, static_cast<double>(clip->length));
    return static_cast<float>(t);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || !clip) return false;
    if (loopWhenStarted_) return true;
    // playing_ is not cleared when a clip runs out; this comparison alone tells that it has ended.
    return Now() - startedAt_ < static_cast<double>(clip->length);
}

} // namespace engine
