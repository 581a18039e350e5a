/*
 * Builds the error text for fields and objects that cannot be read, and counts each report on the
 * context. FieldVisitor::ReadValue may append the JsonTypeName of the offending value to a codec's
 * reason, then ReportField puts the file, object path and component in front. A report throws
 * nothing itself, so the visitor carries on with the next field.
 */
#include "engine/serialize/FieldVisitor.h"

#include "engine/core/Debug.h"

namespace engine {

const char* JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

void SerializeContext::ReportField(std::string_view field, std::string_view problem) {
    // An empty path shows as <root> and an empty component drops out with its dot: "a.json:
    // <root>: speed: expected a number, got a string".
    std::string msg = file + ": " + (objectPath.empty() ? std::string("<root>") : objectPath) + ": " +
                      (component.empty() ? std::string() : component + ".") + std::string(field) + ": " +
                      std::string(problem);
    Debug::LogError(msg);
    ++errorCount;
    if (errorSink) errorSink->push_back(std::move(msg));
}

void SerializeContext::ReportObject(std::string_view problem) {
    std::string msg =
        file + ": " + (objectPath.empty() ? std::string("<root>") : objectPath) + ": " + std::string(problem);
    Debug::LogError(msg);
    ++errorCount;
    if (errorSink) errorSink->push_back(std::move(msg));
}

}  // namespace engine
