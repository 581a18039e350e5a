/*
 * Checks the mapping between key codes and names in both directions: KeyCodeName gives a name or
 * null, KeyCodeFromName gives a code or nothing. Mouse buttons are the exception, as their names
 * do not read back as keys.
 */
#include <gtest/gtest.h>

#include "engine/input/KeyCode.h"

namespace engine {
namespace {

TEST(KeyCode, NamesRoundTripForEveryNamedKey) {
    int named = 0;
    for (int v = 1; v < kKeyCodeLimit; ++v) {
        const auto key = static_cast<KeyCode>(v);
        const char* name = KeyCodeName(key);
        // Not every number below the limit has a name, so unnamed values are passed over.
        if (!name) continue;
        ++named;
        if (v >= int(KeyCode::Mouse0) && v <= int(KeyCode::Mouse4)) {
            EXPECT_FALSE(KeyCodeFromName(name)) << name << " is a mouse button, not a key";
            continue;
        }
        EXPECT_EQ(KeyCodeFromName(name), key) << name;
    }
    // Without this count the loop would also pass if KeyCodeName returned null for everything.
    EXPECT_GT(named, 100);
}

TEST(KeyCode, AcceptsCharactersAliasesAndAnyCase) {
    const struct {
        const char* name;
        std::optional<KeyCode> key;
    } cases[] = {
        {"T", KeyCode::T},           {"t", KeyCode::T},           {"5", KeyCode::Alpha5},
        {"alpha5", KeyCode::Alpha5}, {"escape", KeyCode::Escape}, {"Esc", KeyCode::Escape},
        {"Enter", KeyCode::Return},  {" ", KeyCode::Space},       {"Up", KeyCode::UpArrow},
        {",", KeyCode::Comma},       {"F12", KeyCode::F12},       {"f", KeyCode::F},
        {"", std::nullopt},          {"Tee", std::nullopt},       {"Mouse0", std::nullopt},
        {"F13", std::nullopt},       {"\xc3\xa9", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.key) << '"' << c.name << '"';
}

TEST(KeyCode, OutOfRangeValuesHaveNoName) {
    EXPECT_EQ(KeyCodeName(KeyCode::None), nullptr);
    // The limit is exclusive, so it is itself the first value past the end.
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(kKeyCodeLimit)), nullptr);
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(200)), nullptr);
}

}  // namespace
}  // namespace engine
