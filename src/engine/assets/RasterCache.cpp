/*
 * Maps a source text and a raster size to one file path, and keeps a 48-byte header and tightly
 * packed RGBA rows there. Store packs the rows if needed, checksums them, writes a temp file and
 * renames it into place. Load reads the same path back and reports success only when header,
 * length and checksum agree. Has looks at the file's length alone, so a Load after it can still
 * fail. An object holds just its folder; temp names come from a counter shared by the whole
 * process.
 */
#include "engine/assets/RasterCache.h"

#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {
constexpr char kMagic[8] = {'C', 'C', 'R', 'A', 'S', 'T', 'E', 'R'};
// Load turns down an entry with another number, so a change to the header, the pixel layout or
// Checksum needs a new one here.
constexpr uint32_t kVersion = 1;
constexpr int kMaxSide = 8192;

// What an entry says of itself, before its pixels.
struct Header {
    char magic[8];
    uint32_t version;
    uint32_t width, height;
    // Fills bytes 20 to 23, so that the 64-bit fields start at 24 with no hidden padding; Store
    // writes it as zero.
    uint32_t reserved;
    uint64_t sourceHash, sourceSize;
    uint64_t checksum;  // of the pixels
};
static_assert(sizeof(Header) == 48, "the entry's header is written as it is laid out");

// Call it only after GoodSize: a negative side would turn into a huge size_t. The largest size let
// through, 8192 x 8192, takes 268435456 bytes.
size_t PixelBytes(int width, int height) { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }

bool GoodSize(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

std::atomic<uint64_t> g_tempNumber{0};
} // namespace

// The length goes into the seed, so inputs of different lengths start from different values. Words
// are taken in the machine's own byte order, as the header is.
uint64_t RasterCache::Checksum(const uint8_t* p, size_t n) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        // Multiplying carries changes only towards the high bits; this folds them back into the
        // low half before the next word.
        h ^= h >> 32;
    }
    // The last 0 to 7 bytes: a 3 x 1 picture has 12 bytes, so one whole word and then four single
    // steps.
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

std::filesystem::path RasterCache::DefaultFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "cookie-cascade";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "cookie-cascade";
    return {};
}

RasterCache::RasterCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

uint64_t RasterCache::Hash(std::string_view bytes) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ull;
    return h;
}

std::filesystem::path RasterCache::EntryPath(std::string_view source, int width, int height) const {
    // Any two ints fit: 16 hex digits, two numbers of at most 11 characters and 9 fixed characters
    // make 47 with the closing zero to come.
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.raster", static_cast<unsigned long long>(Hash(source)), width, height);
    return folder_ / name;
}

bool RasterCache::Has(std::string_view source, int width, int height) const {
    if (folder_.empty() || !GoodSize(width, height)) return false;
    std::error_code ec;
    auto size = std::filesystem::file_size(EntryPath(source, width, height), ec);
    // A 2 x 2 picture must be exactly 48 + 16 = 64 bytes long.
    return !ec && size == sizeof(Header) + PixelBytes(width, height);
}

bool RasterCache::Load(std::string_view source, int width, int height, std::vector<uint8_t>& rgba) const {
    if (folder_.empty() || !GoodSize(width, height)) return false;
    const std::filesystem::path file = EntryPath(source, width, height);
    std::ifstream in(file, std::ios::binary);
    // A plain miss logs nothing and leaves `rgba` as it was; a bad entry clears it.
    if (!in) return false;
    const size_t bytes = PixelBytes(width, height);
    Header h{};
    bool good = static_cast<bool>(in.read(reinterpret_cast<char*>(&h), sizeof h));
    good = good && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.version == kVersion &&
           h.width == static_cast<uint32_t>(width) && h.height == static_cast<uint32_t>(height) &&
           h.sourceSize == source.size() && h.sourceHash == Hash(source);
    if (good) {
        // The buffer is sized from the arguments and only once the header matches, so a damaged
        // header never decides how much is allocated.
        rgba.resize(bytes);
        good = static_cast<bool>(in.read(reinterpret_cast<char*>(rgba.data()), static_cast<std::streamsize>(bytes)));
        // nothing after the pixels, and the pixels as they were written
        good = good && in.peek() == std::char_traits<char>::eof() && Checksum(rgba.data(), bytes) == h.checksum;
    }
    if (!good) {
        in.close();
        Log::Warning("Cached picture ", file.string(), " is damaged or stale; it is made again");
        std::error_code ec;
        std::filesystem::remove(file, ec);
        rgba.clear();
    }
    return good;
}

bool RasterCache::Store(std::string_view source, int width, int height, const uint8_t* rgba, size_t pitch) const {
    if (folder_.empty() || !GoodSize(width, height) || pitch < static_cast<size_t>(width) * 4) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path file = EntryPath(source, width, height);
    const size_t row = static_cast<size_t>(width) * 4, bytes = PixelBytes(width, height);
    // rows with gaps between them are packed first; packed ones are written as they are
    std::vector<uint8_t> packed;
    const uint8_t* pixels = rgba;
    // With width 3 and pitch 16, each row gives 12 bytes and skips 4. The checksum below is taken
    // after this, over the same packed bytes that Load will read.
    if (pitch != row) {
        packed.resize(bytes);
        for (int y = 0; y < height; ++y) std::memcpy(packed.data() + row * static_cast<size_t>(y), rgba + pitch * static_cast<size_t>(y), row);
        pixels = packed.data();
    }
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.width = static_cast<uint32_t>(width);
    h.height = static_cast<uint32_t>(height);
    h.sourceHash = Hash(source);
    h.sourceSize = source.size();
    h.checksum = Checksum(pixels, bytes);
    // a temp file of this process and call, renamed over the entry: readers see all or nothing
    std::filesystem::path temp = file;
    // The temp file lies in the entry's own folder because a rename cannot cross file systems.
    temp += ".tmp." + std::to_string(getpid()) + "." + std::to_string(g_tempNumber++);
    bool ok;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ok = out.write(reinterpret_cast<const char*>(&h), sizeof h) &&
             out.write(reinterpret_cast<const char*>(pixels), static_cast<std::streamsize>(bytes));
        // Closing flushes what is still buffered, so a full disk may show only here; the state is
        // checked after it.
        out.close();
        ok = ok && !out.fail();
    }
    if (ok) std::filesystem::rename(temp, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        static std::atomic<bool> told{false};
        // Told once in the process; exchange lets just one of several failing threads through.
        if (!told.exchange(true)) Log::Warning("Cannot keep rasterised pictures in ", folder_.string());
        return false;
    }
    return true;
}

} // namespace engine
