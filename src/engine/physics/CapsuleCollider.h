#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis (direction 0 = X, 1 = Y, 2 = Z). height is the whole length,
// caps included; a height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
    LS_COMPONENT(CapsuleCollider, Collider)
public:
    Vector3 center() const { return m_Center; }
    void SetCenter(const Vector3& center);
    float radius() const { return m_Radius; }
    void SetRadius(float radius);
    float height() const { return m_Height; }
    void SetHeight(float height);
    int direction() const { return m_Direction; }
    void SetDirection(int direction);

    void VisitFields(FieldVisitor& v) override;
    physics::ShapeDesc ShapeDescInternal() override;

private:
    Vector3 m_Center;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    int m_Direction = 1;
};

}  // namespace engine
