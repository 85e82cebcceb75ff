// Rasterised pictures kept between runs: an entry is found by the picture's source and raster
// size only, and one that is damaged, cut short or made from another source is never used: it is
// removed, so that the picture is made again.
#include "support/EngineFixture.h"

#include "engine/assets/RasterCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {
const std::string kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2"><rect width="4" height="2"/></svg>)";

std::vector<uint8_t> Pixels(int w, int h, uint8_t seed) {
    std::vector<uint8_t> p(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(seed + i * 7);
    return p;
}

std::string ReadAll(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const std::filesystem::path& f, const std::string& bytes) { std::ofstream(f, std::ios::binary) << bytes; }
} // namespace

TEST(RasterCacheTest, APictureKeptIsReadBackAsItWasByItsSourceAndSize) {
    testsupport::TempFolder tmp;
    RasterCache cache(tmp.path() / "cookie-cascade");
    const auto px = Pixels(4, 2, 3);
    ASSERT_TRUE(cache.Store(kSvg, 4, 2, px.data(), 16));
    EXPECT_TRUE(cache.Has(kSvg, 4, 2));
    std::vector<uint8_t> got;
    ASSERT_TRUE(cache.Load(kSvg, 4, 2, got));
    EXPECT_EQ(got, px);
    // another size or another source is another entry
    EXPECT_FALSE(cache.Load(kSvg, 8, 4, got));
    EXPECT_FALSE(cache.Load(kSvg + " ", 4, 2, got));
    // rows wider than the picture (a surface's pitch) are kept without their padding
    std::vector<uint8_t> padded(2 * 20, 0xEE);
    for (int y = 0; y < 2; ++y) std::copy(px.begin() + y * 16, px.begin() + y * 16 + 16, padded.begin() + y * 20);
    RasterCache other(tmp.path() / "other");
    ASSERT_TRUE(other.Store(kSvg, 4, 2, padded.data(), 20));
    ASSERT_TRUE(other.Load(kSvg, 4, 2, got));
    EXPECT_EQ(got, px);
}

// One byte changed in place; out of range it changes nothing, and the test then fails loudly.
static std::string Flip(std::string b, std::size_t at, int mask) {
    if (at < b.size()) b.replace(at, 1, 1, static_cast<char>(b[at] ^ mask));
    return b;
}

// Each way an entry goes bad: it is not used, it is removed, and a new one can take its place.
TEST(RasterCacheTest, ADamagedOrStaleEntryIsIgnoredRemovedAndMadeAgain) {
    const std::vector<std::pair<const char*, std::function<std::string(std::string)>>> damage = {
        {"a pixel changed", [](std::string b) { return Flip(b, b.size() - 3, 0x20); }},
        {"cut short", [](std::string b) { return b.substr(0, b.size() - 5); }},
        {"only the header", [](std::string b) { return b.substr(0, 48); }},
        {"bytes after the pixels", [](std::string b) { return b + "x"; }},
        {"a header of nothing", [](std::string) { return std::string(); }},
        {"another file format", [](std::string b) { return Flip(b, 0, 'P' ^ b.front()); }},
        {"a raster of another size under this name", [](std::string b) { return Flip(b, 12, 8 ^ b.at(12)); }},
        {"made from another source (stale)", [](std::string b) { return Flip(b, 24, 1); }},
    };
    for (auto& [what, spoil] : damage) {
        SCOPED_TRACE(what);
        testsupport::TempFolder tmp;
        testsupport::LogCapture log;
        RasterCache cache(tmp.path());
        const auto px = Pixels(4, 2, 9);
        ASSERT_TRUE(cache.Store(kSvg, 4, 2, px.data(), 16));
        const auto file = cache.EntryPath(kSvg, 4, 2);
        WriteAll(file, spoil(ReadAll(file)));
        std::vector<uint8_t> got{1, 2, 3};
        EXPECT_FALSE(cache.Load(kSvg, 4, 2, got));
        EXPECT_TRUE(got.empty());
        EXPECT_FALSE(std::filesystem::exists(file)) << "a bad entry is removed";
        // made again: the new one is good
        const auto fresh = Pixels(4, 2, 40);
        ASSERT_TRUE(cache.Store(kSvg, 4, 2, fresh.data(), 16));
        ASSERT_TRUE(cache.Load(kSvg, 4, 2, got));
        EXPECT_EQ(got, fresh);
    }
}

TEST(RasterCacheTest, TheFolderIsTheUsersCacheFolder) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const std::string keep = xdg ? xdg : "";
    setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
    EXPECT_EQ(RasterCache::DefaultFolder(), std::filesystem::path("/somewhere/cache/cookie-cascade"));
    unsetenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(RasterCache::DefaultFolder(), std::filesystem::path(home) / ".cache" / "cookie-cascade");
    }
    if (xdg) setenv("XDG_CACHE_HOME", keep.c_str(), 1);
}

TEST(RasterCacheTest, WithoutAFolderNothingIsKept) {
    RasterCache none{std::filesystem::path()};
    const auto px = Pixels(4, 2, 1);
    EXPECT_FALSE(none.Store(kSvg, 4, 2, px.data(), 16));
    std::vector<uint8_t> got;
    EXPECT_FALSE(none.Load(kSvg, 4, 2, got));
}
