/*
 * Declares a tip label with text content and, derived from it, a toast with its own fade and scale
 * curves and a showing state. The text and the appearance are separate steps: the caller sets the
 * content, then calls Show, and later Hide. Hide ends the object's life, so a second toast needs a
 * new instance.
 */
#pragma once
// Small tip labels: a toast pops in (fade and scale), and flies out and destroys itself.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class Text;
}

namespace game {

class ZTransformAnim;
class ZUIAnimTools;

class TipsBase : public engine::Behaviour {
    LS_COMPONENT(TipsBase, engine::Behaviour)

    engine::Ref<engine::Text> contentText;  // found among the children when not set
    engine::AnimationCurve animCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float showTime = 2;

    // Hands out a plain pointer that is null while the Ref is empty, so check it before use and
    // fetch it again later rather than keep it.
    ZUIAnimTools* MZuiAnimTools() const { return m_ZuiAnimTools.get(); }
    virtual void SetContent(const std::string& content);

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

protected:
    engine::Ref<ZUIAnimTools> m_ZuiAnimTools;
};

class ToastTips : public TipsBase {
    LS_COMPONENT(ToastTips, TipsBase)

    static constexpr float kShowTime = 0.2f;
    static constexpr float kHideTime = 0.4f;
    static constexpr float kFxLifeTime = 5.0f;

    int Priority = 0;
    // The fade-out curves below default to the same shape as the fade-in ones, so a curve's
    // default does not tell which direction it serves.
    engine::AnimationCurve alphaFadeInCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve alphaFadeOutCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve scaleFadeInCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve scaleFadeOutCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Ref<engine::GameObject> fxPref;

    bool isShowing() const { return m_IsShowing; }
    void Show();
    // Fades out and then destroys the tip's object.
    void Hide();

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    ZTransformAnim* transformAnim();

    bool m_IsShowing = false;
    engine::Ref<ZTransformAnim> _mZTransformAnim;
};

}  // namespace game
