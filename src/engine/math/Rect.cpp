/*
 * Formats a rectangle's stored corner and size to two decimals; negative sizes print unnormalised.
 */
#include "engine/math/Rect.h"

#include <ostream>

#include <fmt/format.h>

namespace engine {

std::ostream& operator<<(std::ostream& os, Rect r) {
    return os << fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", r.x, r.y, r.width,
                             r.height);
}

}  // namespace engine
