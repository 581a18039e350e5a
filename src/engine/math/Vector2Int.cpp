/*
 * Prints an integer vector as its two components, without decimals.
 */
#include "engine/math/Vector2Int.h"

#include <ostream>

#include <fmt/format.h>

namespace engine {

std::ostream& operator<<(std::ostream& os, Vector2Int v) {
    return os << fmt::format("({}, {})", v.x, v.y);
}

}  // namespace engine
