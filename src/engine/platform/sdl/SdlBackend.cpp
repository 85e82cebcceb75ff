#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/RenderDriver.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/assets/RasterCache.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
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

// Small pictures (and text runs) share a few textures (pages), so that a screen of many of them
// draws in few batches: each is placed on a page with a border of its own edge pixels around it
// (so that filtering at its edge reads what it would read alone), in shelves of like heights. A
// place is not given back one by one; the pages start anew (the pictures' when the window's size
// changes, the texts' when they fill up).
class Atlas {
public:
    static constexpr int kPage = 512;   // pixels a side
    static constexpr int kLargest = 192;  // a picture larger on a side has its own texture
    struct Place {
        SDL_Texture* page = nullptr;
        SDL_Rect at{};  // the picture's own pixels on the page
    };
    // At most `pages` pages of `height` rows (and kPage columns).
    Atlas(SDL_Renderer* r, int most, int height = kPage) : pages(most), renderer_(r), height_(height) {}
    const int pages;
    float Fill() const {
        if (static_cast<int>(pages_.size()) < pages) return 0;
        return static_cast<float>(pages_.back().top) / static_cast<float>(height_);
    }
    ~Atlas() { Reset(); }
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;
    void Reset() {
        for (auto& p : pages_) SDL_DestroyTexture(p.tex);
        pages_.clear();
    }
    // The surface is one a page takes (given room).
    bool Fits(const SDL_Surface* s) const {
        return s && s->w <= kLargest && s->h <= kLargest && s->h + 2 <= height_ && s->format->format == SDL_PIXELFORMAT_RGBA32;
    }
    // Puts an RGBA32 surface on a page; false when it is too large or no page has room.
    bool Put(SDL_Surface* s, Place& out) {
        if (!Fits(s)) return false;
        const int w = s->w + 2, h = s->h + 2;
        for (size_t k = 0; k <= pages_.size() && k < static_cast<size_t>(pages); ++k) {
            if (k == pages_.size() && !NewPage()) return false;
            SDL_Point at;
            if (!pages_[k].Fit(w, h, height_, at)) continue;
            Upload(s, pages_[k].tex, at);
            out.page = pages_[k].tex;
            out.at = {at.x + 1, at.y + 1, s->w, s->h};
            return true;
        }
        return false;
    }

private:
    struct Page {
        SDL_Texture* tex = nullptr;
        struct Shelf {
            int y, height, used;
        };
        std::vector<Shelf> shelves;
        int top = 0;
        bool Fit(int w, int h, int rows, SDL_Point& at) {
            Shelf* best = nullptr;
            for (auto& sh : shelves)
                if (sh.height >= h && sh.height <= h + h / 4 + 2 && kPage - sh.used >= w && (!best || sh.height < best->height)) best = &sh;
            if (!best) {
                if (rows - top < h) return false;
                shelves.push_back({top, h, 0});
                top += h;
                best = &shelves.back();
            }
            at = {best->used, best->y};
            best->used += w;
            return true;
        }
    };
    bool NewPage() {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kPage, height_);
        if (!t) return false;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        pages_.push_back({t, {}, 0});
        return true;
    }
    // The picture with its edge repeated one pixel around it.
    void Upload(SDL_Surface* s, SDL_Texture* page, SDL_Point at) {
        const int w = s->w + 2, h = s->h + 2;
        buffer_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        auto src = [&](int x, int y) {
            x = std::clamp(x, 0, s->w - 1);
            y = std::clamp(y, 0, s->h - 1);
            Uint32 v;
            std::memcpy(&v, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
            return v;
        };
        for (int y = 0; y < h; ++y) {
            Uint32* row = buffer_.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            if (y > 0 && y < h - 1) {
                std::memcpy(row + 1, static_cast<const Uint8*>(s->pixels) + (y - 1) * s->pitch, static_cast<size_t>(s->w) * 4);
                row[0] = src(0, y - 1);
                row[w - 1] = src(s->w - 1, y - 1);
            } else {
                for (int x = 0; x < w; ++x) row[x] = src(x - 1, y - 1);
            }
        }
        SDL_Rect r{at.x, at.y, w, h};
        SDL_UpdateTexture(page, &r, buffer_.data(), w * 4);
    }
    SDL_Renderer* renderer_;
    int height_;
    std::vector<Page> pages_;
    std::vector<Uint32> buffer_;
};

// Rows of the page of text runs (512 wide): a screen's texts fit; more start it anew, not more
// often than every so many frames.
constexpr int kTextPageRows = 128;
constexpr uint64_t kTextPageAnewAfter = 120;

// Text rendering: fonts by pixel size (the font files are looked up when the first text needs
// them), and rendered runs cached by the run's own key (or, for a run without one, its text, size
// and weight).
class Fonts {
public:
    explicit Fonts(SDL_Renderer* r) : renderer_(r), pages_(r, 1, kTextPageRows) {}
    ~Fonts() {
        for (auto& [k, e] : runs_) Free(e);
        for (auto& [k, e] : keyedRuns_) Free(e);
        for (Face& f : faces_)
            if (f.font) TTF_CloseFont(f.font);
    }
    // A rendered run: its own texture, or a place on the text page.
    struct RunEntry {
        SDL_Texture* tex;
        uint64_t lastUsed;
        bool onPage = false;
        SDL_Rect at{};
        int w = 0, h = 0;
    };
    // The text page ran out of room: every run on it is rendered again when next drawn, so that
    // the runs no longer shown give their room back. Not more often than every so many frames (a
    // screen whose texts do not all fit would otherwise render every one of them again in each
    // frame); meanwhile a run that finds no room has a texture of its own. Called before a frame's
    // texts are looked up, so that none of them points at a place given away.
    void StartPageAnewWhenFull(uint64_t frame) {
        if (pages_.Fill() < 0.9f || frame < nextReset_) return;
        DropPaged(runs_);
        DropPaged(keyedRuns_);
        pages_.Reset();
        nextReset_ = frame + kTextPageAnewAfter;
    }
    // The font of a weight set to `px`. One font per weight, sized before each use: a font of its
    // own per size holds ~190 KB (the face's tables, and the shaper's copies of them), and a
    // screen asks for a dozen sizes in both weights. Sizing flushes the font's glyph cache, which
    // only texts laid out anew use.
    TTF_Font* Font(int px, bool bold) {
        px = std::clamp(px, 1, 512);
        Face& face = faces_[bold ? 1 : 0];
        if (!face.font) {
            if (face.tried) return nullptr;
            face.tried = true;
            FindFiles();
            const std::string& file = bold ? boldFile_ : regularFile_;
            face.font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), px);
            if (!face.font && !file.empty()) Log::Error("Cannot open font ", file, ": ", TTF_GetError());
            face.px = px;
            return face.font;
        }
        if (face.px != px) {
            if (TTF_SetFontSize(face.font, px) != 0) {
                Log::Error("Cannot size the font to ", px, " px: ", TTF_GetError());
                return nullptr;
            }
            face.px = px;
        }
        return face.font;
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
    const RunEntry& Run(const DrawCommand& c, uint64_t frame, int& rendered) {
        if (c.textKey != 0) {
            auto it = keyedRuns_.find(c.textKey);
            if (it == keyedRuns_.end()) {
                it = keyedRuns_.emplace(c.textKey, Render(c.text, c.textPx, c.bold)).first;
                ++rendered;
            }
            it->second.lastUsed = frame;
            return it->second;
        }
        std::string key = std::to_string(c.textPx) + (c.bold ? "b:" : ":") + c.text;
        auto it = runs_.find(key);
        if (it == runs_.end()) {
            it = runs_.emplace(std::move(key), Render(c.text, c.textPx, c.bold)).first;
            ++rendered;
        }
        it->second.lastUsed = frame;
        return it->second;
    }
    // Runs not drawn for a while are dropped (counters and timers make many).
    void Trim(uint64_t frame) {
        TrimMap(runs_, frame);
        TrimMap(keyedRuns_, frame);
    }

private:
    static void Free(RunEntry& e) {
        if (e.tex && !e.onPage) SDL_DestroyTexture(e.tex);
    }
    template <class Map>
    static void DropPaged(Map& runs) {
        for (auto it = runs.begin(); it != runs.end();) {
            if (it->second.onPage) it = runs.erase(it);
            else ++it;
        }
    }
    void FindFiles() {
        if (looked_) return;
        looked_ = true;
        regularFile_ = FindFont(false);
        boldFile_ = FindFont(true);
        if (regularFile_.empty()) Log::Error("No font found through fontconfig; texts will not show");
        if (boldFile_.empty()) boldFile_ = regularFile_;
    }
    RunEntry Render(const std::string& text, int px, bool bold) {
        RunEntry e{nullptr, 0};
        TTF_Font* f = Font(px, bold);
        if (!f) return e;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return e;
        e.w = s->w;
        e.h = s->h;
        Atlas::Place place;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba && pages_.Put(rgba, place)) {
            e.tex = place.page;
            e.onPage = true;
            e.at = place.at;
        } else {
            // in the pictures' format and filter: the GL driver then draws it with the shader
            // variant it made for them, not one more of its own
            e.tex = SDL_CreateTextureFromSurface(renderer_, rgba ? rgba : s);
            if (e.tex) {
                SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
            }
        }
        if (rgba) SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
        return e;
    }
    template <class Map>
    static void TrimMap(Map& runs, uint64_t frame) {
        if (runs.size() < 256) return;
        for (auto it = runs.begin(); it != runs.end();) {
            if (frame - it->second.lastUsed > 120) {
                Free(it->second);
                it = runs.erase(it);
            } else {
                ++it;
            }
        }
    }
    SDL_Renderer* renderer_;
    bool looked_ = false;
    std::string regularFile_, boldFile_;
    struct Face {
        TTF_Font* font = nullptr;
        int px = 0;
        bool tried = false;
    };
    Face faces_[2];  // regular, bold
    uint64_t nextReset_ = 0;
    std::unordered_map<std::string, RunEntry> runs_;
    std::unordered_map<uint64_t, RunEntry> keyedRuns_;
    Atlas pages_;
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
// Threads that make the pictures of one frame together (the first frame of a scene shows many).
constexpr int kMakers = 4;
// Rows of a page of small pictures (512 wide).
constexpr int kPicturePageRows = 512;
// Frames in a row that change a small part before the window keeps its picture on a canvas (an
// animation that goes on, not a blink).
constexpr int kCanvasAfter = 60;
// Small changes in a row before the window looks whether its back buffer keeps the frame shown;
// frames found there that differ from the two before them, and frames tried before it is given
// up; frames drawn in part between two checks of a sample.
constexpr int kLookAtBufferAfter = 2;
constexpr int kKeptPasses = 2, kKeptTries = 12;
constexpr int kRecheckEvery = 60;
constexpr int kSampleBytes = 64 * 1024;  // read back at a time
float RasterStep(float scale) { return std::exp2(std::ceil(std::log2(std::max(scale, 1e-3f)) * 2) / 2); }


std::shared_ptr<SDL_Surface> OwnSurface(SDL_Surface* s) { return s ? std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface) : nullptr; }

// An SVG rasterised at `w` x `h`, as RGBA bytes; nothing when it cannot be.
std::shared_ptr<SDL_Surface> RasteriseSvg(const std::string& text, int w, int h) {
    std::shared_ptr<SDL_Surface> s;
    if (SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()))) {
        s = OwnSurface(IMG_LoadSizedSVG_RW(rw, w, h));
        SDL_RWclose(rw);
    }
    if (s && s->format->format != SDL_PIXELFORMAT_RGBA32) s = OwnSurface(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
    return s;
}

// Keeps rasterised pictures in the cache folder, on a thread of its own so that no frame waits on
// it: it writes what the window rasterised, and rasterises into the folder the pictures a scene
// prepared and no frame has shown yet (these at a lower priority than the game). When the window
// closes, the writes still waiting are done (the next start finds what this one showed); the
// pictures not rasterised yet are left for another run.
class RasterKeeper {
public:
    explicit RasterKeeper(const RasterCache& cache) : cache_(cache) {}
    ~RasterKeeper() { Stop(); }
    RasterKeeper(const RasterKeeper&) = delete;
    RasterKeeper& operator=(const RasterKeeper&) = delete;

    void Store(std::shared_ptr<const std::string> source, std::shared_ptr<SDL_Surface> pixels) {
        if (cache_.folder().empty() || !source || !pixels) return;
        Add(Job{std::move(source), std::move(pixels), 0, 0}, true);
    }
    void Warm(std::shared_ptr<const std::string> source, int w, int h) {
        if (cache_.folder().empty() || !source) return;
        Add(Job{std::move(source), nullptr, w, h}, false);
    }
    // Waits until every job given so far is done.
    void Finish() {
        std::unique_lock lock(mu_);
        idle_.wait(lock, [this] { return stores_.empty() && warms_.empty() && !busy_; });
    }
    void Stop() {
        {
            std::lock_guard lock(mu_);
            stop_ = true;
            warms_.clear();
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    struct Job {
        std::shared_ptr<const std::string> source;
        std::shared_ptr<SDL_Surface> pixels;  // to write; none: rasterise at w x h first
        int w, h;
    };
    void Add(Job job, bool store) {
        {
            std::lock_guard lock(mu_);
            if (stop_) return;
            (store ? stores_ : warms_).push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        cv_.notify_one();
    }
    void Run() {
        bool lowered = false;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mu_);
                busy_ = false;
                idle_.notify_all();
                cv_.wait(lock, [this] { return stop_ || !stores_.empty() || !warms_.empty(); });
                if (!stores_.empty()) {
                    job = std::move(stores_.front());
                    stores_.pop_front();
                } else if (!stop_ && !warms_.empty()) {
                    job = std::move(warms_.front());
                    warms_.pop_front();
                } else {
                    return;
                }
                busy_ = true;
            }
            if (!job.pixels) {
                if (!lowered) {
                    // below the game's own threads: this work can wait
                    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
                    lowered = true;
                }
                if (cache_.Has(*job.source, job.w, job.h)) continue;
                job.pixels = RasteriseSvg(*job.source, job.w, job.h);
                if (!job.pixels) continue;
            }
            SDL_Surface* s = job.pixels.get();
            cache_.Store(*job.source, s->w, s->h, static_cast<const uint8_t*>(s->pixels), static_cast<size_t>(s->pitch));
        }
    }

    const RasterCache& cache_;
    std::mutex mu_;
    std::condition_variable cv_, idle_;
    std::deque<Job> stores_, warms_;
    bool stop_ = false, busy_ = false;
    std::thread thread_;
};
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
        bool opaque = false;   // every pixel of the raster is opaque: drawn without blending
        float want = 0;        // the scale a scene asked for before it was shown
        bool listed = false;
        bool onPage = false;   // `tex` is an atlas page, the picture at `at` on it
        SDL_Rect at{};
        int rw = 0, rh = 0;    // the raster's size
    };

    // The pixels of one picture, made on any thread (see MakePixels).
    struct Made {
        std::shared_ptr<SDL_Surface> surface;
        std::vector<uint8_t> pixels;  // the cache's copy, under `surface`
        float step = 1;
        bool fromCache = false, rasterised = false, opaque = false;
    };

    // A frame's commands with what the window resolved for them: each one's texture and drawing
    // state (texture and clip).
    struct Drawing {
        RenderFrame frame;
        std::vector<const void*> tex;
        std::vector<uint32_t> state;
        std::vector<uint8_t> opaque;  // the command covers what is under it (no blending needed)
        struct Place {
            float x = 0, y = 0, w = 1, h = 1;  // where the command's picture is on its texture
        };
        std::vector<Place> place;
    };
    struct StateKey {
        const void* tex;
        bool clipped;
        Rect clip;
        bool operator==(const StateKey& o) const { return tex == o.tex && clipped == o.clipped && (!clipped || clip == o.clip); }
    };
    // The frame's drawing states by number: a table kept from frame to frame (no allocation once
    // it is large enough), emptied by moving its stamp on.
    class StateTable {
    public:
        void Clear(size_t most) {
            if (slots_.size() < most * 2 + 16) {
                size_t n = 64;
                while (n < most * 2 + 16) n *= 2;
                slots_.assign(n, {});
                stamp_.assign(n, 0);
                now_ = 0;
            }
            if (++now_ == 0) {
                std::fill(stamp_.begin(), stamp_.end(), 0u);
                now_ = 1;
            }
            used_ = 0;
        }
        uint32_t Id(const StateKey& k) {
            size_t h = std::hash<const void*>()(k.tex);
            if (k.clipped)
                for (float f : {k.clip.x, k.clip.y, k.clip.width, k.clip.height}) h = h * 1000003u ^ std::hash<float>()(f);
            const size_t mask = slots_.size() - 1;
            for (size_t at = h & mask;; at = (at + 1) & mask) {
                if (stamp_[at] != now_) {
                    stamp_[at] = now_;
                    slots_[at] = {k, used_};
                    return used_++;
                }
                if (slots_[at].first == k) return slots_[at].second;
            }
        }

    private:
        std::vector<std::pair<StateKey, uint32_t>> slots_;
        std::vector<uint32_t> stamp_;
        uint32_t now_ = 0, used_ = 0;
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
    // Where the window's own buffer is not kept (see `kept`), frames that change a small part of
    // the picture keep it in `canvas`: only that part is drawn there, and the whole copied to the
    // window. It is made once small changes keep coming, and let go when the window has shown
    // nothing new for a while.
    SDL_Texture* canvas = nullptr;
    bool canvasValid = false;       // it holds the frame shown
    bool lastOnCanvas = false;      // the last frame was drawn there
    int smallChanges = 0;           // frames shown in a row that changed a small part
    int unchangedFrames = 0;        // frames in a row not shown
    // Whether the window's back buffer still holds the frame shown when the next one starts, so
    // that a small change is drawn straight into it, clipped to the change (no canvas, no copy).
    // Nothing promises it (the software GLX under Xvfb reports no buffer age), so it is seen
    // first: full frames are read before their present and compared with what the buffer holds
    // when the next frame starts, and it counts as kept only once frames that differ from the two
    // before them were found there (a buffer that goes round two or three would show an older
    // one). A sample is checked again every so often; a mismatch gives it up for the run (the
    // canvas takes over); a resize, an expose or lost contents has it seen anew.
    enum class Kept { Unknown, Yes, No };
    Kept kept = Kept::Unknown;
    std::vector<uint64_t> keptSeen;    // checksums of the last full frames read, oldest first
    std::vector<SDL_Rect> keptSample;  // what was read before the last present
    uint64_t keptExpect = 0;
    bool keptPending = false;          // to compare when the next frame starts
    int keptPasses = 0, keptTries = 0, partialSinceCheck = 0;
    bool wipeAfterPresent = false;     // checks only: a driver that keeps nothing
    std::vector<uint8_t> sampleBytes;
    int w = 0, h = 0;               // drawable pixels
    bool quit = false;
    bool minimised = false;
    bool ok = false;
    bool software = false;          // SDL's software renderer draws the frames
    Atlas::Place white;             // a white pixel on a picture page (see WhitePlace)
    bool whiteTried = false;        // since the pages started anew
    bool ttf = false, img = false;
    uint64_t frameNo = 0;
    std::unique_ptr<Fonts> fonts;
    std::unique_ptr<Device> device;
    std::unique_ptr<Mixer> mixer;
    std::thread soundEnd;  // ends the sound system that found no device (see the constructor)
    std::unordered_map<uint64_t, Picture> pictures;
    std::vector<uint64_t> remakes;  // pictures to rasterise again at their shown size, between frames
    std::vector<uint64_t> waiting;  // pictures prepared and not made: the keeper warms the cache with them
    std::vector<std::pair<Picture*, float>> toMake;
    std::vector<Made> made;
    std::unique_ptr<Atlas> atlas;
    RasterCache cache;
    RasterKeeper keeper{cache};
    // The frame being made, and the one the window shows. A frame that draws as the shown one is
    // not drawn again; `redrawAll` (an expose, a resize, lost contents) and a picture made anew
    // since the shown frame (`pictureGeneration`) have the next one drawn whatever it holds.
    Drawing next, shown;
    bool haveShown = false;
    bool redrawAll = true;
    uint64_t pictureGeneration = 0, shownGeneration = 0;
    long presents = 0;
    StateTable stateIds;
    DrawBatcher batcher;
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    FramePixels pixels;             // the last frame read back
    long pixelsPresent = -1;        // the present it was read from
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
        redrawAll = true;
        for (SDL_Texture** t : {&frame, &spare, &readback, &canvas})
            if (*t) {
                SDL_DestroyTexture(*t);
                *t = nullptr;
            }
        canvasValid = lastOnCanvas = false;
        Screen::SetSize(w, h);
        // the window's scale changed: every picture is made again at its new size
        if (oldH > 0 && oldH != h) {
            float k = static_cast<float>(h) / static_cast<float>(oldH);
            std::vector<std::pair<Picture*, float>> list;
            for (auto& [id, p] : pictures) {
                if (p.source && p.source->svg && p.tex) {
                    p.shownPeak = 0;
                    list.push_back({&p, p.scale / kHeadroom * k});
                }
                p.want *= k;
            }
            // the pages start anew: every picture on them is made again here
            for (auto& [id, p] : pictures)
                if (p.onPage) {
                    p.tex = nullptr;
                    p.onPage = false;
                }
            if (atlas) atlas->Reset();
            white = {};
            whiteTried = false;
            Make(list);
        }
    }

    // A window rectangle (y up) as SDL's (y down).
    SDL_Rect WindowRect(const Rect& r) const {
        return {static_cast<int>(r.x), static_cast<int>(static_cast<float>(h) - r.yMax()), static_cast<int>(r.width),
                static_cast<int>(r.height)};
    }

    // A checksum of what the window's back buffer holds in `rects`; false when it cannot be read.
    // Read a band of rows at a time: a whole frame at once would cost twice its size in memory
    // (the driver's copy too), at the game's peak.
    bool SampleWindow(const std::vector<SDL_Rect>& rects, uint64_t& out) {
        uint64_t sum = 0xCBF29CE484222325ull;
        for (const SDL_Rect& r : rects) {
            if (r.w <= 0 || r.h <= 0) continue;
            const int rows = std::max(1, kSampleBytes / (r.w * 4));
            for (int y = r.y; y < r.y + r.h; y += rows) {
                const SDL_Rect band{r.x, y, r.w, std::min(rows, r.y + r.h - y)};
                sampleBytes.resize(static_cast<size_t>(band.w) * static_cast<size_t>(band.h) * 4);
                if (SDL_RenderReadPixels(renderer, &band, SDL_PIXELFORMAT_RGBA32, sampleBytes.data(), band.w * 4) != 0) return false;
                sum = (sum ^ RasterCache::Checksum(sampleBytes.data(), sampleBytes.size())) * 0x100000001B3ull;
            }
        }
        out = sum;
        return true;
    }

    // The kept buffer is to be seen anew, or (`forGood`) not trusted again in this run.
    void ForgetKept(bool forGood) {
        if (forGood || kept == Kept::Yes) kept = forGood ? Kept::No : Kept::Unknown;
        keptSeen.clear();
        keptPending = false;
        keptPasses = keptTries = partialSinceCheck = 0;
    }

    // At the start of a frame to be drawn: the buffer against what was read before the last present.
    void CheckKeptBuffer() {
        if (!keptPending) return;
        keptPending = false;
        uint64_t now = 0;
        if (!SampleWindow(keptSample, now) || now != keptExpect) {
            GiveUpKept(kept == Kept::Yes ? "lost the frame shown" : "does not keep the frame shown");
            return;
        }
        const size_t n = keptSeen.size();
        if (kept == Kept::Unknown && n >= 3 && keptSeen[n - 1] != keptSeen[n - 2] && keptSeen[n - 1] != keptSeen[n - 3] &&
            ++keptPasses >= kKeptPasses) {
            kept = Kept::Yes;
            Log::Info("The window's buffer keeps the frame shown: small changes are drawn where they are");
        }
    }
    void GiveUpKept(const char* why) {
        Log::Info("The window's buffer ", why, ": frames are drawn whole (small changes on a canvas)");
        ForgetKept(true);
    }

    // Before a present straight to the window: what to compare when the next frame starts. While
    // small changes go on and the buffer is not known, whole frames; once kept, every so often the
    // changed part and a few rows across the window.
    void SampleBeforePresent(bool part, const Rect& damage) {
        if (part) {
            if (++partialSinceCheck < kRecheckEvery) return;
            partialSinceCheck = 0;
            keptSample = {WindowRect(damage), {0, h / 4, w, 1}, {0, h / 2, w, 1}, {0, h * 3 / 4, w, 1}};
            keptPending = SampleWindow(keptSample, keptExpect);
            return;
        }
        if (kept != Kept::Unknown || smallChanges < kLookAtBufferAfter) {
            keptSeen.clear();  // the frames seen must follow one another
            return;
        }
        if (++keptTries > kKeptTries) return GiveUpKept("was not seen to keep frames that differ");
        keptSample = {{0, 0, w, h}};
        keptPending = SampleWindow(keptSample, keptExpect);
        if (!keptPending) return GiveUpKept("cannot be read");
        keptSeen.push_back(keptExpect);
        if (keptSeen.size() > 3) keptSeen.erase(keptSeen.begin());
    }

    bool Canvas() {
        if (!canvas) {
            canvas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!canvas) return false;
            SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
            canvasValid = false;
        }
        return true;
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

    // The raster of a picture at `scale` screen pixels per picture pixel: an SVG with room to
    // spare, in steps, never more than twice its own size nor 2048 pixels; a PNG as it is.
    static void RasterSizeFor(const Texture& t, float scale, float& step, int& rw, int& rh) {
        step = 1;
        rw = t.width;
        rh = t.height;
        if (!t.svg) return;
        step = std::min(RasterStep(scale * kHeadroom), 2.0f);
        float limit = 2048.0f / static_cast<float>(std::max(t.width, t.height));
        step = std::min(step, limit);
        rw = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.width) * step)));
        rh = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.height) * step)));
    }

    // The pixels of one picture: an SVG from the cache folder when it holds them, else
    // rasterised; a PNG decoded.
    static void MakePixels(const RasterCache& cache, const Texture& t, float scale, Made& m) {
        int rw = 0, rh = 0;
        RasterSizeFor(t, scale, m.step, rw, rh);
        if (t.svg && t.svgText) {
            if (cache.Load(*t.svgText, rw, rh, m.pixels)) {
                m.surface = OwnSurface(SDL_CreateRGBSurfaceWithFormatFrom(m.pixels.data(), rw, rh, 32, rw * 4, SDL_PIXELFORMAT_RGBA32));
                m.fromCache = m.surface != nullptr;
            }
            if (!m.surface) {
                m.surface = RasteriseSvg(*t.svgText, rw, rh);
                m.rasterised = m.surface != nullptr;
            }
        } else {
            m.surface = OwnSurface(IMG_Load(t.file.c_str()));
            m.rasterised = m.surface != nullptr;
        }
        if (m.surface) m.opaque = Opaque(m.surface.get());
    }

    // Makes the pictures' pixels, several at once on threads of their own when there are several,
    // and their GPU textures on this thread (which owns the renderer), in the list's order, each
    // as soon as its pixels are there, so that the pixels of a whole screen are never held at once
    // beside their textures. A picture rasterised here is handed to the keeper, which writes it to
    // the cache folder.
    void Make(const std::vector<std::pair<Picture*, float>>& list) {
        if (list.empty()) return;
        const size_t n = list.size();
        made.clear();
        made.resize(n);
        if (n == 1) {
            MakePixels(cache, *list[0].first->source, list[0].second, made[0]);
            Upload(*list[0].first, made[0]);
            made.clear();
            return;
        }
        std::unique_ptr<std::atomic<bool>[]> ready(new std::atomic<bool>[n]);
        for (size_t k = 0; k < n; ++k) ready[k] = false;
        std::atomic<size_t> nextJob{0};
        auto work = [&](bool uploads) {
            size_t uploaded = 0;
            for (size_t k; (k = nextJob++) < n;) {
                MakePixels(cache, *list[k].first->source, list[k].second, made[k]);
                ready[k].store(true, std::memory_order_release);
                for (; uploads && uploaded < n && ready[uploaded].load(std::memory_order_acquire); ++uploaded) {
                    Upload(*list[uploaded].first, made[uploaded]);
                    made[uploaded] = {};
                }
            }
            return uploaded;
        };
        const size_t helpers = std::min(n, static_cast<size_t>(kMakers)) - 1;
        std::vector<std::thread> threads;
        for (size_t k = 0; k < helpers; ++k) threads.emplace_back(work, false);
        size_t uploaded = work(true);
        for (auto& th : threads) th.join();
        for (; uploaded < n; ++uploaded) Upload(*list[uploaded].first, made[uploaded]);
        made.clear();
    }

    void Upload(Picture& p, Made& m) {
        const Texture& t = *p.source;
        Atlas::Place place;
        SDL_Texture* tex = nullptr;
        // SVGs only: a PNG is never made again, and keeps its own texture
        if (t.svg && atlas && atlas->Put(m.surface.get(), place)) {
            tex = place.page;
        } else if (m.surface) {
            tex = SDL_CreateTextureFromSurface(renderer, m.surface.get());
            place = {};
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
        if (p.tex && !p.onPage) SDL_DestroyTexture(p.tex);
        p.tex = tex;
        p.onPage = place.page != nullptr;
        p.at = place.at;
        p.rw = m.surface->w;
        p.rh = m.surface->h;
        p.scale = m.step;
        p.opaque = m.opaque;
        ++pictureGeneration;
        if (m.fromCache) ++counting.fromCache;
        if (m.rasterised) {
            ++counting.rasterised;
            ++rasterisedInAll;
            if (t.svg && t.svgText) keeper.Store(p.source->svgText, std::move(m.surface));
        }
    }

    void Rasterise(Picture& p, float scale) { Make({{&p, scale}}); }

    Picture& PictureOf(const std::shared_ptr<Texture>& t) {
        Picture& p = pictures[t->id];
        if (!p.source) p.source = t;
        return p;
    }

    // A picture a scene will show: nothing is made now. The first frame that shows it makes it
    // (from the cache folder when it can); until then, the keeper rasterises it into the cache
    // folder at this scale when the window has time, so that the frame finds it there.
    void Prepare(const std::shared_ptr<Texture>& t, float scale) {
        if (!t || t->file.empty() || !renderer) return;
        Picture& p = PictureOf(t);
        if (p.failed) return;
        // one already made is made again only for the size a frame shows it at (see TextureOf)
        if (!p.tex && p.want <= 0 && t->svg && t->svgText) waiting.push_back(t->id);
        p.want = std::max(p.want, scale);
    }

    // Hands the pictures prepared and not shown yet to the keeper, to be rasterised into the cache.
    void WarmCache() {
        for (uint64_t id : waiting) {
            auto it = pictures.find(id);
            if (it == pictures.end() || it->second.tex || it->second.failed) continue;
            float step = 1;
            int rw = 0, rh = 0;
            RasterSizeFor(*it->second.source, it->second.want, step, rw, rh);
            keeper.Warm(it->second.source->svgText, rw, rh);
        }
        waiting.clear();
    }

    // The texture a command draws with; nothing for plain colour. Pictures not made yet were made
    // for the frame before (see MakeShown).
    SDL_Texture* TextureOf(const DrawCommand& c) {
        const std::shared_ptr<Texture>& t = c.texture;
        if (!t || t->file.empty()) return nullptr;
        Picture& p = PictureOf(t);
        if (p.failed) return nullptr;
        float shown = t->svg ? ShownScale(c, static_cast<float>(t->width), static_cast<float>(t->height)) : 0;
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

    // Every pixel of the surface is opaque (a surface without alpha is).
    static bool Opaque(SDL_Surface* s) {
        if (!s->format->Amask) return true;
        if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
        const Uint32 mask = s->format->Amask;
        for (int y = 0; y < s->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if ((row[x] & mask) != mask) return false;
        }
        return true;
    }

    // Makes the pictures the frame shows that have no texture yet, all at once.
    void MakeShown(const RenderFrame& f) {
        std::vector<std::pair<Picture*, float>>& list = toMake;
        list.clear();
        for (const DrawCommand& c : f.commands) {
            const std::shared_ptr<Texture>& t = c.texture;
            if (!c.text.empty() || !t || t->file.empty() || c.vertices.empty()) continue;
            Picture& p = PictureOf(t);
            if (p.tex || p.failed || p.listed) continue;
            p.listed = true;
            float shown = t->svg ? ShownScale(c, static_cast<float>(t->width), static_cast<float>(t->height)) : 0;
            // at least the size the scene asked for: a picture that grows in from nothing is
            // first shown much smaller than it will be (one shown much smaller for a while is
            // made again smaller, see LookAtSizes)
            list.push_back({&p, std::max(shown, p.want > 0 ? p.want : shown > 0 ? 0.0f : 1.0f)});
        }
        for (auto& [pic, scale] : list) pic->listed = false;
        Make(list);
        counting.madeInFrame += static_cast<int>(list.size());
    }

    // The textures of every command of the frame (text runs rendered, pictures found), their
    // drawing states, and which of them cover what is under them.
    void ResolveTextures(Drawing& d) {
        MakeShown(d.frame);
        fonts->StartPageAnewWhenFull(frameNo);
        const auto& cmds = d.frame.commands;
        d.tex.resize(cmds.size());
        d.state.resize(cmds.size());
        d.opaque.resize(cmds.size());
        d.place.resize(cmds.size());
        stateIds.Clear(cmds.size());
        for (size_t i = 0; i < cmds.size(); ++i) {
            const DrawCommand& c = cmds[i];
            const void* tex = nullptr;
            bool opaque = false;
            Drawing::Place place;
            if (c.vertices.empty() || c.indices.empty()) {
                tex = &kSkip;
            } else if (!c.text.empty()) {
                const Fonts::RunEntry& run = fonts->Run(c, frameNo, counting.textsRendered);
                tex = run.tex;
                if (!tex) tex = &kSkip;
                if (run.onPage) {
                    constexpr float kx = 1.0f / static_cast<float>(Atlas::kPage), ky = 1.0f / static_cast<float>(kTextPageRows);
                    place = {static_cast<float>(run.at.x) * kx, static_cast<float>(run.at.y) * ky, static_cast<float>(run.at.w) * kx,
                             static_cast<float>(run.at.h) * ky};
                }
            } else if (c.texture && !c.texture->file.empty()) {
                tex = TextureOf(c);
                if (!tex) {
                    tex = &kSkip;
                } else {
                    const Picture& p = PictureOf(c.texture);
                    opaque = p.opaque;
                    if (p.onPage) {
                        constexpr float kx = 1.0f / static_cast<float>(Atlas::kPage), ky = 1.0f / static_cast<float>(kPicturePageRows);
                        place = {static_cast<float>(p.at.x) * kx, static_cast<float>(p.at.y) * ky, static_cast<float>(p.at.w) * kx,
                                 static_cast<float>(p.at.h) * ky};
                    }
                }
            } else {
                opaque = true;  // plain colour
                if (const Atlas::Place& at = WhitePlace(); at.page) {
                    tex = at.page;
                    place = {(static_cast<float>(at.at.x) + 0.5f) / static_cast<float>(Atlas::kPage),
                             (static_cast<float>(at.at.y) + 0.5f) / static_cast<float>(kPicturePageRows), 0, 0};
                }
            }
            if (opaque)
                for (const Vertex& v : c.vertices) opaque = opaque && ToByte(v.color.a) == 255;
            d.tex[i] = tex;
            d.opaque[i] = opaque ? 1 : 0;
            d.place[i] = place;
            d.state[i] = stateIds.Id(StateKey{tex, c.clipped, c.clip});
        }
    }

    // Plain colours are drawn from a white pixel on a picture page (its border repeats it, so
    // filtering reads white), as pictures are: a GL driver that compiles a shader variant per
    // drawing state (a software one takes ~40 ms each) then has no untextured ones to make, and
    // a plain colour joins the batch of the pictures beside it. Not on SDL's software renderer,
    // whose untextured triangles are filled exactly. No page (none has room): drawn untextured.
    const Atlas::Place& WhitePlace() {
        if (white.page || software || !atlas || whiteTried) return white;
        whiteTried = true;
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32)) {
            SDL_FillRect(s, nullptr, 0xffffffffu);
            if (!atlas->Put(s, white)) white = {};
            SDL_FreeSurface(s);
        }
        return white;
    }

    // The last command of the frame that covers the whole window with opaque pixels: nothing
    // under it shows, so neither the clear nor the commands before it are drawn. SIZE_MAX: none.
    size_t Cover(const Drawing& d) const {
        const auto& cmds = d.frame.commands;
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        for (size_t i = cmds.size(); i-- > 0;) {
            const DrawCommand& c = cmds[i];
            if (!d.opaque[i] || d.tex[i] == &kSkip || c.vertices.size() != 4 || c.indices.size() != 6) continue;
            if (c.clipped && !(c.clip.xMin() <= 0 && c.clip.yMin() <= 0 && c.clip.xMax() >= fw && c.clip.yMax() >= fh)) continue;
            float x0 = c.vertices[0].pos.x, y0 = c.vertices[0].pos.y, x1 = x0, y1 = y0;
            for (const Vertex& v : c.vertices) {
                x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
                x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
            }
            if (!(x0 <= 0 && y0 <= 0 && x1 >= fw && y1 >= fh)) continue;
            // an upright rectangle: each vertex a different corner, the two triangles split it
            // along a diagonal
            int corners = 0;
            for (const Vertex& v : c.vertices) {
                bool left = v.pos.x == x0, bottom = v.pos.y == y0;
                if (!(left || v.pos.x == x1) || !(bottom || v.pos.y == y1)) {
                    corners = -1;
                    break;
                }
                corners |= 1 << ((left ? 0 : 1) + (bottom ? 0 : 2));
            }
            if (corners != 15) continue;
            int shared = 0, sharedMask = 0;
            for (int a = 0; a < 3; ++a)
                for (int b = 3; b < 6; ++b)
                    if (c.indices[static_cast<size_t>(a)] == c.indices[static_cast<size_t>(b)]) {
                        ++shared;
                        sharedMask |= 1 << c.indices[static_cast<size_t>(a)];
                    }
            if (shared != 2) continue;
            int firstShared = -1, secondShared = -1;
            for (int k = 0; k < 4; ++k)
                if (sharedMask & (1 << k)) (firstShared < 0 ? firstShared : secondShared) = k;
            if (firstShared < 0 || secondShared < 0) continue;
            const Vertex& p = c.vertices[static_cast<size_t>(firstShared)];
            const Vertex& q = c.vertices[static_cast<size_t>(secondShared)];
            if (p.pos.x == q.pos.x || p.pos.y == q.pos.y) continue;  // an edge, not a diagonal
            return i;
        }
        return SIZE_MAX;
    }

    // SDL's software renderer finds a textured triangle's texel from its third corner's texel
    // times the triangle's area (in half pixels) in 32 bits: a large triangle whose third corner
    // is far into a large texture (a 540x960 picture over a 960x720 window) reads pixels far
    // outside the texture, and crashes when they are not mapped. Each triangle is turned so that
    // a corner that fits comes third (the same triangle, the same pixels), and one that has none
    // is cut in two along its longest side until it fits.
    static bool SoftwareTexelFits(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& third, float tw, float th) {
        const double ex = b.position.x - a.position.x, ey = b.position.y - a.position.y;
        const double fx = third.position.x - a.position.x, fy = third.position.y - a.position.y;
        // the renderer's whole-pixel corners move each side by under a pixel
        const double area = 4 * (std::fabs(ex * fy - ey * fx) + std::fabs(ex) + std::fabs(ey) + std::fabs(fx) + std::fabs(fy) + 2);
        const double texel = std::max(std::fabs(third.tex_coord.x * tw), std::fabs(third.tex_coord.y * th)) + 1;
        return texel * area < 2147483647.0;
    }
    std::vector<int> guardedIdx;
    std::vector<std::array<int, 4>> guardTodo;  // corners and how often the triangle was cut
    void GuardSoftwareTriangles(SDL_Texture* t, std::vector<SDL_Vertex>& mesh, std::vector<int>& order) {
        int tw = 0, th = 0;
        if (!software || !t || SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0) return;
        const float w = static_cast<float>(tw), hh = static_cast<float>(th);
        std::vector<int>& out = guardedIdx;
        std::vector<std::array<int, 4>>& todo = guardTodo;
        out.clear();
        todo.clear();
        for (size_t k = 0; k + 2 < order.size(); k += 3) {
            todo.push_back({order[k], order[k + 1], order[k + 2], 0});
            while (!todo.empty()) {
                auto [a, b, c, cuts] = todo.back();
                todo.pop_back();
                const int tri[3] = {a, b, c};
                int turn = -1;
                for (int r = 0; r < 3 && turn < 0; ++r)
                    if (SoftwareTexelFits(mesh[static_cast<size_t>(tri[r])], mesh[static_cast<size_t>(tri[(r + 1) % 3])],
                                          mesh[static_cast<size_t>(tri[(r + 2) % 3])], w, hh))
                        turn = r;
                if (turn >= 0 || cuts >= 16) {
                    turn = std::max(turn, 0);
                    for (int r = 0; r < 3; ++r) out.push_back(tri[(turn + r) % 3]);
                    continue;
                }
                // cut the longest side in the middle
                int side = 0;
                float longest = -1;
                for (int r = 0; r < 3; ++r) {
                    const SDL_Vertex& p = mesh[static_cast<size_t>(tri[r])];
                    const SDL_Vertex& q = mesh[static_cast<size_t>(tri[(r + 1) % 3])];
                    const float len = std::hypot(q.position.x - p.position.x, q.position.y - p.position.y);
                    if (len > longest) longest = len, side = r;
                }
                const int p = tri[side], q = tri[(side + 1) % 3], o = tri[(side + 2) % 3];
                const SDL_Vertex& vp = mesh[static_cast<size_t>(p)];
                const SDL_Vertex& vq = mesh[static_cast<size_t>(q)];
                auto mid = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
                const SDL_Vertex m{{(vp.position.x + vq.position.x) / 2, (vp.position.y + vq.position.y) / 2},
                                   {mid(vp.color.r, vq.color.r), mid(vp.color.g, vq.color.g), mid(vp.color.b, vq.color.b), mid(vp.color.a, vq.color.a)},
                                   {(vp.tex_coord.x + vq.tex_coord.x) / 2, (vp.tex_coord.y + vq.tex_coord.y) / 2}};
                const int mi = static_cast<int>(mesh.size());
                mesh.push_back(m);
                todo.push_back({p, mi, o, cuts + 1});
                todo.push_back({mi, q, o, cuts + 1});
            }
        }
        order.swap(out);
    }

    void Flush(const void* tex, bool opaque) {
        if (idx.empty()) return;
        GuardSoftwareTriangles(static_cast<SDL_Texture*>(const_cast<void*>(tex)), verts, idx);
        // opaque pixels are written, not blended: the same picture for less work
        SDL_Texture* t = static_cast<SDL_Texture*>(const_cast<void*>(tex));
        SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (t) SDL_SetTextureBlendMode(t, mode);
        else SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_RenderGeometry(renderer, static_cast<SDL_Texture*>(const_cast<void*>(tex)), verts.data(), static_cast<int>(verts.size()),
                           idx.data(), static_cast<int>(idx.size()));
        ++counting.draws;
        verts.clear();
        idx.clear();
    }

    // Draws the frame's commands in batches: one call per run of commands with one texture and
    // one clip rectangle, in an order that keeps what is drawn over what.
    // Draws the frame's commands in batches: one call per run of commands with one texture and
    // one clip rectangle, in an order that keeps what is drawn over what. Under a command that
    // covers the window nothing is drawn, not even the clear. With `damage` (window pixels, y up)
    // only that part of the target is drawn: every command is clipped to it.
    void DrawCommands(Drawing& d, const Rect* damage = nullptr) {
        const auto& cmds = d.frame.commands;
        const size_t cover = Cover(d);
        if (cover == SIZE_MAX) Clear(d.frame, damage);
        const std::vector<uint32_t>& order = batcher.Order(cmds, d.state);
        const void* runTex = nullptr;
        bool runOpaque = true;
        bool runClipped = false, clipOn = false;
        Rect runClip, clipNow;
        bool started = false;
        float fh = static_cast<float>(h);
        verts.clear();
        idx.clear();
        for (uint32_t i : order) {
            const DrawCommand& c = cmds[i];
            const void* tex = d.tex[i];
            if (tex == &kSkip || (cover != SIZE_MAX && i < cover)) continue;
            bool clipped = c.clipped;
            Rect clip = c.clip;
            if (damage) {
                clip = clipped ? clip.Intersect(*damage) : *damage;
                clipped = true;
            }
            bool same = started && tex == runTex && clipped == runClipped && (!clipped || clip == runClip);
            if (!same) {
                Flush(runTex, runOpaque);
                runOpaque = true;
                if (runTex != tex || !started) ++counting.textureChanges;
                started = true;
                runTex = tex;
                runClipped = clipped;
                runClip = clip;
                bool clipSame = clipped == clipOn && (!clipped || clip == clipNow);
                if (!clipSame) {
                    if (clipped) {
                        SDL_Rect r{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(fh - clip.yMax())),
                                   static_cast<int>(std::ceil(clip.width)), static_cast<int>(std::ceil(clip.height))};
                        SDL_RenderSetClipRect(renderer, &r);
                    } else {
                        SDL_RenderSetClipRect(renderer, nullptr);
                    }
                    ++counting.clipSets;
                    clipOn = clipped;
                    clipNow = clip;
                }
            }
            if (clipped && (std::ceil(clip.width) <= 0 || std::ceil(clip.height) <= 0)) continue;
            runOpaque = runOpaque && d.opaque[i];
            int base = static_cast<int>(verts.size());
            const Drawing::Place& at = d.place[i];
            for (const Vertex& v : c.vertices)
                verts.push_back({{v.pos.x, fh - v.pos.y},
                                 {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                                 {at.x + v.uv.x * at.w, at.y + v.uv.y * at.h}});
            for (int k : c.indices) idx.push_back(base + k);
        }
        Flush(runTex, runOpaque);
        if (clipOn) SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    // The part of the window that differs between the frame to draw and the one shown (y up): the
    // rectangles of the commands that differ, before and after; the whole window when the frames
    // do not match command for command.
    Rect Damage(const Drawing& next, const Drawing& was) const {
        const Rect whole(0, 0, static_cast<float>(w), static_cast<float>(h));
        const auto& a = next.frame.commands;
        const auto& b = was.frame.commands;
        if (a.size() != b.size() || !(next.frame.clearColor == was.frame.clearColor)) return whole;
        bool any = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        auto add = [&](const DrawCommand& c) {
            for (const Vertex& v : c.vertices) {
                if (!any) {
                    x0 = x1 = v.pos.x, y0 = y1 = v.pos.y;
                    any = true;
                }
                x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
                x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
            }
        };
        for (size_t i = 0; i < a.size(); ++i)
            if (!a[i].DrawsAs(b[i])) {
                add(a[i]);
                add(b[i]);
            }
        if (!any || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return whole;
        // whole pixels, one more around for filtering
        x0 = std::max(0.0f, std::floor(x0) - 1), y0 = std::max(0.0f, std::floor(y0) - 1);
        x1 = std::min(whole.width, std::ceil(x1) + 1), y1 = std::min(whole.height, std::ceil(y1) + 1);
        if (x1 <= x0 || y1 <= y0) return Rect();
        return Rect::MinMax(x0, y0, x1, y1);
    }

    void Clear(const RenderFrame& f, const Rect* part = nullptr) {
        const Color& c = f.clearColor;
        SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
        if (!part) {
            SDL_RenderClear(renderer);
            return;
        }
        SDL_Rect r{static_cast<int>(part->x), static_cast<int>(static_cast<float>(h) - part->yMax()), static_cast<int>(part->width),
                   static_cast<int>(part->height)};
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, &r);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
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
        GuardSoftwareTriangles(frame, grid, gidx);
        SDL_RenderGeometry(renderer, frame, grid.data(), static_cast<int>(grid.size()), gidx.data(), static_cast<int>(gidx.size()));
        SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_BLEND);
        std::swap(frame, spare);
    }

    // The last frame's pixels: drawn again off-screen when it went straight to the window (whose
    // pixels are gone once shown), or read from the canvas or the effect's target.
    bool ReadBack() {
        if (!ok || w <= 0 || h <= 0 || !haveShown) return false;
        if (pixelsPresent == presents && pixels.width == w && pixels.height == h) return true;
        SDL_Texture* source = frame;
        if (lastOnCanvas) {
            source = canvas;
        } else if (lastDirect) {
            if (!readback) readback = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!readback) {
                Log::Error("Cannot read the frame back: ", SDL_GetError());
                return false;
            }
            SdlBackend::Stats keep = counting;
            SDL_SetRenderTarget(renderer, readback);
            ResolveTextures(shown);
            DrawCommands(shown);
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
        pixelsPresent = presents;
        return true;
    }

    static const char kSkip;
};

const char SdlBackend::Impl::kSkip = 0;

SdlBackend::SdlBackend(SdlOptions options) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.opt = options;
    if (!options.cacheFolder.empty()) d.cache = RasterCache(options.cacheFolder);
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
    PreferRenderDriver();
    d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!d.renderer) {
        Log::Error("Cannot make a renderer: ", SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
    if (SDL_RendererInfo info; SDL_GetRendererInfo(d.renderer, &info) == 0) d.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    d.img = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    d.ttf = TTF_Init() == 0;
    if (!d.ttf) Log::Error("SDL_ttf cannot start: ", TTF_GetError());
    d.fonts = std::make_unique<Fonts>(d.renderer);
    d.atlas = std::make_unique<Atlas>(d.renderer, 8, kPicturePageRows);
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
    d.keeper.Stop();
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
        if (p.tex && !p.onPage) SDL_DestroyTexture(p.tex);
    d.atlas.reset();
    for (SDL_Texture* t : {d.frame, d.spare, d.readback, d.canvas})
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
            // the window's contents were lost or uncovered: the next frame is drawn whole
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                d.redrawAll = true;
            // A minimised window is the desktop's "app in the background".
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !d.minimised) {
                d.minimised = true;
                Application::NotifyPause(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && d.minimised) {
                d.minimised = false;
                Application::NotifyPause(false);
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: d.redrawAll = true; break;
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
    RenderSystem::BuildFrame(d.next.frame);
    d.ResolveTextures(d.next);
    // the window still shows this very picture: the game goes on, the GPU and the driver rest
    if (d.haveShown && !d.redrawAll && d.pictureGeneration == d.shownGeneration && d.next.frame.DrawsAs(d.shown.frame)) {
        if (!d.waiting.empty()) d.WarmCache();
        // a still window lets its canvas go
        if (++d.unchangedFrames > 300 && d.canvas) {
            SDL_DestroyTexture(d.canvas);
            d.canvas = nullptr;
            d.canvasValid = d.lastOnCanvas = false;
            d.lastDirect = true;  // read back by drawing it again
        }
        d.fonts->Trim(d.frameNo);
        if (d.frameNo % 30 == 10) d.LookAtSizes();
        d.stats = d.counting;
        return;
    }
    d.unchangedFrames = 0;
    if (d.redrawAll) d.ForgetKept(false);
    d.CheckKeptBuffer();
    bool effects = !d.next.frame.imageEffects.empty() && d.Targets();
    const Rect whole(0, 0, static_cast<float>(d.w), static_cast<float>(d.h));
    // the window shows the shown frame's commands as they are (not through an effect)
    const bool comparable = d.haveShown && !d.redrawAll && d.pictureGeneration == d.shownGeneration && !effects &&
                            d.shown.frame.imageEffects.empty();
    const Rect damage = comparable ? d.Damage(d.next, d.shown) : whole;
    const float changed = damage.width * damage.height, all = whole.width * whole.height;
    const bool small = changed < 0.25f * all;
    d.smallChanges = small ? d.smallChanges + 1 : 0;
    // drawn where it changed, over the frame the window's buffer is known to keep
    const bool part = comparable && d.kept == Impl::Kept::Yes && changed < 0.75f * all;
    d.lastOnCanvas = false;
    if (part) {
        d.DrawCommands(d.next, &damage);
        d.counting.partial = true;
        d.canvasValid = false;
    } else if (effects) {
        SDL_SetRenderTarget(d.renderer, d.frame);
        d.DrawCommands(d.next);
        for (auto& m : d.next.frame.imageEffects) d.RunEffect(*m);
        SDL_SetRenderTarget(d.renderer, nullptr);
        SDL_SetTextureBlendMode(d.frame, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(d.renderer, d.frame, nullptr, nullptr);
        SDL_SetTextureBlendMode(d.frame, SDL_BLENDMODE_BLEND);
        ++d.counting.draws;
        d.canvasValid = false;
    } else if (small && d.kept == Impl::Kept::No && d.smallChanges >= kCanvasAfter && d.Canvas()) {
        // a small change, again: drawn where it is, on the canvas that keeps the rest
        SDL_SetRenderTarget(d.renderer, d.canvas);
        d.DrawCommands(d.next, d.canvasValid ? &damage : nullptr);
        d.canvasValid = true;
        SDL_SetRenderTarget(d.renderer, nullptr);
        SDL_RenderCopy(d.renderer, d.canvas, nullptr, nullptr);
        ++d.counting.draws;
        d.lastOnCanvas = true;
    } else {
        d.DrawCommands(d.next);
        d.canvasValid = false;
    }
    d.lastDirect = !effects && !d.lastOnCanvas;
    if (d.lastDirect) {
        d.SampleBeforePresent(part, damage);
    } else {
        d.keptSeen.clear();
        d.keptPending = false;
    }
    SDL_RenderPresent(d.renderer);
    if (d.wipeAfterPresent) {
        SDL_SetRenderDrawColor(d.renderer, 255, 0, 255, 255);
        SDL_RenderClear(d.renderer);
    }
    ++d.presents;
    d.counting.presented = true;
    std::swap(d.next, d.shown);
    d.haveShown = true;
    d.redrawAll = false;
    d.shownGeneration = d.pictureGeneration;
    // what the scene prepared and this frame did not show goes to the cache folder meanwhile
    if (!d.waiting.empty()) d.WarmCache();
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

long SdlBackend::FramesPresented() const { return impl_->presents; }

void SdlBackend::FinishCacheWork() { impl_->keeper.Finish(); }

bool SdlBackend::PictureReady(const Texture& texture) const {
    auto it = impl_->pictures.find(texture.id);
    if (it == impl_->pictures.end()) return false;
    const Impl::Picture& p = it->second;
    if (p.tex) return true;
    if (!p.source || !p.source->svg || !p.source->svgText || p.want <= 0) return false;
    float step = 1;
    int rw = 0, rh = 0;
    Impl::RasterSizeFor(*p.source, p.want, step, rw, rh);
    return impl_->cache.Has(*p.source->svgText, rw, rh);
}

const std::filesystem::path& SdlBackend::CacheFolder() const { return impl_->cache.folder(); }

bool SdlBackend::ReadWindowBuffer(FramePixels& out) {
    Impl& d = *impl_;
    if (!d.ok) return false;
    out.width = d.w;
    out.height = d.h;
    out.rgba.assign(static_cast<size_t>(d.w) * static_cast<size_t>(d.h) * 4, 0);
    if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), d.w * 4) != 0) {
        Log::Error("Cannot read the window: ", SDL_GetError());
        return false;
    }
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

void SdlBackend::WipeBackBufferAfterPresents(bool on) { impl_->wipeAfterPresent = on; }

bool SdlBackend::RasterSize(const Texture& texture, int& width, int& height) const {
    auto it = impl_->pictures.find(texture.id);
    if (it == impl_->pictures.end() || !it->second.tex) return false;
    width = it->second.rw;
    height = it->second.rh;
    return true;
}

} // namespace engine
