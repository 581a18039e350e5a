#pragma once
// Reads a whole file as one JSON document: every loader of the engine and the game goes
// through it, so a missing file and a syntax error read the same everywhere.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// False with `error` set ("path: cannot be opened", "path: not valid JSON: ..." with the
// position) when the file cannot be used.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);

}  // namespace engine
