/*
 * Shows a gained amount that pops in, waits, then moves away while fading. Show starts the pop and
 * schedules FlyOff, which starts the move and schedules the fade. The delayed steps carry the
 * m_Seq value of their Show and give up if a later Show has raised it.
 */
#include "ui/NumShowToast.h"

#include <cstdlib>

#include "anim/ZTransformAnim.h"
#include "anim/ZUIAnimTools.h"
#include "base/DoActionDelay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace game {

void NumShowToast::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("numText", numText);
    v.Field("showTime", showTime);
    v.Field("scaleCurve", scaleCurve);
    v.Field("moveVec", moveVec);
    v.Field("prex", prex);
}

void NumShowToast::Start() {
    m_TextOutline = numText;
    if (engine::Text* t = numText.get()) {
        // Recorded before any flight moves the text, since Show returns it to this place.
        m_TextStartPos = t->transform()->localPosition();
        m_HasStartPos = true;
    }
}

// Looked up on demand, because Show may be called before Start.
ZTransformAnim* NumShowToast::transformAnim() {
    if (!m_ZTransformAnim) m_ZTransformAnim = ZTransformAnim::Of(gameObject());
    return m_ZTransformAnim.get();
}

ZUIAnimTools* NumShowToast::uiAnimTools() {
    if (!m_ZUIAnimTools) {
        m_ZUIAnimTools = GetComponent<ZUIAnimTools>();
        if (!m_ZUIAnimTools) m_ZUIAnimTools = gameObject()->AddComponent<ZUIAnimTools>();
    }
    return m_ZUIAnimTools.get();
}

void NumShowToast::SetOutline(bool on) {
    if (engine::Text* t = m_TextOutline.get()) t->shadow = on;
}

void NumShowToast::Show(int value) {
    engine::Text* text = numText.get();
    if (!text) return;
    // Shown before its first frame: the rest position is where the text stands now.
    if (!m_HasStartPos) Start();
    // A gain of 5 followed by 3 while the toast is up shows 8; once FlyOff has begun, the 3 is
    // shown by itself.
    m_CurValue = m_InShowing ? m_CurValue + value : value;
    m_InShowing = true;
    const int seq = ++m_Seq;
    // The sign is dropped, so -5 also reads as 5 after the prefix.
    text->text = prex + std::to_string(std::abs(m_CurValue));
    engine::Transform* t = text->transform();
    t->SetLocalScale({0.5f, 0.5f, 0.5f});
    // An earlier flight may have left the text displaced by moveVec.
    t->SetLocalPosition(m_TextStartPos);
    SetOutline(true);
    if (ZUIAnimTools* tools = uiAnimTools()) tools->UIAlpha(text->gameObject(), 1.0f, FadeInTime);
    engine::Ref<NumShowToast> self = this;
    if (ZTransformAnim* anim = transformAnim()) {
        anim->ScaleTo(t, {1, 1, 1}, PopTime, [self, seq] {
            if (!self) return;
            DoActionDelay::DelayAction(self->showTime * 0.5f, [self, seq] {
                if (self) self->FlyOff(seq);
            });
        });
    }
}

void NumShowToast::FlyOff(int seq) {
    // A later show owns the toast now.
    if (seq != m_Seq) return;
    // From here on a new Show starts a fresh sum, even though the text is still visible.
    m_InShowing = false;
    engine::Text* text = numText.get();
    if (!text) return;
    const float half = showTime * 0.5f;
    if (ZTransformAnim* anim = transformAnim())
        anim->MoveTo(text->transform(), m_TextStartPos + moveVec, half, nullptr, true);
    engine::Ref<NumShowToast> self = this;
    // The fade is timed to end with the move: with showTime 1 the move takes 0.5 s, and the fade
    // starts after 0.38 s and lasts 0.12 s.
    DoActionDelay::DelayAction(half - FadeOutTime, [self, seq] {
        // Checked again because a Show during this wait has put the text back, and fading it would
        // hide the new amount.
        if (!self || seq != self->m_Seq) return;
        engine::Text* txt = self->numText.get();
        if (!txt) return;
        if (ZUIAnimTools* tools = self->uiAnimTools()) tools->UIAlpha(txt->gameObject(), 0.0f, FadeOutTime);
        self->SetOutline(false);
    });
}

}  // namespace game
