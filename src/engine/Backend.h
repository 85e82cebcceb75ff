#pragma once
// What the engine needs of a platform: a clock, input, drawing and frame pacing. The SDL backend
// opens a real window; the headless backend (tests, tools) has none and steps a fixed clock.

#include <string>
#include <cstdint>
#include <vector>

namespace engine {

class Engine;

// The pixels of a drawn frame, rows from the top, 4 bytes (R, G, B, A) per pixel.
struct FramePixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Called once when the engine starts with this backend.
    virtual void Attach(Engine&) {}
    // Start of a frame of `dt` seconds (the headless clock moves by it).
    virtual void BeginFrame(float /*dt*/) {}
    // Real seconds since the backend started.
    virtual double Now() const = 0;
    virtual void PollInput() {}
    virtual void Draw() {}
    // Waits, when the backend paces frames, until the next frame is due.
    virtual void WaitForNextFrame(double /*frameStart*/, double /*frameSeconds*/) {}
    virtual bool QuitRequested() const { return false; }
    virtual bool IsHeadless() const { return true; }
    // Hands a checked URL to the platform's opener; false when there is none (or it failed).
    virtual bool OpenURL(const std::string& /*url*/) { return false; }
    // Copies the last drawn frame; false when the backend draws nothing.
    virtual bool ReadLastFrame(FramePixels& /*out*/) { return false; }
};

} // namespace engine
