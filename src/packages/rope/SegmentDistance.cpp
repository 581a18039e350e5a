/*
 * Finds the closest points of two segments by solving for them on the infinite lines, then
 * clamping each parameter to 0..1 and solving s again whenever t had to be clamped.
 */
#include "packages/rope/SegmentDistance.h"

#include <algorithm>

namespace rope {

using engine::Vector3;

SegmentClosest ClosestBetweenSegments(const Vector3& p0, const Vector3& p1, const Vector3& q0,
                                      const Vector3& q1) {
    constexpr float kEps = 1e-12f;
    const Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kEps && e <= kEps) {
        // Both are points.
    } else if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2);
            // Equals a * e times the squared sine of the angle between the segments, so it nears
            // zero when they are parallel and cannot be divided by.
            const float denom = a * e - b * b;
            // Parallel segments: any s will do, start from the first one's start.
            s = denom > kEps * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment to an endpoint, so s must be solved
            // again for that endpoint.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    SegmentClosest out;
    out.s = s;
    out.t = t;
    out.distance = ((p0 + d1 * s) - (q0 + d2 * t)).magnitude();
    return out;
}

}  // namespace rope
