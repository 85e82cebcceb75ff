#pragma once
// One frame's drawing as plain data: every world sprite, mesh and interface element becomes a
// command of screen-space triangles (pixels, y up from the bottom left), sorted by sorting layer,
// order in layer, depth and submission order. The window backend draws the sorted list; tests read it.
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Vertex {
    Vector2 pos;    // screen pixels, y up
    Color color;
    Vector2 uv;     // texture fraction, origin top left
};

struct DrawCommand {
    std::shared_ptr<Texture> texture;  // none: plain colour
    // A text run: the backend renders `text` at `textPx` pixels into a texture of its own.
    std::string text;
    int textPx = 0;
    bool bold = false;
    // Names the run's rendering for as long as the text object keeps its layout (0: none), so
    // that the backend finds its rendered run without building a key from the text.
    uint64_t textKey = 0;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    bool clipped = false;
    Rect clip;  // screen pixels, y up
    int sortLayer = 0;
    int sortOrder = 0;
    float depth = 0;  // larger is farther: drawn first
    uint32_t seq = 0;
    uint64_t objectId = 0;  // the object that drew it
    std::string objectName;

    void AddQuad(const Vector2 corners[4], Color color, Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});
    // Puts the same pixels on the screen as `o` (the same picture or text, clip, triangles,
    // colours and texture points); who drew it and where it sorted do not count.
    bool DrawsAs(const DrawCommand& o) const;
};

struct RenderFrame {
    Color clearColor{0.19f, 0.3f, 0.47f, 1};
    std::vector<DrawCommand> commands;
    // Materials whose shaders run over the finished frame, in order.
    std::vector<std::shared_ptr<const Material>> imageEffects;
    void Sort();
    // Shows the same picture as `o`, command for command. A frame with a full-frame effect is never
    // taken as the same: its program may move with time.
    bool DrawsAs(const RenderFrame& o) const;
    // Drops the commands that show nothing: no pixel inside the screen (`width` x `height`) or
    // inside their own clip.
    void Cull(float width, float height);
    // Keeps the commands' buffers for the next frame, so a steady frame allocates nothing.
    void Clear();
    // A command with empty buffers, reused from an earlier frame when one is spare.
    DrawCommand& Add();

private:
    std::vector<DrawCommand> spare_;
};

// Puts a frame's commands in the order to draw them so that commands with one drawing state (one
// texture and clip rectangle: `state[i]` names command i's, any numbers) follow each other, without
// changing what is drawn over what: a command moves before earlier ones only past commands whose
// screen rectangles it does not overlap. Overlaps are found through a grid over the frame sized to
// the number of commands, so the cost grows with the commands and their overlaps, not with their
// square. Its buffers are kept from frame to frame.
class DrawBatcher {
public:
    const std::vector<uint32_t>& Order(const std::vector<DrawCommand>& commands, const std::vector<uint32_t>& state);
    // Pairs of commands whose rectangles the last Order compared.
    size_t pairsCompared() const { return pairs_; }

private:
    std::vector<Rect> boxes_;
    std::vector<uint32_t> state_, firstOfState_, left_, waits_, edgeStart_, next_, fill_, seen_;
    std::vector<std::pair<uint32_t, uint32_t>> edges_;
    std::vector<std::pair<uint32_t, uint32_t>> stateIds_;  // caller's state, ours, by the caller's
    std::vector<std::vector<uint32_t>> ready_, cells_;
    std::vector<uint32_t> order_;
    size_t pairs_ = 0;
};

// Text measuring, and whatever else of the window the engine core asks for.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // Width and height of one line of text in pixels.
    virtual Vector2 MeasureText(const std::string& text, int px, bool bold) = 0;
    // Gets a picture ready to draw at about `scale` screen pixels per picture pixel (a window
    // rasterises and uploads it); a picture shown larger later is made again at that size.
    virtual void PrepareTexture(const std::shared_ptr<Texture>& /*texture*/, float /*scale*/) {}

    static RenderDevice* Current();
    static void SetCurrent(RenderDevice* device);
};

// The backend's measure when there is a window; a fixed-width estimate when there is none.
Vector2 MeasureText(const std::string& text, int px, bool bold);

// Sorting layers by name, drawn in order of their value ("Default" is 0). Names are compared
// without case, as the game's files write "default" and "Default" alike.
class SortingLayer {
public:
    static void Define(const std::string& name, int value);
    static int ValueOf(const std::string& name);
};

} // namespace engine
