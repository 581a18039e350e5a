#pragma once
// An explosive barrel beside the path: the blade touching it sets it off once, which kills
// every enemy inside its blast zone and throws them about as ragdolls.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class ColliderOverlapChecker;
class EnemyEntity;

class Barrel : public engine::Behaviour {
    LS_COMPONENT(Barrel, engine::Behaviour)
public:
    static constexpr float FXLife = 3.0f;
    // The blast's push on the fallen bodies comes this many seconds after the blast.
    static constexpr float PushDelay = 0.2f;
    // The push is (enemy - barrel) times a whole number in [PushMin, PushMax].
    static constexpr int PushMin = 5;
    static constexpr int PushMax = 19;
    static constexpr float SoundVolume = 0.2f;

    // The explosion effect (optional).
    engine::Ref<engine::GameObject> explosionFXPref;
    // The blast zone: the enemies whose colliders it holds die.
    engine::Ref<ColliderOverlapChecker> m_BoomChecker;

    bool exploded() const { return m_Exploded; }
    // Sets the barrel off (once).
    void Explode();

    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Blast(EnemyEntity* enemy);

    bool m_Exploded = false;
};

}  // namespace game
