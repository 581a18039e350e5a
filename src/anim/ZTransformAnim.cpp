/*
 * Builds move, rotate and scale tweens by giving AnimBase::PlayAnim a setter, a getter and an
 * interpolation for one transform property. The getter is read once for the start value, and the
 * setter then receives each interpolated value. Both hold the transform through a Ref and look it
 * up again when called, so once it is destroyed the setter does nothing, but the tween runs on and
 * onEnd still fires.
 */
#include "anim/ZTransformAnim.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace game {

using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

bool HasNaN(const Vector3& v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

// Unclamped, so an easing curve that goes above 1 overshoots: from 0 to 10, a factor of 1.1 gives
// 11.
Vector3 LerpVector(const Vector3& a, const Vector3& b, float f) {
    return Vector3::LerpUnclamped(a, b, f);
}

}  // namespace

ZTransformAnim* ZTransformAnim::Of(engine::GameObject* go) {
    if (!go) return nullptr;
    // Reusing the component means that tweens started through Of on one object share one curve and
    // are stopped together by StopAllAnim.
    if (auto* a = go->GetComponent<ZTransformAnim>()) return a;
    return go->AddComponent<ZTransformAnim>();
}

TweenHandle ZTransformAnim::MoveTo(Transform* trans, Vector3 targetPosition, float time,
                                   std::function<void()> onEnd, bool localPos) {
    Ref<Transform> t = trans;
    return PlayAnim<Vector3>(
        targetPosition, time, LerpVector,
        [t, localPos](const Vector3& v) {
            Transform* tr = t.get();
            // One NaN component drops the whole step, leaving the transform where it was.
            if (!tr || HasNaN(v)) return;
            if (localPos)
                tr->SetLocalPosition(v);
            else
                tr->SetPosition(v);
        },
        [t, localPos] {
            Transform* tr = t.get();
            if (!tr) return Vector3{0, 0, 0};
            return localPos ? tr->localPosition() : tr->position();
        },
        std::move(onEnd));
}

TweenHandle ZTransformAnim::RotateTo(Transform* trans, Vector3 targetRotation, float time,
                                     std::function<void()> onEnd, bool localRot) {
    Ref<Transform> t = trans;
    // From 350 degrees to a target of 10 the angle falls by 340 and passes 180 at factor 0.5; the
    // Quaternion overload turns 20 degrees instead.
    return PlayAnim<Vector3>(
        targetRotation, time, LerpVector,
        [t, localRot](const Vector3& euler) {
            Transform* tr = t.get();
            if (!tr) return;
            if (localRot)
                tr->SetLocalRotation(Quaternion::Euler(euler));
            else
                tr->SetRotation(Quaternion::Euler(euler));
        },
        [t, localRot] {
            Transform* tr = t.get();
            if (!tr) return Vector3{0, 0, 0};
            return localRot ? tr->localEulerAngles() : tr->eulerAngles();
        },
        std::move(onEnd));
}

TweenHandle ZTransformAnim::RotateTo(Transform* trans, Quaternion targetRotation, float time,
                                     std::function<void()> onEnd, bool localRot) {
    Ref<Transform> t = trans;
    return PlayAnim<Quaternion>(
        targetRotation, time,
        [](const Quaternion& a, const Quaternion& b, float f) { return Quaternion::Slerp(a, b, f); },
        [t, localRot](const Quaternion& q) {
            Transform* tr = t.get();
            if (!tr) return;
            if (localRot)
                tr->SetLocalRotation(q);
            else
                tr->SetRotation(q);
        },
        [t, localRot] {
            Transform* tr = t.get();
            if (!tr) return Quaternion::identity;
            return localRot ? tr->localRotation() : tr->rotation();
        },
        std::move(onEnd));
}

TweenHandle ZTransformAnim::ScaleTo(Transform* trans, Vector3 targetScale, float time,
                                    std::function<void()> onEnd) {
    Ref<Transform> t = trans;
    return PlayAnim<Vector3>(
        targetScale, time, LerpVector,
        [t](const Vector3& s) {
            if (Transform* tr = t.get()) tr->SetLocalScale(s);
        },
        [t] {
            // The fallback scale only gives the interpolation a start value; the setter ignores a
            // missing transform, so it is never applied.
            Transform* tr = t.get();
            return tr ? tr->localScale() : Vector3{1, 1, 1};
        },
        std::move(onEnd));
}

}  // namespace game
