/*
 * Builds objects from scene and template JSON, resolves the references between them, and spells
 * references for writing and cloning. The entry points suspend lifecycle callbacks and let a
 * TreeBuilder create the tree, while references met on the way are queued in a TreeContext.
 * ResolveAll runs once the tree exists, because a reference may name an object built later. Active
 * state is refreshed last. Problems are collected in the LoadReport, so one load can report
 * several.
 */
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
    // objectPath and component are copied now because the context moves on to other objects before
    // ResolveAll runs, and Fail has to name the place the reference came from. The empty ClonedRef
    // makes ResolveAll decide by the JSON value.
    m_Pending.push_back({value,
                         {},
                         std::string(field),
                         objectPath,
                         component,
                         std::move(assign),
                         wantsAsset,
                         std::move(loadAsset)});
}

void TreeContext::DeferClonedReference(const ClonedRef& ref, std::string_view field,
                                       std::function<bool(Object*, GameObject*)> assign,
                                       std::function<Object*(const std::string&)> loadAsset) {
    m_Pending.push_back({nullptr, ref, std::string(field), objectPath, component, std::move(assign), false,
                         std::move(loadAsset)});
}

GameObject* TreeContext::FindByPath(const std::string& path) const {
    // Template paths start below the single root, so the root's own name is not part of them.
    if (isTemplate) {
        if (roots.empty()) return nullptr;
        if (path.empty() || path == ".") return roots.front();
        Transform* t = roots.front()->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // In a scene the first segment picks the root. "Battle/Round1" has its slash at 6, so first is
    // "Battle" and Find gets "Round1"; without a slash, substr takes the whole string.
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        Transform* t = r->transform()->Find(path.substr(slash + 1));
        // Root names can repeat, so a miss under one root moves on to the next root of that name
        // instead of ending the search.
        if (t) return t->gameObject();
    }
    return nullptr;
}

void TreeContext::Error(const std::string& message) {
    Debug::LogError(message);
    ++errorCount;
    if (report) report->errors.push_back(message);
}

void TreeContext::Fail(const Pending& p, const std::string& problem) {
    // Gives, for example, "a.json: Battle/Round1: BlockRound.target: no object at 'X'"; the
    // component part is dropped when the reference was queued outside a component.
    Error(file + ": " + (p.objectPath.empty() ? std::string("<root>") : p.objectPath) + ": " +
          (p.component.empty() ? std::string() : p.component + ".") + p.field + ": " + problem);
}

void TreeContext::ResolveInTree(Pending& p, int index, int component) {
    // An index outside preorder leaves the field unassigned and reports nothing.
    if (index < 0 || index >= static_cast<int>(preorder.size())) return;
    GameObject* go = preorder[static_cast<size_t>(index)];
    Object* target = nullptr;
    // A negative component means the reference is to the object itself; target then stays null and
    // assign works from go alone.
    if (component >= 0 && component < static_cast<int>(go->components().size()))
        target = go->components()[static_cast<size_t>(component)].get();
    p.assign(target, go);
}

void TreeContext::ResolveResource(Pending& p, const std::string& path) {
    Object* a = p.loadAsset(path);
    if (!a)
        Fail(p, "no resource at '" + path + "'");
    else if (!p.assign(a, nullptr))
        Fail(p, "the resource at '" + path + "' has the wrong type");
}

void TreeContext::ResolveLive(Pending& p, uint32_t slot, uint32_t generation) {
    // The slot must still hold an object of the recorded generation. Otherwise the object referred
    // to is gone, and the field is left unassigned without an error.
    if (slot < g_ObjectSlots.size() && g_ObjectSlots[slot].generation == generation &&
        g_ObjectSlots[slot].object)
        p.assign(g_ObjectSlots[slot].object, nullptr);
}

// References queued from a clone carry a kind and are settled in the switch, whose continue
// statements go on to the next reference. Only kind None reaches the code below, which decides by
// the form of the JSON value.
void TreeContext::ResolveAll() {
    for (auto& p : m_Pending) {
        switch (p.cloned.kind) {
            case ClonedRef::Kind::InTree:
                ResolveInTree(p, p.cloned.index, p.cloned.component);
                continue;
            case ClonedRef::Kind::Template:
                ResolveResource(p, p.cloned.resource);
                continue;
            case ClonedRef::Kind::Live:
                ResolveLive(p, p.cloned.slot, p.cloned.generation);
                continue;
            case ClonedRef::Kind::None:
                break;
        }
        const nlohmann::json& v = p.value;
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            if (p.wantsAsset) {
                ResolveResource(p, s);
                continue;
            }
            // A path names an object, never a component, so assign gets only the object and looks
            // for the component the field wants.
            GameObject* go = FindByPath(s);
            if (!go)
                Fail(p, "no object at '" + s + "'");
            else if (!p.assign(nullptr, go))
                Fail(p, "the object at '" + s + "' has no component of the wanted type");
            continue;
        }
        if (v.is_object()) {
            if (auto it = v.find("resource"); it != v.end() && it->is_string()) {
                ResolveResource(p, it->get_ref<const std::string&>());
                continue;
            }
            // {"$i": 3, "$c": 1} means component 1 of preorder[3]; without "$c" k stays -1 and the
            // object itself is meant. WriteReference produces these forms in Clone mode.
            if (auto it = v.find("$i"); it != v.end() && it->is_number_integer()) {
                int k = -1;
                if (auto c = v.find("$c"); c != v.end() && c->is_number_integer()) k = c->get<int>();
                ResolveInTree(p, it->get<int>(), k);
                continue;
            }
            if (auto it = v.find("$o"); it != v.end() && it->is_number_unsigned()) {
                auto g = v.find("$g");
                uint32_t gen = (g != v.end() && g->is_number_unsigned()) ? g->get<uint32_t>() : 0u;
                ResolveLive(p, it->get<uint32_t>(), gen);
                continue;
            }
        }
        Fail(p, "expected a path, {\"resource\": path} or null");
    }
    // Emptied so that a second call cannot assign the same references again.
    m_Pending.clear();
}

namespace {
// The object a reference points at or into, and the component when it is one.
const GameObject* OwnerOf(const Object* target, const Component*& comp) {
    // Reset first, so callers can tell a reference to an object, where comp is null, from one to a
    // component on it.
    comp = nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(target)) return go;
    if ((comp = dynamic_cast<const Component*>(target))) return comp->gameObject();
    return nullptr;
}
}  // namespace

nlohmann::json TreeContext::WriteReference(const Object* target) {
    if (!target) return nullptr;
    if (mode == Mode::Clone) {
        const ClonedRef r = WriteClonedReference(target);
        switch (r.kind) {
            case ClonedRef::Kind::InTree: {
                nlohmann::json j = {{"$i", r.index}};
                if (r.component >= 0) j["$c"] = r.component;
                return j;
            }
            case ClonedRef::Kind::Template:
                return {{"resource", r.resource}};
            case ClonedRef::Kind::Live:
                return {{"$o", r.slot}, {"$g", r.generation}};
            case ClonedRef::Kind::None:
                return nullptr;
        }
    }
    const Component* comp = nullptr;
    if (const GameObject* go = OwnerOf(target, comp)) {
        // The owner's path stands for the object and for its components alike; on reading, the
        // field's wanted type selects the component again.
        if (auto it = written.find(go); it != written.end()) return it->second.second;
        if (std::string tp = Resources::TemplatePathOf(go); !tp.empty() && !comp) return {{"resource", tp}};
    }
    if (auto* asset = dynamic_cast<const Asset*>(target); asset && !asset->resourcePath().empty())
        return asset->resourcePath();
    return nullptr;
}

// A clone's references: by place in the tree being copied, by template, or the live object.
ClonedRef TreeContext::WriteClonedReference(const Object* target) {
    ClonedRef r;
    if (!target) return r;
    const Component* comp = nullptr;
    if (const GameObject* go = OwnerOf(target, comp)) {
        // The tree being copied is checked before the template path, so a reference within it
        // leads to the clone's own object even when the original is a template.
        if (auto it = written.find(go); it != written.end()) {
            r.kind = ClonedRef::Kind::InTree;
            r.index = it->second.first;
            if (comp) {
                // Stored as a position because the clone's components are created in the
                // original's order; component keeps its default when the target is the object
                // itself.
                for (size_t k = 0; k < go->components().size(); ++k)
                    if (go->components()[k].get() == comp) r.component = static_cast<int>(k);
            }
            return r;
        }
        if (std::string tp = Resources::TemplatePathOf(go); !tp.empty() && !comp) {
            r.kind = ClonedRef::Kind::Template;
            r.resource = std::move(tp);
            return r;
        }
    }
    // Whatever lies outside the tree is shared: the clone refers to the same live object as the
    // original, found again by slot and generation.
    r.kind = ClonedRef::Kind::Live;
    r.slot = target->slotIndex();
    r.generation = target->slotGeneration();
    return r;
}

}  // namespace detail

// ---- public entry points ----------------------------------------------------------------

std::vector<GameObject*> BuildSceneObjects(const nlohmann::json& doc, Scene* scene, const std::string& file,
                                           LoadReport& report) {
    // Declared first and so destroyed last: callbacks stay suspended through building, resolving
    // and refreshing.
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
        // FindByPath searches ctx.roots, so this must be set before ResolveAll.
        ctx.roots = roots;
        ctx.ResolveAll();
    } catch (const std::exception& e) {
        // A shape the checks above did not foresee: report it, keep what was built.
        ctx.Error(file + ": " + e.what());
    }
    // Stands outside the try block so that roots kept after an exception are refreshed too.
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
    // Makes paths relative to the root, both where Build names objects and where FindByPath looks
    // them up.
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
        // root is still null when Build itself threw; when only resolving threw, the finished tree
        // is kept.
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
    // The built objects are of no further interest: the builders' results are dropped, and the
    // answer is what they add to report.
    Scene scratch("ContentCheck", false);
    if (isScene) {
        BuildSceneObjects(doc, &scratch, path, report);
    } else {
        BuildTemplateObject(doc, &scratch, path, report);
    }
    return report;
}

}  // namespace engine
