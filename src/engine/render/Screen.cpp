/*
 * Keeps the window's size and dpi as process-wide values that a backend sets and others read, and
 * turns colour text into a Color.
 */
#include "engine/render/Screen.h"

#include "engine/render/Geometry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>

namespace engine {
namespace {
int g_width = 540;
int g_height = 960;
float g_dpi = 96;
} // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpi() { return g_dpi; }
// Sizes below 1 become 1, so code that divides by the width or height never meets zero.
void Screen::SetSize(int w, int h) {
    g_width = std::max(1, w);
    g_height = std::max(1, h);
}
void Screen::SetDpi(float dpi) { g_dpi = dpi; }

// Accepts a listed name in lower case, #RRGGBB or #RRGGBBAA. On failure out is left untouched.
bool ParseColor(const std::string& text, Color& out) {
    static const std::map<std::string, Color> names = {
        {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},    {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},     {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"clear", {0, 0, 0, 0}},
    };
    if (auto it = names.find(text); it != names.end()) {
        out = it->second;
        return true;
    }
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    // Two hex digits become 0..1, so "#FF8000" gives 1, about 0.502, 0, and alpha 1 as no fourth
    // pair is there.
    auto byte = [&](size_t at) { return static_cast<float>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    out = {byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.0f};
    return true;
}

} // namespace engine
