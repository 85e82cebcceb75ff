#pragma once
// The real window: SDL2 with its renderer, SDL_image for SVG and PNG pictures, SDL_ttf with the
// font fontconfig finds, SDL_mixer for sound. It paces frames to the rate asked (60 by default),
// turns mouse, touch and keys into the engine's input, and draws the engine's frame.
#include "engine/Backend.h"
#include "engine/render/Sprite.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct SdlOptions {
    int width = 540, height = 960;  // window size in points; portrait
    std::string title = "Cookie Cascade";
    bool hidden = false;  // no window on the desktop (checks); drawing still happens
    bool audio = true;
    // Where rasterised pictures are kept between runs; empty: the user cache folder.
    std::filesystem::path cacheFolder;
};

class SdlBackend : public Backend {
public:
    explicit SdlBackend(SdlOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False when no window could be opened (no display): the reason is in the log.
    bool ok() const;

    void Attach(Engine& engine) override;
    double Now() const override;
    void PollInput() override;
    void Draw() override;
    void WaitForNextFrame(double frameStart, double frameSeconds) override;
    bool QuitRequested() const override;
    bool IsHeadless() const override { return false; }
    // SDL_OpenURL: the desktop's own opener, started without a shell.
    bool OpenURL(const std::string& url) override;
    bool ReadLastFrame(FramePixels& out) override;

    // Writes the last drawn frame as PNG; false (logged) on failure.
    bool SaveScreenshot(const std::string& path);
    // Reads one pixel of the last frame (x, y from the top left) as 0xRRGGBBAA.
    uint32_t ReadPixel(int x, int y);

    // What the last frame asked of the renderer.
    struct Stats {
        int draws = 0;            // geometry calls (one per batch)
        int textureChanges = 0;   // batches whose texture differs from the one before
        int clipSets = 0;
        int rasterised = 0;       // pictures rasterised in the frame (a text run's not counted)
        int textsRendered = 0;    // text runs rendered in the frame
        int fromCache = 0;        // pictures read from the cache folder in the frame
        int madeInFrame = 0;      // pictures made for the frame that shows them first (read or rasterised)
        int remadeBetweenFrames = 0;  // pictures made again at their shown size after the frame
        bool presented = false;   // false: the frame drew as the one shown, and was not drawn again
        bool partial = false;     // drawn only where it changed, straight into the window's kept buffer
    };
    const Stats& LastFrameStats() const;
    // How many times a picture was rasterised since the window opened (loads and remakes).
    long PicturesRasterised() const;
    // Frames drawn and shown since the window opened (a frame the same as the shown one is not).
    long FramesPresented() const;
    // Waits until the pictures rasterised so far are written to the cache folder, and the ones
    // prepared and not shown are rasterised into it.
    void FinishCacheWork();
    // The picture is ready for the frame that first shows it: on the GPU, or in the cache folder
    // at the size a scene prepared it for.
    bool PictureReady(const Texture& texture) const;
    const std::filesystem::path& CacheFolder() const;
    // The pixel size a picture is rasterised at on the GPU now; false when it has none yet.
    bool RasterSize(const Texture& texture, int& width, int& height) const;
    // What the window's own back buffer holds now (after a present: the frame shown, where the
    // driver keeps it), read as it is; ReadLastFrame draws the shown frame again instead.
    bool ReadWindowBuffer(FramePixels& out);
    // For checks: the back buffer is wiped after every present from now on (`on`), as a driver
    // that keeps nothing of it may do.
    void WipeBackBufferAfterPresents(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
