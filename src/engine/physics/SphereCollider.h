#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere; the largest axis of the object's scale scales its radius.
class SphereCollider final : public Collider {
    LS_COMPONENT(SphereCollider, Collider)
public:
    Vector3 center() const { return m_Center; }
    void SetCenter(const Vector3& center);
    float radius() const { return m_Radius; }
    void SetRadius(float radius);

    void VisitFields(FieldVisitor& v) override;
    physics::ShapeDesc ShapeDescInternal() override;

private:
    Vector3 m_Center;
    float m_Radius = 0.5f;
};

}  // namespace engine
