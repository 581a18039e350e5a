#pragma once
// Scene and template files (JSON) to objects, and objects back to JSON.
//
// Scene file:    {"objects": [ <object>, ... ]}
// Template file: <object>                      (one root)
// <object>:      {"name": "Enemy", "active": true, "layer": "Enemy", "tag": "Untagged",
//                 "transform": {"position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1]},
//                 "components": [{"type": "Rigidbody", "mass": 2}, ...],
//                 "children": [ <object>, ... ]}
//   or an instance of a template with overrides:
//                {"template": "Enemies/Soldier", "name": "Soldier (2)", "transform": {...},
//                 "overrides": [{"path": "Body", "component": "EnemyEntity", "fields": {"hp": 3}}],
//                 "children": [...]}
// References are paths from the file's root: in a scene the first segment names a root object;
// in a template "." is the root and "Body/Arm" a descendant.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/serialize/JsonFile.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

struct LoadReport {
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// Builds every object of a scene document into `scene` without sending callbacks; the caller
// activates the roots (detail::ActivateTree) when the scene goes live.
std::vector<GameObject*> BuildSceneObjects(const nlohmann::json& doc, Scene* scene, const std::string& file,
                                           LoadReport& report);

// Builds a template document's root object into `scene` without callbacks.
GameObject* BuildTemplateObject(const nlohmann::json& doc, Scene* scene, const std::string& file,
                                LoadReport& report);

// The object and everything below it as template JSON (references inside the tree as
// paths; assets as resource paths; anything else as null).
nlohmann::json WriteObject(const GameObject* root);

// Validates a whole file as the content test does: builds it into a scratch scene and reports.
LoadReport CheckContentFile(const std::string& path, bool isScene);

}  // namespace engine
