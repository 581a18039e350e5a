/*
 * Puts a value into localised text by plain search and replace.
 */
#include "screens/ScreenText.h"

#include "base/Localization.h"

namespace game {

std::string ReplacePlaceholder(std::string text, std::string_view value) {
    static constexpr std::string_view placeholder = "{0}";
    // The search resumes behind the inserted value, so a value that itself contains "{0}" is not
    // replaced again and cannot loop forever.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

std::string LocalizedFormat(std::string_view key, int value) {
    return ReplacePlaceholder(Localization::instance().GetValue(key), std::to_string(value));
}

}  // namespace game
