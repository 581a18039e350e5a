/*
 * Turns every live scene into one JSON value, or into a file holding its text. Each scene takes
 * two passes: Index walks the hierarchy and records each object's number and path in a
 * TreeContext, then DumpObject visits the components' fields with that same context. The indexing
 * must be complete before the first object is dumped, since a field may refer to an object further
 * down the tree.
 */
#include "engine/serialize/SceneDump.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serialize/TreeContext.h"

namespace engine {

namespace {

// Parents come before their children. A root "Battle" with child "Round1" gives the entries {0,
// "Battle"} and {1, "Battle/Round1"}; siblings with equal names get equal paths.
void Index(const Transform* t, const std::string& parentPath, detail::TreeContext& ctx,
           std::vector<const GameObject*>& order) {
    const GameObject* go = t->gameObject();
    std::string path = parentPath.empty() ? go->name() : parentPath + "/" + go->name();
    ctx.written[go] = {static_cast<int>(order.size()), path};
    order.push_back(go);
    for (int i = 0; i < t->childCount(); ++i) Index(t->GetChild(i), path, ctx, order);
}

nlohmann::json DumpObject(const GameObject* go, const std::string& path, detail::TreeContext& ctx) {
    nlohmann::json o;
    o["path"] = path;
    o["active"] = go->activeSelf();
    o["activeInHierarchy"] = go->activeInHierarchy();
    // A layer without a name is dumped as its number, so readers must accept a string or an
    // integer.
    std::string layer = LayerMask::LayerToName(go->layer());
    if (layer.empty())
        o["layer"] = go->layer();
    else
        o["layer"] = layer;
    o["tag"] = go->tag();
    const Vector3 p = go->transform()->position();
    o["position"] = {p.x, p.y, p.z};
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : go->components()) {
        nlohmann::json fields = nlohmann::json::object();
        ctx.component = c->TypeName();
        FieldVisitor v(FieldVisitor::Mode::Write, fields, ctx);
        c->VisitFields(v);
        comps.push_back({{"type", c->TypeName()}, {"fields", std::move(fields)}});
    }
    o["components"] = std::move(comps);
    return o;
}

}  // namespace

nlohmann::json DumpLiveScenes() {
    nlohmann::json scenes = nlohmann::json::array();
    for (Scene* scene : SceneManager::Get().liveScenes()) {
        // One context per scene, so a reference to an object of another scene finds no entry in
        // written and is not spelled as an object path.
        detail::TreeContext ctx;
        ctx.mode = SerializeContext::Mode::File;
        ctx.file = scene->name();
        std::vector<const GameObject*> order;
        for (const Transform* root : scene->roots()) Index(root, "", ctx, order);
        nlohmann::json objects = nlohmann::json::array();
        for (const GameObject* go : order) objects.push_back(DumpObject(go, ctx.written[go].second, ctx));
        scenes.push_back({{"name", scene->name()}, {"objects", std::move(objects)}});
    }
    return {{"frame", Time::frameCount()}, {"scenes", std::move(scenes)}};
}

bool WriteSceneDump(const std::string& path, std::string& error) {
    const std::string text = DumpLiveScenes().dump(1);
    return WriteFileAtomic(path, text, &error);
}

}  // namespace engine
