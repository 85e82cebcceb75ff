#pragma once
// Rasterised pictures kept between runs, so that a start after the first rasterises nothing: one
// file per picture and raster size in the user cache folder ("$XDG_CACHE_HOME/cookie-cascade",
// else "~/.cache/cookie-cascade"), named by a key of the picture's source text and the size. Each
// file repeats what it was made from (the source's hash and length, the size) and carries a
// checksum of its pixels; an entry that does not match in every point is stale or damaged: it is
// removed and never used, and the caller makes the picture anew.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {

class RasterCache {
public:
    // The user cache folder of the game; empty when neither XDG_CACHE_HOME nor HOME is set.
    static std::filesystem::path DefaultFolder();

    // No folder: nothing is kept (every Load misses, every Store does nothing).
    explicit RasterCache(std::filesystem::path folder = DefaultFolder());

    const std::filesystem::path& folder() const { return folder_; }

    // The RGBA pixels (rows from the top, 4 bytes a pixel) of `source` rasterised at
    // `width` x `height`; false when there is no good entry (a bad one is removed).
    bool Load(std::string_view source, int width, int height, std::vector<uint8_t>& rgba) const;
    // Keeps the pixels (`pitch` bytes a row) for later runs; false when they could not be written.
    // Safe from several threads and processes at once: a file appears whole or not at all.
    bool Store(std::string_view source, int width, int height, const uint8_t* rgba, size_t pitch) const;
    // There is an entry of the right length for it (not read: Load checks it).
    bool Has(std::string_view source, int width, int height) const;
    // Where the entry of `source` at that size lives.
    std::filesystem::path EntryPath(std::string_view source, int width, int height) const;

    // A 64-bit hash of bytes (FNV-1a).
    static uint64_t Hash(std::string_view bytes);
    // A 64-bit checksum of many bytes, eight a step (quicker than Hash; pixels are read with it).
    static uint64_t Checksum(const uint8_t* bytes, size_t n);

private:
    std::filesystem::path folder_;
};

} // namespace engine
