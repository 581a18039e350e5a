/*
 * Keeps a shown-or-hidden flag and leaves the visible effect to the subclass. Show and Hide set
 * the flag before the effect starts, so isShowing gives the requested state while a fade is still
 * running. The alpha variant records its target alphas in Awake, which therefore has to run before
 * the first show.
 */
#include "ui/ShowHideObject.h"

#include "anim/ZUIAnimTools.h"
#include "engine/core/GameObject.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

void ShowHideObject::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("showAnimTime", showAnimTime);
    v.Field("hideAnimTime", hideAnimTime);
}

void ShowHideObject::Show(std::function<void()> onEnd) {
    m_IsShowing = true;
    _Show(std::move(onEnd));
}

void ShowHideObject::Hide(std::function<void()> onEnd) {
    m_IsShowing = false;
    _Hide(std::move(onEnd));
}

ZUIAnimTools* AlphaShowHideUI::MZuiAnimTools() {
    // Looked up on first use, so this also works before Awake has run.
    if (!m_ZuiAnimTools) {
        m_ZuiAnimTools = GetComponent<ZUIAnimTools>();
        if (!m_ZuiAnimTools) m_ZuiAnimTools = gameObject()->AddComponent<ZUIAnimTools>();
    }
    return m_ZuiAnimTools.get();
}

void AlphaShowHideUI::Awake() {
    MZuiAnimTools();
    ZUIAnimTools::GetImgTxtAlpha(gameObject(), imgAlphas, txtAlphas, rawAlphas);
}

void AlphaShowHideUI::SetAlpha(float alpha) {
    ZUIAnimTools::SetImgTxtAlpha(gameObject(), alpha);
}

void AlphaShowHideUI::_Show(std::function<void()> onEnd) {
    // A show that interrupts a hide restarts from transparent, not from the alpha reached so far.
    SetAlpha(0);
    if (!gameObject()->activeInHierarchy()) return;
    MZuiAnimTools()->UIAlpha(gameObject(), imgAlphas, txtAlphas, rawAlphas, showAnimTime, std::move(onEnd));
}

void AlphaShowHideUI::_Hide(std::function<void()> onEnd) {
    if (!gameObject()->activeInHierarchy()) return;
    MZuiAnimTools()->UIAlpha(gameObject(), 0.0f, hideAnimTime, std::move(onEnd));
}

}  // namespace game
