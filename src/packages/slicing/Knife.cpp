/*
 * Turns a moving blade into cut planes. FixedUpdate samples the cut origin each physics step, a
 * trigger contact builds a plane from the last two samples, and the cut is queued together with
 * the slice id.
 */
#include "packages/slicing/Knife.h"

#include <climits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/serialize/FieldVisitor.h"
#include "packages/slicing/SliceQueue.h"
#include "packages/slicing/SliceTarget.h"

namespace slicing {

using engine::Vector3;

void Knife::Awake() {
    // An id already given by BeginNewSlice is kept.
    if (m_SliceId == 0) m_SliceId = engine::Random::Range(1, INT_MAX);
}

void Knife::BeginNewSlice() {
    const int id = engine::Random::Range(1, INT_MAX);
    std::vector<Knife*> knives;
    gameObject()->GetComponentsInChildren(knives, true);
    for (Knife* k : knives) {
        k->m_SliceId = id;
        // Motion stays zero until the second FixedUpdate from here, as the first sets both samples
        // to the same point.
        k->m_Tracked = false;
    }
}

Vector3 Knife::worldOrigin() const {
    return transform()->TransformPoint(origin);
}

Vector3 Knife::worldBladeDirection() const {
    return transform()->TransformDirection(bladeDirection).normalized();
}

Vector3 Knife::motion() const {
    return m_Tracked ? m_Current - m_Previous : Vector3::zero;
}

engine::Plane Knife::CutPlane(const Vector3& contact) const {
    const Vector3 blade = worldBladeDirection();
    Vector3 normal = Vector3::Cross(blade, motion());
    // The threshold scales with the motion, so a slow stroke still counts; one that is nil or
    // nearly parallel to the blade falls back to the forward direction.
    if (normal.sqrMagnitude() < 1e-12f * std::max(motion().sqrMagnitude(), 1e-12f))
        normal = Vector3::Cross(blade, transform()->forward());
    if (normal.sqrMagnitude() < 1e-12f) normal = Vector3::AnyPerpendicular(blade);
    return engine::Plane(normal.normalized(), contact);
}

void Knife::FixedUpdate() {
    const Vector3 now = worldOrigin();
    m_Previous = m_Tracked ? m_Current : now;
    m_Current = now;
    m_Tracked = true;
}

void Knife::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    SliceTarget* target = other->GetComponentInParent<SliceTarget>();
    // A target carrying this slice's id is passed over, which spares the pieces this stroke has
    // made.
    if (!target || !target->isActiveAndEnabled() || target->sliceId() == m_SliceId) return;
    QueueCut(target, CutPlane(other->ClosestPoint(worldOrigin())), m_SliceId);
}

void Knife::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("origin", origin);
    v.Field("bladeDirection", bladeDirection);
}

}  // namespace slicing
