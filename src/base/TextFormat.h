#pragma once
// Localised patterns carry their value as "{0}"; the tables are content, so a pattern with a
// stray brace must still give a readable line rather than throw.
#include <string>
#include <string_view>

namespace game {

// `pattern` with every "{0}" replaced by `value`.
std::string FormatArg0(std::string_view pattern, std::string_view value);
std::string FormatArg0(std::string_view pattern, long long value);

}  // namespace game
