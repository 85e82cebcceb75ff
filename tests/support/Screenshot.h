#pragma once
// A saved screenshot (PNG) read back for pixel checks: the window tests' own screenshots and the
// game program's --screenshot.
#include "support/PixelCheck.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>

namespace testsupport {

class Shot {
public:
    explicit Shot(const std::filesystem::path& file) {
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (!raw) return;
        s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
    ~Shot() {
        if (s_) SDL_FreeSurface(s_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool ok() const { return s_ != nullptr; }
    int w() const { return s_->w; }
    int h() const { return s_->h; }
    Rgb at(int x, int y) const {
        const uint8_t* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* s_ = nullptr;
};

} // namespace testsupport
