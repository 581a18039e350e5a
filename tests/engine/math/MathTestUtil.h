#pragma once
// Tolerant comparison of math types that prints both values on failure.
#include <sstream>

#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace mathtest {

template <class T>
::testing::AssertionResult Near(const T& actual, const T& expected, float eps = 1e-4f) {
    if (engine::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    std::ostringstream s;
    s.precision(7);
    s << actual << " is not within " << eps << " of " << expected;
    return ::testing::AssertionFailure() << s.str();
}

}  // namespace mathtest
