#pragma once
// Switches a character between animated (the animator drives the limbs, whose bodies are
// kinematic triggers) and physical (the animator stops and the limbs fall from their pose).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class RagdollCtrl : public engine::Behaviour {
    LS_COMPONENT(RagdollCtrl, engine::Behaviour)
public:
    // Start animated.
    bool defaultShowNormal = true;
    // Set in the template, else the first animator among the children.
    engine::Ref<engine::Animator> animator;
    // Where the limb bodies are; bodies on the layer "Voxels" are not limbs.
    engine::Ref<engine::Transform> rigidsParent;
    // For characters put together at run time: sets rigidsParent and lists its limbs again.
    void SetRigidsParent(engine::Transform* parent);

    bool showingRagdoll() const { return m_ShowRagdoll; }
    engine::Vector3 position() const;
    // The limb bodies, listed on creation.
    const std::vector<engine::Ref<engine::Rigidbody>>& rigids() const { return m_Rigids; }

    // Animated: animator on; limbs kinematic, their colliders triggers.
    void ShowNormal();
    // Physical: animator off; limbs dynamic, their colliders solid.
    void ShowRagdoll();

    void Awake() override;
    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void SetLimbs(bool physical);
    void ListRigids();

    bool m_ShowRagdoll = false;
    std::vector<engine::Ref<engine::Rigidbody>> m_Rigids;
};

}  // namespace game
