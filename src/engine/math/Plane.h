#pragma once
// Plane of points p with Dot(normal, p) + distance = 0; normal is unit length, and the
// positive side is the one the normal points to.
#include <iosfwd>

#include <fmt/ostream.h>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    // Through point with the given normal (normalised here).
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float d);
    // Through three points; clockwise winding as seen from the front gives the normal
    // Cross(b - a, c - a) (normalised) towards the viewer.
    Plane(Vector3 a, Vector3 b, Vector3 c);

    void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint) { *this = Plane(inNormal, inPoint); }
    void Set3Points(Vector3 a, Vector3 b, Vector3 c) { *this = Plane(a, b, c); }

    // Signed: positive on the side the normal points to.
    constexpr float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    // True on the positive side (points on the plane are not).
    constexpr bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    constexpr bool SameSide(Vector3 a, Vector3 b) const {
        float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
        return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
    }
    constexpr Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }

    // True when the ray hits the plane ahead of its origin; enter is the distance along the ray
    // (negative when the plane is behind, 0 when the ray is parallel).
    bool Raycast(const Ray& ray, float& enter) const;

    constexpr void Flip() {
        normal = -normal;
        distance = -distance;
    }
    constexpr Plane flipped() const {
        Plane p = *this;
        p.Flip();
        return p;
    }
    // The same plane moved by translation.
    Plane Translated(Vector3 translation) const;

    friend constexpr bool operator==(const Plane& a, const Plane& b) {
        return a.normal == b.normal && a.distance == b.distance;
    }
};

// "(normal:(0.00, 1.00, 0.00), distance:0.00)"
std::ostream& operator<<(std::ostream& os, const Plane& p);

}  // namespace engine

template <>
struct fmt::formatter<engine::Plane> : fmt::ostream_formatter {};
