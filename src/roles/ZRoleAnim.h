#pragma once
// A character's animator wrapper: game code drives the animator through it by state and
// parameter names, and every call is skipped when the character has no animator.
#include <string_view>

#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
}

namespace game {

class ZRoleAnim : public engine::Behaviour {
    LS_COMPONENT(ZRoleAnim, engine::Behaviour)
public:
    // The first animator among the children, found on first use; null when there is none.
    engine::Animator* animator();
    void SetAnimator(engine::Animator* animator);

    // Plays `state` on layer 0 from normalised time `progress`; an empty name is ignored.
    void PlayAnim(std::string_view state, float progress);
    void PlayAnim(std::string_view anim) { PlayAnim(anim, 0, 0.0f); }
    void PlayAnim(std::string_view anim, int layer, float time);
    // The playback mode is accepted for callers and ignored.
    void PlayAnim(std::string_view anim, int layer, float time, int playbackMode);

    void SetAnimatorTrigger(std::string_view paramName);
    void ResetAnimatorTrigger(std::string_view paramName);
    void SetAnimatorBool(std::string_view paramName, bool value);
    void SetAnimatorInteger(std::string_view paramName, int value);
    // Only when the animator declares a parameter of that name (of any kind).
    void SetAnimatorFloat(std::string_view paramName, float value);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void AnimatorPlay(std::string_view name, int layer, float normalizedTime);

    engine::Ref<engine::Animator> m_Animator;
};

}  // namespace game
