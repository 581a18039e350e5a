#pragma once
// Half-line from origin along a unit direction.
#include <iosfwd>

#include <fmt/ostream.h>

#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    // The direction is normalised (a zero direction stays zero).
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// "Origin: (0.00, 0.00, 0.00), Dir: (0.00, 0.00, 1.00)"
std::ostream& operator<<(std::ostream& os, const Ray& r);

}  // namespace engine

template <>
struct fmt::formatter<engine::Ray> : fmt::ostream_formatter {};
