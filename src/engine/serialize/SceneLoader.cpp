#include "engine/serialize/SceneLoader.h"

#include <set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/TreeBuilder.h"
#include "engine/serialize/TreeContext.h"

namespace engine {

namespace detail {

// ---- references -------------------------------------------------------------------------

void TreeContext::DeferReference(const nlohmann::json& value, std::string_view field,
                                 std::function<bool(Object*, GameObject*)> assign, bool wantsAsset,
                                 std::function<Object*(const std::string&)> loadAsset) {
    m_Pending.push_back({value, std::string(field), objectPath, component, file, std::move(assign),
                         wantsAsset, std::move(loadAsset)});
}

GameObject* TreeContext::FindByPath(const std::string& path) const {
    if (isTemplate) {
        if (roots.empty()) return nullptr;
        if (path.empty() || path == ".") return roots.front();
        Transform* t = roots.front()->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        Transform* t = r->transform()->Find(path.substr(slash + 1));
        if (t) return t->gameObject();
    }
    return nullptr;
}

void TreeContext::Error(const std::string& message) {
    Debug::LogError(message);
    ++errorCount;
    if (report) report->errors.push_back(message);
}

void TreeContext::ResolveAll() {
    for (auto& p : m_Pending) {
        auto fail = [&](const std::string& problem) {
            Error(p.file + ": " + (p.objectPath.empty() ? std::string("<root>") : p.objectPath) + ": " +
                  (p.component.empty() ? std::string() : p.component + ".") + p.field + ": " + problem);
        };
        const nlohmann::json& v = p.value;
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            if (p.wantsAsset) {
                Object* a = p.loadAsset(s);
                if (!a)
                    fail("no resource at '" + s + "'");
                else if (!p.assign(a, nullptr))
                    fail("the resource at '" + s + "' has the wrong type");
                continue;
            }
            GameObject* go = FindByPath(s);
            if (!go)
                fail("no object at '" + s + "'");
            else if (!p.assign(nullptr, go))
                fail("the object at '" + s + "' has no component of the wanted type");
            continue;
        }
        if (v.is_object()) {
            if (auto it = v.find("resource"); it != v.end() && it->is_string()) {
                Object* a = p.loadAsset(it->get<std::string>());
                if (!a)
                    fail("no resource at '" + it->get<std::string>() + "'");
                else if (!p.assign(a, nullptr))
                    fail("the resource at '" + it->get<std::string>() + "' has the wrong type");
                continue;
            }
            if (auto it = v.find("$i"); it != v.end() && it->is_number_integer()) {
                int i = it->get<int>();
                if (i < 0 || i >= static_cast<int>(preorder.size())) continue;
                GameObject* go = preorder[static_cast<size_t>(i)];
                Object* target = nullptr;
                if (auto c = v.find("$c"); c != v.end() && c->is_number_integer()) {
                    int k = c->get<int>();
                    if (k >= 0 && k < static_cast<int>(go->components().size()))
                        target = go->components()[static_cast<size_t>(k)].get();
                }
                p.assign(target, go);
                continue;
            }
            if (auto it = v.find("$o"); it != v.end() && it->is_number_unsigned()) {
                auto slot = it->get<uint32_t>();
                auto g = v.find("$g");
                uint32_t gen = (g != v.end() && g->is_number_unsigned()) ? g->get<uint32_t>() : 0u;
                if (slot < g_ObjectSlots.size() && g_ObjectSlots[slot].generation == gen &&
                    g_ObjectSlots[slot].object)
                    p.assign(g_ObjectSlots[slot].object, nullptr);
                continue;
            }
        }
        fail("expected a path, {\"resource\": path} or null");
    }
    m_Pending.clear();
}

nlohmann::json TreeContext::WriteReference(const Object* target) {
    if (!target) return nullptr;
    const GameObject* go = dynamic_cast<const GameObject*>(target);
    const Component* comp = nullptr;
    if (!go)
        if ((comp = dynamic_cast<const Component*>(target))) go = comp->gameObject();
    if (go) {
        auto it = written.find(go);
        if (it != written.end()) {
            if (mode == Mode::Clone) {
                nlohmann::json j = {{"$i", it->second.first}};
                if (comp) {
                    for (size_t k = 0; k < go->components().size(); ++k)
                        if (go->components()[k].get() == comp) j["$c"] = k;
                }
                return j;
            }
            return it->second.second;
        }
        if (std::string tp = Resources::TemplatePathOf(go); !tp.empty() && !comp) return {{"resource", tp}};
    }
    if (auto* asset = dynamic_cast<const Asset*>(target);
        asset && mode == Mode::File && !asset->resourcePath().empty())
        return asset->resourcePath();
    if (mode == Mode::Clone) return {{"$o", target->slotIndex()}, {"$g", target->slotGeneration()}};
    return nullptr;
}

}  // namespace detail

// ---- public entry points ----------------------------------------------------------------

std::vector<GameObject*> BuildSceneObjects(const nlohmann::json& doc, Scene* scene, const std::string& file,
                                           LoadReport& report) {
    detail::SuspendLifecycle suspend;
    detail::TreeContext ctx;
    ctx.file = file;
    ctx.report = &report;
    ctx.errorSink = &report.errors;
    std::vector<GameObject*> roots;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.Error(file + ": a scene file must be {\"objects\": [ ... ]}");
        return roots;
    }
    detail::TreeBuilder builder(ctx, scene);
    try {
        for (auto& node : doc["objects"]) {
            if (GameObject* go = builder.Build(node, nullptr, "")) roots.push_back(go);
        }
        ctx.roots = roots;
        ctx.ResolveAll();
    } catch (const std::exception& e) {
        // A shape the checks above did not foresee: report it, keep what was built.
        ctx.Error(file + ": " + e.what());
    }
    for (GameObject* r : roots) r->RefreshActiveTreeInternal();
    return roots;
}

GameObject* BuildTemplateObject(const nlohmann::json& doc, Scene* scene, const std::string& file,
                                LoadReport& report) {
    detail::SuspendLifecycle suspend;
    detail::TreeContext ctx;
    ctx.file = file;
    ctx.report = &report;
    ctx.errorSink = &report.errors;
    ctx.isTemplate = true;
    detail::TreeBuilder builder(ctx, scene);
    GameObject* root = nullptr;
    try {
        root = builder.Build(doc, nullptr, "");
        if (!root) return nullptr;
        ctx.roots = {root};
        ctx.ResolveAll();
    } catch (const std::exception& e) {
        ctx.Error(file + ": " + e.what());
        if (!root) return nullptr;
    }
    root->RefreshActiveTreeInternal();
    return root;
}

nlohmann::json WriteObject(const GameObject* root) {
    detail::TreeContext ctx;
    ctx.mode = SerializeContext::Mode::File;
    return detail::WriteTree(root, ctx);
}

LoadReport CheckContentFile(const std::string& path, bool isScene) {
    LoadReport report;
    nlohmann::json doc;
    std::string err;
    if (!ReadJsonFile(path, doc, err)) {
        Debug::LogError(err);
        report.errors.push_back(err);
        return report;
    }
    Scene scratch("ContentCheck", false);
    if (isScene) {
        BuildSceneObjects(doc, &scratch, path, report);
    } else {
        BuildTemplateObject(doc, &scratch, path, report);
    }
    return report;
}

}  // namespace engine
