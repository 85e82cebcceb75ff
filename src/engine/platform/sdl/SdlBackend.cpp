#include "engine/platform/sdl/SdlBackend.h"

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
#include <cmath>
#include <list>
#include <map>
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

// Text rendering: fonts by pixel size, and rendered runs cached by their text, size and weight.
class Fonts : public RenderDevice {
public:
    explicit Fonts(SDL_Renderer* r) : renderer_(r) {
        regularFile_ = FindFont(false);
        boldFile_ = FindFont(true);
        if (regularFile_.empty()) Log::Error("No font found through fontconfig; texts will not show");
        if (boldFile_.empty()) boldFile_ = regularFile_;
    }
    ~Fonts() override {
        for (auto& [k, e] : runs_) SDL_DestroyTexture(e.tex);
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    }
    TTF_Font* Font(int px, bool bold) {
        px = std::clamp(px, 1, 512);
        int key = px * 2 + (bold ? 1 : 0);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        const std::string& file = bold ? boldFile_ : regularFile_;
        TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), px);
        if (!f && !file.empty()) Log::Error("Cannot open font ", file, ": ", TTF_GetError());
        fonts_[key] = f;
        return f;
    }
    Vector2 MeasureText(const std::string& text, int px, bool bold) override {
        TTF_Font* f = Font(px, bold);
        if (!f) return {static_cast<float>(text.size()) * static_cast<float>(px) * 0.55f, static_cast<float>(px) * 1.17f};
        int w = 0, h = 0;
        TTF_SizeUTF8(f, text.c_str(), &w, &h);
        return {static_cast<float>(w), static_cast<float>(TTF_FontHeight(f))};
    }
    SDL_Texture* Run(const std::string& text, int px, bool bold, uint64_t frame) {
        std::string key = std::to_string(px) + (bold ? "b:" : ":") + text;
        if (auto it = runs_.find(key); it != runs_.end()) {
            it->second.lastUsed = frame;
            return it->second.tex;
        }
        TTF_Font* f = Font(px, bold);
        if (!f) return nullptr;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        runs_[key] = {t, frame};
        return t;
    }
    // Runs not drawn for a while are dropped (counters and timers make many).
    void Trim(uint64_t frame) {
        if (runs_.size() < 256) return;
        for (auto it = runs_.begin(); it != runs_.end();) {
            if (frame - it->second.lastUsed > 120) {
                SDL_DestroyTexture(it->second.tex);
                it = runs_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct RunEntry {
        SDL_Texture* tex;
        uint64_t lastUsed;
    };
    SDL_Renderer* renderer_;
    std::string regularFile_, boldFile_;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, RunEntry> runs_;
};

// SDL_mixer: each audio source owns one channel for its clip; one-shots take any free channel and
// are noted as its source's, so that the source's volume reaches them too.
class Mixer : public AudioDevice {
public:
    Mixer() {
        ok_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        if (!ok_) {
            Log::Warning("No sound: ", Mix_GetError());
            return;
        }
        Mix_AllocateChannels(32);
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
    std::unordered_map<uint64_t, Mix_Chunk*> chunks_;
    std::unordered_map<uint64_t, int> main_;    // source -> its channel
    std::unordered_map<int, uint64_t> owner_;   // channel -> the source that last used it
};

} // namespace

struct SdlBackend::Impl {
    SdlOptions opt;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;   // the frame is drawn here, then shown
    SDL_Texture* spare = nullptr;   // a second target for effects over the finished frame
    int w = 0, h = 0;               // drawable pixels
    bool quit = false;
    bool ok = false;
    bool ttf = false, img = false;
    uint64_t frameNo = 0;
    std::unique_ptr<Fonts> fonts;
    std::unique_ptr<Mixer> mixer;
    std::unordered_map<uint64_t, SDL_Texture*> textures;
    std::vector<SDL_Vertex> verts;
    RenderFrame renderFrame;

    void Resize() {
        int nw = 0, nh = 0;
        SDL_GetRendererOutputSize(renderer, &nw, &nh);
        if (nw <= 0 || nh <= 0) return;
        if (nw == w && nh == h && frame) return;
        w = nw;
        h = nh;
        if (frame) SDL_DestroyTexture(frame);
        if (spare) SDL_DestroyTexture(spare);
        frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
        spare = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frame || !spare) Log::Error("Cannot make the frame texture: ", SDL_GetError());
        Screen::SetSize(w, h);
    }

    Vector2 ToScreen(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        float sx = static_cast<float>(w) / static_cast<float>(std::max(1, ww));
        float sy = static_cast<float>(h) / static_cast<float>(std::max(1, wh));
        return {static_cast<float>(x) * sx, static_cast<float>(h) - static_cast<float>(y) * sy};
    }

    SDL_Texture* TextureOf(const Texture& t) {
        if (t.file.empty()) return nullptr;
        if (auto it = textures.find(t.id); it != textures.end()) return it->second;
        SDL_Surface* s = nullptr;
        if (t.svg) {
            // SVGs are rasterised at twice their size so that scaled-up sprites stay sharp
            SDL_RWops* rw = SDL_RWFromFile(t.file.c_str(), "rb");
            if (rw) {
                s = IMG_LoadSizedSVG_RW(rw, t.width * 2, t.height * 2);
                SDL_RWclose(rw);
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
        if (!tex) Log::Error("Cannot load picture ", t.file.string(), ": ", IMG_GetError());
        textures[t.id] = tex;
        return tex;
    }

    void DrawCommandList(const RenderFrame& f) {
        for (const DrawCommand& c : f.commands) {
            if (c.vertices.empty() || c.indices.empty()) continue;
            SDL_Texture* tex = nullptr;
            if (!c.text.empty()) {
                tex = fonts->Run(c.text, c.textPx, c.bold, frameNo);
                if (!tex) continue;
            } else if (c.texture) {
                tex = TextureOf(*c.texture);
                if (!tex && !c.texture->file.empty()) continue;
            }
            verts.clear();
            for (const Vertex& v : c.vertices)
                verts.push_back({{v.pos.x, static_cast<float>(h) - v.pos.y},
                                 {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                                 {v.uv.x, v.uv.y}});
            if (c.clipped) {
                SDL_Rect r{static_cast<int>(std::floor(c.clip.x)), static_cast<int>(std::floor(static_cast<float>(h) - c.clip.yMax())),
                           static_cast<int>(std::ceil(c.clip.width)), static_cast<int>(std::ceil(c.clip.height))};
                if (r.w <= 0 || r.h <= 0) continue;
                SDL_RenderSetClipRect(renderer, &r);
            }
            SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()), c.indices.data(),
                               static_cast<int>(c.indices.size()));
            if (c.clipped) SDL_RenderSetClipRect(renderer, nullptr);
        }
    }

    // Draws the finished frame through a material's grid program onto the spare target, then swaps.
    void RunEffect(const Material& m) {
        const Shader* sh = m.shader();
        if (!sh || !sh->vertex || !frame || !spare) return;
        int cols = std::max(1, sh->gridColumns), rows = std::max(1, sh->gridRows);
        std::vector<SDL_Vertex> grid;
        std::vector<int> idx;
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
                for (int i : {i0, i2, i3, i0, i3, i1}) idx.push_back(i);
            }
        SDL_SetRenderTarget(renderer, spare);
        SDL_RenderCopy(renderer, frame, nullptr, nullptr);  // what the grid does not cover stays
        SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, frame, grid.data(), static_cast<int>(grid.size()), idx.data(), static_cast<int>(idx.size()));
        SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_BLEND);
        std::swap(frame, spare);
    }
};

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
    if (d.opt.audio) d.mixer = std::make_unique<Mixer>();
    d.Resize();
    d.ok = d.frame != nullptr;
    float ddpi = 96;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(d.window), &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
}

SdlBackend::~SdlBackend() {
    Impl& d = *impl_;
    if (RenderDevice::Current() == d.fonts.get()) RenderDevice::SetCurrent(nullptr);
    if (d.mixer && &AudioDevice::Current() == d.mixer.get()) AudioDevice::SetCurrent(nullptr);
    d.mixer.reset();
    d.fonts.reset();
    for (auto& [id, t] : d.textures)
        if (t) SDL_DestroyTexture(t);
    if (d.frame) SDL_DestroyTexture(d.frame);
    if (d.spare) SDL_DestroyTexture(d.spare);
    if (d.renderer) SDL_DestroyRenderer(d.renderer);
    if (d.window) SDL_DestroyWindow(d.window);
    if (d.ttf) TTF_Quit();
    if (d.img) IMG_Quit();
    SDL_Quit();
}

bool SdlBackend::ok() const { return impl_->ok; }

void SdlBackend::Attach(Engine&) {
    Input::Reset();
    if (impl_->fonts) RenderDevice::SetCurrent(impl_->fonts.get());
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
    RenderSystem::BuildFrame(d.renderFrame);
    SDL_SetRenderTarget(d.renderer, d.frame);
    const Color& c = d.renderFrame.clearColor;
    SDL_SetRenderDrawColor(d.renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
    SDL_RenderClear(d.renderer);
    d.DrawCommandList(d.renderFrame);
    for (auto& m : d.renderFrame.imageEffects) d.RunEffect(*m);
    SDL_SetRenderTarget(d.renderer, nullptr);
    SDL_SetTextureBlendMode(d.frame, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(d.renderer, d.frame, nullptr, nullptr);
    SDL_SetTextureBlendMode(d.frame, SDL_BLENDMODE_BLEND);
    SDL_RenderPresent(d.renderer);
    d.fonts->Trim(d.frameNo);
}

void SdlBackend::WaitForNextFrame(double frameStart, double frameSeconds) {
    if (frameSeconds <= 0) return;
    double remain = frameStart + frameSeconds - Now();
    if (remain > 0.001) SDL_Delay(static_cast<Uint32>(remain * 1000.0));
    while (Now() < frameStart + frameSeconds) {
    }
}

bool SdlBackend::QuitRequested() const { return impl_->quit; }

bool SdlBackend::ReadLastFrame(FramePixels& out) {
    Impl& d = *impl_;
    if (!d.ok || d.w <= 0 || d.h <= 0) return false;
    out.width = d.w;
    out.height = d.h;
    out.rgba.assign(static_cast<size_t>(d.w) * static_cast<size_t>(d.h) * 4, 0);
    SDL_SetRenderTarget(d.renderer, d.frame);
    bool ok = SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), d.w * 4) == 0;
    SDL_SetRenderTarget(d.renderer, nullptr);
    if (!ok) {
        Log::Error("Cannot read the frame: ", SDL_GetError());
        return false;
    }
    // The window shows the frame opaque; blending leaves the frame's own alpha below 255 in places.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    FramePixels px;
    if (!ReadLastFrame(px)) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.rgba.data(), px.width, px.height, 32, px.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("Cannot write the screenshot ", path, ": ", SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

uint32_t SdlBackend::ReadPixel(int x, int y) {
    Impl& d = *impl_;
    if (!d.ok || x < 0 || y < 0 || x >= d.w || y >= d.h) return 0;
    uint8_t px[4] = {0, 0, 0, 0};
    SDL_Rect r{x, y, 1, 1};
    SDL_SetRenderTarget(d.renderer, d.frame);
    SDL_RenderReadPixels(d.renderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    SDL_SetRenderTarget(d.renderer, nullptr);
    return (static_cast<uint32_t>(px[0]) << 24) | (static_cast<uint32_t>(px[1]) << 16) | (static_cast<uint32_t>(px[2]) << 8) | px[3];
}

} // namespace engine
