#include "engine/core/ParseNumber.h"

#include <cctype>
#include <locale>
#include <sstream>
#include <string>

namespace engine {

std::optional<double> ParseDouble(std::string_view text) {
    // The stream would skip leading spaces and take a '+': from_chars takes neither.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+')
        return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    return value;
}

}  // namespace engine
