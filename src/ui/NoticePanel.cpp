/*
 * Drives a message box that is either a titled notice with a dark background or a bare message.
 * Init loads the texts and callbacks, then takes one of two paths: a notice goes through
 * PlayShowAnim and PopUp, while a message is shown directly at full size. Closing always goes
 * through PlayHideAnim, whose fade and scale both end in OnHideAnimEnd. m_StopFadeOut links the
 * two directions: showing sets it, hiding clears it, and OnHideAnimEnd leaves the box up while it
 * is set.
 */
#include "ui/NoticePanel.h"
#include "app/audio/Audio.h"
#include "app/audio/AudioController.h"
#include "base/DoActionDelay.h"

#include "anim/ZTransformAnim.h"
#include "anim/ZUIAnimTools.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace game {

using engine::GameObject;

namespace {
// Accepts null, so a layout may leave out optional widgets such as the left button or the
// background.
void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

void NoticePanel::VisitFields(engine::FieldVisitor& v) {
    PanelCommon::VisitFields(v);
    v.Field("titleText", titleText);
    v.Field("contentText", contentText);
    v.Field("btnLeftText", btnLeftText);
    v.Field("btnRightText", btnRightText);
    v.Field("leftBtnGo", leftBtnGo);
    v.Field("rightBtnGo", rightBtnGo);
    v.Field("largenCurve", largenCurve);
    v.Field("smallenCurve", smallenCurve);
    v.Field("m_WidgetsParent", m_WidgetsParent);
}

void NoticePanel::Awake() {
    // The base goes first because it creates m_UICanvas, m_ZuiAnimTools and, if enabled,
    // m_BlackBG, which the lines below use.
    PanelCommon::Awake();
    mZTransformAnim = ZTransformAnim::Of(gameObject());
    if (GameObject* box = m_WidgetsParent.get()) {
        box->transform()->SetLocalScale({0, 0, 0});
        box->SetActive(false);
    }
    SetShown(m_BlackBG.get(), false);
    // Replaces the camera-space mode that the base has just set through InitUICanvas.
    if (engine::Canvas* c = m_UICanvas.get()) c->renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
    // The buttons are wired here: templates hold no event bindings.
    engine::Ref<NoticePanel> self = this;
    if (GameObject* go = leftBtnGo.get())
        if (auto* b = go->GetComponent<engine::Button>())
            b->onClick.AddListener([self] {
                if (self) self->OnClickCancel();
            });
    if (GameObject* go = rightBtnGo.get())
        if (auto* b = go->GetComponent<engine::Button>())
            b->onClick.AddListener([self] {
                if (self) self->OnClickConfirm();
            });
    // The fade-in targets are the authored alphas; recorded now, before a notice shown ahead
    // of the first frame could leave them half faded.
    RecordAlphas();
}

void NoticePanel::Start() {
    // The base Start would call the virtual PlayShowAnim and so pop up a box nobody asked for. The
    // flag is masked for that call only and then gets its configured value back.
    const bool fadeIn = showDefaultFadeIn;
    showDefaultFadeIn = false;  // the box pops up only through Init
    PanelCommon::Start();
    showDefaultFadeIn = fadeIn;
}

// The bar is taken to be the direct parent of the title text, so hiding it hides the title too.
// Returns null when there is no title text or it has no parent.
GameObject* NoticePanel::titleBar() const {
    engine::Text* t = titleText.get();
    if (!t) return nullptr;
    engine::Transform* parent = t->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

void NoticePanel::Init(const NoticePanelData& data) {
    m_SelfClose = data.selfClose;
    // Callbacks of the previous notice are dropped without being run.
    m_OnConfirm.clear();
    m_OnCancel.clear();
    if (data.onConfirm) m_OnConfirm.push_back(data.onConfirm);
    if (data.onCancel) m_OnCancel.push_back(data.onCancel);
    if (engine::Text* t = titleText.get()) t->text = data.title;
    if (engine::Text* t = contentText.get()) t->text = data.content;
    if (engine::Text* t = btnRightText.get()) t->text = data.btnRightTxt;

    // The left label alone decides the layout: with an empty btnLeftTxt only the right button is
    // shown, even if onCancel is set.
    const bool twoButtons = !data.btnLeftTxt.empty();
    SetShown(leftBtnGo.get(), twoButtons);
    if (twoButtons)
        if (engine::Text* t = btnLeftText.get()) t->text = data.btnLeftTxt;

    if (!data.onlyMsg) {
        SetShown(rightBtnGo.get(), true);
        SetShown(titleBar(), true);
        m_IsShowingNotice = true;
        PlayShowAnim();
        return;
    }
    SetShown(leftBtnGo.get(), false);
    SetShown(rightBtnGo.get(), false);
    SetShown(titleBar(), false);
    // By now the callbacks have been replaced as well, so a later HideMsg runs the newer message's
    // onCancel.
    if (m_IsShowingMsg) return;  // only the texts change
    StopTweens();
    SetShown(m_WidgetsParent.get(), true);
    SetShown(m_BlackBG.get(), false);
    if (ZUIAnimTools* tools = m_ZuiAnimTools.get())
        tools->UIAlpha(gameObject(), m_ImgAlphas, m_TextAlphas, m_RawImgAlphas, 0.02f);
    // Set directly instead of animated: Awake and a finished hide both leave the box at scale
    // zero.
    if (GameObject* box = m_WidgetsParent.get()) box->transform()->SetLocalScale({1, 1, 1});
    m_IsShowingMsg = true;
    // A close still running would otherwise hide this message when its end arrives.
    m_StopFadeOut = true;
}

// Fade and scale run on separate components, so both have to be stopped before a new show takes
// over from a running hide.
void NoticePanel::StopTweens() {
    if (ZUIAnimTools* tools = m_ZuiAnimTools.get()) tools->StopAllAnim();
    if (ZTransformAnim* anim = mZTransformAnim.get()) anim->StopAllAnim();
}

void NoticePanel::PlayShowAnim() {
    PopUp(showAnimTime);
    m_StopFadeOut = true;
    if (AudioController* audio = AudioController::existing()) audio->PlayUISound(Audio::ui_scale);
}

// Sets no starting alpha or scale, so a box caught halfway through closing is taken from where it
// stands.
void NoticePanel::PopUp(float time) {
    StopTweens();
    SetShown(m_WidgetsParent.get(), true);
    SetShown(m_BlackBG.get(), true);
    engine::Ref<NoticePanel> self = this;
    if (ZUIAnimTools* tools = m_ZuiAnimTools.get()) {
        tools->InitCurve(showAnimCurve);
        tools->UIAlpha(gameObject(), m_ImgAlphas, m_TextAlphas, m_RawImgAlphas, time, [self] {
            if (self) self->OnShowAnimEnd();
        });
    }
    if (ZTransformAnim* anim = mZTransformAnim.get())
        if (GameObject* box = m_WidgetsParent.get()) {
            anim->SetCurve(largenCurve);
            // No end callback here: the fade alone reports OnShowAnimEnd, so it is called once per
            // show.
            anim->ScaleTo(box->transform(), {1, 1, 1}, time, nullptr);
        }
}

// The base starts the fade and this override adds the shrink. Each of them calls OnHideAnimEnd
// when done; the second call merely deactivates the same objects again.
void NoticePanel::PlayHideAnim() {
    PanelCommon::PlayHideAnim();
    m_StopFadeOut = false;
    m_IsShowingNotice = false;
    m_IsShowingMsg = false;
    engine::Ref<NoticePanel> self = this;
    if (ZTransformAnim* anim = mZTransformAnim.get())
        if (GameObject* box = m_WidgetsParent.get()) {
            anim->SetCurve(smallenCurve);
            anim->ScaleTo(box->transform(), {0, 0, 0}, hideAnimTime, [self] {
                if (self) self->OnHideAnimEnd();
            });
        }
    // Captures nothing from the panel, so the sound does not depend on the panel still existing.
    DoActionDelay::DelayAction(0.18f, [] {
        if (AudioController* audio = AudioController::existing())
            audio->PlayUISound(Audio::ui_scale_disappear);
    });
}

void NoticePanel::OnHideAnimEnd() {
    if (m_StopFadeOut) return;  // a new notice started meanwhile
    SetShown(m_WidgetsParent.get(), false);
    SetShown(m_BlackBG.get(), false);
}

// Takes the list by value, so a callback that calls Init or AddOnClickCallBack does not alter the
// vector being looped over.
void NoticePanel::Run(std::vector<std::function<void()>> callbacks) {
    for (auto& cb : callbacks)
        if (cb) cb();
}

void NoticePanel::OnClickConfirm() {
    // Copied first: a callback may show the next notice and replace the list.
    auto callbacks = m_OnConfirm;
    // The close starts before the callbacks run. A callback that calls Init then sets
    // m_StopFadeOut after PlayHideAnim cleared it, and the new notice stays up; in the reverse
    // order this close would take the new notice down.
    if (m_SelfClose) PlayHideAnim();
    Run(std::move(callbacks));
}

void NoticePanel::OnClickCancel() {
    auto callbacks = m_OnCancel;
    if (m_SelfClose) PlayHideAnim();
    Run(std::move(callbacks));
}

// Runs the cancel callbacks and ignores m_SelfClose; does nothing unless a bare message is up.
void NoticePanel::HideMsg() {
    if (!m_IsShowingMsg) return;
    auto callbacks = m_OnCancel;
    PlayHideAnim();
    Run(std::move(callbacks));
}

// Unlike OnClickCancel, this hides the box even when m_SelfClose is false.
void NoticePanel::Close() {
    auto callbacks = m_OnCancel;
    PlayHideAnim();
    Run(std::move(callbacks));
}

// Additions last until the next Init, which clears both lists. Empty functions are skipped.
void NoticePanel::AddOnClickCallBack(std::function<void()> onConfirm, std::function<void()> onCancel) {
    if (onConfirm) m_OnConfirm.push_back(std::move(onConfirm));
    if (onCancel) m_OnCancel.push_back(std::move(onCancel));
}

void NoticePanel::OnDestroy() {
    // Releases whatever the callbacks captured.
    m_OnConfirm.clear();
    m_OnCancel.clear();
    PanelCommon::OnDestroy();
}

}  // namespace game
