#pragma once
// Colours of the screens' and panels' art (tools/make_menu_art.py, tools/make_level_panels.py),
// which the window tests look for in their screenshots.
#include "support/PixelCheck.h"

namespace testsupport::menu {

constexpr Rgb kCream{0xff, 0xf4, 0xe0};
constexpr Rgb kCream2{0xff, 0xe7, 0xc2};
constexpr Rgb kPlayGreen{0x5c, 0xd6, 0x5c};
constexpr Rgb kRibbon{0xe0, 0x50, 0x2a};
constexpr Rgb kChestBlue{0x3a, 0x78, 0xc2};
constexpr Rgb kLevelOpen{0xf6, 0xa0, 0x4d};
constexpr Rgb kLevelLocked{0xa3, 0xac, 0xb9};
constexpr Rgb kDoneBand{0x2f, 0x8f, 0x2f};
constexpr Rgb kOpenBand{0x4f, 0xa3, 0xdc};
constexpr Rgb kCoinGold{0xff, 0xd2, 0x3f};

} // namespace testsupport::menu
