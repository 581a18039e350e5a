/*
 * On start, plays the configured state on the sibling Animator, then runs one zero-length update.
 */
#include "engine/animation/AnimatorStartState.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

void AnimatorStartState::Start() {
    Animator* animator = gameObject()->GetComponent<Animator>();
    // Without an Animator or a state name nothing happens, and hold has no effect either.
    if (!animator || state.empty()) return;
    animator->Play(state, layer, normalizedTime);
    if (hold) animator->speed = 0;
    animator->UpdateAnimation(0);
}

void AnimatorStartState::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("state", state);
    v.Field("layer", layer);
    v.Field("normalizedTime", normalizedTime);
    v.Field("hold", hold);
}

}  // namespace engine
