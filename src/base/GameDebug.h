#pragma once
// The game's logging facade. Only errors reach the engine log in this build; plain, showy
// and note lines are kept in the code for their call sites but write nothing.
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Object.h"

namespace game {

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {};
}  // namespace detail

class GameDebug {
public:
    // Text of a logged value: strings as they are, numbers and formattable values through fmt,
    // objects by name, and an absent value (null pointer, dead Ref, empty optional) as "null".
    template <class T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
            // Before the text case: a null C string is an absent item, not a text.
            if (!value) return "null";
        }
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
            if (!value) return "null";
            if constexpr (std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<T>>>)
                return value->name();
            else
                return ToText(*value);
        } else if constexpr (detail::IsRef<T>::value) {
            return value ? ToText(value.get()) : std::string("null");
        } else if constexpr (detail::IsOptional<T>::value) {
            return value ? ToText(*value) : std::string("null");
        } else {
            return fmt::format("{}", value);
        }
    }

    template <class T>
    static void Log(const T&, std::string_view battleId = {}) {
        (void)battleId;
    }
    template <class T>
    static void LogShowy(const T&, std::string_view battleId = {}) {
        (void)battleId;
    }
    template <class T>
    static void LogNotes(const T&) {}

    template <class T>
    static void LogError(const T& log, std::string_view battleId = {}) {
        // The battle id is accepted for the call sites; the line is the text alone.
        (void)battleId;
        WriteError(ToText(log));
    }
    // The message, a line break and the stack trace, as one error line.
    static void LogException(const std::exception& e);

    // "[a, b, c]", or one item a line when `newline`.
    template <class List>
    static std::string GetListStr(const List& list, bool newline = false) {
        std::string out = "[";
        bool first = true;
        for (const auto& item : list) {
            if (!first) out += newline ? "\n" : ", ";
            first = false;
            out += ToText(item);
        }
        return out + "]";
    }
    template <class List>
    static std::string GetArrStr(const List& array, bool newline) {
        return GetListStr(array, newline);
    }
    // Every row's values each followed by ",", a line break after each row.
    static std::string GetArrStr(const std::vector<std::vector<float>>& grid);
    // "[key:value]" pairs separated by "," (or line breaks).
    template <class Map>
    static std::string GetDictStr(const Map& dict, bool newline = false) {
        std::string out;
        bool first = true;
        for (const auto& [k, v] : dict) {
            if (!first) out += newline ? "\n" : ",";
            first = false;
            // Appended piece by piece: "[" + a temporary trips a false -Wrestrict in GCC 12 at -O3.
            out += '[';
            out += ToText(k);
            out += ':';
            out += ToText(v);
            out += ']';
        }
        return out;
    }

private:
    static void WriteError(const std::string& text);
};

}  // namespace game
