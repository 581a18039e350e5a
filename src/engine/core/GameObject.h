#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    static constexpr const char* StaticTypeName() { return "GameObject"; }
    const char* TypeName() const override { return "GameObject"; }

    // A new active object at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    // The first live object with that name in a loaded scene, or null.
    static GameObject* Find(std::string_view name);

    ~GameObject() override;

    Transform* transform() const { return m_Transform; }
    Scene* scene() const { return m_Scene; }

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    int layer() const { return m_Layer; }
    void SetLayer(int layer);
    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }

    // Awake (and OnEnable) run inside the call when the object is active.
    template <class T>
    T* AddComponent();
    // Adds a component of a registered type by its scene-file name; null for an unknown name.
    Component* AddComponentByName(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : m_Components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    // Own object first, then the children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : m_Transform->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) return;
        GetComponents(out);
        for (Transform* child : m_Transform->children())
            child->gameObject()->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // Own object first, then the parents upward.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->parentObject())
            if (includeInactive || go->m_ActiveInHierarchy)
                if (auto* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInParent(std::vector<T*>& out, bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->parentObject())
            if (includeInactive || go->m_ActiveInHierarchy) go->GetComponents(out);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }
    // Changes whenever a component joins or leaves; no two objects ever share a value, so what
    // is cached about an object's components can be checked against it.
    uint64_t componentsStamp() const { return m_ComponentsStamp; }
    GameObject* parentObject() const;

    // Calls a registered method on every behaviour of this object that has it.
    // Answers whether any receiver was found.
    bool SendMessage(std::string_view method);
    bool SendMessage(std::string_view method, const struct MethodArg& arg);

    // Engine internals.
    bool isLiveInternal() const;
    void SetSceneInternal(Scene* scene) { m_Scene = scene; }
    void RemoveComponentInternal(Component* c);
    Component* AttachInternal(std::unique_ptr<Component> c);
    void SetActiveSelfRawInternal(bool active) { m_ActiveSelf = active; }
    // Recomputes activeInHierarchy below this object and sends the transitions.
    void RefreshActiveInternal(bool sendCallbacks);
    // Recomputes activeInHierarchy of the whole tree without callbacks, for trees assembled
    // from parts built apart (a template instance with objects added below it), where a
    // part can agree with its new parent while its own children do not.
    void RefreshActiveTreeInternal();
    size_t sceneIndexInternal = 0;

protected:
    void DestroyNow() override;

private:
    friend class Scene;
    explicit GameObject(std::string name, Scene* scene);
    template <class T>
    friend T* CreateComponentFor(GameObject* go);

    Transform* m_Transform = nullptr;
    Scene* m_Scene = nullptr;
    std::vector<std::unique_ptr<Component>> m_Components;
    static uint64_t NextComponentsStamp() { return ++s_ComponentsStamps; }
    static inline uint64_t s_ComponentsStamps = 0;
    uint64_t m_ComponentsStamp = NextComponentsStamp();
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
};

// Arguments of methods called by name (Invoke, SendMessage, animation events).
struct MethodArg {
    enum class Kind { None, Int, Float, String, Object } kind = Kind::None;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    Object* objectValue = nullptr;
};

template <class T>
T* CreateComponentFor(GameObject* go) {
    static_assert(DeclaresComponentType<T>, "a component class needs LS_COMPONENT(Type, Base) in its body");
    auto c = std::make_unique<T>();
    T* raw = c.get();
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        raw->SetPhasesInternal(detail::DetectPhases<T>());
        raw->SetHearsPhysicsInternal(detail::DetectHearsPhysics<T>());
    }
    go->AttachInternal(std::move(c));
    return raw;
}

template <class T>
T* GameObject::AddComponent() {
    return CreateComponentFor<T>(this);
}

template <class T>
T* Component::GetComponent() const {
    return m_GameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return m_GameObject->GetComponentInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent(bool inc) const {
    return m_GameObject->GetComponentInParent<T>(inc);
}
template <class T>
void Component::GetComponents(std::vector<T*>& out) const {
    m_GameObject->GetComponents(out);
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool inc) const {
    m_GameObject->GetComponentsInChildren(out, inc);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return m_GameObject->GetComponentsInChildren<T>(inc);
}

}  // namespace engine
