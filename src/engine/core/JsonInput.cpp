#include "engine/core/JsonInput.h"

#include "engine/core/JsonReader.h"

#include <exception>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr size_t kQuoteLength = 40;

void Locate(std::string_view text, size_t offset, JsonError& e) {
    e.line = 1;
    e.column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++e.line;
            e.column = 1;
        } else {
            ++e.column;
        }
    }
}

// Where the text first nests deeper than the limit or holds a NUL byte (never valid in JSON
// text: inside strings control characters must be escaped), or npos. Brackets inside strings do
// not count; for text that is not JSON the parser reports its own error.
size_t FindOverDepthOrNul(std::string_view text, int maxDepth, bool* isNul) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') {
            *isNul = true;
            return i;
        }
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                *isNul = false;
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// The library's message without its "[json.exception.parse_error.101] parse error at line 1,
// column 2: " preamble, which the caller replaces with its own position.
std::string StripPreamble(std::string what) {
    if (auto col = what.find("column "); col != std::string::npos)
        if (auto colon = what.find(": ", col); colon != std::string::npos) return what.substr(colon + 2);
    if (what.rfind("[json.exception.", 0) == 0)
        if (auto close = what.find("] "); close != std::string::npos) return what.substr(close + 2);
    return what;
}

}  // namespace

std::string JsonError::Describe() const {
    if (line == 0) return message;
    return fmt::format("line {}, column {}: {}", line, column, message);
}

bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonError* error) {
    // The game's own files take the quick way; anything it declines the library reads, for the
    // same answer and its messages.
    if (detail::ReadJsonQuickly(text, out, kMaxJsonDepth)) return true;
    JsonError local;
    JsonError& e = error ? *error : local;
    bool isNul = false;
    if (size_t at = FindOverDepthOrNul(text, kMaxJsonDepth, &isNul); at != std::string_view::npos) {
        Locate(text, at, e);
        e.message = isNul ? std::string("a NUL byte, which JSON text never holds")
                          : fmt::format("nested deeper than {} levels", kMaxJsonDepth);
        return false;
    }
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& p) {
        Locate(text, p.byte > 0 ? p.byte - 1 : 0, e);
        e.message = StripPreamble(p.what());
    } catch (const std::exception& x) {
        // A number out of range and the like carry no position.
        e.line = e.column = 0;
        e.message = StripPreamble(x.what());
    }
    out = nullptr;
    return false;
}

std::string JsonQuote(const nlohmann::json& value) {
    std::string text;
    try {
        text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception&) {
        return "(unprintable)";
    }
    if (text.size() <= kQuoteLength) return text;
    // Cut on a character boundary so the message stays valid UTF-8.
    size_t cut = kQuoteLength;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "…";
}

}  // namespace engine
