#pragma once
// The live scene tree as JSON, for tests and tools: every live scene (the persistent one
// last) with its objects in hierarchy order. Per object: its path from the scene root, its
// own and effective active flags, layer, tag, world position, and each component's type with
// the fields it declares. References are written as object paths within the scene.
//
//   {"frame": 300, "scenes": [{"name": "BattleSandbox", "objects": [
//     {"path": "Battle/Round1", "active": true, "activeInHierarchy": true, "layer": "Default",
//      "tag": "Untagged", "position": [0, 0, 6],
//      "components": [{"type": "BlockRound", "fields": {"round": 0, ...}}]}, ...]}]}
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

nlohmann::json DumpLiveScenes();
// Writes DumpLiveScenes() to a file; false with the reason in `error` when it cannot.
bool WriteSceneDump(const std::string& path, std::string& error);

}  // namespace engine
