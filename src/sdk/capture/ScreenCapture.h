#pragma once
// Pictures for the platform services: a copy of the last drawn frame (the cover of a cloud save),
// PNG encoding, and decoding of downloaded pictures with caps on their size.
#include "engine/Backend.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sdk::capture {

// RGBA pixels, rows from the top.
using Image = engine::FramePixels;

// "Image 540x960 RGBA".
std::string Describe(const Image& image);

// The last frame the window drew; nothing when no window draws (headless runs).
std::optional<Image> CaptureScreen();
// Replaces where CaptureScreen reads from (tests); empty goes back to the engine's backend.
void SetFrameSource(std::function<bool(Image&)> source);

// PNG bytes of the image; empty (logged) on failure.
std::vector<uint8_t> EncodePng(const Image& image);

struct PictureLimits {
    int maxWidth = 2048;
    int maxHeight = 2048;
};
// A PNG or JPEG picture read into pixels. The size in its header is checked against the limits
// before anything is decoded. Nothing (with `why` set) for other formats, a broken picture or one
// that is too large.
std::optional<Image> DecodePicture(std::span<const uint8_t> bytes, const PictureLimits& limits, std::string* why = nullptr);

} // namespace sdk::capture
