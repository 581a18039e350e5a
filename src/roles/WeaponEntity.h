#pragma once
// An enemy's melee weapon: while the enemy's attack is active, the player it touches takes
// its damage, and so does a hostage, with a hit effect at the weapon's tip.
#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class RoleEntity;

class WeaponEntity : public engine::Behaviour {
    LS_COMPONENT(WeaponEntity, engine::Behaviour)
public:
    static constexpr int State_Inactive = 0;
    static constexpr int State_Guard = 1;
    static constexpr int State_Attack = 2;

    int state = State_Inactive;
    // Weapon tip markers; the hit effect appears at the end one.
    engine::Ref<engine::Transform> trailStartPoint;
    engine::Ref<engine::Transform> trailEndPoint;
    // Damage per hit.
    int attackForce = 100;

    // The character holding the weapon, found on creation among the parents.
    RoleEntity* host() const { return m_Host.get(); }
    bool activeAttack() const { return state == State_Attack; }
    // The first collider among the children, found on creation.
    engine::Collider* Collider() const { return m_Collider.get(); }
    engine::Rigidbody* RigidBody() const;

    // Harmless from now on.
    void Disactive() { state = State_Inactive; }
    // A role was touched during an attack: damage unless it or the host is dead.
    virtual void OnHitRole(RoleEntity* role);

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<RoleEntity> m_Host;
    engine::Ref<engine::Collider> m_Collider;
};

}  // namespace game
