#pragma once
// Decimal text to a double, the same in every locale and on every toolchain (libc++ 13 has no
// floating-point std::from_chars). Use this instead of from_chars for floating point.
#include <optional>
#include <string_view>

namespace engine {

// The whole of `text` as a number ("-1.5", "2e3", ".5"); nothing when any of it is not.
std::optional<double> ParseDouble(std::string_view text);

}  // namespace engine
