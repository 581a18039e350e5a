#pragma once
// A single-pass reader for the JSON the game's own files hold. It builds exactly the values the
// library's parser would (the same number kinds, the last of two equal keys, the same UTF-8
// checks) at a fraction of its cost; whatever it does not take on (any error, deep nesting, a
// number out of range, a byte order mark) it leaves to the library, which then gives the
// answer and the message.
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine::detail {

// True with `out` set when the whole of `text` is one document nested at most `maxDepth` deep;
// false (with `out` unspecified) when the library has to read it.
bool ReadJsonQuickly(std::string_view text, nlohmann::json& out, int maxDepth);

}  // namespace engine::detail
