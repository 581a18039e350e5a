/*
 * Holds the longer Vector4 operations: stepping towards a target, projection and printing.
 */
#include "engine/math/Vector4.h"

#include <ostream>

#include <fmt/format.h>

namespace engine {

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    Vector4 to = target - current;
    float sqr = to.sqrMagnitude();
    // Comparing squares saves a root. Equal points must return here, or the step below would
    // divide by zero. A negative delta passes this test and moves away from the target.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / Mathf::Sqrt(sqr) * maxDistanceDelta;
}

Vector4 Vector4::Project(Vector4 v, Vector4 onNormal) {
    float sqr = Dot(onNormal, onNormal);
    // A normal this short has no usable direction to divide by.
    if (sqr < 1e-15f) return zero;
    return onNormal * (Dot(v, onNormal) / sqr);
}

std::ostream& operator<<(std::ostream& os, Vector4 v) {
    return os << fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z, v.w);
}

}  // namespace engine
