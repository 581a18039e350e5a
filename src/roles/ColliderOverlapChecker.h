#pragma once
// Keeps the colliders of chosen layers that overlap this object's trigger volume: the boxes
// still in a wall's passage, the fragments around a pig, the enemies in a barrel's blast.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/ProjectSettings.h"

namespace engine {
class Collider;
}

namespace game {

class ColliderOverlapChecker : public engine::Behaviour {
    LS_COMPONENT(ColliderOverlapChecker, engine::Behaviour)
public:
    // Layers that are tracked (set in the template).
    engine::LayerMask checkLayerMask;

    // The overlapping colliders that still exist, in the order they entered, no duplicates.
    std::vector<engine::Collider*> overlapColliders() const;
    // How many colliders overlap.
    size_t overlapCollidersCount() const { return overlapColliders().size(); }

    void VisitFields(engine::FieldVisitor& v) override;
    // Adds a kinematic rigid body when the object has none, so that trigger callbacks arrive.
    void Awake() override;
    // Forgets the colliders destroyed since the last frame (they send no exit).
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    std::vector<engine::Ref<engine::Collider>> m_OverlapColliders;
};

}  // namespace game
