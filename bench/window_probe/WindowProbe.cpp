// A library the window benchmark preloads into the game (ours, or an older build of it) to count
// what each frame asks of the renderer: draw calls, texture changes, clip and target switches,
// texture uploads and their bytes, and C++ allocations; it also notes the process CPU from a warm
// frame on and when the first frame was shown. Nothing of the game is changed by it: every SDL call
// goes on to SDL as it was.
//
// Settings (environment): WINDOW_PROBE_OUT (file for the figures, "key value" lines),
// WINDOW_PROBE_WARM (frames before counting starts; 60).
#include <SDL.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

namespace {

double Clock(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::atomic<long> g_news{0};

struct Counters {
    long draws = 0, textureChanges = 0, clipSets = 0, targetSets = 0, uploads = 0;
};

struct Probe {
    long warm = 60;
    long frames = 0;  // presents so far
    double firstPresent = 0;
    double lastPresent = 0;
    double cpuAtWarm = 0, cpuAtLast = 0;
    long newsAtWarm = 0, newsAtLast = 0;
    Counters frame, sinceWarm, atLast;
    long maxTextureChanges = 0, maxDraws = 0;
    const void* lastTexture = reinterpret_cast<const void*>(1);  // nothing drawn yet this frame
    std::unordered_map<const void*, long> textureBytes;
    long liveTextureBytes = 0, peakTextureBytes = 0;
    std::string renderer;
    std::mutex mu;

    Probe() {
        if (const char* w = std::getenv("WINDOW_PROBE_WARM")) warm = std::max(1L, std::atol(w));
    }
    ~Probe() { Write(); }

    void Drew(const void* texture) {
        ++frame.draws;
        if (texture != lastTexture) ++frame.textureChanges;
        lastTexture = texture;
    }
    void Present() {
        double now = Clock(CLOCK_MONOTONIC);
        ++frames;
        if (frames == 1) firstPresent = now;
        lastPresent = now;
        if (frames > warm) {
            // the frames after the warm-up, whole
            sinceWarm.draws += frame.draws;
            sinceWarm.textureChanges += frame.textureChanges;
            sinceWarm.clipSets += frame.clipSets;
            sinceWarm.targetSets += frame.targetSets;
            sinceWarm.uploads += frame.uploads;
            maxTextureChanges = std::max(maxTextureChanges, frame.textureChanges);
            maxDraws = std::max(maxDraws, frame.draws);
            cpuAtLast = Clock(CLOCK_PROCESS_CPUTIME_ID);
            newsAtLast = g_news.load();
        } else if (frames == warm) {
            cpuAtWarm = Clock(CLOCK_PROCESS_CPUTIME_ID);
            newsAtWarm = g_news.load();
        }
        frame = {};
        lastTexture = reinterpret_cast<const void*>(1);
    }
    void Added(const void* tex) {
        if (!tex) return;
        int w = 0, h = 0;
        Uint32 fmt = 0;
        static auto query = Next<int (*)(SDL_Texture*, Uint32*, int*, int*, int*)>("SDL_QueryTexture");
        if (query) query(const_cast<SDL_Texture*>(static_cast<const SDL_Texture*>(tex)), &fmt, nullptr, &w, &h);
        long bytes = static_cast<long>(w) * h * 4;
        std::lock_guard<std::mutex> lock(mu);
        textureBytes[tex] = bytes;
        liveTextureBytes += bytes;
        peakTextureBytes = std::max(peakTextureBytes, liveTextureBytes);
        ++frame.uploads;
    }
    void Removed(const void* tex) {
        std::lock_guard<std::mutex> lock(mu);
        auto it = textureBytes.find(tex);
        if (it == textureBytes.end()) return;
        liveTextureBytes -= it->second;
        textureBytes.erase(it);
    }
    void Write() {
        const char* path = std::getenv("WINDOW_PROBE_OUT");
        if (!path) return;
        FILE* f = std::fopen(path, "w");
        if (!f) return;
        long counted = frames > warm ? frames - warm : 0;
        double n = counted > 0 ? static_cast<double>(counted) : 1;
        std::fprintf(f, "renderer %s\n", renderer.empty() ? "?" : renderer.c_str());
        std::fprintf(f, "frames %ld\ncounted %ld\n", frames, counted);
        std::fprintf(f, "first_present %.6f\nlast_present %.6f\n", firstPresent, lastPresent);
        std::fprintf(f, "cpu_ms_per_frame %.4f\n", (cpuAtLast - cpuAtWarm) * 1000 / n);
        std::fprintf(f, "draws_per_frame %.2f\nmax_draws %ld\n", static_cast<double>(sinceWarm.draws) / n, maxDraws);
        std::fprintf(f, "texture_changes_per_frame %.2f\nmax_texture_changes %ld\n",
                     static_cast<double>(sinceWarm.textureChanges) / n, maxTextureChanges);
        std::fprintf(f, "clip_sets_per_frame %.2f\n", static_cast<double>(sinceWarm.clipSets) / n);
        std::fprintf(f, "target_sets_per_frame %.2f\n", static_cast<double>(sinceWarm.targetSets) / n);
        std::fprintf(f, "uploads_after_warm %ld\n", sinceWarm.uploads);
        std::fprintf(f, "news_per_frame %.3f\n", static_cast<double>(newsAtLast - newsAtWarm) / n);
        std::fprintf(f, "texture_bytes_live %ld\ntexture_bytes_peak %ld\n", liveTextureBytes, peakTextureBytes);
        std::fclose(f);
    }
};

Probe& P() {
    static Probe* p = new Probe;  // written out by the destructor of `Writer` below
    return *p;
}
struct Writer {
    ~Writer() { P().Write(); }
} g_writer;

} // namespace

// --- C++ allocations ---
void* operator new(std::size_t n) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    size_t al = static_cast<size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

// --- SDL ---
extern "C" {

SDL_Renderer* SDL_CreateRenderer(SDL_Window* w, int index, Uint32 flags) {
    static auto next = Next<SDL_Renderer* (*)(SDL_Window*, int, Uint32)>("SDL_CreateRenderer");
    SDL_Renderer* r = next(w, index, flags);
    SDL_RendererInfo info{};
    if (r && SDL_GetRendererInfo(r, &info) == 0 && info.name) P().renderer = info.name;
    return r;
}

int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    static auto next = Next<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int)>("SDL_RenderGeometry");
    P().Drew(t);
    return next(r, t, v, nv, idx, ni);
}

int SDL_RenderGeometryRaw(SDL_Renderer* r, SDL_Texture* t, const float* xy, int xs, const SDL_Color* c, int cs,
                          const float* uv, int us, int nv, const void* idx, int ni, int isz) {
    static auto next = Next<int (*)(SDL_Renderer*, SDL_Texture*, const float*, int, const SDL_Color*, int, const float*,
                                    int, int, const void*, int, int)>("SDL_RenderGeometryRaw");
    P().Drew(t);
    return next(r, t, xy, xs, c, cs, uv, us, nv, idx, ni, isz);
}

int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d) {
    static auto next = Next<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*)>("SDL_RenderCopy");
    P().Drew(t);
    return next(r, t, s, d);
}

int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d) {
    static auto next = Next<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*)>("SDL_RenderCopyF");
    P().Drew(t);
    return next(r, t, s, d);
}

int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    static auto next = Next<int (*)(SDL_Renderer*, const SDL_Rect*)>("SDL_RenderSetClipRect");
    ++P().frame.clipSets;
    return next(r, rect);
}

int SDL_SetRenderTarget(SDL_Renderer* r, SDL_Texture* t) {
    static auto next = Next<int (*)(SDL_Renderer*, SDL_Texture*)>("SDL_SetRenderTarget");
    ++P().frame.targetSets;
    return next(r, t);
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* r, Uint32 fmt, int access, int w, int h) {
    static auto next = Next<SDL_Texture* (*)(SDL_Renderer*, Uint32, int, int, int)>("SDL_CreateTexture");
    SDL_Texture* t = next(r, fmt, access, w, h);
    P().Added(t);
    return t;
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* r, SDL_Surface* s) {
    static auto next = Next<SDL_Texture* (*)(SDL_Renderer*, SDL_Surface*)>("SDL_CreateTextureFromSurface");
    // SDL makes the texture through SDL_CreateTexture inside its own library, which the probe does
    // not see, so it is counted here.
    SDL_Texture* t = next(r, s);
    P().Added(t);
    return t;
}

void SDL_DestroyTexture(SDL_Texture* t) {
    static auto next = Next<void (*)(SDL_Texture*)>("SDL_DestroyTexture");
    P().Removed(t);
    next(t);
}

void SDL_RenderPresent(SDL_Renderer* r) {
    static auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    next(r);
    P().Present();
}

} // extern "C"
