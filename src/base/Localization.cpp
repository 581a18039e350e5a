/*
 * Turns keys into texts of one language, read from a JSON table. The first use of the shared
 * instance picks the language, from the stored preference or else from the system, and loads the
 * table of that name. Lookups then read only the loaded table and turn written line-break marks
 * into real ones.
 */
#include "base/Localization.h"

#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/GameDebug.h"
#include "base/ResourceManager.h"
#include "engine/core/JsonInput.h"
#include "engine/core/Prefs.h"

namespace game {

namespace {

// A function-local static is constructed on the first call, so the slot is ready even when used
// during another file's static initialization.
std::unique_ptr<Localization>& Slot() {
    static std::unique_ptr<Localization> s_Instance;
    return s_Instance;
}

// Turns the two characters backslash and n into one line break. A backslash at the very end is
// kept, since the bounds test comes before the look at the next character.
std::string WithLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

const char* LanguageName(LanguageType type) {
    switch (type) {
        case LanguageType::CN:
            return "CN";
        case LanguageType::EN:
            return "EN";
        case LanguageType::TC:
            return "TC";
    }
    return "EN";
}

// Compares with LanguageName, so the names written to the preference are the ones read back. The
// match is case-sensitive: "en" gives nullopt.
std::optional<LanguageType> ParseLanguageType(std::string_view name) {
    for (LanguageType t : {LanguageType::CN, LanguageType::EN, LanguageType::TC})
        if (name == LanguageName(t)) return t;
    return std::nullopt;
}

Localization& Localization::instance() {
    auto& slot = Slot();
    if (!slot) {
        // The slot is filled before loading, so a call to instance() from within LoadData would
        // find this object instead of creating a second one.
        slot.reset(new Localization());
        slot->LoadData();
    }
    return *slot;
}

void Localization::ResetForTests() {
    Slot().reset();
}

void Localization::LoadData() {
    m_Language = language();
    const std::string name = LanguageName(m_Language);
    const std::string path = std::string(localizationDataDir) + "/" + name;
    auto* asset = engine::Resources::Exists(path) ? ResourceManager::Load<engine::TextAsset>(path) : nullptr;
    if (!asset) {
        GameDebug::LogError(fmt::format("cannot find localization data file：{}", name));
        // The new instance keeps its empty table, so every lookup then answers the invalid-key
        // text.
        return;
    }
    m_Dict = ParseTable(asset->text, path);
}

std::map<std::string, std::string, std::less<>> Localization::ParseTable(std::string_view json,
                                                                         std::string_view source) {
    std::map<std::string, std::string, std::less<>> dict;
    nlohmann::json doc;
    if (engine::JsonError e; !engine::ParseJsonText(json, doc, &e)) {
        GameDebug::LogError(fmt::format("localization data {} is not valid JSON: {}", source, e.Describe()));
        return dict;
    }
    if (!doc.is_object()) {
        GameDebug::LogError(fmt::format("localization data {} is not a JSON object of texts", source));
        return dict;
    }
    for (auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            GameDebug::LogError(
                fmt::format("localization data {}: the value of \"{}\" is not a text", source, key));
            // A bad value costs only its own key; the remaining texts still load.
            continue;
        }
        dict.emplace(key, value.get<std::string>());
    }
    return dict;
}

std::string Localization::GetValue(std::string_view key) const {
    bool get = false;
    return GetValue(key, get);
}

std::string Localization::GetValue(std::string_view key, bool& get) const {
    auto it = m_Dict.find(key);
    get = it != m_Dict.end();
    if (get) return WithLineBreaks(it->second);
    GameDebug::LogError(fmt::format("找不到语言值：{}", key));
    // A miss gives a visible text, not an empty one, so callers that must tell a miss from a real
    // text need the `get` flag.
    return fmt::format("Invalid key:{}", key);
}

LanguageType Localization::FromSystemLanguage(engine::SystemLanguage language) {
    switch (language) {
        case engine::SystemLanguage::Chinese:
        case engine::SystemLanguage::ChineseSimplified:
            return LanguageType::CN;
        case engine::SystemLanguage::ChineseTraditional:
            return LanguageType::TC;
        default:
            return LanguageType::EN;
    }
}

LanguageType Localization::systemLanguage() {
    return FromSystemLanguage(engine::Application::systemLanguage());
}

LanguageType Localization::language() {
    const std::string stored = engine::Prefs::GetString(LanguageType_Key);
    // A stored name that matches no language falls through to the system language, just as an
    // empty one does.
    if (!stored.empty())
        if (auto t = ParseLanguageType(stored)) return *t;
    return systemLanguage();
}

// language() answers the new choice at once, while an existing instance keeps its m_Language and
// m_Dict, because only LoadData fills them.
void Localization::SetLanguage(LanguageType type) {
    engine::Prefs::SetString(LanguageType_Key, LanguageName(type));
}

}  // namespace game
