/*
 * Translates between key codes and their names in both directions. Fixed names come from
 * kNamedKeys and those of numbered runs are generated; both end up in one table indexed by key
 * value, which KeyCodeName reads directly and KeyCodeFromName searches. Aliases stay outside that
 * table, so they are accepted as input but never handed out as a key's name.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

struct NamedKey {
    KeyCode key;
    const char* name;
};

constexpr NamedKey kNamedKeys[] = {
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Quote, "Quote"},
    {KeyCode::Comma, "Comma"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Period, "Period"},
    {KeyCode::Slash, "Slash"},
    {KeyCode::Semicolon, "Semicolon"},
    {KeyCode::Equals, "Equals"},
    {KeyCode::LeftBracket, "LeftBracket"},
    {KeyCode::Backslash, "Backslash"},
    {KeyCode::RightBracket, "RightBracket"},
    {KeyCode::BackQuote, "BackQuote"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::KeypadPeriod, "KeypadPeriod"},
    {KeyCode::KeypadDivide, "KeypadDivide"},
    {KeyCode::KeypadMultiply, "KeypadMultiply"},
    {KeyCode::KeypadMinus, "KeypadMinus"},
    {KeyCode::KeypadPlus, "KeypadPlus"},
    {KeyCode::KeypadEnter, "KeypadEnter"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::LeftAlt, "LeftAlt"},
};

constexpr NamedKey kAliases[] = {
    {KeyCode::Return, "Enter"},     {KeyCode::Escape, "Esc"},          {KeyCode::UpArrow, "Up"},
    {KeyCode::DownArrow, "Down"},   {KeyCode::LeftArrow, "Left"},      {KeyCode::RightArrow, "Right"},
    {KeyCode::LeftControl, "Ctrl"}, {KeyCode::LeftShift, "Shift"},     {KeyCode::LeftAlt, "Alt"},
    {KeyCode::Delete, "Del"},       {KeyCode::Backspace, "BackSpace"},
};

// Names of the keys that come in runs (letters, digits, keypad digits, F keys, mouse buttons),
// built once so KeyCodeName can hand out stable C strings.
struct GeneratedNames {
    // Slots of values that belong to no key stay empty, and both lookups treat an empty name as no
    // key.
    std::array<std::string, kKeyCodeLimit> names;
    GeneratedNames() {
        // Appended, not "text" + string: GCC 12 at -O3 warns falsely of an overlap in the latter.
        auto numbered = [](const char* prefix, int n) {
            return std::string(prefix).append(std::to_string(n));
        };
        // The name is the capital letter while the slot is the lowercase ASCII value: 'C' goes to
        // 97 + 2 = 99.
        for (int c = 'A'; c <= 'Z'; ++c)
            names[static_cast<int>(KeyCode::A) + c - 'A'] = std::string(1, char(c));
        for (int d = 0; d <= 9; ++d) {
            names[static_cast<int>(KeyCode::Alpha0) + d] = numbered("Alpha", d);
            names[static_cast<int>(KeyCode::Keypad0) + d] = numbered("Keypad", d);
        }
        // F keys count from 1, so 1 is taken off to put F1 at offset 0.
        for (int f = 1; f <= 12; ++f) names[static_cast<int>(KeyCode::F1) + f - 1] = numbered("F", f);
        for (int m = 0; m <= 4; ++m) names[static_cast<int>(KeyCode::Mouse0) + m] = numbered("Mouse", m);
        for (const NamedKey& k : kNamedKeys) names[static_cast<int>(k.key)] = k.name;
    }
};

const GeneratedNames& Names() {
    // Built on the first call and kept until the program ends, so pointers from KeyCodeName stay
    // valid.
    static const GeneratedNames names;
    return names;
}

// The casts are needed because std::tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsMouseKey(int value) {
    return value >= static_cast<int>(KeyCode::Mouse0) && value <= static_cast<int>(KeyCode::Mouse4);
}

}  // namespace

const char* KeyCodeName(KeyCode key) {
    const int v = static_cast<int>(key);
    // Guards the array index. A value can pass and still have no name: 9 gives "Tab", 10 gives
    // nullptr.
    if (v <= 0 || v >= kKeyCodeLimit) return nullptr;
    const std::string& n = Names().names[v];
    return n.empty() ? nullptr : n.c_str();
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // One character is settled in this branch and never reaches the table or the aliases.
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        // Letter codes are the lowercase values, so "Q" and "q" both give 113.
        if (std::isalpha(c)) return static_cast<KeyCode>(std::tolower(c));
        if (std::isdigit(c)) return static_cast<KeyCode>(c);
        if (c == ' ') return KeyCode::Space;
        // Punctuation keys carry their ASCII value.
        for (const NamedKey& k : kNamedKeys)
            if (static_cast<int>(k.key) == c && c < 128) return k.key;
        return std::nullopt;
    }
    const auto& names = Names().names;
    // The table holds the mouse names too, so they are skipped explicitly and "Mouse0" ends in
    // nullopt. Value 0 is None and has no name.
    for (int v = 1; v < kKeyCodeLimit; ++v)
        if (!names[v].empty() && !IsMouseKey(v) && EqualsIgnoreCase(names[v], name))
            return static_cast<KeyCode>(v);
    // Tried last: "ctrl" matches no name in the table and becomes LeftControl here.
    for (const NamedKey& k : kAliases)
        if (EqualsIgnoreCase(k.name, name)) return k.key;
    return std::nullopt;
}

}  // namespace engine
