/*
 * Prints a Vector3Int as its three components in round brackets, without padding.
 */
#include "engine/math/Vector3Int.h"

#include <ostream>

#include <fmt/format.h>

namespace engine {

std::ostream& operator<<(std::ostream& os, Vector3Int v) {
    return os << fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

}  // namespace engine
