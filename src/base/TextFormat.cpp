/*
 * Fills a pattern by plain search and copy, so other braces pass through unchanged.
 */
#include "base/TextFormat.h"

namespace game {

std::string FormatArg0(std::string_view pattern, std::string_view value) {
    static constexpr std::string_view slot = "{0}";
    std::string out;
    out.reserve(pattern.size() + value.size());
    size_t from = 0;
    for (size_t at = pattern.find(slot); at != std::string_view::npos; at = pattern.find(slot, from)) {
        out.append(pattern.substr(from, at - from));
        out.append(value);
        // The search resumes behind the slot in the pattern, so a value that itself contains "{0}"
        // is not expanded again.
        from = at + slot.size();
    }
    out.append(pattern.substr(from));
    return out;
}

std::string FormatArg0(std::string_view pattern, long long value) {
    return FormatArg0(pattern, std::to_string(value));
}

}  // namespace game
