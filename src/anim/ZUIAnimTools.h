#pragma once
// The UI tween component: its easing curve and the private delayed-action service on its own
// object, on which the UI tweens schedule their end callbacks (real time, and only while this
// object is active).
#include "anim/Easing.h"
#include "app/DoActionDelay.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"

namespace game {

class ZUIAnimTools : public engine::Behaviour {
    LS_COMPONENT(ZUIAnimTools, engine::Behaviour)

    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    void InitCurve(const engine::AnimationCurve& c) { curve = c; }
    float Ease(EaseType type, float u) const { return game::Ease(type, u, curve); }

    // Added to this object on first use.
    DoActionDelay* doActionDelay();

    // Stops every running sequence; callbacks already scheduled still run.
    void StopAllAnim() { StopAllCoroutines(); }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<DoActionDelay> m_DoActionDelay;
};

}  // namespace game
