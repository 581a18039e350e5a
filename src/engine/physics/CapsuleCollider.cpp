/*
 * Keeps the measures and axis of a capsule and describes them to the physics world. Both ways in,
 * the setters and VisitFields, refuse a direction outside 0 to 2, so the stored one can be used as
 * an axis index. Changes are passed on through ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    m_Center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    m_Radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_Height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // A refused value leaves the old direction and shape as they were.
    if (direction < 0 || direction > 2) {
        Debug::LogErrorFormat("CapsuleCollider on '{}': direction must be 0, 1 or 2, not {}",
                              gameObject()->name(), direction);
        return;
    }
    m_Direction = direction;
    ShapeChanged();
}

physics::ShapeDesc CapsuleCollider::ShapeDescInternal() {
    physics::ShapeDesc s;
    s.type = physics::ShapeType::Capsule;
    s.center = m_Center;
    s.radius = m_Radius;
    s.height = m_Height;
    s.direction = m_Direction;
    return s;
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    Vector3 center = m_Center;
    float radius = m_Radius, height = m_Height;
    int direction = m_Direction;
    v.Field("center", center);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("direction", direction);
    if (!v.reading()) return;
    if (direction < 0 || direction > 2) {
        v.context().ReportField("direction", "must be 0 (X), 1 (Y) or 2 (Z)");
        // Only the bad field falls back to its current value; the centre, radius and height that
        // were read still apply.
        direction = m_Direction;
    }
    // Takes over all four values before a single refresh; calling the setters would refresh once
    // for each and show the world half-read shapes.
    if (!(center == m_Center && radius == m_Radius && height == m_Height && direction == m_Direction)) {
        m_Center = center;
        m_Radius = radius;
        m_Height = height;
        m_Direction = direction;
        ShapeChanged();
    }
}

}  // namespace engine
