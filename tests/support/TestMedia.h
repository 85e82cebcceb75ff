#pragma once
// Small media files made in memory for tests.
#include <cstdint>
#include <string>

namespace testsupport {

// A silent 8-bit mono WAV of the given length.
inline std::string SilentWav(float seconds) {
    const uint32_t rate = 8000;
    uint32_t n = static_cast<uint32_t>(seconds * rate);
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
    };
    auto u16 = [&](uint16_t v) {
        out += static_cast<char>(v & 255);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    u32(36 + n);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    out += "data";
    u32(n);
    out.append(n, static_cast<char>(128));
    return out;
}

} // namespace testsupport
