#pragma once
// Keyboard keys (and mouse buttons as keys) by layout-independent meaning. Printable keys use
// their ASCII value, so the numbers read naturally in logs and saved bindings.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : uint16_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Quote = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Semicolon = 59,
    Equals = 61,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    BackQuote = 96,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod = 266,
    KeypadDivide = 267,
    KeypadMultiply = 268,
    KeypadMinus = 269,
    KeypadPlus = 270,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    // Mouse buttons 0..4, so GetKey(KeyCode::Mouse0) reads the same as GetMouseButton(0).
    Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4,
};

// One past the largest KeyCode value: the size of a table indexed by key.
inline constexpr int kKeyCodeLimit = 328;

// "A", "Alpha5", "Space", "UpArrow" … as spelt above; nullptr for a value that is not a key.
const char* KeyCodeName(KeyCode key);

// Accepts the names above case-insensitively, plus single characters ("a", "5", " ") and a few
// common spellings ("Enter", "Esc", "Up", "Left", "Ctrl" …). Mouse buttons are not keys here.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
