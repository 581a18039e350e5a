#pragma once
// Where a ray meets a blade's fly plane. The plane is a thin box collider that moves with its
// blade; a flying blade casts every point of its stroke onto it every frame, so the box is
// met analytically (the slab test in the box's own space) instead of through a world query:
// the same hit as a ray cast against the plane's layer, without the broadphase and the
// general convex cast.
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
}

namespace game {

class FlyPlaneCast {
public:
    // Takes the box where it is now (cast before it moves again).
    explicit FlyPlaneCast(const engine::BoxCollider& box);
    // The nearest point within maxDistance where `ray` (unit direction) enters the box, or
    // leaves it when the ray starts inside; false when it misses.
    bool Cast(const engine::Ray& ray, float maxDistance, engine::Vector3& hit) const;

private:
    engine::Matrix4x4 m_ToLocal;
    engine::Vector3 m_Center;
    engine::Vector3 m_Half;
};

}  // namespace game
