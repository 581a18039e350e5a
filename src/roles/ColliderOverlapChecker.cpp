/*
 * Maintains a list of overlapping colliders from trigger callbacks: enter adds, exit removes, and
 * Update drops the destroyed ones.
 */
#include "roles/ColliderOverlapChecker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

// Filters again because a collider can be destroyed after this frame's Update. The raw pointers
// are for use at once, not for keeping.
std::vector<engine::Collider*> ColliderOverlapChecker::overlapColliders() const {
    std::vector<engine::Collider*> out;
    out.reserve(m_OverlapColliders.size());
    for (const auto& c : m_OverlapColliders)
        if (engine::Collider* col = c.get()) out.push_back(col);
    return out;
}

void ColliderOverlapChecker::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("checkLayerMask", checkLayerMask);
}

void ColliderOverlapChecker::Awake() {
    if (!GetComponent<engine::Rigidbody>())
        gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
}

void ColliderOverlapChecker::Update() {
    std::erase_if(m_OverlapColliders, [](const engine::Ref<engine::Collider>& c) { return !c.get(); });
}

void ColliderOverlapChecker::OnTriggerEnter(engine::Collider* other) {
    if (!other || !checkLayerMask.Contains(other->gameObject()->layer())) return;
    // A repeated enter is dropped, so the list holds each collider once.
    for (const auto& c : m_OverlapColliders)
        if (c.get() == other) return;
    m_OverlapColliders.emplace_back(other);
}

void ColliderOverlapChecker::OnTriggerExit(engine::Collider* other) {
    // Exit does not look at the layer, so a collider whose layer changed while it was inside is
    // still removed.
    std::erase_if(m_OverlapColliders,
                  [other](const engine::Ref<engine::Collider>& c) { return c.get() == other; });
}

}  // namespace game
