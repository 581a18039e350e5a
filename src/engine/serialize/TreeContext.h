#pragma once
// The serialize context used while reading or writing one tree of objects: it knows the
// objects of the file (for reference paths) and resolves deferred references at the end.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/serialize/FieldVisitor.h"
#include "engine/serialize/SceneLoader.h"

namespace engine::detail {

class TreeContext final : public SerializeContext {
public:
    struct Pending {
        nlohmann::json value;  // a file's spelling, or null for a clone's
        ClonedRef cloned;      // a clone's (kind None for a file's)
        std::string field, objectPath, component;
        std::function<bool(Object*, GameObject*)> assign;
        bool wantsAsset = false;
        std::function<Object*(const std::string&)> loadAsset;
    };

    LoadReport* report = nullptr;
    // Reading: where paths start. A scene's roots, or a template's single root.
    bool isTemplate = false;
    std::vector<GameObject*> roots;
    std::vector<GameObject*> preorder;  // clone mode: "$i" indexes this

    // Writing: the objects of the tree being written, by pointer.
    std::unordered_map<const GameObject*, std::pair<int, std::string>> written;  // preorder index, path
    const GameObject* writtenRoot = nullptr;

    void DeferReference(const nlohmann::json& value, std::string_view field,
                        std::function<bool(Object*, GameObject*)> assign, bool wantsAsset,
                        std::function<Object*(const std::string&)> loadAsset) override;
    nlohmann::json WriteReference(const Object* target) override;
    ClonedRef WriteClonedReference(const Object* target) override;
    void DeferClonedReference(const ClonedRef& ref, std::string_view field,
                              std::function<bool(Object*, GameObject*)> assign,
                              std::function<Object*(const std::string&)> loadAsset) override;

    GameObject* FindByPath(const std::string& path) const;
    void ResolveAll();
    size_t pendingCount() const { return m_Pending.size(); }
    // Forgets the references deferred since there were `count`.
    void DropPendingFrom(size_t count) { m_Pending.resize(std::min(count, m_Pending.size())); }
    void Error(const std::string& message);

private:
    // One reference's target, however it was spelt; failures are reported with `p`'s place.
    void ResolveInTree(Pending& p, int index, int component);
    void ResolveResource(Pending& p, const std::string& path);
    static void ResolveLive(Pending& p, uint32_t slot, uint32_t generation);
    void Fail(const Pending& p, const std::string& problem);

    std::vector<Pending> m_Pending;
};

}  // namespace engine::detail
