#pragma once
// World drawing: renderers with a sorting layer and order, sprites and meshes, and the pass that
// turns the scene into one sorted frame of draw commands.
#include "engine/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct DrawContext {
    RenderFrame& frame;
    CameraView camera;
    uint32_t seq = 0;
    DrawCommand& NewCommand(const GameObject* owner, int sortLayer, int sortOrder, float depth);
    // Some of these screen points' rectangle is inside the camera's screen.
    bool Shows(const Vector2* points, size_t n) const;
};

// Anything that puts commands into the frame. One that draws its whole subtree itself (a canvas)
// says so, and the world pass does not walk below it.
class FrameContributor {
public:
    virtual ~FrameContributor() = default;
    virtual void SubmitTo(DrawContext& ctx) = 0;
    virtual bool DrawsSubtree() const { return false; }
};

class Renderer : public Behaviour, public FrameContributor {
public:
    Renderer() = default;
    Renderer(const Renderer&) = default;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    const std::string& sortingLayerNameRef() const { return sortingLayerName; }
    void SetSortingLayerName(const std::string& n) { sortingLayerName = n; }
    void Configure(const nlohmann::json& settings) override;
};

class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false, flipY = false;

    void Configure(const nlohmann::json& settings) override;
    void SubmitTo(DrawContext& ctx) override;
};

// Triangles in the object's local space, each vertex with a colour and a texture point.
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uv;  // origin top left
    std::vector<int> triangles;
    void Clear() {
        vertices.clear();
        colors.clear();
        uv.clear();
        triangles.clear();
    }
};

class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
public:
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::shared_ptr<Texture> texture;
    Color color = Color::white();
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& o) : Cloneable(o), mesh(std::make_shared<Mesh>(*o.mesh)), texture(o.texture), color(o.color) {}
    void SubmitTo(DrawContext& ctx) override;
};

class RenderSystem {
public:
    // The whole scene as one sorted frame, seen through the main camera.
    static void BuildFrame(RenderFrame& frame);
    // Runs before a frame is built (interface layout); returns an id for RemovePreDraw.
    static int AddPreDraw(std::function<void()> fn);
    static void RemovePreDraw(int id);
};

} // namespace engine
