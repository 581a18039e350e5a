/*
 * Copies typed fields of a JSON object into variables that the caller has already set to their
 * defaults. A missing key is a success that leaves the variable alone, unless String is told that
 * the field is required. Callers check for an object first, because on other values find reports
 * each key as absent and mistakes would pass unnoticed.
 */
#pragma once
// Small readers for the animation assets' JSON: each names the offending field in `err` and
// answers false, so a bad file is reported instead of throwing.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::animation_json {

// Context "layers[0]" with field "name" gives "layers[0].name"; at the root the context is empty
// and no dot is added.
inline std::string Where(std::string_view context, std::string_view field) {
    return context.empty() ? std::string(field) : std::string(context) + "." + std::string(field);
}

// Integers count as numbers, so 1 and 1.0 both read.
inline bool Number(const nlohmann::json& obj, std::string_view context, const char* field, float& out,
                   std::string& err) {
    auto it = obj.find(field);
    if (it == obj.end()) return true;
    if (!it->is_number()) return err = Where(context, field) + ": expected a number", false;
    out = it->get<float>();
    return true;
}

inline bool Integer(const nlohmann::json& obj, std::string_view context, const char* field, int& out,
                    std::string& err) {
    auto it = obj.find(field);
    if (it == obj.end()) return true;
    // Stricter than Number: 2.0 is stored as floating point and is refused.
    if (!it->is_number_integer()) return err = Where(context, field) + ": expected an integer", false;
    out = it->get<int>();
    return true;
}

inline bool Boolean(const nlohmann::json& obj, std::string_view context, const char* field, bool& out,
                    std::string& err) {
    auto it = obj.find(field);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return err = Where(context, field) + ": expected true or false", false;
    out = it->get<bool>();
    return true;
}

inline bool String(const nlohmann::json& obj, std::string_view context, const char* field, std::string& out,
                   std::string& err, bool required = false) {
    auto it = obj.find(field);
    if (it == obj.end()) {
        if (required) return err = Where(context, field) + ": missing", false;
        return true;
    }
    if (!it->is_string()) return err = Where(context, field) + ": expected a string", false;
    out = it->get<std::string>();
    // An optional string may be present but empty, so callers treat empty like absent.
    if (required && out.empty()) return err = Where(context, field) + ": must not be empty", false;
    return true;
}

// An array field (absent reads as empty); anything else is an error.
inline const nlohmann::json* Array(const nlohmann::json& obj, std::string_view context, const char* field,
                                   std::string& err, bool& ok) {
    // Static, so the returned pointer outlives the call.
    static const nlohmann::json kEmpty = nlohmann::json::array();
    auto it = obj.find(field);
    if (it == obj.end()) return &kEmpty;
    if (!it->is_array()) {
        err = Where(context, field) + ": expected an array";
        // ok is only ever cleared here, so the caller must start it as true.
        ok = false;
        return &kEmpty;
    }
    return &*it;
}

}  // namespace engine::animation_json
