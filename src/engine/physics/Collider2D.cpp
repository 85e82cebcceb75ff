#include "engine/physics/Collider2D.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider2D)

namespace {
// Every box alive in the process, so that a press looks at the boxes and not at every object.
// Each box knows its slot and takes itself out when it goes. Never freed: a box may be destroyed
// after the statics at exit.
std::vector<BoxCollider2D*>& LiveBoxes() {
    static auto* live = new std::vector<BoxCollider2D*>();
    return *live;
}

// Where the walk of the engine's trees (roots in order, each object before its children, children
// in order) meets the object: its root's index among the roots, then each sibling index down to
// it. False when the walk never meets it: an object or ancestor is off, or its tree is not one of
// this engine's.
bool PlaceInWalk(const Engine& e, const GameObject* g, std::vector<size_t>& place) {
    place.clear();
    for (;; g = g->parentObject()) {
        if (!g->activeSelf()) return false;
        const GameObject* parent = g->parentObject();
        const auto& siblings = parent ? parent->children() : e.roots();
        auto it = std::find_if(siblings.begin(), siblings.end(), [g](const auto& s) { return s.get() == g; });
        if (it == siblings.end()) return false;
        place.push_back(static_cast<size_t>(it - siblings.begin()));
        if (!parent) break;
    }
    std::reverse(place.begin(), place.end());
    return true;
}
} // namespace

BoxCollider2D::BoxCollider2D() {
    kinds_ |= kBoxColliderKind;
    liveSlot_ = LiveBoxes().size();
    LiveBoxes().push_back(this);
}

BoxCollider2D::BoxCollider2D(const BoxCollider2D& o)
    : Cloneable(o), size(o.size), offset(o.offset), enabled_(o.enabled_) {
    liveSlot_ = LiveBoxes().size();
    LiveBoxes().push_back(this);
}

BoxCollider2D::~BoxCollider2D() {
    auto& live = LiveBoxes();
    live[liveSlot_] = live.back();
    live[liveSlot_]->liveSlot_ = liveSlot_;
    live.pop_back();
}

void BoxCollider2D::Configure(const nlohmann::json& settings) {
    if (auto it = settings.find("size"); it != settings.end() && it->is_array() && it->size() == 2)
        size = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    if (auto it = settings.find("offset"); it != settings.end() && it->is_array() && it->size() == 2)
        offset = {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
    Transform* t = transform();
    if (!t) return false;
    const Vector3 centre = t->TransformPoint({offset.x, offset.y, 0});
    const Vector3 scale = t->lossyScale();
    const float hw = std::fabs(size.x * scale.x) / 2, hh = std::fabs(size.y * scale.y) / 2;
    return std::fabs(world.x - centre.x) <= hw && std::fabs(world.y - centre.y) <= hh;
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 world) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // The box a walk of the engine's active objects would pick: the first live box of each object
    // not being destroyed. Nothing here calls out, so the list holds still meanwhile.
    BoxCollider2D* best = nullptr;
    float bestZ = 0;
    std::vector<size_t> bestPlace, place;
    for (BoxCollider2D* box : LiveBoxes()) {
        if (!box->enabled() || box->IsDestroyRequested()) continue;
        GameObject* g = box->gameObject();
        if (!g || g->IsDestroyRequested() || g->GetComponent<BoxCollider2D>() != box) continue;
        if (!box->OverlapPoint(world) || !PlaceInWalk(*e, g, place)) continue;
        const float z = g->transform()->position().z;
        if (!best || z < bestZ || (z == bestZ && place < bestPlace)) {
            best = box;
            bestZ = z;
            std::swap(bestPlace, place);
        }
    }
    return best;
}

} // namespace engine
