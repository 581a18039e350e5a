#pragma once
// Every JSON document that comes from outside the program (files, scripts, settings, saves) is
// parsed here, so that none can overflow the stack (deep nesting: copying and printing values
// recurse), abort the program (a number out of range throws a different exception than a syntax
// error) or pass as valid with garbage after it (the parser stops at a NUL byte).
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Deeper than anything the game writes by a wide margin, shallow enough for any stack.
inline constexpr int kMaxJsonDepth = 128;

struct JsonError {
    size_t line = 0;    // 1-based; 0 when the error has no position
    size_t column = 0;  // 1-based
    std::string message;
    // "line L, column C: message" (or the bare message).
    std::string Describe() const;
};

// Parses text into out; false (with *error) for anything that is not one whole JSON document
// nested at most kMaxJsonDepth deep. Never throws.
bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonError* error = nullptr);

// A value quoted for a message: its first characters, never the whole of an outside value.
std::string JsonQuote(const nlohmann::json& value);

}  // namespace engine
