#pragma once
// Texts by key in the language of this run: the stored choice, else the device language.
// The table is read once, on first use; a language changed later takes effect at the next
// start (the settings screen asks the player to restart).
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Application.h"

namespace game {

enum class LanguageType { CN = 0, EN = 1, TC = 2 };

const char* LanguageName(LanguageType type);
std::optional<LanguageType> ParseLanguageType(std::string_view name);

class Localization {
public:
    static constexpr const char* localizationDataDir = "Data/Shared/Localization";
    static constexpr const char* LanguageType_Key = "LanguageType_Key";

    static Localization& instance();

    // The text of `key` with every backslash-n turned into a line break; "Invalid key:<key>"
    // (after an error line) when the table has no such key.
    std::string GetValue(std::string_view key) const;
    std::string GetValue(std::string_view key, bool& get) const;
    bool HasKey(std::string_view key) const { return m_Dict.count(key) > 0; }
    // The language whose table was loaded.
    LanguageType loadedLanguage() const { return m_Language; }

    // The stored choice when it names a language, else the device language.
    static LanguageType language();
    // Stores the choice for the next start; the loaded table stays as it is.
    static void SetLanguage(LanguageType type);
    static LanguageType systemLanguage();
    static LanguageType FromSystemLanguage(engine::SystemLanguage language);

    // Reads a table: a JSON object of key -> text. Bad content is reported and leaves the
    // dictionary empty (or without the entries that are not texts).
    static std::map<std::string, std::string, std::less<>> ParseTable(std::string_view json,
                                                                      std::string_view source);

    // Forgets the loaded table, so that the next use loads again (a new engine in tests).
    static void ResetForTests();

private:
    Localization() = default;
    void LoadData();

    std::map<std::string, std::string, std::less<>> m_Dict;
    LanguageType m_Language = LanguageType::EN;
};

}  // namespace game
