#include "engine/physics/Collider2D.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider2D)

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
    BoxCollider2D* best = nullptr;
    float bestZ = 0;
    e->ForEachObject([&](GameObject* g) {
        if (g->IsDestroyRequested()) return;
        auto* box = g->GetComponent<BoxCollider2D>();
        if (!box || !box->enabled() || !box->OverlapPoint(world)) return;
        const float z = g->transform()->position().z;
        if (!best || z < bestZ) {
            best = box;
            bestZ = z;
        }
    });
    return best;
}

} // namespace engine
