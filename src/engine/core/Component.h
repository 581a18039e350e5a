#pragma once
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class FieldVisitor;

// Inside a component's class body: gives the type its scene-file name and its base.
#define LS_COMPONENT(Type, Base)                                          \
public:                                                                   \
    using Super = Base;                                                   \
    static constexpr const char* StaticTypeName() { return #Type; }       \
    const char* TypeName() const override { return #Type; }              \
                                                                          \
public:

class Component : public Object {
public:
    static constexpr const char* StaticTypeName() { return "Component"; }
    const char* TypeName() const override { return "Component"; }

    GameObject* gameObject() const { return m_GameObject; }
    Transform* transform() const;

    // Serialised fields, declared once; the loader, the cloner and debug dumps use it.
    virtual void VisitFields(FieldVisitor&) {}

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Engine-internal notifications, for every component kind (behaviours turn them into
    // Awake / OnEnable / OnDisable / OnDestroy). `live` is false for templates held as assets.
    virtual void OnAttachedInternal() {}
    virtual void OnActivateInternal() {}    // object became active in the hierarchy
    virtual void OnDeactivateInternal() {}  // object stopped being active in the hierarchy
    virtual void OnDestroyInternal() {}     // about to be freed
    virtual void OnTransformParentChangedInternal() {}

protected:
    void DestroyNow() override;

private:
    friend class GameObject;
    GameObject* m_GameObject = nullptr;
};

}  // namespace engine
