#pragma once
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class FieldVisitor;

// One per component class: its name and its base's. GetComponent and the engine's hot walks
// follow this chain with pointer compares, where dynamic_cast would compare type names.
struct ComponentType {
    const char* name;
    const ComponentType* base;
    constexpr bool Is(const ComponentType& t) const {
        for (const ComponentType* p = this; p; p = p->base)
            if (p == &t) return true;
        return false;
    }
};

// Inside every component's class body: gives the type its scene-file name, its base and its
// own identity. A class that leaves it out would inherit its base's name; `ThisComponent`
// then names the base, and registering or adding the class fails to compile.
#define LS_COMPONENT(Type, Base)                                                           \
public:                                                                                    \
    using Super = Base;                                                                    \
    using ThisComponent = Type;                                                            \
    static constexpr const char* StaticTypeName() {                                        \
        return #Type;                                                                      \
    }                                                                                      \
    const char* TypeName() const override {                                                \
        return #Type;                                                                      \
    }                                                                                      \
    static constexpr ::engine::ComponentType kComponentType{#Type, &Base::kComponentType}; \
    const ::engine::ComponentType& componentType() const override {                        \
        return kComponentType;                                                             \
    }                                                                                      \
                                                                                           \
public:

class Component : public Object {
public:
    using ThisComponent = Component;
    static constexpr const char* StaticTypeName() { return "Component"; }
    const char* TypeName() const override { return "Component"; }
    static constexpr ComponentType kComponentType{"Component", nullptr};
    virtual const ComponentType& componentType() const { return kComponentType; }

    GameObject* gameObject() const { return m_GameObject; }
    Transform* transform() const;

    // Serialised fields, declared once; the loader, the cloner and debug dumps use it.
    virtual void VisitFields(FieldVisitor&) {}

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Engine-internal notifications, for every component kind (behaviours turn them into
    // Awake / OnEnable / OnDisable / OnDestroy). `live` is false for templates held as assets.
    virtual void OnAttachedInternal() {}
    virtual void OnActivateInternal() {}    // object became active in the hierarchy
    virtual void OnDeactivateInternal() {}  // object stopped being active in the hierarchy
    virtual void OnDestroyInternal() {}     // about to be freed
    virtual void OnTransformParentChangedInternal() {}
    // The transform this component drives (Transform::SetDriverInternal) was moved by others.
    virtual void OnDrivenTransformMovedInternal() {}

protected:
    void DestroyNow() override;

private:
    friend class GameObject;
    GameObject* m_GameObject = nullptr;
};

// True when T declares its own type with LS_COMPONENT (Component itself is the root).
template <class T>
concept DeclaresComponentType =
    std::is_base_of_v<Component, T> && std::is_same_v<typename T::ThisComponent, T>;

// c as a T, or null: by the type chain for component classes, by dynamic_cast for other
// classes (interfaces some components implement).
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (DeclaresComponentType<T>) {
        return c && c->componentType().Is(T::kComponentType) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
