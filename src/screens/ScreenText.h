#pragma once
// Localised texts with one number in them ("Level {0}").
#include <string>
#include <string_view>

namespace game {

// The text of `key` with every "{0}" replaced by `value`. The table is content: its text is
// never used as a format string.
std::string LocalizedFormat(std::string_view key, int value);
std::string ReplacePlaceholder(std::string text, std::string_view value);

}  // namespace game
