#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box in the object's local space; the object's scale (non-uniform too) scales it. Added to
// an object whose MeshFilter has a mesh, it starts fitted to the mesh's bounds.
class BoxCollider final : public Collider {
    LS_COMPONENT(BoxCollider, Collider)
public:
    Vector3 center() const { return m_Center; }
    void SetCenter(const Vector3& center);
    Vector3 size() const { return m_Size; }
    void SetSize(const Vector3& size);

    void VisitFields(FieldVisitor& v) override;
    void OnAttachedInternal() override;
    physics::ShapeDesc ShapeDescInternal() override;

private:
    Vector3 m_Center;
    Vector3 m_Size{1, 1, 1};
};

}  // namespace engine
