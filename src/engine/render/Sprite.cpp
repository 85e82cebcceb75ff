#include "engine/render/Sprite.h"

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};

// The engine's sprites by path, misses included.
struct SpriteCache {
    std::map<std::string, std::shared_ptr<Sprite>> byPath;
};
std::map<std::string, std::shared_ptr<Sprite>>& Cache() { return CurrentState<SpriteCache>().byPath; }

// The attribute of the <svg> element, or "".
std::string SvgAttribute(const std::string& svgTag, const std::string& name) {
    std::regex re("[\\s<]" + name + "\\s*=\\s*\"([^\"]*)\"");
    std::smatch m;
    if (std::regex_search(svgTag, m, re)) return m[1].str();
    return {};
}

std::vector<float> Numbers(const std::string& text) {
    std::vector<float> out;
    std::string t = text;
    for (char& c : t)
        if (c == ',') c = ' ';
    std::istringstream in(t);
    float v;
    while (in >> v) out.push_back(v);
    return out;
}

struct SvgInfo {
    int width = 0, height = 0;
    float ppu = 100;
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border;
};

bool ReadSvgInfo(const std::string& text, SvgInfo& info) {
    auto start = text.find("<svg");
    if (start == std::string::npos) return false;
    auto end = text.find('>', start);
    if (end == std::string::npos) return false;
    std::string tag = text.substr(start, end - start);
    float w = std::strtof(SvgAttribute(tag, "width").c_str(), nullptr);
    float h = std::strtof(SvgAttribute(tag, "height").c_str(), nullptr);
    if (w <= 0 || h <= 0) {
        auto vb = Numbers(SvgAttribute(tag, "viewBox"));
        if (vb.size() == 4) {
            w = vb[2];
            h = vb[3];
        }
    }
    if (w <= 0 || h <= 0) return false;
    info.width = static_cast<int>(w + 0.5f);
    info.height = static_cast<int>(h + 0.5f);
    if (auto ppu = std::strtof(SvgAttribute(tag, "data-ppu").c_str(), nullptr); ppu > 0) info.ppu = ppu;
    if (auto p = Numbers(SvgAttribute(tag, "data-pivot")); p.size() == 2) info.pivot = {p[0], p[1]};
    if (auto b = Numbers(SvgAttribute(tag, "data-border")); b.size() == 4) info.border = {b[0], b[1], b[2], b[3]};
    return true;
}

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
    if (file.extension() == ".svg") {
        SvgInfo info;
        if (!ReadSvgInfo(*bytes, info)) return nullptr;
        tex->svg = true;
        tex->width = info.width;
        tex->height = info.height;
        return tex;
    }
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    if (bytes->size() < 24 || bytes->compare(0, 8, kPng, 8) != 0) return nullptr;
    tex->width = static_cast<int>(BigEndian32(*bytes, 16));
    tex->height = static_cast<int>(BigEndian32(*bytes, 20));
    if (tex->width <= 0 || tex->height <= 0 || tex->width > 16384 || tex->height > 16384) return nullptr;
    return tex;
}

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
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (auto file = Resources::Resolve(path, {".svg", ".png"})) {
        if (auto tex = Texture::FromFile(*file)) {
            sprite = Create(tex, Rect(0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)));
            if (tex->svg) {
                SvgInfo info;
                if (auto text = ReadWholeFile(*file); text && ReadSvgInfo(*text, info)) {
                    sprite->pixelsPerUnit = info.ppu;
                    sprite->pivot = info.pivot;
                    sprite->border = info.border;
                }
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

void Sprite::ClearCache() { Cache().clear(); }

} // namespace engine
