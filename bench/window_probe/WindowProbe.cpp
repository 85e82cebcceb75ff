// A library the window benchmark preloads into the game (ours, or an older build of it) to count
// what each frame asks of the renderer: draw calls, texture changes, clip and target switches,
// texture uploads and their bytes, presents, and C++ allocations; it also notes the process CPU
// from a warm frame on and when the first frame was shown. Nothing of the game is changed by it:
// every SDL call goes on to SDL as it was.
//
// A frame is one pass of the game's loop, seen where the game has read all of its window's events
// (SDL_PollEvent finds none): a game that does not draw or show a frame whose picture did not
// change still counts it, so the figures per frame compare with a game that draws every one.
//
// Settings (environment): WINDOW_PROBE_OUT (file for the figures, "key value" lines),
// WINDOW_PROBE_WARM (frames before counting starts; 60), WINDOW_PROBE_PLAY (plays a board: see
// Player below).
#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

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
    long draws = 0, textureChanges = 0, clipSets = 0, targetSets = 0, uploads = 0, presents = 0;
};


// Plays a board from outside, as a player would, so that the figures are those of cascades: it
// reads the colours of the cells off the frame, and whenever they have stood still for a moment it
// drags the piece of the move that lines up the most, through the window's mouse events.
// WINDOW_PROBE_PLAY = "x,y,pitch,rows,columns": the centre of the top-left cell and the distance
// between cell centres in window pixels, and the board's size.
class Player {
public:
    bool on = false;
    long moves = 0;          // gestures made
    long busySamples = 0;    // looks at the board that saw it change, after the warm-up
    long samples = 0;

    Player() {
        const char* spec = std::getenv("WINDOW_PROBE_PLAY");
        if (!spec) return;
        on = std::sscanf(spec, "%f,%f,%f,%d,%d", &x0_, &y0_, &pitch_, &rows_, &cols_) == 5 && rows_ > 0 && cols_ > 0 &&
             rows_ <= 12 && cols_ <= 12 && pitch_ > 4;
        grid_.assign(static_cast<size_t>(rows_ * cols_), -2);
    }

    // Called before a frame is shown (its pixels are still in the back buffer): the board is read.
    void BeforePresent(SDL_Renderer* r, long frame) {
        if (!on) return;
        if (Look(r)) lastChange_ = frame;
        looked_ = true;
    }
    // Called once a frame, as the game reads its input: a frame not shown changed nothing.
    void OnFrame(long frame, bool counting) {
        if (!on) return;
        if (counting) {
            ++samples;
            busySamples += lastChange_ == frame - 1 ? 1 : 0;
        }
        if (step_ >= 0) {
            Gesture(frame);
            return;
        }
        // a quiet board for a fifth of a second, and the last press long enough ago not to count
        // as a double press
        if (looked_ && frame - lastChange_ >= 12 && frame - lastGesture_ > 30 && ChooseMove()) {
            step_ = 0;
            lastGesture_ = frame;
            Gesture(frame);
        }
    }

private:
    static int Classify(const Uint8* px, int n) {
        // the pieces' hues, in degrees: orange, yellow, green, blue, pink
        static const float kHues[] = {22, 52, 160, 205, 320};
        float sx = 0, sy = 0;
        int kept = 0;
        for (int i = 0; i < n; ++i) {
            float rr = px[i * 4] / 255.0f, gg = px[i * 4 + 1] / 255.0f, bb = px[i * 4 + 2] / 255.0f;
            float mx = std::max({rr, gg, bb}), mn = std::min({rr, gg, bb});
            if (mx < 0.55f || mx - mn < 0.3f * mx) continue;  // the dark board or a pale highlight
            float h;
            if (mx == rr) h = 60 * std::fmod((gg - bb) / (mx - mn) + 6, 6.0f);
            else if (mx == gg) h = 60 * ((bb - rr) / (mx - mn) + 2);
            else h = 60 * ((rr - gg) / (mx - mn) + 4);
            sx += std::cos(h * 3.14159265f / 180);
            sy += std::sin(h * 3.14159265f / 180);
            ++kept;
        }
        if (kept < n / 6) return -1;
        float h = std::atan2(sy, sx) * 180 / 3.14159265f;
        if (h < 0) h += 360;
        int best = -1;
        float bestD = 25;
        for (int k = 0; k < 5; ++k) {
            float d = std::fabs(h - kHues[k]);
            d = std::min(d, 360 - d);
            if (d < bestD) {
                bestD = d;
                best = k;
            }
        }
        return best;
    }

    // Reads one line of pixels through the middle of each row; true when a cell's colour changed.
    bool Look(SDL_Renderer* r) {
        int span = static_cast<int>(pitch_ * 0.6f);
        int width = static_cast<int>(pitch_ * static_cast<float>(cols_ - 1)) + span;
        line_.resize(static_cast<size_t>(width) * 4);
        bool changed = false;
        for (int i = 0; i < rows_; ++i) {
            SDL_Rect rect{static_cast<int>(x0_) - span / 2, static_cast<int>(y0_ + pitch_ * static_cast<float>(i) + pitch_ * 0.05f),
                          width, 1};
            if (SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGBA32, line_.data(), width * 4) != 0) return true;
            for (int j = 0; j < cols_; ++j) {
                int from = static_cast<int>(pitch_ * static_cast<float>(j));
                int c = Classify(line_.data() + static_cast<size_t>(from) * 4, span);
                int& cell = grid_[static_cast<size_t>(i * cols_ + j)];
                if (cell != c) changed = true;
                cell = c;
            }
        }
        return changed;
    }

    int At(int i, int j) const {
        if (i < 0 || j < 0 || i >= rows_ || j >= cols_) return -1;
        return grid_[static_cast<size_t>(i * cols_ + j)];
    }
    // Length of the longest run of `c` through (i, j), with the cell itself taken as `c`.
    int RunThrough(int i, int j, int c) const {
        int h = 1, v = 1;
        for (int k = j - 1; At(i, k) == c; --k) ++h;
        for (int k = j + 1; At(i, k) == c; ++k) ++h;
        for (int k = i - 1; At(k, j) == c; --k) ++v;
        for (int k = i + 1; At(k, j) == c; ++k) ++v;
        return (h >= 3 ? h : 0) + (v >= 3 ? v : 0);
    }
    // The swap that lines up the most (lower on the board on a tie: more falls after it).
    bool ChooseMove() {
        int best = 0;
        for (int i = 0; i < rows_; ++i)
            for (int j = 0; j < cols_; ++j)
                for (int d = 0; d < 2; ++d) {
                    int i2 = i + d, j2 = j + 1 - d;
                    int a = At(i, j), b = At(i2, j2);
                    if (a < 0 || b < 0 || a == b) continue;
                    grid_[static_cast<size_t>(i * cols_ + j)] = b;
                    grid_[static_cast<size_t>(i2 * cols_ + j2)] = a;
                    int made = RunThrough(i, j, b) + RunThrough(i2, j2, a);
                    grid_[static_cast<size_t>(i * cols_ + j)] = a;
                    grid_[static_cast<size_t>(i2 * cols_ + j2)] = b;
                    int score = made * 100 + i;
                    if (made > 0 && score > best) {
                        best = score;
                        from_ = {i, j};
                        to_ = {i2, j2};
                    }
                }
        return best > 0;
    }
    void Push(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(x);
            e.motion.y = static_cast<int>(y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(x);
            e.button.y = static_cast<int>(y);
        }
        SDL_PushEvent(&e);
    }
    // A press on the piece, a drag of 0.6 cell toward its partner over two frames, a release.
    void Gesture(long) {
        float ax = x0_ + pitch_ * static_cast<float>(from_.second), ay = y0_ + pitch_ * static_cast<float>(from_.first);
        float dx = static_cast<float>(to_.second - from_.second) * pitch_ * 0.6f;
        float dy = static_cast<float>(to_.first - from_.first) * pitch_ * 0.6f;
        switch (step_) {
        case 0:
            Push(SDL_MOUSEMOTION, ax, ay);
            Push(SDL_MOUSEBUTTONDOWN, ax, ay);
            break;
        case 1: Push(SDL_MOUSEMOTION, ax + dx / 2, ay + dy / 2); break;
        case 2: Push(SDL_MOUSEMOTION, ax + dx, ay + dy); break;
        default:
            Push(SDL_MOUSEBUTTONUP, ax + dx, ay + dy);
            ++moves;
            step_ = -1;
            return;
        }
        ++step_;
    }

    float x0_ = 0, y0_ = 0, pitch_ = 0;
    int rows_ = 0, cols_ = 0;
    std::vector<int> grid_;
    std::vector<Uint8> line_;
    long lastChange_ = 0;
    bool looked_ = false;
    int step_ = -1;
    long lastGesture_ = -1000;
    std::pair<int, int> from_, to_;
};

struct Probe {
    long warm = 60;
    long frames = 0;  // frames of the game's loop so far
    long presents = 0;
    double firstPresent = 0;
    double lastFrame = 0;
    double cpuAtWarm = 0, cpuAtLast = 0;
    long newsAtWarm = 0, newsAtLast = 0;
    long counted = 0;
    Counters frame, sinceWarm;
    long maxTextureChanges = 0, maxDraws = 0;
    const void* lastTexture = reinterpret_cast<const void*>(1);  // nothing drawn yet this frame
    std::unordered_map<const void*, long> textureBytes;
    long liveTextureBytes = 0, peakTextureBytes = 0;
    std::string renderer;
    Player player;
    // the calls of the shutdown: name, start, time spent
    struct Call {
        std::string name;
        double start, seconds;
    };
    std::vector<Call> shutdown;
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
        ++presents;
        ++frame.presents;
        if (presents == 1) firstPresent = now;
        lastFrame = now;
        lastTexture = reinterpret_cast<const void*>(1);
    }
    // The game has read its input: frame `frames` is over, the next begins.
    void FrameEnds() {
        double now = Clock(CLOCK_MONOTONIC);
        lastFrame = std::max(lastFrame, now);
        if (frames > warm) {
            // the frames after the warm-up, whole
            ++counted;
            sinceWarm.draws += frame.draws;
            sinceWarm.textureChanges += frame.textureChanges;
            sinceWarm.clipSets += frame.clipSets;
            sinceWarm.targetSets += frame.targetSets;
            sinceWarm.uploads += frame.uploads;
            sinceWarm.presents += frame.presents;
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
        ++frames;
        player.OnFrame(frames, frames > warm);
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
        double n = counted > 0 ? static_cast<double>(counted) : 1;
        std::fprintf(f, "renderer %s\n", renderer.empty() ? "?" : renderer.c_str());
        std::fprintf(f, "frames %ld\ncounted %ld\npresents %ld\n", frames, counted, presents);
        std::fprintf(f, "presents_per_frame %.3f\n", static_cast<double>(sinceWarm.presents) / n);
        std::fprintf(f, "first_present %.6f\nlast_frame %.6f\n", firstPresent, lastFrame);
        std::fprintf(f, "cpu_ms_per_frame %.4f\n", (cpuAtLast - cpuAtWarm) * 1000 / n);
        std::fprintf(f, "draws_per_frame %.2f\nmax_draws %ld\n", static_cast<double>(sinceWarm.draws) / n, maxDraws);
        std::fprintf(f, "texture_changes_per_frame %.2f\nmax_texture_changes %ld\n",
                     static_cast<double>(sinceWarm.textureChanges) / n, maxTextureChanges);
        std::fprintf(f, "clip_sets_per_frame %.2f\n", static_cast<double>(sinceWarm.clipSets) / n);
        std::fprintf(f, "texture_changes_per_shown_frame %.2f\n",
                     sinceWarm.presents ? static_cast<double>(sinceWarm.textureChanges) / static_cast<double>(sinceWarm.presents) : 0.0);
        std::fprintf(f, "target_sets_per_frame %.2f\n", static_cast<double>(sinceWarm.targetSets) / n);
        std::fprintf(f, "uploads_after_warm %ld\n", sinceWarm.uploads);
        std::fprintf(f, "news_per_frame %.3f\n", static_cast<double>(newsAtLast - newsAtWarm) / n);
        std::fprintf(f, "texture_bytes_live %ld\ntexture_bytes_peak %ld\n", liveTextureBytes, peakTextureBytes);
        // the game's own teardown: from the last frame to the first of the window's shutdown calls
        double firstCall = 0;
        for (auto& c : shutdown)
            if (c.start > lastFrame && (firstCall == 0 || c.start < firstCall)) firstCall = c.start;
        if (firstCall > 0 && lastFrame > 0) std::fprintf(f, "exit_teardown_ms %.2f\n", (firstCall - lastFrame) * 1000);
        for (auto& c : shutdown) std::fprintf(f, "exit_%s_ms %.2f\n", c.name.c_str(), c.seconds * 1000);
        if (player.on) {
            std::fprintf(f, "moves %ld\n", player.moves);
            std::fprintf(f, "busy_fraction %.3f\n",
                         player.samples ? static_cast<double>(player.busySamples) / static_cast<double>(player.samples) : 0.0);
        }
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

// The calls of the shutdown, timed: how long each waits (on a device thread, the driver). The
// sound system of a machine without a sound device ends early, on a thread of its own.
template <class F, class... A>
void Timed(const char* name, F next, A... a) {
    double t = Clock(CLOCK_MONOTONIC);
    next(a...);
    double took = Clock(CLOCK_MONOTONIC) - t;
    std::lock_guard<std::mutex> lock(P().mu);  // the sound system may end on a thread of its own
    P().shutdown.push_back({name, t, took});
}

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

void SDL_DestroyRenderer(SDL_Renderer* r) {
    static auto next = Next<void (*)(SDL_Renderer*)>("SDL_DestroyRenderer");
    Timed("destroy_renderer", next, r);
}

void SDL_DestroyWindow(SDL_Window* w) {
    static auto next = Next<void (*)(SDL_Window*)>("SDL_DestroyWindow");
    Timed("destroy_window", next, w);
}

void SDL_QuitSubSystem(Uint32 flags) {
    static auto next = Next<void (*)(Uint32)>("SDL_QuitSubSystem");
    Timed(flags == SDL_INIT_AUDIO ? "quit_audio" : "quit_subsystem", next, flags);
}

void SDL_Quit() {
    static auto next = Next<void (*)()>("SDL_Quit");
    Timed("sdl_quit", next);
}

void SDL_RenderPresent(SDL_Renderer* r) {
    static auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    P().player.BeforePresent(r, P().frames);
    next(r);
    P().Present();
}

int SDL_PollEvent(SDL_Event* e) {
    static auto next = Next<int (*)(SDL_Event*)>("SDL_PollEvent");
    int got = next(e);
    if (!got) P().FrameEnds();
    return got;
}

} // extern "C"
