/*
 * Looks up the rig's camera and animator on demand and eases the rig towards its latest accepted
 * target.
 */
#include "blade/BattleCamera.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

void BattleCamera::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("m_LerpSpeed", m_LerpSpeed);
}

engine::Camera* BattleCamera::Camera() {
    if (!m_Cam) m_Cam = GetComponentInChildren<engine::Camera>();
    return m_Cam.get();
}

engine::Animator* BattleCamera::animator() {
    if (!m_Animator) m_Animator = GetComponentInChildren<engine::Animator>();
    return m_Animator.get();
}

void BattleCamera::SetTargetPos(engine::Vector3 targetPos) {
    // The limit is on the squared distance, so about 0.03 units. Small steps are measured from the
    // last accepted target and add up until they pass it.
    if ((targetPos - m_TargetPos).sqrMagnitude() <= 0.001f) return;
    m_TargetPos = targetPos;
    inMoving = true;
}

void BattleCamera::OnFrame() {
    if (!inMoving) return;
    // A fixed share per frame: with 0.05, a gap of 10 shrinks to 9.5, then 9.025.
    transform()->SetPosition(engine::Vector3::Lerp(transform()->position(), m_TargetPos, m_LerpSpeed));
}

}  // namespace game
