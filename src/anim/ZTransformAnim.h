#pragma once
// Move, rotate and scale tweens on a transform. Each answers the tween's handle, or none when
// this component's object is inactive (then `onEnd` never fires). A transform destroyed during
// the tween is left alone.
#include <functional>

#include "anim/AnimBase.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

class ZTransformAnim : public AnimBase {
    LS_COMPONENT(ZTransformAnim, AnimBase)

    // World (or local) position, linear and unclamped; NaN values are skipped.
    TweenHandle MoveTo(engine::Transform* trans, engine::Vector3 targetPosition, float time,
                       std::function<void()> onEnd, bool localPos = false);
    // Euler angles, linear from the angles the transform reports (each in 0..360): the path
    // follows the numbers, not the shortest arc.
    TweenHandle RotateTo(engine::Transform* trans, engine::Vector3 targetRotation, float time,
                         std::function<void()> onEnd, bool localRot = false);
    // The engine's quaternion interpolation, factor clamped: the short way round.
    TweenHandle RotateTo(engine::Transform* trans, engine::Quaternion targetRotation, float time,
                         std::function<void()> onEnd, bool localRot = false);
    // Local scale, linear and unclamped.
    TweenHandle ScaleTo(engine::Transform* trans, engine::Vector3 targetScale, float time,
                        std::function<void()> onEnd);

    // The tween component of an object, added on first use.
    static ZTransformAnim* Of(engine::GameObject* go);
};

}  // namespace game
