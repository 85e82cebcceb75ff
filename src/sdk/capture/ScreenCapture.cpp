/*
 * Moves pictures between the screen, PNG bytes and RGBA pixels. CaptureScreen copies a frame from
 * the replaceable source or else from the engine's backend. DecodePicture first reads the size
 * from the header with HeaderSize, so an oversized picture is refused before memory is spent on
 * its pixels, and then lets SDL_image decode it. Without SDL_image, encoding and decoding keep
 * their signatures but report failure.
 */
#include "sdk/capture/ScreenCapture.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#ifdef SDK_HAS_SDL_IMAGE
#include <SDL.h>
#include <SDL_image.h>
#endif

namespace sdk::capture {
namespace {

std::function<bool(Image&)>& Source() {
    static std::function<bool(Image&)> source;
    return source;
}

// The bytes 00 00 02 1c give 2 * 256 + 28 = 540.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

enum class Format { Unknown, Png, Jpeg };

// Width and height from the picture's header, without decoding it.
Format HeaderSize(std::span<const uint8_t> b, uint32_t& w, uint32_t& h) {
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A PNG starts with its 8-byte signature, then the IHDR chunk: length at 8, name at 12, width
    // at 16, height at 20. Hence at least 24 bytes are needed.
    if (b.size() >= 24 && std::equal(kPng, kPng + 8, b.begin()) && b[12] == 'I' && b[13] == 'H' && b[14] == 'D' &&
        b[15] == 'R') {
        w = BigEndian32(&b[16]);
        h = BigEndian32(&b[20]);
        return Format::Png;
    }
    // After the two-byte start marker a JPEG is a chain of segments, each 0xff, a marker and a
    // big-endian length. The walk skips from one to the next until it meets a frame header.
    if (b.size() >= 4 && b[0] == 0xff && b[1] == 0xd8) {
        size_t i = 2;
        while (i + 4 <= b.size()) {
            if (b[i] != 0xff) return Format::Unknown;
            uint8_t marker = b[i + 1];
            if (marker == 0xff) {  // fill byte
                ++i;
                continue;
            }
            size_t len = (size_t{b[i + 2]} << 8) | b[i + 3];
            // c0 to cf are frame headers except c4, c8 and cc, which carry no picture size.
            bool sof = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
            if (sof) {
                if (i + 9 > b.size()) return Format::Unknown;
                // A JPEG frame header has the height before the width, after the length and one
                // precision byte.
                h = (uint32_t{b[i + 5]} << 8) | b[i + 6];
                w = (uint32_t{b[i + 7]} << 8) | b[i + 8];
                return Format::Jpeg;
            }
            // The length counts its own two bytes, so less than 2 is malformed. A segment at 2
            // with length 16 leads to the next at 2 + 2 + 16 = 20.
            if (len < 2) return Format::Unknown;
            i += 2 + len;
        }
    }
    return Format::Unknown;
}

} // namespace

std::string Describe(const Image& image) {
    return "Image " + std::to_string(image.width) + "x" + std::to_string(image.height) + " RGBA";
}

void SetFrameSource(std::function<bool(Image&)> source) { Source() = std::move(source); }

std::optional<Image> CaptureScreen() {
    Image image;
    bool ok = false;
    // An empty function counts as no source, which is how SetFrameSource goes back to the backend.
    if (Source()) {
        ok = Source()(image);
    } else if (engine::Engine* e = engine::Engine::Current()) {
        ok = e->backend().ReadLastFrame(image);
    }
    // Callers can rely on exactly width * height * 4 bytes: a 540x960 frame must hold 2073600.
    if (!ok || image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return std::nullopt;
    return image;
}

#ifdef SDK_HAS_SDL_IMAGE

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> out;
    // The surface below reads height rows of width * 4 bytes straight from the vector, so a
    // shorter buffer would be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        engine::Log::Error("Cannot encode a picture of ", image.width, "x", image.height, " with ", image.rgba.size(),
                           " bytes as PNG");
        return out;
    }
    // The surface borrows the pixels without copying them, so `image` must stay alive until
    // SDL_FreeSurface, which leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        engine::Log::Error("Cannot encode the picture as PNG: ", SDL_GetError());
        return out;
    }
    // Written into a stream that appends to `out`.
    SDL_RWops* rw = SDL_AllocRW();
    if (rw) {
        rw->hidden.unknown.data1 = &out;
        rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t num) -> size_t {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
            const auto* p = static_cast<const uint8_t*>(data);
            v->insert(v->end(), p, p + size * num);
            return num;
        };
        // The stream only grows, so size and seek both answer with the length of `out`, and reads
        // give nothing.
        rw->size = [](SDL_RWops* ctx) -> Sint64 {
            return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
        };
        rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
            return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->close = [](SDL_RWops* ctx) -> int {
            SDL_FreeRW(ctx);
            return 0;
        };
    }
    // The last argument makes SDL_image close the stream, which runs the close callback above and
    // frees `rw`; freeing it here as well would be a double free.
    bool ok = rw && IMG_SavePNG_RW(s, rw, 1) == 0;
    if (!ok) {
        engine::Log::Error("Cannot encode the picture as PNG: ", IMG_GetError());
        // Bytes written before the failure are thrown away, so an empty result is the sign of an
        // error.
        out.clear();
    }
    SDL_FreeSurface(s);
    return out;
}

std::optional<Image> DecodePicture(std::span<const uint8_t> bytes, const PictureLimits& limits, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<Image> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    uint32_t w = 0, h = 0;
    Format format = HeaderSize(bytes, w, h);
    if (format == Format::Unknown) return fail("not a PNG or JPEG picture");
    if (w == 0 || h == 0) return fail("the picture has no pixels");
    if (w > static_cast<uint32_t>(limits.maxWidth) || h > static_cast<uint32_t>(limits.maxHeight))
        return fail("the picture is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " +
                    std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight));
    // The stream reads the caller's bytes in place; closing it does not free them.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return fail(SDL_GetError());
    // The loader follows the format found in the header, so the decoder is the one whose size
    // fields were checked.
    SDL_Surface* loaded = format == Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return fail(std::string("the picture does not decode: ") + IMG_GetError());
    // Whatever the picture's own layout, palette or grey included, this gives bytes in R, G, B, A
    // order. The source surface is freed before the result is tested, so neither path leaks it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return fail(SDL_GetError());
    // The decoder must agree with the header that was checked.
    if (rgba->w <= 0 || rgba->h <= 0 || rgba->w > limits.maxWidth || rgba->h > limits.maxHeight) {
        SDL_FreeSurface(rgba);
        return fail("the picture's pixels do not match its header");
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because the surface's pitch may include padding after the
        // pixels, while the image is packed at width * 4.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        std::copy(row, row + static_cast<size_t>(rgba->w) * 4, image.rgba.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

#else

std::vector<uint8_t> EncodePng(const Image&) {
    engine::Log::Error("This build has no PNG encoder (SDL_image)");
    return {};
}

// Fills `why` as the real decoder does, so callers need no separate case for such a build.
std::optional<Image> DecodePicture(std::span<const uint8_t>, const PictureLimits&, std::string* why) {
    if (why) *why = "this build has no picture decoder (SDL_image)";
    return std::nullopt;
}

#endif

} // namespace sdk::capture
