#pragma once
// Shared bits of the tests that draw in a real window: whether there is a display, and colour
// checks of read-back pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace testsupport {

// Also picks SDL's software renderer: it draws the same pixels on every machine and loads no GL
// driver.
inline bool HaveDisplay() {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

struct Rgb {
    int r, g, b;
};

// A pixel as the backend reads it back (0xRRGGBBAA).
inline Rgb Unpack(uint32_t rgba) {
    return {static_cast<int>((rgba >> 24) & 255), static_cast<int>((rgba >> 16) & 255), static_cast<int>((rgba >> 8) & 255)};
}

inline ::testing::AssertionResult NearColour(Rgb got, Rgb want, int tolerance) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") is not near (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

} // namespace testsupport
