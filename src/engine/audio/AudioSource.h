#pragma once
// An audio channel on a scene object: one clip played, looped, paused or stopped, plus one-shot
// sounds over it, all at the channel's volume. The headless device plays nothing and records every
// request, so tests can see what would have sounded.
#include "engine/Behaviour.h"
#include "engine/audio/AudioClip.h"

#include <vector>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(uint64_t source, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void PlayOneShot(uint64_t source, const AudioClip& clip, float volume) = 0;
    virtual void Stop(uint64_t source) = 0;
    virtual void Pause(uint64_t source) = 0;
    virtual void Resume(uint64_t source) = 0;
    virtual void SetVolume(uint64_t source, float volume) = 0;

    // The backend's device, or the recorder when none is set.
    static AudioDevice& Current();
    static void SetCurrent(AudioDevice* device);
};

// Keeps every request (also under a real device, which reports to it).
class AudioRecorder {
public:
    struct Entry {
        std::string kind;  // "play", "oneshot", "stop", "pause", "resume", "volume"
        std::string clip;
        float volume = 0;
        bool loop = false;
        uint64_t source = 0;
        float time = 0;  // real seconds since start-up
    };
    static std::vector<Entry>& Entries();
    static void Record(Entry e);
    static void Clear();
    // Entries of one kind, in order.
    static std::vector<Entry> Of(const std::string& kind);
};

class AudioSource : public CloneableBehaviour<AudioSource> {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    float volume() const { return volume_; }
    void SetVolume(float v);

    void Configure(const nlohmann::json& settings) override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    // Playing, and for a clip that does not loop, not yet at its end.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

private:
    float volume_ = 1;
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;
    double pausedAt_ = 0;
    bool loopWhenStarted_ = false;
};

} // namespace engine
