/*
 * Ray test, transform and printing for boxes. IntersectRay narrows one parameter interval axis by
 * axis, while TransformBounds takes a short path for affine matrices and visits all eight corners
 * otherwise.
 */
#include "engine/math/Bounds.h"

#include <ostream>

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    Vector3 lo = min(), hi = max();
    float tNear = Mathf::NegativeInfinity;
    float tFar = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i];
        float d = ray.direction[i];
        if (Mathf::Abs(d) < 1e-12f) {
            // Parallel to this slab: it either always or never lies between its planes.
            if (o < lo[i] || o > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o) / d;
        float t2 = (hi[i] - o) / d;
        // A negative direction meets the max plane first, so the pair is put in entry, exit order.
        if (t1 > t2) {
            float t = t1;
            t1 = t2;
            t2 = t;
        }
        tNear = Mathf::Max(tNear, t1);
        tFar = Mathf::Min(tFar, t2);
        // The ray leaves one slab before entering another. For a unit box at the origin, a ray
        // from (-3,0,0) along +x gets 2.5 to 3.5 and hits.
        if (tNear > tFar) return false;
    }
    // The whole box lies behind the origin.
    if (tFar < 0.0f) return false;
    if (distance) *distance = Mathf::Max(tNear, 0.0f);
    return true;
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& b) {
    // With this bottom row w stays 1, so no perspective divide is needed.
    bool affine = m(3, 0) == 0.0f && m(3, 1) == 0.0f && m(3, 2) == 0.0f && m(3, 3) == 1.0f;
    if (affine) {
        // The box of the transformed corners: the center moves, each new half-extent is the sum
        // of the absolute matrix entries times the old ones.
        Vector3 e = b.extents;
        // Absolute values stop opposite signs cancelling: a unit cube turned 45 degrees about z
        // gets x and y extents of about 0.707.
        Vector3 ext{Mathf::Abs(m(0, 0)) * e.x + Mathf::Abs(m(0, 1)) * e.y + Mathf::Abs(m(0, 2)) * e.z,
                    Mathf::Abs(m(1, 0)) * e.x + Mathf::Abs(m(1, 1)) * e.y + Mathf::Abs(m(1, 2)) * e.z,
                    Mathf::Abs(m(2, 0)) * e.x + Mathf::Abs(m(2, 1)) * e.y + Mathf::Abs(m(2, 2)) * e.z};
        Bounds r;
        r.center = m.MultiplyPoint3x4(b.center);
        r.extents = ext;
        return r;
    }
    Vector3 lo = b.min(), hi = b.max();
    Vector3 first = m.MultiplyPoint(lo);
    Bounds r = Bounds::FromMinMax(first, first);
    for (int i = 1; i < 8; ++i) {
        // Each bit of i picks hi or lo for one axis, so 5 is (hi.x, lo.y, hi.z); corner 0 seeded
        // the box.
        Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        r.Encapsulate(m.MultiplyPoint(corner));
    }
    return r;
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << "Center: " << b.center << ", Extents: " << b.extents;
}

}  // namespace engine
