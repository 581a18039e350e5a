/*
 * Creates object trees from JSON nodes, writes trees back to JSON, and clones live trees directly.
 * Build makes an object, applies its fields and components, then recurses into its children; a
 * node with a "template" key goes through BuildInstance, which clones the loaded template and lays
 * the node's values over it. Cloning pairs a writer context that numbers the original with a
 * reader context that lists the copies in the same order. References are only queued here: whoever
 * owns the context must call ResolveAll and then refresh the active state once the tree is
 * complete.
 */
#include "engine/serialize/TreeBuilder.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonInput.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

namespace engine::detail {
namespace {
constexpr std::string_view kObjectKeys[] = {"name",       "active",   "layer",    "tag",      "transform",
                                            "components", "children", "template", "overrides"};

bool IsObjectKey(std::string_view key) {
    for (std::string_view k : kObjectKeys)
        if (k == key) return true;
    return false;
}

void Attach(Scene* scene, GameObject* go, Transform* parent) {
    if (!parent) return;
    // A newly created object is listed among the scene's roots, so it has to leave that list when
    // it gets a parent; without a parent it stays a root.
    scene->RemoveRootInternal(go->transform());
    parent->AttachChildInternal(go->transform());
}

std::string ChildPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}
}  // namespace

GameObject* TreeBuilder::Build(const nlohmann::json& node, Transform* parent, const std::string& parentPath) {
    if (!node.is_object()) {
        m_Ctx.objectPath = parentPath;
        m_Ctx.ReportObject("an object must be a JSON object, got " + std::string(JsonTypeName(node)));
        return nullptr;
    }
    // A "name" of the wrong type keeps this default and is reported later by ApplyObjectFields, so
    // the object is still built.
    std::string name = "GameObject";
    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string()) name = it->get<std::string>();
    }
    // A template's own root is "." in its paths; in a clone, paths are never used.
    std::string path =
        (m_Ctx.isTemplate && !parent && parentPath.empty()) ? std::string() : ChildPath(parentPath, name);
    // For a template root named "Enemy" path is empty and reports say "Enemy". Its child "Body"
    // gets the path "Body", not "Enemy/Body", which matches a lookup starting at the root.
    m_Ctx.objectPath = path.empty() ? name : path;

    // Branches off before an object is created, because an instance gets its object from
    // CloneTree.
    if (node.contains("template")) return BuildInstance(node, parent, path);

    GameObject* go = m_Scene->CreateObjectInternal(name);
    Attach(m_Scene, go, parent);
    // Added before the children are built, so positions in preorder match the parent-first numbers
    // that in-tree references use.
    if (m_Ctx.mode == SerializeContext::Mode::Clone) m_Ctx.preorder.push_back(go);
    ApplyObjectFields(node, go, false);

    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) {
            m_Ctx.ReportObject("\"components\" must be a list");
        } else {
            auto& reg = ComponentRegistry::Get();
            // A bad entry is reported and skipped; the object keeps its other components and its
            // children.
            for (auto& cnode : *it) {
                m_Ctx.objectPath = path.empty() ? name : path;
                if (!cnode.is_object() || !cnode.contains("type") || !cnode["type"].is_string()) {
                    m_Ctx.ReportObject("a component must be an object with a \"type\"");
                    continue;
                }
                const std::string& type = cnode["type"].get_ref<const std::string&>();
                Component* c = reg.Create(type, go);
                if (!c) {
                    m_Ctx.ReportObject("unknown component '" + type + "'");
                    continue;
                }
                // "type" chose the class and is not a field, so it is exempt from the
                // unknown-field check.
                ReadComponentFields(c, cnode, "type");
            }
        }
    }
    BuildChildren(node, go, path);
    return go;
}

GameObject* TreeBuilder::BuildInstance(const nlohmann::json& node, Transform* parent,
                                       const std::string& path) {
    const auto& t = node["template"];
    if (!t.is_string()) {
        m_Ctx.ReportObject("\"template\" must be a resource path");
        return nullptr;
    }
    GameObject* prefab = Resources::LoadTemplate(t.get<std::string>());
    if (!prefab) {
        m_Ctx.ReportObject("no template at '" + t.get<std::string>() + "'");
        return nullptr;
    }
    // The changes below go to this copy, not to the loaded template. References inside the
    // template have already been resolved within the copy when CloneTree returns.
    GameObject* go = CloneTree(prefab, m_Scene);
    if (!go) return nullptr;
    Attach(m_Scene, go, parent);
    if (m_Ctx.mode == SerializeContext::Mode::Clone) {
        // A clone never contains template instances: it was flattened when written.
        m_Ctx.preorder.push_back(go);
    }
    m_Ctx.objectPath = path;
    // Name, active flag, layer, tag and transform given in the node replace what the clone brought
    // along; absent keys leave the template's values.
    ApplyObjectFields(node, go, true);
    if (auto it = node.find("overrides"); it != node.end()) {
        if (!it->is_array()) {
            m_Ctx.ReportObject("\"overrides\" must be a list");
        } else {
            for (auto& o : *it) {
                // Reset for each override, since the previous one may have left a descendant's
                // path here.
                m_Ctx.objectPath = path;
                if (!o.is_object() || !o.contains("component") || !o["component"].is_string() ||
                    !o.contains("fields") || !o["fields"].is_object()) {
                    m_Ctx.ReportObject(
                        "an override must be {\"path\": .., \"component\": .., \"fields\": {..}}");
                    continue;
                }
                if (o.contains("path") && !o["path"].is_string()) {
                    m_Ctx.ReportObject("override: \"path\" must be a string");
                    continue;
                }
                std::string sub = o.contains("path") ? o["path"].get<std::string>() : std::string();
                // Paths are relative to the instance: a missing or empty path or "." means its
                // root, and "Body" a child of it. When the target has several components of the
                // named type, the first is overridden.
                Transform* target = sub.empty() || sub == "." ? go->transform() : go->transform()->Find(sub);
                if (!target) {
                    m_Ctx.ReportObject("override: no object at '" + sub + "' in the template");
                    continue;
                }
                std::string type = o["component"].get<std::string>();
                Component* c = nullptr;
                for (auto& comp : target->gameObject()->components())
                    if (type == comp->TypeName()) {
                        c = comp.get();
                        break;
                    }
                if (!c) {
                    m_Ctx.ReportObject("override: no component '" + type + "' at '" + sub + "'");
                    continue;
                }
                m_Ctx.objectPath = sub.empty() ? path : ChildPath(path, sub);
                // References among these fields are queued in the context of the file being
                // loaded, so their paths count from that file's roots and not from the template's.
                ReadComponentFields(c, o["fields"]);
            }
        }
    }
    // Children listed in the node are added to those cloned from the template.
    BuildChildren(node, go, path);
    return go;
}

void TreeBuilder::ApplyObjectFields(const nlohmann::json& node, GameObject* go, bool isInstance) {
    for (auto& [key, value] : node.items()) {
        if (!IsObjectKey(key)) m_Ctx.ReportObject("unknown key '" + key + "'");
    }
    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string())
            go->SetName(it->get<std::string>());
        else
            m_Ctx.ReportField("name", "expected a string");
    }
    // Stores the object's own flag only; the effective state is worked out when the entry point
    // refreshes the finished tree.
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean())
            go->SetActiveSelfRawInternal(it->get<bool>());
        else
            m_Ctx.ReportField("active", "expected a boolean");
    }
    if (auto it = node.find("layer"); it != node.end()) {
        // Starts out of range, so a value that is neither a string nor an integer fails the same
        // check as a number outside the valid layers.
        int layer = -1;
        if (it->is_string())
            layer = LayerMask::NameToLayer(it->get<std::string>());
        else if (it->is_number_integer())
            layer = it->get<int>();
        if (layer < 0 || layer >= ProjectSettings::kLayerCount)
            m_Ctx.ReportField("layer", "unknown layer " + JsonQuote(*it));
        else
            go->SetLayer(layer);
    }
    if (auto it = node.find("tag"); it != node.end()) {
        if (!it->is_string() || !ProjectSettings::Get().HasTag(it->get<std::string>()))
            m_Ctx.ReportField("tag", "unknown tag " + JsonQuote(*it));
        else
            go->SetTag(it->get<std::string>());
    }
    if (auto it = node.find("transform"); it != node.end()) {
        if (!it->is_object()) {
            m_Ctx.ReportField("transform", "expected an object");
        } else {
            ReadComponentFields(go->transform(), *it);
        }
    }
    (void)isInstance;
}

void TreeBuilder::ReadComponentFields(Component* c, const nlohmann::json& fields, const char* skipKey) {
    // The context's component name labels reports, so the caller's value is set aside here and put
    // back at the end.
    std::string saved = std::move(m_Ctx.component);
    m_Ctx.component = c->TypeName();
    // Reading never changes the node.
    FieldVisitor v(FieldVisitor::Mode::Read, const_cast<nlohmann::json&>(fields), m_Ctx);
    c->VisitFields(v);
    // Runs after VisitFields because the visitor learns which fields exist only by being asked for
    // them. A key that was never asked for, such as a misspelt one, is reported.
    for (auto& [key, value] : fields.items())
        if ((!skipKey || key != skipKey) && !v.visited(key)) m_Ctx.ReportField(key, "unknown field");
    m_Ctx.component = std::move(saved);
}

void TreeBuilder::BuildChildren(const nlohmann::json& node, GameObject* go, const std::string& path) {
    auto it = node.find("children");
    if (it == node.end()) return;
    if (!it->is_array()) {
        m_Ctx.ReportObject("\"children\" must be a list");
        return;
    }
    // A child that cannot be built is reported and yields null; its siblings are still built.
    for (auto& child : *it) Build(child, go->transform(), path);
}

// ---- writing ----------------------------------------------------------------------------

namespace {
void Index(const GameObject* go, const std::string& path, TreeContext& ctx, int& counter) {
    // A root with child "Body" and grandchild "Arm" yields {0, ""}, {1, "Body"} and {2,
    // "Body/Arm"}. FindByPath accepts the empty path as the root of a template.
    ctx.written[go] = {counter++, path};
    for (Transform* c : go->transform()->children()) {
        std::string name = c->gameObject()->name();
        Index(c->gameObject(), path.empty() ? name : path + "/" + name, ctx, counter);
    }
}

nlohmann::json WriteNode(const GameObject* go, TreeContext& ctx) {
    nlohmann::json node = nlohmann::json::object();
    node["name"] = go->name();
    if (!go->activeSelf()) node["active"] = false;
    if (go->layer() != 0) {
        std::string ln = LayerMask::LayerToName(go->layer());
        if (ln.empty())
            node["layer"] = go->layer();
        else
            node["layer"] = ln;
    }
    if (go->tag() != "Untagged") node["tag"] = go->tag();
    {
        nlohmann::json t = nlohmann::json::object();
        FieldVisitor v(FieldVisitor::Mode::Write, t, ctx);
        go->transform()->VisitFields(v);
        node["transform"] = std::move(t);
    }
    nlohmann::json comps = nlohmann::json::array();
    // Component 0 is the transform, already written under its own key.
    for (size_t i = 1; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        nlohmann::json cj = nlohmann::json::object();
        FieldVisitor v(FieldVisitor::Mode::Write, cj, ctx);
        c->VisitFields(v);
        // Set after the visit, so the class name the reader needs is what ends up under "type".
        cj["type"] = c->TypeName();
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) node["components"] = std::move(comps);
    if (go->transform()->childCount() > 0) {
        nlohmann::json kids = nlohmann::json::array();
        for (Transform* c : go->transform()->children()) kids.push_back(WriteNode(c->gameObject(), ctx));
        node["children"] = std::move(kids);
    }
    return node;
}
}  // namespace

nlohmann::json WriteTree(const GameObject* root, TreeContext& ctx) {
    // Entries from an earlier tree must not be taken for part of this one. The whole tree is then
    // indexed before any node is written, since WriteReference looks its targets up in written and
    // would miss those further down.
    ctx.written.clear();
    ctx.writtenRoot = root;
    int counter = 0;
    Index(root, ctx.mode == SerializeContext::Mode::File ? std::string() : std::string(), ctx, counter);
    return WriteNode(root, ctx);
}

namespace {
// Clone mode spells references inside the tree by preorder index: no paths needed.
void IndexForClone(const GameObject* go, TreeContext& ctx, int& counter) {
    // This numbering must follow the order in which CloneNode adds to preorder: the parent, then
    // its children in turn. A different order would make in-tree references land on the wrong
    // copies.
    ctx.written[go] = {counter++, std::string()};
    for (Transform* c : go->transform()->children()) IndexForClone(c->gameObject(), ctx, counter);
}
}  // namespace

// Copies one component's fields through the same field declarations a file uses: written from
// the original, read into the copy, references deferred until the whole clone exists. A tape
// keeps the values in visiting order; a component whose reading asks for other fields than its
// writing gave (or names one twice) is copied through its file form instead, as a file would be.
void TreeBuilder::CopyFields(Component* from, Component* to, TreeContext& writer) {
    std::string saved = std::move(m_Ctx.component);
    m_Ctx.component = to->TypeName();
    FieldTape& tape = m_Tape;
    // The tape is a member reused for each component, so what the previous one left must be
    // cleared first.
    tape.Clear();
    {
        FieldVisitor w(FieldVisitor::Mode::Write, tape, writer);
        from->VisitFields(w);
    }
    bool copied = false;
    if (!tape.hasRepeats()) {
        // Remembered before reading, so that exactly the references queued by a failed attempt are
        // dropped and those of earlier components stay.
        const size_t pending = m_Ctx.pendingCount();
        FieldVisitor r(FieldVisitor::Mode::Read, tape, m_Ctx);
        to->VisitFields(r);
        copied = tape.readWhole();
        // What the broken-off reading deferred would point into fields about to be read again.
        if (!copied) m_Ctx.DropPendingFrom(pending);
    }
    if (!copied) {
        // The second attempt writes afresh from the original and reads into the same component,
        // over whatever the first attempt had set.
        nlohmann::json fields = nlohmann::json::object();
        FieldVisitor w(FieldVisitor::Mode::Write, fields, writer);
        from->VisitFields(w);
        FieldVisitor r(FieldVisitor::Mode::Read, fields, m_Ctx);
        to->VisitFields(r);
    }
    m_Ctx.component = std::move(saved);
}

// The objects of a clone are made straight from the original's and their fields copied one
// component at a time: no tree is written out and parsed back.
GameObject* TreeBuilder::CloneNode(const GameObject* original, Transform* parent, TreeContext& writer) {
    GameObject* go = m_Scene->CreateObjectInternal(original->name());
    Attach(m_Scene, go, parent);
    m_Ctx.preorder.push_back(go);
    m_Ctx.objectPath = original->name();
    // As in WriteNode, only an inactive flag, a layer other than 0 and a tag other than "Untagged"
    // are carried over; this relies on a new object starting out active, on layer 0 and untagged.
    if (!original->activeSelf()) go->SetActiveSelfRawInternal(false);
    if (original->layer() != 0) go->SetLayer(original->layer());
    if (original->tag() != "Untagged") {
        if (ProjectSettings::Get().HasTag(original->tag()))
            go->SetTag(original->tag());
        else
            m_Ctx.ReportField("tag", "unknown tag " + JsonQuote(nlohmann::json(original->tag())));
    }
    CopyFields(original->transform(), go->transform(), writer);
    auto& reg = ComponentRegistry::Get();
    const auto& components = original->components();
    // Starts at 1 because the transform was copied above. The original order is kept, as in-tree
    // references name a component by its position.
    for (size_t i = 1; i < components.size(); ++i) {
        Component* from = components[i].get();
        m_Ctx.objectPath = original->name();
        Component* to = reg.Create(from->TypeName(), go);
        if (!to) {
            m_Ctx.ReportObject("unknown component '" + std::string(from->TypeName()) + "'");
            continue;
        }
        CopyFields(from, to, writer);
    }
    for (Transform* c : original->transform()->children())
        CloneNode(c->gameObject(), go->transform(), writer);
    return go;
}

GameObject* CloneTree(const GameObject* original, Scene* scene) {
    SuspendLifecycle suspend;
    // writer numbers the originals; reader collects the copies and their queued references. For A
    // with children B and C the numbers are 0, 1 and 2: if B refers to C, the reference is stored
    // as index 2 and resolves to preorder[2], the copy of C.
    TreeContext writer;
    writer.mode = SerializeContext::Mode::Clone;
    writer.writtenRoot = original;
    int counter = 0;
    // Must be complete before copying starts, or a reference to a later object would be taken for
    // one outside the tree and lead to the original.
    IndexForClone(original, writer, counter);

    TreeContext reader;
    reader.mode = SerializeContext::Mode::Clone;
    reader.file = "<clone of " + original->name() + ">";
    LoadReport report;
    reader.report = &report;
    reader.errorSink = &report.errors;
    TreeBuilder builder(reader, scene);
    GameObject* clone = builder.CloneNode(original, nullptr, writer);
    reader.ResolveAll();
    // Comes last, when the own flags of all the copies are set and the effective state can be
    // derived from them.
    clone->RefreshActiveTreeInternal();
    return clone;
}

}  // namespace engine::detail
