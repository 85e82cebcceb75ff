#pragma once
// Sound clips: WAV files under the packed resources ("Sound/sound_button_clicked"). The core reads
// the header for the length; the window backend's mixer decodes the same bytes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    std::string name;  // the file name without folder and extension
    float length = 0;  // seconds
    int frequency = 0;
    int channels = 0;
    std::shared_ptr<const std::string> bytes;
    uint64_t id = 0;

    // From .wav by resource path, cached; nothing when missing or not a readable WAV file.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // From WAV bytes; nothing (and `error` set) when they are not PCM WAV.
    static std::shared_ptr<AudioClip> FromWav(const std::string& name, std::string bytes, std::string* error = nullptr);
    static void ClearCache();
};

} // namespace engine
