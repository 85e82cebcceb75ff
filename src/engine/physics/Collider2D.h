#pragma once
// Press areas in the world: an axis-aligned box on an object, and the point query that finds the
// box under a world point (a press turned into a world point by a camera).
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

// A box centred on its object (plus `offset`), `size` in the object's own units; it follows the
// object's world position and scale. Off while disabled or while its object is inactive. A plain
// component: it has no frame work of its own.
class BoxCollider2D : public Cloneable<BoxCollider2D, Component> {
public:
    BoxCollider2D();
    BoxCollider2D(const BoxCollider2D& o);
    BoxCollider2D& operator=(const BoxCollider2D&) = delete;
    ~BoxCollider2D() override;

    Vector2 size{1, 1};
    Vector2 offset;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    void Configure(const nlohmann::json& settings) override;
    bool OverlapPoint(Vector2 world) const;

private:
    bool enabled_ = true;
    size_t liveSlot_ = 0;  // this box's place in the list of live boxes the point query walks
};

class Physics2D {
public:
    // The enabled box under the point, or nothing. Where boxes overlap, the one nearest the camera
    // (smallest world z) wins; on equal z, the one met first in the scene tree.
    static BoxCollider2D* OverlapPoint(Vector2 world);
};

} // namespace engine
