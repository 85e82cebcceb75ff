/*
 * Finds pictures by path, reads their size from the SVG tag or the PNG header, and wraps them as
 * sprites. Load goes from the path through Resources to Texture::FromFile, then Create, and keeps
 * the outcome in the current engine's cache. LoadForWorld and LoadForInterface add a step that
 * asks the render device to prepare the texture at the expected scale. Pixels are never decoded
 * here.
 */
#include "engine/render/Sprite.h"

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <map>

namespace engine {
namespace {
// Starts at 1, so the default id 0 marks a texture that was given none.
std::atomic<uint64_t> g_nextTextureId{1};

// The engine's sprites by path, misses included.
struct SpriteCache {
    // A null entry records a path that failed, so it is neither searched for nor logged again
    // until the cache is cleared.
    std::map<std::string, std::shared_ptr<Sprite>> byPath;
};
std::map<std::string, std::shared_ptr<Sprite>>& Cache() { return CurrentState<SpriteCache>().byPath; }

// The value of attribute `name` in the <svg> start tag, or nothing. Attribute names are matched
// whole, so "width" does not find "stroke-width".
std::string_view SvgAttribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        bool startsName = at > 0 && (std::isspace(static_cast<unsigned char>(tag[at - 1])) || tag[at - 1] == '<');
        size_t p = at + name.size();
        // Move past this match before any test can skip it, or the loop would find the same place
        // for ever.
        at = p;
        if (!startsName) continue;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        char quote = tag[p++];
        size_t close = tag.find(quote, p);
        if (close == std::string_view::npos) return {};
        return tag.substr(p, close - p);
    }
    return {};
}

// Up to `max` numbers separated by spaces or commas; how many were read.
int Numbers(std::string_view text, float* out, int max) {
    // The result is -1 when anything but numbers and separators is found or when more than max
    // numbers are there. So "40px" with max 1 reads 40, stops at the p and gives -1, while empty
    // text gives 0.
    int n = 0;
    size_t i = 0;
    while (i < text.size() && n < max) {
        while (i < text.size() && (text[i] == ',' || std::isspace(static_cast<unsigned char>(text[i])))) ++i;
        if (i >= text.size()) break;
        float v = 0;
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
        if (ec != std::errc()) return -1;  // not a number list
        out[n++] = v;
        i = static_cast<size_t>(end - text.data());
    }
    while (i < text.size() && (text[i] == ',' || std::isspace(static_cast<unsigned char>(text[i])))) ++i;
    return i < text.size() ? -1 : n;
}

// Absent and malformed values both come back as 0, which the callers treat as not given.
float Number(std::string_view text) {
    float v = 0;
    return Numbers(text, &v, 1) == 1 ? v : 0;
}

} // namespace

// Writes to info only after a size is found. Optional attributes that are absent or malformed
// leave the values info came with.
bool ReadSvgHeader(std::string_view text, SvgHeader& info) {
    auto start = text.find("<svg");
    if (start == std::string_view::npos) return false;
    auto end = text.find('>', start);
    if (end == std::string_view::npos) return false;
    std::string_view tag = text.substr(start, end - start);
    float w = Number(SvgAttribute(tag, "width"));
    float h = Number(SvgAttribute(tag, "height"));
    // One unusable side is enough to take both from the viewBox: width="100%" with viewBox="0 0 64
    // 32" gives 64x32.
    if (w <= 0 || h <= 0) {
        float vb[4];
        if (Numbers(SvgAttribute(tag, "viewBox"), vb, 4) == 4) {
            w = vb[2];
            h = vb[3];
        }
    }
    if (w <= 0 || h <= 0) return false;
    // Rounds to the nearest whole pixel, so 12.6 becomes 13.
    info.width = static_cast<int>(w + 0.5f);
    info.height = static_cast<int>(h + 0.5f);
    if (float ppu = Number(SvgAttribute(tag, "data-ppu")); ppu > 0) info.ppu = ppu;
    if (float p[2]; Numbers(SvgAttribute(tag, "data-pivot"), p, 2) == 2) info.pivot = {p[0], p[1]};
    if (float b[4]; Numbers(SvgAttribute(tag, "data-border"), b, 4) == 4) info.border = {b[0], b[1], b[2], b[3]};
    return true;
}

namespace {
// PNG stores numbers with the high byte first: 00 00 02 00 is 512. The step through unsigned char
// keeps bytes from 0x80 up from being sign-extended over the others. Four bytes must exist from at
// onwards.
uint32_t BigEndian32(const std::string& s, size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3]));
}
} // namespace

std::shared_ptr<Texture> Texture::FromFile(const std::filesystem::path& file) {
    auto bytes = ReadWholeFile(file);
    if (!bytes) return nullptr;
    auto tex = std::make_shared<Texture>();
    tex->file = file;
    tex->id = g_nextTextureId++;
    // The comparison is case-sensitive; a file with another extension has to pass the PNG
    // signature test below.
    if (file.extension() == ".svg") {
        SvgHeader info;
        if (!ReadSvgHeader(*bytes, info)) return nullptr;
        tex->svg = true;
        tex->width = info.width;
        tex->height = info.height;
        tex->svgHeader = info;
        // kept, so that the window rasterises it (again at another size) without reading the file
        tex->svgText = std::make_shared<const std::string>(std::move(*bytes));
        return tex;
    }
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    // The header's width and height take bytes 16 to 23, so 24 bytes are the least that can be
    // read.
    if (bytes->size() < 24 || bytes->compare(0, 8, kPng, 8) != 0) return nullptr;
    tex->width = static_cast<int>(BigEndian32(*bytes, 16));
    tex->height = static_cast<int>(BigEndian32(*bytes, 20));
    // A size too large for int turns negative in the cast and is refused here along with zero.
    if (tex->width <= 0 || tex->height <= 0 || tex->width > 16384 || tex->height > 16384) return nullptr;
    return tex;
}

// One texture for the process, made on the first call. Its file is empty, which is how Prepare and
// PrepareForInterface know to pass it by.
std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>();
        t->width = t->height = 4;
        t->id = g_nextTextureId++;
        return t;
    }();
    return white;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> tex, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(tex);
    s->rect = rect;
    s->pivot = pivot;
    // bounds() and the prepare steps divide by this, so zero or less becomes 100.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

// Later calls with the same path return the same Sprite object, so a change made to it shows
// wherever it is used.
std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (auto file = Resources::Resolve(path, {".svg", ".png"})) {
        if (auto tex = Texture::FromFile(*file)) {
            sprite = Create(tex, Rect(0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)));
            if (tex->svg) {
                // Create has set the defaults; an SVG's own header replaces them. The scale skips
                // Create's check, but ReadSvgHeader lets in positive values only.
                sprite->pixelsPerUnit = tex->svgHeader.ppu;
                sprite->pivot = tex->svgHeader.pivot;
                sprite->border = tex->svgHeader.border;
            }
            auto slash = path.find_last_of('/');
            sprite->name = slash == std::string::npos ? path : path.substr(slash + 1);
        } else {
            Log::Error("Picture ", file->string(), " cannot be read");
        }
    } else {
        Log::Error("No picture at ", path);
    }
    cache[path] = sprite;
    return sprite;
}

// Sprites still held elsewhere live on; the next Load of their path makes a new sprite and a
// texture with a new id.
void Sprite::ClearCache() { Cache().clear(); }

void Sprite::Prepare(const Sprite& sprite) {
    RenderDevice* device = RenderDevice::Current();
    if (!device || !sprite.texture || sprite.texture->file.empty()) return;
    // in the world through the main camera at scale 1; the window makes it again at the size it is
    // drawn at once it has seen that
    CameraView view = Camera::MainView();
    // Screen pixels per texture pixel: at 0.01 units per pixel a unit covers 100 pixels, so a
    // sprite with 200 pixels per unit is prepared at 0.5.
    float world = view.unitsPerPixel() > 0 ? 1.0f / view.unitsPerPixel() / sprite.pixelsPerUnit : 1.0f;
    device->PrepareTexture(sprite.texture, world);
}

void Sprite::PrepareForInterface(const Sprite& sprite) {
    RenderDevice* device = RenderDevice::Current();
    if (!device || !sprite.texture || sprite.texture->file.empty()) return;
    // at its native size on a canvas scaled from the engine's reference screen (540 x 960)
    float canvas = std::min(static_cast<float>(Screen::width()) / 540.0f, static_cast<float>(Screen::height()) / 960.0f);
    device->PrepareTexture(sprite.texture, canvas * 100.0f / sprite.pixelsPerUnit);
}

// The prepare step runs on cache hits too, and a failed load is passed on as null.
std::shared_ptr<Sprite> Sprite::LoadForWorld(const std::string& path) {
    auto sprite = Load(path);
    if (sprite) Prepare(*sprite);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::LoadForInterface(const std::string& path) {
    auto sprite = Load(path);
    if (sprite) PrepareForInterface(*sprite);
    return sprite;
}

} // namespace engine
