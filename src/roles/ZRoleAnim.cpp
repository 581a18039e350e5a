/*
 * Passes plays and parameter changes on to an animator that is looked up on demand. The PlayAnim
 * overloads all end in the one with a layer and a time, which drops empty names before
 * AnimatorPlay reaches the animator.
 */
#include "roles/ZRoleAnim.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

engine::Animator* ZRoleAnim::animator() {
    // A search that finds nothing is not remembered, so the next call searches again and picks up
    // an animator added later.
    if (!m_Animator) m_Animator = GetComponentInChildren<engine::Animator>();
    return m_Animator.get();
}

void ZRoleAnim::SetAnimator(engine::Animator* a) {
    // Setting null brings the child search back on the next use.
    m_Animator = a;
}

void ZRoleAnim::PlayAnim(std::string_view state, float progress) {
    PlayAnim(state, 0, progress);
}

void ZRoleAnim::PlayAnim(std::string_view anim, int layer, float time) {
    if (anim.empty()) return;
    AnimatorPlay(anim, layer, time);
}

void ZRoleAnim::PlayAnim(std::string_view anim, int layer, float time, int playbackMode) {
    (void)playbackMode;
    // Three arguments select the overload above, so this does not call itself.
    PlayAnim(anim, layer, time);
}

void ZRoleAnim::AnimatorPlay(std::string_view name, int layer, float normalizedTime) {
    if (engine::Animator* a = animator()) a->Play(name, layer, normalizedTime);
}

void ZRoleAnim::SetAnimatorTrigger(std::string_view paramName) {
    if (engine::Animator* a = animator()) a->SetTrigger(paramName);
}

void ZRoleAnim::ResetAnimatorTrigger(std::string_view paramName) {
    if (engine::Animator* a = animator()) a->ResetTrigger(paramName);
}

void ZRoleAnim::SetAnimatorBool(std::string_view paramName, bool value) {
    if (engine::Animator* a = animator()) a->SetBool(paramName, value);
}

void ZRoleAnim::SetAnimatorInteger(std::string_view paramName, int value) {
    if (engine::Animator* a = animator()) a->SetInteger(paramName, value);
}

void ZRoleAnim::SetAnimatorFloat(std::string_view paramName, float value) {
    engine::Animator* a = animator();
    // The other setters pass the name on unchecked; this one first asks whether the parameter
    // exists, so a float the animator lacks is skipped.
    if (a && a->HasParameter(paramName)) a->SetFloat(paramName, value);
}

void ZRoleAnim::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("m_Animator", m_Animator);
}

}  // namespace game
