#pragma once
#include <set>
#include <string>

#include "engine/serialize/TreeContext.h"

namespace engine {
class Scene;
class Transform;
namespace detail {

// Creates the objects of one file (or one clone) from JSON, without callbacks.
class TreeBuilder {
public:
    TreeBuilder(TreeContext& ctx, Scene* scene) : m_Ctx(ctx), m_Scene(scene) {}
    // `parentPath` is the reference path of the parent ("" at the file's root).
    GameObject* Build(const nlohmann::json& node, Transform* parent, const std::string& parentPath);
    // Clone mode: a copy of `original`'s tree below `parent`; `writer` indexes the original's.
    GameObject* CloneNode(const GameObject* original, Transform* parent, TreeContext& writer);

private:
    GameObject* BuildInstance(const nlohmann::json& node, Transform* parent, const std::string& path);
    void ApplyObjectFields(const nlohmann::json& node, GameObject* go, bool isInstance);
    // Reports every key of `fields` that no field of `c` took (but `skipKey`, when given).
    void ReadComponentFields(Component* c, const nlohmann::json& fields, const char* skipKey = nullptr);
    void BuildChildren(const nlohmann::json& node, GameObject* go, const std::string& path);
    void CopyFields(Component* from, Component* to, TreeContext& writer);

    TreeContext& m_Ctx;
    Scene* m_Scene;
    FieldTape m_Tape;  // one component's fields at a time; its storage serves the whole clone
};

// The tree below `root` as JSON, in File or Clone mode (ctx.mode).
nlohmann::json WriteTree(const GameObject* root, TreeContext& ctx);

// Clones `original` into `scene` (no callbacks; the caller activates).
GameObject* CloneTree(const GameObject* original, Scene* scene);

}  // namespace detail
}  // namespace engine
