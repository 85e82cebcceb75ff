#pragma once
// The drawable size of the window in pixels (portrait 540x960 until a backend says otherwise).
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Backends only.
    static void SetSize(int w, int h);
    static void SetDpi(float dpi);
};

} // namespace engine
