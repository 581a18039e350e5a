/*
 * Keeps typed settings in one process-wide Store, read from a JSON file on first use and written
 * back by Save. Public calls lock the store's mutex, and helpers that take a Store expect it to be
 * held already, as it is not recursive. Setters and deletes change only the map and mark it dirty.
 * On disk each value sits in an object that names its type, such as {"int": 5}, so a float of 1.0
 * does not come back as an int.
 */
#include "engine/core/Prefs.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonInput.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

constexpr int kFormatVersion = 1;
constexpr const char* kFileName = "prefs.json";

// The mutex guards the other fields. loaded means that a load was attempted, not that a file was
// found. The transparent std::less<> lets find take a string_view without building a string.
struct Store {
    std::mutex mutex;
    bool loaded = false;
    bool dirty = false;
    std::string path;
    std::map<std::string, Value, std::less<>> values;
};

// Built on the first call, so use during static initialisation still finds a constructed store.
Store& TheStore() {
    static Store store;
    return store;
}

std::string DefaultPath() {
    return Application::persistentDataPath() + "/" + kFileName;
}

// dump throws on a string that is not valid UTF-8. Finding that out when a value is set keeps one
// bad string from failing every later Save.
bool IsValidUtf8(std::string_view s) {
    try {
        (void)Json(std::string(s)).dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

// The document must be an object with a "values" object; single entries are checked later,
// so that one odd value does not cost the rest.
bool ValidDocument(std::string_view text) {
    Json doc;
    if (!ParseJsonText(text, doc) || !doc.is_object()) return false;
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return false;
    auto version = doc.find("version");
    // A missing version passes, and Parse then assumes the current format. Another type, such as
    // "2", must be refused here because doc.value would throw on it in Parse.
    return version == doc.end() || version->is_number_integer();
}

// JSON has no NaN or infinity; they are written as strings.
Json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
}

std::optional<float> FloatFromJson(const Json& j) {
    if (j.is_number()) {
        double d = j.get<double>();
        // Converting a double beyond float's range is undefined behaviour, so 1e39 gives nothing.
        if (std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(d);
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::optional<Value> ValueFromJson(const Json& entry) {
    // Exactly one member, whose key is the type: {"int":5,"float":1} is refused.
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    auto it = entry.begin();
    const std::string& type = it.key();
    const Json& v = it.value();
    if (type == "int") {
        if (v.is_number_integer()) {
            // Large unsigned numbers need their own check: 18446744073709551615 read as int64_t
            // would turn into -1 and pass as an int.
            if (v.is_number_unsigned()) {
                auto u = v.get<std::uint64_t>();
                if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                    return Value(static_cast<int>(u));
            } else {
                auto i = v.get<std::int64_t>();
                if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                    return Value(static_cast<int>(i));
            }
        }
        return std::nullopt;
    }
    if (type == "float") {
        // Whole numbers count as well, so {"float":2} reads as 2.0f.
        if (auto f = FloatFromJson(v)) return Value(*f);
        return std::nullopt;
    }
    if (type == "string" && v.is_string()) return Value(v.get<std::string>());
    return std::nullopt;
}

void Parse(Store& s, std::string_view text) {
    Json doc;
    if (!ParseJsonText(text, doc)) return;  // checked by ValidDocument already
    int version = doc.value("version", kFormatVersion);
    if (version > kFormatVersion)
        Debug::LogWarningFormat(
            "'{}' was written by a newer version (format {}); keeping what "
            "this version understands",
            s.path, version);
    // ValidDocument has made sure that "values" exists and is an object. A skipped entry does not
    // reach the map, so the next Save that writes leaves it out of the file.
    for (const auto& [key, entry] : doc["values"].items()) {
        if (auto value = ValueFromJson(entry))
            s.values.emplace(key, std::move(*value));
        else
            Debug::LogWarningFormat("'{}': skipped key '{}' with an unknown value {}", s.path, key,
                                    JsonQuote(entry));
    }
}

void EnsureLoaded(Store& s) {
    if (s.loaded) return;
    // Set before reading, so a missing file counts as an empty store and is not looked for again
    // on each call.
    s.loaded = true;
    s.dirty = false;
    s.values.clear();
    s.path = DefaultPath();
    LoadResult r = LoadWithRecovery(s.path, ValidDocument);
    if (r.contents) Parse(s, *r.contents);
}

std::string Serialize(const Store& s) {
    Json values = Json::object();
    for (const auto& [key, value] : s.values) {
        Json entry = Json::object();
        // The member names must match those in ValueFromJson. A new type in Value needs a branch
        // in both places, or it lands in the "string" one here.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>)
                    entry["int"] = v;
                else if constexpr (std::is_same_v<T, float>)
                    entry["float"] = FloatToJson(v);
                else
                    entry["string"] = v;
            },
            value);
        values[key] = std::move(entry);
    }
    Json doc = {{"version", kFormatVersion}, {"values", std::move(values)}};
    // Both maps are sorted by key, so equal settings give equal text.
    return doc.dump(2) + "\n";
}

// Replaces the type along with the value: SetFloat on a key that held an int makes it a float. The
// store becomes dirty even when the value is the same.
template <class T>
void Set(std::string_view key, T value) {
    if (!IsValidUtf8(key)) {
        Debug::LogErrorFormat("Prefs: refused a key that is not valid UTF-8 ({} bytes)", key.size());
        return;
    }
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it == s.values.end())
        s.values.emplace(std::string(key), Value(std::move(value)));
    else
        it->second = std::move(value);
    s.dirty = true;
}

// Types are not converted: a key stored as an int gives nothing when asked for as a float, so the
// caller's default is used. The result is a copy, so it stays valid after the lock is released.
template <class T>
std::optional<T> Get(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

}  // namespace

void Prefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}
int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Get<int>(key).value_or(defaultValue);
}

void Prefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key).value_or(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    // Set checks only the key, so the value is checked here. A key that is itself invalid shows as
    // "?" in the message.
    if (!IsValidUtf8(value)) {
        Debug::LogErrorFormat("Prefs: refused the value of '{}': not valid UTF-8",
                              IsValidUtf8(key) ? key : std::string_view("?"));
        return;
    }
    Set(key, std::string(value));
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (auto v = Get<std::string>(key)) return *v;
    return std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return s.values.find(key) != s.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    // A key that was not there leaves dirty alone, so Save has no needless write.
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Prefs::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

bool Prefs::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    // Having nothing to write counts as success, also before the first load.
    if (!s.loaded || !s.dirty) return true;
    std::string error;
    std::string text;
    try {
        text = Serialize(s);
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("Prefs: could not save '{}': {}", s.path, e.what());
        return false;
    }
    if (!WriteFileAtomic(s.path, text, &error)) {
        Debug::LogErrorFormat("Prefs: could not save: {}", error);
        return false;
    }
    // Cleared only after the write succeeded, so a failed Save can be repeated.
    s.dirty = false;
    return true;
}

void Prefs::Load() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
}

void Prefs::Reload() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    // Makes EnsureLoaded start over, which clears the map and the dirty flag: changes not yet
    // saved are dropped.
    s.loaded = false;
    EnsureLoaded(s);
}

// Returns the store to its state before first use without touching the file; the next access works
// out the path again and reads it.
void Prefs::ResetForTests() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
    s.path.clear();
}

std::string Prefs::filePath() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    // Until a load has run s.path is empty, so the path is worked out without triggering one.
    return s.loaded ? s.path : DefaultPath();
}

}  // namespace engine
