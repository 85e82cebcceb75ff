#include "engine/render/Camera.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/render/Screen.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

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
// An engine's cameras as they were made, and its main camera, looked up again among them when a
// tree that holds one changed (tags count): the scene's other objects are not looked at.
struct MainCamera {
    std::vector<Ref<Camera>> live;
    uint64_t version = 0, unplaced = 0;
    std::vector<SeenTree> trees;
    Camera* camera = nullptr;
    std::vector<int> path, firstPath, taggedPath;
};

void NoteCamera(Camera* c) {
    if (Engine::Current()) CurrentState<MainCamera>().live.emplace_back(c);
}

// Where the camera's object stands in the scene tree (sibling indices from its root), for tree
// order; false when the camera does not count: its object inactive, on its way out or off the
// scene, the camera disabled, or not the first camera of its object.
bool PlaceOf(const Engine& e, const Camera* c, std::vector<int>& path) {
    GameObject* g = c->gameObject();
    if (!g || g->IsDestroyRequested() || !c->enabled() || g->GetComponent<Camera>() != c) return false;
    path.clear();
    for (; g; g = g->parentObject()) {
        if (!g->activeSelf()) return false;
        const auto& siblings = g->parentObject() ? g->parentObject()->children() : e.roots();
        auto at = std::find_if(siblings.begin(), siblings.end(), [g](const auto& s) { return s.get() == g; });
        if (at == siblings.end()) return false;
        path.push_back(static_cast<int>(at - siblings.begin()));
    }
    std::reverse(path.begin(), path.end());
    return true;
}
} // namespace

Camera::Camera() { NoteCamera(this); }
Camera::Camera(const Camera& other) : CloneableBehaviour<Camera>(other) { NoteCamera(this); }

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    MainCamera& cached = CurrentState<MainCamera>();
    if (cached.version == HierarchyVersion()) return cached.camera;
    if (cached.unplaced == UnplacedHierarchyVersion() && TreesUnchanged(cached.live, cached.trees)) {
        cached.version = HierarchyVersion();
        return cached.camera;
    }
    // the first in tree order that is tagged, else the first
    std::erase_if(cached.live, [](const Ref<Camera>& c) { return !c; });
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    for (const Ref<Camera>& ref : cached.live) {
        Camera* c = ref.get();
        if (!PlaceOf(*e, c, cached.path)) continue;
        if (!first || cached.path < cached.firstPath) {
            first = c;
            cached.firstPath = cached.path;
        }
        if (c->gameObject()->CompareTag("MainCamera") && (!tagged || cached.path < cached.taggedPath)) {
            tagged = c;
            cached.taggedPath = cached.path;
        }
    }
    cached.camera = tagged ? tagged : first;
    NoteTrees(cached.live, cached.trees);
    cached.version = HierarchyVersion();
    cached.unplaced = UnplacedHierarchyVersion();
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

