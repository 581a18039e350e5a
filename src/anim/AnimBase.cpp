/*
 * Stops tweens started through PlayAnim: erasing a tween's id from the pending set keeps its
 * already scheduled end callback from firing.
 */
#include "anim/AnimBase.h"

#include "engine/serialize/FieldVisitor.h"

namespace game {

void AnimBase::StopAnim(TweenHandle handle) {
    if (!handle) return;
    StopCoroutine(handle.sequence);
    m_PendingCallbacks->erase(handle.id);
}

void AnimBase::StopAllAnim() {
    StopAllCoroutines();
}

void AnimBase::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("m_Curve", m_Curve);
}

}  // namespace game
