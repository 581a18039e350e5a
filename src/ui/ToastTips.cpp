/*
 * Shows a short message that grows and fades in, then grows further and fades out before its
 * object is destroyed. TipsBase::Awake finds the text and the fade tool that Show and Hide rely
 * on. Both set their own curve on the shared tools before starting an animation, so the curve of
 * the previous one is replaced. Hide is final: the toast cannot be shown again after it.
 */
#include "ui/ToastTips.h"

#include "anim/ZTransformAnim.h"
#include "anim/ZUIAnimTools.h"
#include "base/DoActionDelay.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace game {

void TipsBase::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("contentText", contentText);
    v.Field("animCurve", animCurve);
    v.Field("showTime", showTime);
}

void TipsBase::Awake() {
    // A text assigned beforehand is kept; otherwise the first one found below is used, inactive
    // ones included.
    if (!contentText) contentText = GetComponentInChildren<engine::Text>(true);
    m_ZuiAnimTools = GetComponent<ZUIAnimTools>();
    if (!m_ZuiAnimTools) m_ZuiAnimTools = gameObject()->AddComponent<ZUIAnimTools>();
    m_ZuiAnimTools->InitCurve(animCurve);
}

void TipsBase::SetContent(const std::string& content) {
    if (engine::Text* t = contentText.get()) t->text = content;
}

void ToastTips::VisitFields(engine::FieldVisitor& v) {
    TipsBase::VisitFields(v);
    v.Field("Priority", Priority);
    v.Field("alphaFadeInCurve", alphaFadeInCurve);
    v.Field("alphaFadeOutCurve", alphaFadeOutCurve);
    v.Field("scaleFadeInCurve", scaleFadeInCurve);
    v.Field("scaleFadeOutCurve", scaleFadeOutCurve);
    v.Field("fxPref", fxPref);
}

void ToastTips::Awake() {
    TipsBase::Awake();
    // The effect object serves as a template: it stays inactive, and Show activates the copies it
    // makes.
    if (engine::GameObject* fx = fxPref.get()) fx->SetActive(false);
}

ZTransformAnim* ToastTips::transformAnim() {
    if (!_mZTransformAnim) _mZTransformAnim = ZTransformAnim::Of(gameObject());
    return _mZTransformAnim.get();
}

void ToastTips::Show() {
    m_IsShowing = true;
    if (ZUIAnimTools* tools = m_ZuiAnimTools.get()) {
        tools->InitCurve(alphaFadeInCurve);
        // Alpha and scale both go to 0 before their animations, so the toast does not appear at
        // full size first.
        ZUIAnimTools::SetImgTxtAlpha(gameObject(), 0);
        tools->UIAlpha(gameObject(), 1.0f, kShowTime);
    }
    transform()->SetLocalScale({0, 0, 0});
    if (ZTransformAnim* anim = transformAnim()) {
        anim->SetCurve(scaleFadeInCurve);
        anim->ScaleTo(transform(), {1, 1, 1}, kShowTime, nullptr);
    }
    if (engine::GameObject* pref = fxPref.get()) {
        // Placed beside the toast under the same parent, so the toast's scaling does not affect it
        // and it is not destroyed together with the toast.
        engine::GameObject* fx = engine::Instantiate(pref, transform()->position(), transform()->rotation(),
                                                     transform()->parent());
        if (fx) {
            fx->SetActive(true);
            engine::Ref<engine::GameObject> ref = fx;
            // The reference is checked when the delay ends, as the effect may have been destroyed
            // with its parent by then.
            DoActionDelay::DelayAction(kFxLifeTime, [ref] {
                if (ref) engine::Object::Destroy(ref.get());
            });
        }
    }
}

void ToastTips::Hide() {
    m_IsShowing = false;
    engine::Ref<engine::GameObject> self = gameObject();
    if (ZUIAnimTools* tools = m_ZuiAnimTools.get()) {
        tools->InitCurve(alphaFadeOutCurve);
        // The object is destroyed when the fade ends, so the message stays visible while it fades.
        // The reference covers a toast destroyed earlier by something else.
        tools->UIAlpha(gameObject(), 0.0f, kHideTime, [self] {
            if (self) engine::Object::Destroy(self.get());
        });
    } else {
        engine::Object::Destroy(gameObject());
    }
    if (ZTransformAnim* anim = transformAnim()) {
        anim->SetCurve(scaleFadeOutCurve);
        // Runs for the same time as the fade, so the toast swells to one and a half times its size
        // as it disappears.
        anim->ScaleTo(transform(), {1.5f, 1.5f, 1.5f}, kHideTime, nullptr);
    }
}

}  // namespace game
