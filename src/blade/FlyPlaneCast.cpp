/*
 * Copies a box's world-to-local matrix, centre and half size once, then answers ray casts from
 * those copies alone. Each ray is taken into box space and clipped against three pairs of faces,
 * and the hit is laid out on the world ray.
 */
#include "blade/FlyPlaneCast.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace game {

FlyPlaneCast::FlyPlaneCast(const engine::BoxCollider& box)
    : m_ToLocal(box.transform()->worldToLocalMatrix()), m_Center(box.center()), m_Half(box.size() * 0.5f) {}

bool FlyPlaneCast::Cast(const engine::Ray& ray, float maxDistance, engine::Vector3& hit) const {
    // Affine: a point at distance s along the world ray is at s along the local one.
    const engine::Vector3 o = m_ToLocal.MultiplyPoint3x4(ray.origin) - m_Center;
    const engine::Vector3 d = m_ToLocal.MultiplyVector(ray.direction);
    const engine::Vector3 half = m_Half;
    float enter = 0, leave = maxDistance;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, hs[3] = {half.x, half.y, half.z};
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing would blow up, and the ray can only hit if it
        // already runs between them.
        if (std::fabs(ds[i]) < 1e-12f) {
            if (std::fabs(os[i]) > hs[i]) return false;
            continue;
        }
        // With half size 1, os -5 and ds 1 give 4 and 6, so the ray enters at 4; os 0 gives -1 and
        // 1, so enter stays 0 and the exit at 1 is used.
        float a = (-hs[i] - os[i]) / ds[i], b = (hs[i] - os[i]) / ds[i];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    const bool inside = enter <= 0;
    const float s = inside ? leave : enter;
    if (s < 0 || s > maxDistance) return false;
    hit = ray.origin + ray.direction * s;
    return true;
}

}  // namespace game
