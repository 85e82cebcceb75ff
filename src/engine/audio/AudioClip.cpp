/*
 * Reads the header of a WAV file held in memory and keeps the whole file's bytes beside the format
 * and length found there. Load resolves a path, reads the file and hands it to FromWav, then
 * caches the outcome for the current engine. Clips are shared: each caller with the same path gets
 * the same object until ClearCache.
 */
#include "engine/audio/AudioClip.h"

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <atomic>
#include <cstring>
#include <map>

namespace engine {
namespace {
// Counts for the whole process, unlike the cache, so clips of two engines never share an id. It
// starts at 1, and 0 stays the mark of a clip that FromWav did not make.
std::atomic<uint64_t> g_nextClip{1};

// The engine's clips by path, misses included.
struct ClipCache {
    std::map<std::string, std::shared_ptr<AudioClip>> byPath;
};
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() { return CurrentState<ClipCache>().byPath; }

// The caller makes sure that four bytes are there. The casts to unsigned char keep bytes above 127
// from being sign-extended over the others.
uint32_t Le32(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) | (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24);
}
uint16_t Le16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& name, std::string bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        if (error) *error = why;
        return nullptr;
    };
    // The length is checked first, as compare throws when its start lies past the end.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return fail("not a RIFF WAVE file");
    size_t at = 12;
    int channels = 0, rate = 0, bits = 0;
    uint32_t dataBytes = 0;
    bool haveFmt = false, haveData = false;
    // chunks: each header must fit, and a chunk may not claim more than the file holds
    while (at + 8 <= bytes.size()) {
        uint32_t size = Le32(bytes, at + 4);
        size_t body = at + 8;
        // The loop condition keeps `body` within the file, so the subtraction cannot wrap.
        if (size > bytes.size() - body) return fail("a chunk runs past the end of the file");
        if (bytes.compare(at, 4, "fmt ") == 0) {
            if (size < 16) return fail("short format chunk");
            if (Le16(bytes, body) != 1) return fail("not PCM");
            channels = Le16(bytes, body + 2);
            rate = static_cast<int>(Le32(bytes, body + 4));
            bits = Le16(bytes, body + 14);
            haveFmt = true;
        } else if (bytes.compare(at, 4, "data") == 0) {
            dataBytes = size;
            haveData = true;
        }
        // Chunks are padded to even length: one of 5 bytes is followed by a pad byte, and the next
        // starts 6 after the body.
        at = body + size + (size & 1);
    }
    if (!haveFmt || !haveData) return fail("no format or data chunk");
    // Also guards the divisions below. A rate too big for an int has turned negative and is
    // refused here.
    if (channels <= 0 || rate <= 0 || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) return fail("unsupported format");
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels = channels;
    clip->frequency = rate;
    // 176400 data bytes in 16-bit stereo are 4 bytes a frame, so 44100 frames, which last 1 second
    // at 44100 Hz.
    clip->length = static_cast<float>(dataBytes) / static_cast<float>(channels * (bits / 8)) / static_cast<float>(rate);
    clip->bytes = std::make_shared<const std::string>(std::move(bytes));
    clip->id = g_nextClip++;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    if (auto file = Resources::Resolve(path, {".wav"})) {
        if (auto bytes = ReadWholeFile(*file)) {
            std::string why;
            clip = FromWav(file->stem().string(), std::move(*bytes), &why);
            if (!clip) Log::Error("Sound ", file->string(), " cannot be read: ", why);
        }
    }
    // A null clip is stored too, so a missing or unreadable sound is not looked up or logged again
    // until ClearCache.
    cache[path] = clip;
    return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

} // namespace engine
