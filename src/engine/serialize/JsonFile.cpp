/*
 * Reads a file's text and parses it into `out`, leaving in `error` either ReadFile's message or
 * the path and parse error.
 */
#include "engine/serialize/JsonFile.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/JsonInput.h"

namespace engine {

bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
    auto text = ReadFile(path, &error);
    if (!text) return false;
    JsonError e;
    if (ParseJsonText(*text, out, &e)) return true;
    error = path + ": not valid JSON: " + e.Describe();
    return false;
}

}  // namespace engine
