#pragma once
// UI tweens: moving a rectangle, fading and tinting every graphic under a UI element, with one
// of the easing modes. End callbacks are scheduled on a private delayed-action service on this
// component's object (real time, and only while that object is active). Missing targets never
// throw: they log and complete the callback at once, so that UI flows waiting for it go on.
#include <functional>
#include <vector>

#include "anim/Easing.h"
#include "base/DoActionDelay.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class RectTransform;
}

namespace game {

class ZUIAnimTools : public engine::Behaviour {
    LS_COMPONENT(ZUIAnimTools, engine::Behaviour)

    using SetColorAction = std::function<void(const engine::Color&, engine::RectTransform*)>;

    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    void InitCurve(const engine::AnimationCurve& c) { curve = c; }
    float Ease(EaseType type, float u) const { return game::Ease(type, u, curve); }

    // Moves the anchored position to `targetPos` (the last frame lands on it exactly).
    engine::CoroutineHandle RectMove(engine::RectTransform* rect, engine::Vector2 targetPos, float time);
    engine::CoroutineHandle RectMove(engine::RectTransform* rect, engine::Vector2 targetPos, float time,
                                     std::function<void()> callback, EaseType easeType);

    // Fades every image, text and raw image under `imgTxt` (inactive ones included) to one alpha.
    engine::CoroutineHandle UIAlpha(engine::GameObject* imgTxt, float targetAlpha, float time,
                                    std::function<void()> callback = {}, EaseType easeType = EaseType::Curve,
                                    SetColorAction setColorAction = {});
    // The same with a target per element, in the order the elements are found; elements past
    // the end of their list take the first image entry (else the first text, else raw entry).
    engine::CoroutineHandle UIAlpha(engine::GameObject* imgTxt, std::vector<float> imgTargetAlpha,
                                    std::vector<float> txtTargetAlpha, std::vector<float> rawImgTargetAlpha,
                                    float time, std::function<void()> callback = {},
                                    EaseType easeType = EaseType::Curve, SetColorAction setColorAction = {});
    // Sets the alpha at once, keeping the colours.
    static void SetImgTxtAlpha(engine::GameObject* imgTxt, float targetAlpha);
    // The current alphas (or colours) of the images, texts and raw images under `imgTxt`.
    static void GetImgTxtAlpha(engine::GameObject* imgTxt, std::vector<float>& imgAlpha,
                               std::vector<float>& txtAlpha, std::vector<float>& rawAlpha);
    static void GetImgTxtOringinalColor(engine::GameObject* imgTxt,
                                        std::vector<engine::Color>& imgOringinalColors,
                                        std::vector<engine::Color>& txtOringinalColors,
                                        std::vector<engine::Color>& rawOringinalColors);

    // Tints the images and texts under `imgTxt` (or only its own with `includeChild` false);
    // ends on the colour exactly and then calls back.
    engine::CoroutineHandle UIColor(engine::GameObject* imgTxt, engine::Color color, float time,
                                    std::function<void()> callback = {}, EaseType easeType = EaseType::Line,
                                    bool includeChild = true);
    // Sets the colour of every image and text under `imgTxt` at once.
    static void SetImgTxtColor(engine::GameObject* imgTxt, engine::Color color);

    // Added to this object on first use.
    DoActionDelay* doActionDelay();

    // Stops every running sequence; callbacks already scheduled still run.
    void StopAllAnim() { StopAllCoroutines(); }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Coroutine MoveSequence(engine::Ref<engine::RectTransform> rect, engine::Vector2 target,
                                   float time, EaseType ease);
    engine::CoroutineHandle StartFade(engine::GameObject* imgTxt, FadeTargets targets, float time,
                                      std::function<void()> callback, EaseType ease, SetColorAction setColor);
    engine::Coroutine FadeSequence(engine::Ref<engine::GameObject> imgTxt, FadeTargets targets, float time,
                                   EaseType ease, SetColorAction setColor);
    engine::Coroutine TintSequence(engine::Ref<engine::GameObject> imgTxt, engine::Color target, float time,
                                   EaseType ease, bool includeChild, std::function<void()> callback);
    float EaseAt(EaseType ease, float timer, float time) const {
        return Ease(ease, time > 0 ? timer / time : 1.0f);
    }

    engine::Ref<DoActionDelay> m_DoActionDelay;
};

}  // namespace game
