#pragma once
// ".mesh" files: {"primitive": "Cube"} for a built-in shape, or explicit geometry
// {"vertices": [[x, y, z], ...], "triangles": [...] or "submeshes": [[...], ...],
//  "normals": [...], "uv": [[u, v], ...], "colors": ["#RRGGBB", ...]} (normals are computed
// when absent). Bad files are reported and give no mesh.
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

std::unique_ptr<Mesh> LoadMeshJson(const std::string& text, const std::string& fileForMessages);
void RegisterMeshLoader();

}  // namespace engine
