/*
 * Builds planes, moves them and intersects them with rays. The normal is normalised before
 * distance is derived from it, so distance is in world units.
 */
#include "engine/math/Plane.h"

#include <ostream>

#include <fmt/format.h>

namespace engine {

Plane::Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()) {
    distance = -Vector3::Dot(normal, inPoint);
}

// d belongs to the normalised normal and is not rescaled: (0, 2, 0) with -4 is the plane y = 4.
Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c) : normal(Vector3::Cross(b - a, c - a).normalized()) {
    distance = -Vector3::Dot(normal, a);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction, normal);
    float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    // A nearly parallel ray must be caught before the division.
    if (Mathf::Abs(along) < 1e-7f) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

Plane Plane::Translated(Vector3 translation) const {
    Plane p = *this;
    // Moving y = 0 up by 3 gives distance -3, the plane y = 3.
    p.distance -= Vector3::Dot(normal, translation);
    return p;
}

std::ostream& operator<<(std::ostream& os, const Plane& p) {
    return os << "(normal:" << p.normal << fmt::format(", distance:{:.2f})", p.distance);
}

}  // namespace engine
