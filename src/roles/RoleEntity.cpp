/*
 * Each frame steps the action machine and then samples what came of it: the real displacement and
 * the name of the current state. Each physics step turns the commanded direction and the current
 * speed into a velocity for the rigid body. Steering code and states therefore only write
 * m_CtrlMoveVec and m_CurMoveSpeed, and FixedUpdate applies them. Awake has to come first, because
 * it finds the parts and fills the hit points.
 */
#include "roles/RoleEntity.h"

#include <cmath>
#include <typeinfo>

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "battle/BattleController.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/FieldVisitor.h"
#include "roles/ActionState.h"
#include "roles/PlayerActionFSM.h"
#include "roles/RagdollCtrl.h"
#include "roles/TypeNames.h"
#include "roles/ZRoleAnim.h"

namespace game {

RoleEntity::RoleEntity() = default;
RoleEntity::~RoleEntity() = default;

BattleController* RoleEntity::battleController() {
    if (!m_BattleContorller) m_BattleContorller = GetComponentInParent<BattleController>();
    return m_BattleContorller.get();
}

engine::Vector3 RoleEntity::roleOrientation() const {
    return transform()->forward();
}

void RoleEntity::SetPlayerActionFSM(std::unique_ptr<PlayerActionFSM> fsm) {
    // The former machine, if there was one, is destroyed here, so pointers to it must not be kept
    // across this call.
    m_ActionFSMSystem = std::move(fsm);
}

ActionState* RoleEntity::curAction() const {
    return m_ActionFSMSystem ? dynamic_cast<ActionState*>(m_ActionFSMSystem->curState()) : nullptr;
}

engine::CapsuleCollider* RoleEntity::capsuleCollider() {
    if (!m_CapsuleCollider) m_CapsuleCollider = GetComponentInChildren<engine::CapsuleCollider>();
    return m_CapsuleCollider.get();
}

ZRoleAnim* RoleEntity::roleAnim() {
    return m_rc.get();
}

engine::Animator* RoleEntity::Animator() {
    ZRoleAnim* anim = roleAnim();
    return anim ? anim->animator() : nullptr;
}

void RoleEntity::Awake() {
    // The rigid body is not among the visited fields, so it is looked up without a check. The
    // three parts below keep a reference that was set in the template.
    m_Rigidbody = GetComponentInChildren<engine::Rigidbody>();
    if (!m_rc) m_rc = GetComponentInChildren<ZRoleAnim>();
    if (!m_CapsuleCollider) m_CapsuleCollider = GetComponentInChildren<engine::CapsuleCollider>();
    if (!m_RagdollCtrl) m_RagdollCtrl = GetComponent<RagdollCtrl>();
    m_Hp = maxHp;
    // speed() is virtual, so a subclass's own speed is what movement starts with.
    m_CurMoveSpeed = speed();
}

void RoleEntity::ReceiveDamage(int damage) {
    m_Hp -= damage;
}

void RoleEntity::ReceiveDeadlyDamage() {
    m_Hp = 0;
    GameDebug::LogError(gameObject()->name() + " ReceiveDeadlyDamage");
}

void RoleEntity::InputActionSign(int sign) {
    if (m_ActionFSMSystem) m_ActionFSMSystem->InputSign(sign);
}

void RoleEntity::StopMove() {
    GameDebug::Log(gameObject()->name() + " stop move");
    // The command must be cleared along with the velocity, or the next FixedUpdate would set the
    // body moving again.
    m_CtrlMoveVec = engine::Vector3::zero;
    if (m_Rigidbody) m_Rigidbody->SetVelocity(engine::Vector3::zero);
}

float RoleEntity::GetDistance(const engine::Vector3& pos) const {
    engine::Vector3 d = pos - transform()->position();
    // From (0, 0, 0) to (3, 5, 4) the result is 5, where the full distance would be about 7.07.
    d.y = 0;
    return d.magnitude();
}

float RoleEntity::DirToRotateAngle(engine::Vector2 dir) {
    const float x = dir.x, y = dir.y;
    // Avoids dividing by an x near 0. The zero vector also ends here and gives 180; FocusTo
    // returns before asking for it.
    if (std::fabs(x) <= 1e-7f) return y > 0 ? 0.0f : 180.0f;
    // atan covers only half a circle, so the sign of x picks the half. (1, 1) gives -45 + 90 = 45,
    // and (-1, 0) gives 90 + 180 = 270.
    float a = std::atan(y / x) * -180.0f / 3.1415927f + 90.0f;
    if (x < 0)
        a += 180.0f;
    else if (y < 0)
        a += 360.0f;
    // Folds the case of positive x and negative y back into one turn: (1, -1) gives 135 + 360 =
    // 495, which becomes 135.
    return std::fmod(a, 360.0f);
}

void RoleEntity::FocusTo(const engine::Vector3& pos, bool lerp) {
    const engine::Vector3 d = pos - transform()->position();
    // World z takes the place of y, so heading 0 faces +z.
    const engine::Vector2 flat{d.x, d.z};
    if (flat.sqrMagnitude() == 0) return;
    const engine::Quaternion target =
        engine::Quaternion::AngleAxis(DirToRotateAngle(flat), engine::Vector3::up);
    // The fraction is taken of the angle still left, so the turn slows near the target. A frame of
    // 0.02 s covers 0.02 * 5 = 0.1 of it.
    if (lerp)
        transform()->SetRotation(engine::Quaternion::Slerp(transform()->rotation(), target,
                                                           engine::Time::deltaTime() * c_rotateSpeed));
    else
        transform()->SetRotation(target);
}

void RoleEntity::ShowNormalGo() {
    if (m_RagdollCtrl) m_RagdollCtrl->ShowNormal();
}

void RoleEntity::ShowDieGo() {
    if (m_RagdollCtrl) m_RagdollCtrl->ShowRagdoll();
}

std::string RoleEntity::ToString() const {
    return fmt::format("[playerId:{}  {}]", m_PlayerId, gameObject()->name());
}

void RoleEntity::Update() {
    if (m_ActionFSMSystem) m_ActionFSMSystem->Update(engine::Time::deltaTime());
    // m_RealMoveVec holds its value between samples. Movement below about 3e-7 units per sample
    // counts as standing still.
    if (engine::Time::frameCount() % 5 == 0) {
        const engine::Vector3 pos = transform()->position();
        const engine::Vector3 d = pos - m_PrePos;
        m_RealMoveVec = d.sqrMagnitude() > 1e-13f ? d : engine::Vector3::zero;
        m_PrePos = pos;
    }
    // Read after the machine's step, so a state change made in it shows in the same frame.
    ActionState* action = curAction();
    const std::type_info* type = action ? &typeid(*action) : nullptr;
    if (type != m_NamedActionType) {
        m_NamedActionType = type;
        curActionStr = action ? ClassNameOf(*action) : std::string();
    }
}

void RoleEntity::FixedUpdate() {
    if (!m_Rigidbody) return;
    // Only the direction of the command counts: (0, 0, 2) at speed 3 moves at 3, not 6.
    const engine::Vector3 move = m_CtrlMoveVec.normalized() * m_CurMoveSpeed;
    // The vertical velocity is carried over, so that falling goes on while the character walks.
    m_Rigidbody->SetVelocity({move.x, m_Rigidbody->velocity().y, move.z});
}

void RoleEntity::LateUpdate() {
    ViewUpdate();
}

void RoleEntity::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("m_PlayerId", m_PlayerId);
    v.Field("m_SkinIndex", m_SkinIndex);
    v.Field("m_Speed", m_Speed);
    v.Field("maxHp", maxHp);
    v.Field("m_CapsuleCollider", m_CapsuleCollider);
    v.Field("m_rc", m_rc);
    v.Field("m_RagdollCtrl", m_RagdollCtrl);
}

}  // namespace game
