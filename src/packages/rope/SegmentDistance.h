#pragma once
// Closest approach of two line segments.
#include "engine/math/Vector3.h"

namespace rope {

struct SegmentClosest {
    float distance = 0.0f;
    float s = 0.0f;  // along the first segment, 0..1
    float t = 0.0f;  // along the second segment, 0..1
};

SegmentClosest ClosestBetweenSegments(const engine::Vector3& p0, const engine::Vector3& p1,
                                      const engine::Vector3& q0, const engine::Vector3& q1);

}  // namespace rope
