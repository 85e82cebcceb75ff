#include "engine/render/Camera.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/render/Screen.h"

#include <nlohmann/json.hpp>

namespace engine {

Vector3 CameraView::WorldToScreen(Vector3 w) const {
    float upp = unitsPerPixel();
    return {(w.x - center.x) / upp + screenWidth / 2, (w.y - center.y) / upp + screenHeight / 2, w.z - center.z};
}

Vector3 CameraView::ScreenToWorld(Vector3 s) const {
    float upp = unitsPerPixel();
    return {(s.x - screenWidth / 2) * upp + center.x, (s.y - screenHeight / 2) * upp + center.y, s.z + center.z};
}

void Camera::Configure(const nlohmann::json& s) {
    orthographicSize = s.value("orthographicSize", orthographicSize);
    orthographic = s.value("orthographic", orthographic);
    depth = s.value("depth", depth);
    if (s.contains("backgroundColor")) {
        auto& c = s["backgroundColor"];
        if (c.is_string()) {
            ParseColor(c.get<std::string>(), backgroundColor);
        } else if (c.is_array() && c.size() >= 3) {
            backgroundColor = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() > 3 ? c[3].get<float>() : 1.0f};
        }
    }
}

namespace {
// An engine's main camera, looked up again when the structure changed (tags count).
struct MainCamera {
    uint64_t version = 0;
    Camera* camera = nullptr;
};
} // namespace

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    MainCamera& cached = CurrentState<MainCamera>();
    if (cached.version == HierarchyVersion()) return cached.camera;
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    e->ForEachObject([&](GameObject* g) {
        if (tagged || g->IsDestroyRequested()) return;
        auto* c = g->GetComponent<Camera>();
        if (!c || !c->enabled()) return;
        if (g->CompareTag("MainCamera")) tagged = c;
        if (!first) first = c;
    });
    cached.camera = tagged ? tagged : first;
    cached.version = HierarchyVersion();
    return cached.camera;
}

CameraView Camera::MainView() {
    if (Camera* c = main()) return c->View();
    CameraView v;
    v.screenWidth = static_cast<float>(Screen::width());
    v.screenHeight = static_cast<float>(Screen::height());
    return v;
}

CameraView Camera::View() const {
    CameraView v;
    v.center = transform() ? transform()->position() : Vector3{0, 0, -10};
    v.orthographicSize = orthographicSize > 0 ? orthographicSize : 0.01f;
    v.screenWidth = static_cast<float>(Screen::width());
    v.screenHeight = static_cast<float>(Screen::height());
    return v;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

} // namespace engine

