#pragma once
// Press areas in the world: an axis-aligned box on an object, and the point query that finds the
// box under a world point (a press turned into a world point by a camera).
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

// A box centred on its object (plus `offset`), `size` in the object's own units; it follows the
// object's world position and scale. Off while the behaviour is disabled or the object inactive.
class BoxCollider2D : public CloneableBehaviour<BoxCollider2D> {
public:
    Vector2 size{1, 1};
    Vector2 offset;

    void Configure(const nlohmann::json& settings) override;
    bool OverlapPoint(Vector2 world) const;
};

class Physics2D {
public:
    // The enabled box under the point, or nothing. Where boxes overlap, the one nearest the camera
    // (smallest world z) wins; on equal z, the one met first in the scene tree.
    static BoxCollider2D* OverlapPoint(Vector2 world);
};

} // namespace engine
