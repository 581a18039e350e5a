#pragma once
// The plain foot soldier: once its round is current it walks at the player, swings its weapon
// once when close enough, and is cut in two by the light blade. A dead soldier does nothing
// more; its round counts it dead.
#include <memory>

#include "enemies/EnemyEntity.h"

namespace engine {
class Collider;
class Material;
}  // namespace engine
namespace slicing {
class CharacterSlicer;
struct SliceResult;
}  // namespace slicing

namespace game {

class BattleController;
class ColliderTrigger;
class PlayerActionFSM;

class NormalEnemy : public EnemyEntity {
    LS_COMPONENT(NormalEnemy, EnemyEntity)
public:
    // Impulses given to the pieces of a cut body (world axes).
    static constexpr engine::Vector3 PositivePush{-6.0f, 6.0f, 0.0f};
    static constexpr engine::Vector3 NegativePush{5.0f, -2.5f, 0.0f};
    // Where the blood effect appears above the enemy's feet.
    static constexpr engine::Vector3 BloodOffset{0.0f, 1.3f, 0.0f};
    // Side of the box the cut pieces are never culled outside of.
    static constexpr float PieceBoundsSize = 1000.0f;

    // Trigger volume that notices the arrival near the target; the first one among the
    // children when unset.
    engine::Ref<ColliderTrigger> checkAttackCol;
    // Horizontal distance below which the enemy swings.
    float attackRange = 2;
    // A cut starts the battle's slow motion.
    bool slowAtSlice = true;
    // Above 0: the body stays hidden until the standing player is closer than this.
    float showDistance = 0;
    // Seconds after a cut before both pieces go.
    float delayDestroyTime = 3;
    // Put on the pieces' skinned renderers after a cut (optional).
    engine::Ref<engine::Material> dieMat;

    // The slicing component among the children (none: the blade kills without cutting).
    slicing::CharacterSlicer* sliceSample() const { return m_SliceSample.get(); }

    void Init(MBattleDataConfig* dataConfig) override;
    void OnActive(bool delayGotoAttack) override;
    // Chases the target when the enemy can walk at all.
    void BeginAction(engine::Transform* target) override;
    // The body was cut in two.
    virtual void DoOnBeSlice(const slicing::SliceResult& result);
    // A collider entered the attack-range volume.
    void DoOnColliderTriggerEnter(ColliderTrigger* trigger, engine::Collider* other);
    // The machine of a normal enemy: idle, chase, attack, die.
    static std::unique_ptr<PlayerActionFSM> InitEnemyActionFSM(BattleController* battle, EnemyEntity* enemy);

    // "[{name}  attackEnd:{attackEnd}]  round:{round}"
    std::string ToString() const override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override {}
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    // What a dead enemy still does each frame: a blast victim falls as a ragdoll once.
    void DeadUpdate();
    void UpdateShowDistance();

    engine::Ref<slicing::CharacterSlicer> m_SliceSample;
    bool m_BoomHandled = false;
};

}  // namespace game
