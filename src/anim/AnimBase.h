#pragma once
// Base of the tween components: interpolates a value through an easing curve on scaled frame
// time, and calls an end callback after the tween's duration in real time (through the
// delayed-action service), whether or not the value has arrived by then.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "base/DoActionDelay.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/AnimationCurve.h"

namespace game {

// A running tween; false when nothing was started.
struct TweenHandle {
    uint64_t id = 0;
    engine::CoroutineHandle sequence;
    explicit operator bool() const { return id != 0; }
};

class AnimBase : public engine::Behaviour {
    LS_COMPONENT(AnimBase, engine::Behaviour)

    template <class T>
    using LerpFunc = std::function<T(const T&, const T&, float)>;

    // Read every frame: also changes tweens already running.
    void SetCurve(const engine::AnimationCurve& curve) { m_Curve = curve; }
    const engine::AnimationCurve& curve() const { return m_Curve; }

    // Stops the tween and cancels its end callback when it still owes it.
    void StopAnim(TweenHandle handle);
    // Stops every tween of this component; end callbacks already scheduled still fire.
    void StopAllAnim();

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    template <class T>
    TweenHandle PlayAnim(T targetValue, float time, LerpFunc<T> lerpFunc,
                         std::function<void(const T&)> setCurValue, std::function<T()> getCurValue,
                         std::function<void()> callback);

private:
    template <class T>
    engine::Coroutine Sequence(T target, float time, LerpFunc<T> lerp, std::function<void(const T&)> set,
                               std::function<T()> get);

    engine::AnimationCurve m_Curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Tweens that still owe their callback. Shared with the scheduled callbacks, which may fire
    // after this component is gone.
    std::shared_ptr<std::set<uint64_t>> m_PendingCallbacks = std::make_shared<std::set<uint64_t>>();
    static inline uint64_t s_NextId = 1;
};

template <class T>
TweenHandle AnimBase::PlayAnim(T targetValue, float time, LerpFunc<T> lerpFunc,
                               std::function<void(const T&)> setCurValue, std::function<T()> getCurValue,
                               std::function<void()> callback) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return {};
    // NaN and negative durations count as zero: the target is applied once.
    if (!(time > 0)) time = 0;
    TweenHandle handle;
    handle.id = s_NextId++;
    handle.sequence = StartCoroutine(Sequence<T>(std::move(targetValue), time, std::move(lerpFunc),
                                                 std::move(setCurValue), std::move(getCurValue)));
    if (callback) {
        m_PendingCallbacks->insert(handle.id);
        DoActionDelay::DelayAction(time,
                                   [pending = m_PendingCallbacks, id = handle.id, cb = std::move(callback)] {
                                       if (pending->erase(id) > 0) cb();
                                   });
    }
    return handle;
}

template <class T>
engine::Coroutine AnimBase::Sequence(T target, float time, LerpFunc<T> lerp,
                                     std::function<void(const T&)> set, std::function<T()> get) {
    if (!set || !get || !lerp) co_return;
    float timer = 0;
    const T start = get();
    while (!(timer > time)) {
        timer += engine::Time::deltaTime();
        const float u = time > 0 ? timer / time : 1.0f;
        set(lerp(start, target, m_Curve.Evaluate(u)));
        // A zero duration applies the target once, also when scaled time stands still.
        if (time <= 0) co_return;
        co_await engine::NextFrame{};
    }
}

}  // namespace game
