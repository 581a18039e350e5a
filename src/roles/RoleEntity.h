#pragma once
// Base of every character of a battle (the player, each enemy kind, the hostages): hit
// points, the action state machine, the animator wrapper, the rigid body and the ragdoll
// switch, and what other objects do to a character: damage, deadly damage, stopping, facing
// a point, posting a sign. Death itself is the machine's any-state transition, not done here.
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class CapsuleCollider;
class Rigidbody;
}  // namespace engine

namespace game {

class ActionState;
class BattleController;
class PlayerActionFSM;
class RagdollCtrl;
class ZRoleAnim;

class RoleEntity : public engine::Behaviour {
    LS_COMPONENT(RoleEntity, engine::Behaviour)
public:
    static constexpr float roleDefaultSpeed = 3.0f;
    // Turn rate factor of FocusTo.
    static constexpr float c_rotateSpeed = 5.0f;

    RoleEntity();
    ~RoleEntity() override;

    // Hit points at start; set in the template.
    int maxHp = 100;
    // Class name of the current action state, refreshed when the state's class changes (for
    // inspection).
    std::string curActionStr;

    // The battle controller among the parents, looked up on first use.
    BattleController* battleController();
    int playerId() const { return m_PlayerId; }
    void SetPlayerId(int id) { m_PlayerId = id; }
    // The player sets it to its skin id.
    int roleId() const { return m_RoleId; }
    void SetRoleId(int id) { m_RoleId = id; }
    int skinIndex() const { return m_SkinIndex; }
    virtual float speed() const { return m_Speed; }
    virtual void SetSpeed(float s) { m_Speed = s; }
    float curMoveSpeed() const { return m_CurMoveSpeed; }
    void SetCurMoveSpeed(float s) { m_CurMoveSpeed = s; }
    int hp() const { return m_Hp; }
    void SetHp(int hp) { m_Hp = hp; }
    bool dead() const { return m_Hp <= 0; }
    // Displacement over the last five frames.
    engine::Vector3 realMoveVec() const { return m_RealMoveVec; }
    // Commanded horizontal move direction.
    engine::Vector3 ctrlMoveVec() const { return m_CtrlMoveVec; }
    engine::Vector3 roleOrientation() const;

    // The action machine; built by the role kind when it is initialised.
    PlayerActionFSM* playerActionFSM() const { return m_ActionFSMSystem.get(); }
    void SetPlayerActionFSM(std::unique_ptr<PlayerActionFSM> fsm);
    // The machine's current state as an action state, or null.
    ActionState* curAction() const;

    engine::CapsuleCollider* capsuleCollider();
    virtual ZRoleAnim* roleAnim();
    engine::Rigidbody* Rigidbody() const { return m_Rigidbody.get(); }
    RagdollCtrl* ragdollCtrl() const { return m_RagdollCtrl.get(); }
    engine::Animator* Animator();

    // hp -= damage; no floor, no death handling here.
    virtual void ReceiveDamage(int damage);
    // hp := 0: how blades, thrown objects, traps and fail triggers kill a character.
    virtual void ReceiveDeadlyDamage();
    // Posts a sign into the machine; ignored without one.
    void InputActionSign(int sign);
    // No commanded move and, with a rigid body, no velocity.
    virtual void StopMove();
    void SetMoveVec(const engine::Vector3& moveVec) { m_CtrlMoveVec = moveVec; }
    // Horizontal distance (the vertical component is ignored).
    float GetDistance(const engine::Vector3& pos) const;
    // Heading in degrees: 0 for +y, 90 for +x, clockwise, in 0..360.
    static float DirToRotateAngle(engine::Vector2 dir);
    // Turns about the vertical axis to face `pos`; with `lerp` a step per call (call it every frame).
    void FocusTo(const engine::Vector3& pos, bool lerp);
    void ShowNormalGo();
    void ShowDieGo();
    // Called after every frame; empty here.
    virtual void ViewUpdate() {}

    // "[playerId:{0}  {1}]" with the player id and the object's name.
    virtual std::string ToString() const;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    // The class curActionStr was last written for: the name is rebuilt only when it changes.
    const std::type_info* m_NamedActionType = nullptr;

protected:
    engine::Ref<BattleController> m_BattleContorller;
    int m_PlayerId = 0;
    int m_RoleId = 0;
    int m_SkinIndex = 0;
    float m_Speed = 3;
    std::unique_ptr<PlayerActionFSM> m_ActionFSMSystem;
    engine::Vector3 m_RealMoveVec;
    engine::Vector3 m_CtrlMoveVec;
    float m_CurMoveSpeed = 3;
    engine::Vector3 m_PrePos;
    int m_Hp = 100;
    engine::Ref<engine::CapsuleCollider> m_CapsuleCollider;
    engine::Ref<ZRoleAnim> m_rc;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<RagdollCtrl> m_RagdollCtrl;
};

}  // namespace game
