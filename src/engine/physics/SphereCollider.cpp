/*
 * Keeps a sphere's centre and radius and describes them, unscaled, as a ShapeDesc; the setters and
 * a field read that alters a value all end in ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/serialize/FieldVisitor.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
    m_Center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    m_Radius = radius;
    ShapeChanged();
}

physics::ShapeDesc SphereCollider::ShapeDescInternal() {
    physics::ShapeDesc s;
    s.type = physics::ShapeType::Sphere;
    s.center = m_Center;
    s.radius = m_Radius;
    return s;
}

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    Vector3 center = m_Center;
    float radius = m_Radius;
    v.Field("center", center);
    v.Field("radius", radius);
    // Fields go through local copies so that reading back equal values does not trigger
    // ShapeChanged.
    if (v.reading() && !(center == m_Center && radius == m_Radius)) {
        m_Center = center;
        m_Radius = radius;
        ShapeChanged();
    }
}

}  // namespace engine
