#include "base/FloatExt.h"

#include <cmath>

namespace game {

bool FloatExt::FloatCompare(float f1, float f2, int round) {
    // In double and without an int cast: 5000 x 10^6 does not fit an int, and two values that
    // both overflowed would compare equal.
    const double scale = std::pow(10.0, round);
    const double a = std::trunc(static_cast<double>(f1) * scale + 0.5);
    const double b = std::trunc(static_cast<double>(f2) * scale + 0.5);
    return a == b;
}

}  // namespace game
