#pragma once
// The orthographic camera: it shows `orthographicSize` world units above and below its centre,
// with the screen's aspect, and converts between world points and screen pixels (y up).
#include "engine/Behaviour.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {

// The view a frame is drawn with: a camera's, or the default one when the scene has none.
struct CameraView {
    Vector3 center{0, 0, -10};
    float orthographicSize = 5;
    float screenWidth = 540, screenHeight = 960;
    float unitsPerPixel() const { return 2 * orthographicSize / screenHeight; }
    Vector3 WorldToScreen(Vector3 world) const;
    Vector3 ScreenToWorld(Vector3 screen) const;
};

// A component on a camera object whose material's shader runs over the camera's finished frame.
class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    // Nothing: the effect is off this frame.
    virtual std::shared_ptr<const Material> ImageEffectMaterial() = 0;
};

class Camera : public CloneableBehaviour<Camera> {
public:
    float orthographicSize = 5;
    bool orthographic = true;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    float depth = 0;

    // Each camera made is noted in its engine, so finding the main camera looks at cameras only.
    Camera();
    Camera(const Camera& other);

    void Configure(const nlohmann::json& settings) override;

    // The camera tagged "MainCamera", else the first enabled camera; nothing when the scene has none.
    static Camera* main();
    // The main camera's view, or the default view.
    static CameraView MainView();

    CameraView View() const;
    Vector3 WorldToScreenPoint(Vector3 world) const { return View().WorldToScreen(world); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return View().ScreenToWorld(screen); }
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
};

} // namespace engine
