#include "engine/platform/sdl/SdlBackend.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>
#include <unordered_map>

namespace engine {
namespace {

std::string FindFont(bool bold) {
    std::string found;
    if (!FcInit()) return found;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
    if (!pat) return found;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &res)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return found;
}

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Text rendering: fonts by pixel size (the font files are looked up when the first text needs
// them), and rendered runs cached by the run's own key (or, for a run without one, its text, size
// and weight).
class Fonts {
public:
    explicit Fonts(SDL_Renderer* r) : renderer_(r) {}
    ~Fonts() {
        for (auto& [k, e] : runs_) SDL_DestroyTexture(e.tex);
        for (auto& [k, e] : keyedRuns_) SDL_DestroyTexture(e.tex);
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    }
    TTF_Font* Font(int px, bool bold) {
        px = std::clamp(px, 1, 512);
        int key = px * 2 + (bold ? 1 : 0);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        FindFiles();
        const std::string& file = bold ? boldFile_ : regularFile_;
        TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), px);
        if (!f && !file.empty()) Log::Error("Cannot open font ", file, ": ", TTF_GetError());
        fonts_[key] = f;
        return f;
    }
    Vector2 MeasureText(const std::string& text, int px, bool bold) {
        TTF_Font* f = Font(px, bold);
        if (!f) return {static_cast<float>(text.size()) * static_cast<float>(px) * 0.55f, static_cast<float>(px) * 1.17f};
        int w = 0, h = 0;
        TTF_SizeUTF8(f, text.c_str(), &w, &h);
        return {static_cast<float>(w), static_cast<float>(TTF_FontHeight(f))};
    }
    // The texture of a text command. A run that carries its own key (a text object's laid out
    // run) is found by that number alone; its text is rendered once, when the key is new.
    SDL_Texture* Run(const DrawCommand& c, uint64_t frame) {
        if (c.textKey != 0) {
            auto it = keyedRuns_.find(c.textKey);
            if (it == keyedRuns_.end()) it = keyedRuns_.emplace(c.textKey, RunEntry{Render(c.text, c.textPx, c.bold), frame}).first;
            it->second.lastUsed = frame;
            return it->second.tex;
        }
        std::string key = std::to_string(c.textPx) + (c.bold ? "b:" : ":") + c.text;
        auto it = runs_.find(key);
        if (it == runs_.end()) it = runs_.emplace(std::move(key), RunEntry{Render(c.text, c.textPx, c.bold), frame}).first;
        it->second.lastUsed = frame;
        return it->second.tex;
    }
    // Runs not drawn for a while are dropped (counters and timers make many).
    void Trim(uint64_t frame) {
        TrimMap(runs_, frame);
        TrimMap(keyedRuns_, frame);
    }

private:
    struct RunEntry {
        SDL_Texture* tex;
        uint64_t lastUsed;
    };
    void FindFiles() {
        if (looked_) return;
        looked_ = true;
        regularFile_ = FindFont(false);
        boldFile_ = FindFont(true);
        if (regularFile_.empty()) Log::Error("No font found through fontconfig; texts will not show");
        if (boldFile_.empty()) boldFile_ = regularFile_;
    }
    SDL_Texture* Render(const std::string& text, int px, bool bold) {
        TTF_Font* f = Font(px, bold);
        if (!f) return nullptr;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    }
    template <class Map>
    static void TrimMap(Map& runs, uint64_t frame) {
        if (runs.size() < 256) return;
        for (auto it = runs.begin(); it != runs.end();) {
            if (frame - it->second.lastUsed > 120) {
                if (it->second.tex) SDL_DestroyTexture(it->second.tex);
                it = runs.erase(it);
            } else {
                ++it;
            }
        }
    }
    SDL_Renderer* renderer_;
    bool looked_ = false;
    std::string regularFile_, boldFile_;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, RunEntry> runs_;
    std::unordered_map<uint64_t, RunEntry> keyedRuns_;
};

// SDL_mixer: each audio source owns one channel for its clip; one-shots take any free channel and
// are noted as its source's, so that the source's volume reaches them too.
class Mixer : public AudioDevice {
public:
    // A device that did not open says why in error().
    Mixer() {
        // 512 frames (12 ms): SDL's audio thread waits two buffers when the device closes
        ok_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 512) == 0;
        if (!ok_) {
            error_ = Mix_GetError();
            return;
        }
        Mix_AllocateChannels(32);
    }
    const std::string& error() const { return error_; }
    // Silences every channel at once (closing comes later).
    void Halt() {
        if (ok_) Mix_HaltChannel(-1);
    }
    ~Mixer() override {
        if (!ok_) return;
        Mix_HaltChannel(-1);
        for (auto& [id, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    void Play(uint64_t source, const AudioClip& clip, float volume, bool loop) override {
        if (!ok_) return;
        Stop(source);
        Mix_Chunk* c = Chunk(clip);
        if (!c) return;
        int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (ch < 0) return;
        Mix_Volume(ch, Volume(volume));
        owner_[ch] = source;
        main_[source] = ch;
    }
    void PlayOneShot(uint64_t source, const AudioClip& clip, float volume) override {
        if (!ok_ || volume <= 0) return;
        Mix_Chunk* c = Chunk(clip);
        if (!c) return;
        // the source's own channel is never taken for a one-shot
        int ch = -1;
        for (int i = 0; i < Mix_AllocateChannels(-1); ++i) {
            if (Mix_Playing(i) || Mix_Paused(i)) continue;
            bool reserved = false;
            for (auto& [src, m] : main_) reserved = reserved || m == i;
            if (!reserved) {
                ch = i;
                break;
            }
        }
        if (ch < 0) return;  // every channel busy: the sound is dropped
        ch = Mix_PlayChannel(ch, c, 0);
        if (ch < 0) return;
        Mix_Volume(ch, Volume(volume));
        owner_[ch] = source;
    }
    void Stop(uint64_t source) override {
        if (!ok_) return;
        if (auto it = main_.find(source); it != main_.end()) {
            Mix_HaltChannel(it->second);
            main_.erase(it);
        }
    }
    void Pause(uint64_t source) override {
        if (auto it = main_.find(source); ok_ && it != main_.end()) Mix_Pause(it->second);
    }
    void Resume(uint64_t source) override {
        if (auto it = main_.find(source); ok_ && it != main_.end()) Mix_Resume(it->second);
    }
    void SetVolume(uint64_t source, float volume) override {
        if (!ok_) return;
        for (auto& [ch, src] : owner_)
            if (src == source && (Mix_Playing(ch) || Mix_Paused(ch))) Mix_Volume(ch, Volume(volume));
    }

private:
    Mix_Chunk* Chunk(const AudioClip& clip) {
        if (auto it = chunks_.find(clip.id); it != chunks_.end()) return it->second;
        Mix_Chunk* c = nullptr;
        if (clip.bytes) {
            SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes->data(), static_cast<int>(clip.bytes->size()));
            c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
            if (!c) Log::Error("Cannot decode sound ", clip.name, ": ", Mix_GetError());
        }
        chunks_[clip.id] = c;
        return c;
    }
    static int Volume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

    bool ok_ = false;
    std::string error_;
    std::unordered_map<uint64_t, Mix_Chunk*> chunks_;
    std::unordered_map<uint64_t, int> main_;    // source -> its channel
    std::unordered_map<int, uint64_t> owner_;   // channel -> the source that last used it
};


// Screen pixels per picture pixel of a command's texture, from its first triangle that has an
// area in the picture: the largest stretch of the map from picture to screen (0 when none).
float ShownScale(const DrawCommand& c, float tw, float th) {
    for (size_t t = 0; t + 2 < c.indices.size(); t += 3) {
        const Vertex& a = c.vertices[static_cast<size_t>(c.indices[t])];
        const Vertex& b = c.vertices[static_cast<size_t>(c.indices[t + 1])];
        const Vertex& d = c.vertices[static_cast<size_t>(c.indices[t + 2])];
        float u1 = (b.uv.x - a.uv.x) * tw, v1 = (b.uv.y - a.uv.y) * th;
        float u2 = (d.uv.x - a.uv.x) * tw, v2 = (d.uv.y - a.uv.y) * th;
        float det = u1 * v2 - u2 * v1;
        if (std::fabs(det) < 1e-6f) continue;
        float x1 = b.pos.x - a.pos.x, y1 = b.pos.y - a.pos.y, x2 = d.pos.x - a.pos.x, y2 = d.pos.y - a.pos.y;
        // M = [screen edges] * inverse([picture edges])
        float m00 = (x1 * v2 - x2 * v1) / det, m01 = (x2 * u1 - x1 * u2) / det;
        float m10 = (y1 * v2 - y2 * v1) / det, m11 = (y2 * u1 - y1 * u2) / det;
        float sum = m00 * m00 + m01 * m01 + m10 * m10 + m11 * m11, dm = m00 * m11 - m01 * m10;
        return std::sqrt((sum + std::sqrt(std::max(0.0f, sum * sum - 4 * dm * dm))) / 2);
    }
    return 0;
}

// Raster scales come in steps of a half octave, so that a picture shown a little larger or smaller
// keeps its raster; a quarter more than needed leaves room for a pulse or a punch.
constexpr float kHeadroom = 1.25f;
float RasterStep(float scale) { return std::exp2(std::ceil(std::log2(std::max(scale, 1e-3f)) * 2) / 2); }

} // namespace

struct SdlBackend::Impl {
    // A picture on the GPU, with the scale it was rasterised at and the largest it was shown at
    // since the last look.
    struct Picture {
        std::shared_ptr<Texture> source;
        SDL_Texture* tex = nullptr;
        float scale = 0;       // raster pixels per picture pixel (PNGs: 1, never remade)
        float shownPeak = 0;   // since the last check
        bool failed = false;
        bool queued = false;
    };

    // What the engine core asks of the window.
    class Device : public RenderDevice {
    public:
        explicit Device(Impl& d) : d_(d) {}
        Vector2 MeasureText(const std::string& text, int px, bool bold) override { return d_.fonts->MeasureText(text, px, bold); }
        void PrepareTexture(const std::shared_ptr<Texture>& t, float scale) override { d_.Prepare(t, scale); }

    private:
        Impl& d_;
    };

    SdlOptions opt;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Frames are drawn straight to the window; these off-screen targets are made only when a
    // full-frame effect runs (frame and spare) or a frame is read back.
    SDL_Texture* frame = nullptr;
    SDL_Texture* spare = nullptr;
    SDL_Texture* readback = nullptr;
    bool lastDirect = true;         // the last frame went straight to the window
    int w = 0, h = 0;               // drawable pixels
    bool quit = false;
    bool minimised = false;
    bool ok = false;
    bool ttf = false, img = false;
    uint64_t frameNo = 0;
    std::unique_ptr<Fonts> fonts;
    std::unique_ptr<Device> device;
    std::unique_ptr<Mixer> mixer;
    std::thread soundEnd;  // ends the sound system that found no device (see the constructor)
    std::unordered_map<uint64_t, Picture> pictures;
    std::vector<uint64_t> remakes;  // pictures to rasterise again at their shown size, between frames
    RenderFrame renderFrame;
    DrawBatcher batcher;
    std::vector<const void*> cmdTex;
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    FramePixels pixels;             // the last frame read back
    uint64_t pixelsFrame = 0;
    SdlBackend::Stats stats, counting;
    long rasterisedInAll = 0;

    void Resize() {
        int nw = 0, nh = 0;
        SDL_GetRendererOutputSize(renderer, &nw, &nh);
        if (nw <= 0 || nh <= 0) return;
        if (nw == w && nh == h) return;
        int oldH = h;
        w = nw;
        h = nh;
        for (SDL_Texture** t : {&frame, &spare, &readback})
            if (*t) {
                SDL_DestroyTexture(*t);
                *t = nullptr;
            }
        Screen::SetSize(w, h);
        // the window's scale changed: every picture is made again at its new size
        if (oldH > 0 && oldH != h) {
            float k = static_cast<float>(h) / static_cast<float>(oldH);
            for (auto& [id, p] : pictures)
                if (p.source && p.source->svg && p.tex) {
                    p.shownPeak = 0;
                    Rasterise(p, p.scale / kHeadroom * k);
                }
        }
    }

    bool Targets() {
        if (!frame) frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!spare) spare = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frame || !spare) Log::Error("Cannot make the frame texture: ", SDL_GetError());
        return frame && spare;
    }

    Vector2 ToScreen(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        float sx = static_cast<float>(w) / static_cast<float>(std::max(1, ww));
        float sy = static_cast<float>(h) / static_cast<float>(std::max(1, wh));
        return {static_cast<float>(x) * sx, static_cast<float>(h) - static_cast<float>(y) * sy};
    }

    // Makes the GPU texture of a picture: an SVG at `scale` screen pixels per picture pixel (with
    // room to spare, in steps), never more than twice its own size; a PNG as it is.
    void Rasterise(Picture& p, float scale) {
        const Texture& t = *p.source;
        SDL_Surface* s = nullptr;
        float step = 1;
        if (t.svg && t.svgText) {
            step = std::min(RasterStep(scale * kHeadroom), 2.0f);
            float limit = 2048.0f / static_cast<float>(std::max(t.width, t.height));
            step = std::min(step, limit);
            int rw = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.width) * step)));
            int rh = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.height) * step)));
            if (SDL_RWops* rw_ = SDL_RWFromConstMem(t.svgText->data(), static_cast<int>(t.svgText->size()))) {
                s = IMG_LoadSizedSVG_RW(rw_, rw, rh);
                SDL_RWclose(rw_);
            }
        } else {
            s = IMG_Load(t.file.c_str());
        }
        SDL_Texture* tex = nullptr;
        if (s) {
            tex = SDL_CreateTextureFromSurface(renderer, s);
            SDL_FreeSurface(s);
            if (tex) {
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            }
        }
        if (!tex) {
            if (!p.tex) {
                Log::Error("Cannot load picture ", t.file.string(), ": ", IMG_GetError());
                p.failed = true;
            }
            return;
        }
        if (p.tex) SDL_DestroyTexture(p.tex);
        p.tex = tex;
        p.scale = step;
        ++counting.rasterised;
        ++rasterisedInAll;
    }

    Picture& PictureOf(const std::shared_ptr<Texture>& t) {
        Picture& p = pictures[t->id];
        if (!p.source) p.source = t;
        return p;
    }

    void Prepare(const std::shared_ptr<Texture>& t, float scale) {
        if (!t || t->file.empty() || !renderer) return;
        Picture& p = PictureOf(t);
        if (p.failed) return;
        if (!p.tex || (t->svg && RasterStep(scale * kHeadroom) > p.scale && p.scale < 2.0f)) Rasterise(p, scale);
    }

    // The texture a command draws with; nothing for plain colour. A picture no scene load made
    // ready is made here, in the frame (and logged once in the counts).
    SDL_Texture* TextureOf(const DrawCommand& c) {
        const std::shared_ptr<Texture>& t = c.texture;
        if (!t || t->file.empty()) return nullptr;
        Picture& p = PictureOf(t);
        if (p.failed) return nullptr;
        float shown = t->svg ? ShownScale(c, static_cast<float>(t->width), static_cast<float>(t->height)) : 0;
        if (!p.tex) {
            Rasterise(p, shown > 0 ? shown : 1.0f);
            ++counting.madeInFrame;
        }
        if (shown > p.shownPeak) p.shownPeak = shown;
        // shown larger than its raster: made again between frames
        if (t->svg && shown > p.scale * 1.01f && p.scale < 2.0f && !p.queued) {
            p.queued = true;
            remakes.push_back(t->id);
        }
        return p.tex;
    }

    // Every so often, pictures drawn much smaller than their raster are queued to be made at the
    // size they are shown.
    void LookAtSizes() {
        for (auto& [id, p] : pictures) {
            if (!p.source || !p.source->svg || !p.tex || p.queued || p.shownPeak <= 0) continue;
            if (RasterStep(p.shownPeak * kHeadroom) * 2 <= p.scale) {
                p.queued = true;
                remakes.push_back(id);
            } else {
                p.shownPeak = 0;
            }
        }
    }

    // One queued picture made at the size it was shown; false when none was waiting.
    bool RemakeOne() {
        while (!remakes.empty()) {
            uint64_t id = remakes.back();
            remakes.pop_back();
            auto it = pictures.find(id);
            if (it == pictures.end()) continue;
            Picture& p = it->second;
            p.queued = false;
            if (!p.tex || p.shownPeak <= 0) continue;
            Rasterise(p, p.shownPeak);
            p.shownPeak = 0;
            return true;
        }
        return false;
    }

    bool SameState(size_t a, size_t b) const {
        const DrawCommand& x = renderFrame.commands[a];
        const DrawCommand& y = renderFrame.commands[b];
        return cmdTex[a] == cmdTex[b] && x.clipped == y.clipped &&
               (!x.clipped || (x.clip.x == y.clip.x && x.clip.y == y.clip.y && x.clip.width == y.clip.width &&
                               x.clip.height == y.clip.height));
    }

    // The textures of every command of the frame (text runs rendered, pictures found).
    void ResolveTextures() {
        const auto& cmds = renderFrame.commands;
        cmdTex.resize(cmds.size());
        for (size_t i = 0; i < cmds.size(); ++i) {
            const DrawCommand& c = cmds[i];
            const void* tex = nullptr;
            if (c.vertices.empty() || c.indices.empty()) {
                tex = &kSkip;
            } else if (!c.text.empty()) {
                tex = fonts->Run(c, frameNo);
                if (!tex) tex = &kSkip;
            } else if (c.texture && !c.texture->file.empty()) {
                tex = TextureOf(c);
                if (!tex) tex = &kSkip;
            }
            cmdTex[i] = tex;
        }
    }

    void Flush(const void* tex) {
        if (idx.empty()) return;
        SDL_RenderGeometry(renderer, static_cast<SDL_Texture*>(const_cast<void*>(tex)), verts.data(), static_cast<int>(verts.size()),
                           idx.data(), static_cast<int>(idx.size()));
        ++counting.draws;
        verts.clear();
        idx.clear();
    }

    // Draws the frame's commands in batches: one call per run of commands with one texture and
    // one clip rectangle, in an order that keeps what is drawn over what.
    void DrawCommands() {
        const auto& cmds = renderFrame.commands;
        const std::vector<uint32_t>& order = batcher.Order(cmds, [this](size_t a, size_t b) { return SameState(a, b); });
        const void* runTex = nullptr;
        bool runClipped = false, clipOn = false;
        Rect runClip, clipNow;
        bool started = false;
        float fh = static_cast<float>(h);
        verts.clear();
        idx.clear();
        for (uint32_t i : order) {
            const DrawCommand& c = cmds[i];
            const void* tex = cmdTex[i];
            if (tex == &kSkip) continue;
            bool same = started && tex == runTex && c.clipped == runClipped &&
                        (!c.clipped || (c.clip.x == runClip.x && c.clip.y == runClip.y && c.clip.width == runClip.width &&
                                        c.clip.height == runClip.height));
            if (!same) {
                Flush(runTex);
                if (runTex != tex || !started) ++counting.textureChanges;
                started = true;
                runTex = tex;
                runClipped = c.clipped;
                runClip = c.clip;
                bool clipSame = c.clipped == clipOn &&
                                (!c.clipped || (c.clip.x == clipNow.x && c.clip.y == clipNow.y &&
                                                c.clip.width == clipNow.width && c.clip.height == clipNow.height));
                if (!clipSame) {
                    if (c.clipped) {
                        SDL_Rect r{static_cast<int>(std::floor(c.clip.x)), static_cast<int>(std::floor(fh - c.clip.yMax())),
                                   static_cast<int>(std::ceil(c.clip.width)), static_cast<int>(std::ceil(c.clip.height))};
                        SDL_RenderSetClipRect(renderer, &r);
                    } else {
                        SDL_RenderSetClipRect(renderer, nullptr);
                    }
                    ++counting.clipSets;
                    clipOn = c.clipped;
                    clipNow = c.clip;
                }
            }
            if (c.clipped && (std::ceil(c.clip.width) <= 0 || std::ceil(c.clip.height) <= 0)) continue;
            int base = static_cast<int>(verts.size());
            for (const Vertex& v : c.vertices)
                verts.push_back({{v.pos.x, fh - v.pos.y},
                                 {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                                 {v.uv.x, v.uv.y}});
            for (int k : c.indices) idx.push_back(base + k);
        }
        Flush(runTex);
        if (clipOn) SDL_RenderSetClipRect(renderer, nullptr);
    }

    void Clear() {
        const Color& c = renderFrame.clearColor;
        SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
        SDL_RenderClear(renderer);
    }

    // Draws the finished frame through a material's grid program onto the spare target, then swaps.
    void RunEffect(const Material& m) {
        const Shader* sh = m.shader();
        if (!sh || !sh->vertex || !frame || !spare) return;
        int cols = std::max(1, sh->gridColumns), rows = std::max(1, sh->gridRows);
        std::vector<SDL_Vertex> grid;
        std::vector<int> gidx;
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= cols; ++c) {
                float fx = static_cast<float>(c) / static_cast<float>(cols), fy = static_cast<float>(r) / static_cast<float>(rows);
                GridVertex gv{{fx, fy}, {fx, 1 - fy}, Color::white()};
                sh->vertex(m, gv);
                grid.push_back({{gv.screen.x * static_cast<float>(w), static_cast<float>(h) - gv.screen.y * static_cast<float>(h)},
                                {ToByte(gv.color.r), ToByte(gv.color.g), ToByte(gv.color.b), ToByte(gv.color.a)},
                                {gv.uv.x, gv.uv.y}});
            }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                int i0 = r * (cols + 1) + c, i1 = i0 + 1, i2 = i0 + cols + 1, i3 = i2 + 1;
                for (int i : {i0, i2, i3, i0, i3, i1}) gidx.push_back(i);
            }
        SDL_SetRenderTarget(renderer, spare);
        SDL_RenderCopy(renderer, frame, nullptr, nullptr);  // what the grid does not cover stays
        SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, frame, grid.data(), static_cast<int>(grid.size()), gidx.data(), static_cast<int>(gidx.size()));
        SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_BLEND);
        std::swap(frame, spare);
    }

    // The last frame's pixels: drawn again off-screen when it went straight to the window (whose
    // pixels are gone once shown), or read from the effect's target.
    bool ReadBack() {
        if (!ok || w <= 0 || h <= 0 || frameNo == 0) return false;
        if (pixelsFrame == frameNo && pixels.width == w && pixels.height == h) return true;
        SDL_Texture* source = frame;
        if (lastDirect) {
            if (!readback) readback = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!readback) {
                Log::Error("Cannot read the frame back: ", SDL_GetError());
                return false;
            }
            SdlBackend::Stats keep = counting;
            SDL_SetRenderTarget(renderer, readback);
            Clear();
            ResolveTextures();
            DrawCommands();
            counting = keep;  // the redraw is not the frame's
            source = readback;
        } else {
            SDL_SetRenderTarget(renderer, frame);
        }
        if (source != frame) SDL_SetRenderTarget(renderer, source);
        pixels.width = w;
        pixels.height = h;
        pixels.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        bool good = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(), w * 4) == 0;
        SDL_SetRenderTarget(renderer, nullptr);
        if (!good) {
            Log::Error("Cannot read the frame: ", SDL_GetError());
            return false;
        }
        // The window shows the frame opaque; blending leaves the frame's own alpha below 255 in places.
        for (size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
        pixelsFrame = frameNo;
        return true;
    }

    static const char kSkip;
};

const char SdlBackend::Impl::kSkip = 0;

SdlBackend::SdlBackend(SdlOptions options) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.opt = options;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    Uint32 flags = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | (options.audio ? SDL_INIT_AUDIO : 0);
    if (SDL_Init(flags) != 0) {
        // a machine without sound still gets its window
        if (!options.audio || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            Log::Error("SDL cannot start: ", SDL_GetError());
            return;
        }
        d.opt.audio = false;
    }
    Uint32 wflags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, wflags);
    if (!d.window) {
        Log::Error("Cannot open the window: ", SDL_GetError());
        return;
    }
    d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!d.renderer) {
        Log::Error("Cannot make a renderer: ", SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
    d.img = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    d.ttf = TTF_Init() == 0;
    if (!d.ttf) Log::Error("SDL_ttf cannot start: ", TTF_GetError());
    d.fonts = std::make_unique<Fonts>(d.renderer);
    d.device = std::make_unique<Impl::Device>(d);
    if (d.opt.audio) {
        d.mixer = std::make_unique<Mixer>();
        if (!d.mixer->error().empty()) {
            Log::Warning("No sound: ", d.mixer->error());
            // Nothing will play (the mixer's calls do nothing), and ending the sound system waits on
            // its driver's device watch (ALSA's, where no sound server runs, sleeps in steps of
            // 100 ms): it ends now on a thread of its own, not at exit.
            d.opt.audio = false;
            d.soundEnd = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
        }
    }
    d.Resize();
    d.ok = d.w > 0 && d.h > 0;
    if (!d.ok) Log::Error("The window has no drawable pixels");
    float ddpi = 96;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(d.window), &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
}

SdlBackend::~SdlBackend() {
    Impl& d = *impl_;
    if (RenderDevice::Current() == d.device.get()) RenderDevice::SetCurrent(nullptr);
    if (d.mixer && &AudioDevice::Current() == d.mixer.get()) AudioDevice::SetCurrent(nullptr);
    // Sound stops now; closing the device waits on SDL's audio thread (it lets two buffers drain),
    // and ending the sound system waits on its driver's device watch (ALSA's, where no sound server
    // runs, sleeps in steps of 100 ms), so both happen beside the rest of the shutdown. Nothing
    // else touches sound by then, and SDL_Quit below comes after the join.
    std::thread soundStop;
    if (d.opt.audio) {
        if (d.mixer) d.mixer->Halt();
        soundStop = std::thread([m = std::move(d.mixer)]() mutable {
            m.reset();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        });
    }
    d.fonts.reset();
    for (auto& [id, p] : d.pictures)
        if (p.tex) SDL_DestroyTexture(p.tex);
    for (SDL_Texture* t : {d.frame, d.spare, d.readback})
        if (t) SDL_DestroyTexture(t);
    if (d.renderer) SDL_DestroyRenderer(d.renderer);
    if (d.window) SDL_DestroyWindow(d.window);
    if (d.ttf) TTF_Quit();
    if (d.img) IMG_Quit();
    if (soundStop.joinable()) soundStop.join();
    if (d.soundEnd.joinable()) d.soundEnd.join();
    SDL_Quit();
}

bool SdlBackend::ok() const { return impl_->ok; }

void SdlBackend::Attach(Engine&) {
    Input::Reset();
    if (impl_->device) RenderDevice::SetCurrent(impl_->device.get());
    if (impl_->mixer) AudioDevice::SetCurrent(impl_->mixer.get());
}

bool SdlBackend::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Error("SDL_OpenURL(", url, "): ", SDL_GetError());
    return false;
}

double SdlBackend::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

namespace {
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_F1: return KeyCode::F1;
    case SDLK_F2: return KeyCode::F2;
    case SDLK_F3: return KeyCode::F3;
    case SDLK_F4: return KeyCode::F4;
    case SDLK_a: return KeyCode::A;
    case SDLK_b: return KeyCode::B;
    case SDLK_c: return KeyCode::C;
    case SDLK_d: return KeyCode::D;
    case SDLK_s: return KeyCode::S;
    case SDLK_w: return KeyCode::W;
    case SDLK_r: return KeyCode::R;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_1:
    case SDLK_KP_1: return KeyCode::Alpha1;
    case SDLK_2:
    case SDLK_KP_2: return KeyCode::Alpha2;
    case SDLK_3:
    case SDLK_KP_3: return KeyCode::Alpha3;
    default: return KeyCode::None;
    }
}
int MapButton(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : 2; }
} // namespace

void SdlBackend::PollInput() {
    Impl& d = *impl_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: d.quit = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && d.renderer) d.Resize();
            // A minimised window is the desktop's "app in the background".
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !d.minimised) {
                d.minimised = true;
                Application::NotifyPause(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && d.minimised) {
                d.minimised = false;
                Application::NotifyPause(false);
            }
            break;
        case SDL_MOUSEMOTION: Input::QueueMouseMove(d.ToScreen(e.motion.x, e.motion.y)); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            Input::QueueMouseButton(MapButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN, d.ToScreen(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
            Vector2 p{e.tfinger.x * static_cast<float>(d.w), (1 - e.tfinger.y) * static_cast<float>(d.h)};
            Input::QueueTouch(static_cast<int>(e.tfinger.fingerId), ph, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) Input::QueueKey(k, e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
        default: break;
        }
    }
    Input::NewFrame();
}

void SdlBackend::Draw() {
    Impl& d = *impl_;
    if (!d.ok) return;
    ++d.frameNo;
    d.counting = {};
    RenderSystem::BuildFrame(d.renderFrame);
    d.ResolveTextures();
    bool effects = !d.renderFrame.imageEffects.empty() && d.Targets();
    if (effects) SDL_SetRenderTarget(d.renderer, d.frame);
    d.Clear();
    d.DrawCommands();
    if (effects) {
        for (auto& m : d.renderFrame.imageEffects) d.RunEffect(*m);
        SDL_SetRenderTarget(d.renderer, nullptr);
        SDL_SetTextureBlendMode(d.frame, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(d.renderer, d.frame, nullptr, nullptr);
        SDL_SetTextureBlendMode(d.frame, SDL_BLENDMODE_BLEND);
        ++d.counting.draws;
    }
    d.lastDirect = !effects;
    SDL_RenderPresent(d.renderer);
    d.fonts->Trim(d.frameNo);
    // the sizes pictures are shown at settle in the first frames of a scene; looked at now and then
    if (d.frameNo % 30 == 10) d.LookAtSizes();
    d.stats = d.counting;
}

void SdlBackend::WaitForNextFrame(double frameStart, double frameSeconds) {
    Impl& d = *impl_;
    // pictures waiting to be made at their shown size use the time left, while there is plenty
    while (!d.remakes.empty() && (frameSeconds <= 0 || frameStart + frameSeconds - Now() > 0.004)) {
        d.counting = {};
        if (!d.RemakeOne()) break;
        d.stats.remadeBetweenFrames += d.counting.rasterised;
    }
    if (frameSeconds <= 0) return;
    // a sleep to the due time: no spinning
    double remain = frameStart + frameSeconds - Now();
    if (remain > 0) std::this_thread::sleep_for(std::chrono::duration<double>(remain));
}

bool SdlBackend::QuitRequested() const { return impl_->quit; }

bool SdlBackend::ReadLastFrame(FramePixels& out) {
    Impl& d = *impl_;
    if (!d.ReadBack()) return false;
    out = d.pixels;
    return true;
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    Impl& d = *impl_;
    if (!d.ReadBack()) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(d.pixels.rgba.data(), d.pixels.width, d.pixels.height, 32,
                                                        d.pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("Cannot write the screenshot ", path, ": ", SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

uint32_t SdlBackend::ReadPixel(int x, int y) {
    Impl& d = *impl_;
    if (x < 0 || y < 0 || x >= d.w || y >= d.h || !d.ReadBack()) return 0;
    const uint8_t* px = &d.pixels.rgba[(static_cast<size_t>(y) * static_cast<size_t>(d.w) + static_cast<size_t>(x)) * 4];
    return (static_cast<uint32_t>(px[0]) << 24) | (static_cast<uint32_t>(px[1]) << 16) | (static_cast<uint32_t>(px[2]) << 8) | px[3];
}

const SdlBackend::Stats& SdlBackend::LastFrameStats() const { return impl_->stats; }

long SdlBackend::PicturesRasterised() const { return impl_->rasterisedInAll; }

bool SdlBackend::RasterSize(const Texture& texture, int& width, int& height) const {
    auto it = impl_->pictures.find(texture.id);
    if (it == impl_->pictures.end() || !it->second.tex) return false;
    return SDL_QueryTexture(it->second.tex, nullptr, nullptr, &width, &height) == 0;
}

} // namespace engine
