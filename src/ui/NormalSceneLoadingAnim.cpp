/*
 * Runs a loading cover through three phases, each of which ends by calling the callback it was
 * given. Show fades the content in, in-loading waits for a timer or a progress bar, and hide fades
 * out and switches the content off. The in-loading callback is held in m_OnInLoadingAnimEnd
 * because either _PlayInLoadingAnim or OnDataProgress can bring about its end, both through
 * EndInLoading. Without the ZUIAnimTools that Awake finds or adds, show and hide end at once.
 */
#include "ui/NormalSceneLoadingAnim.h"
#include "app/audio/Audio.h"
#include "app/audio/AudioController.h"

#include "anim/ZUIAnimTools.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Text.h"
#include "ui/RaycastTargets.h"
#include "ui/SliderAnim.h"

namespace game {

void NormalSceneLoadingAnim::VisitFields(engine::FieldVisitor& v) {
    ViewControllerLoadAnimation::VisitFields(v);
    v.Field("canvasSortingOrder", canvasSortingOrder);
    v.Field("trans", trans);
    v.Field("showAnimTime", showAnimTime);
    v.Field("loadingAnimTime", loadingAnimTime);
    v.Field("hideAnimTime", hideAnimTime);
    v.Field("showAnimCurve", showAnimCurve);
    v.Field("hideAnimCurve", hideAnimCurve);
    v.Field("playSound", playSound);
    v.Field("showText", showText);
    v.Field("inloadingText", inloadingText);
    v.Field("sliderAnim", sliderAnim);
    v.Field("SelfPlaySliderAnim", SelfPlaySliderAnim);
    v.Field("dataInitPercent", dataInitPercent);
    v.Field("LoadingTextAnimFPS", LoadingTextAnimFPS);
}

void NormalSceneLoadingAnim::Awake() {
    m_Raycaster = GetComponent<engine::GraphicRaycaster>();
    m_Canvas = GetComponent<engine::Canvas>();
    m_ZuiAnimTools = GetComponent<ZUIAnimTools>();
    if (!m_ZuiAnimTools) m_ZuiAnimTools = gameObject()->AddComponent<ZUIAnimTools>();
    if (engine::GameObject* t = trans.get()) t->SetActive(false);
}

void NormalSceneLoadingAnim::PlayShowAnimation(std::function<void()> onEnd) {
    // No view controller takes part here, so the base gets null; _PlayShowAnim ignores that
    // argument.
    ViewControllerLoadAnimation::PlayShowAnimation(nullptr, std::move(onEnd));
}

void NormalSceneLoadingAnim::PlayHideAnimation(std::function<void()> onEnd) {
    ViewControllerLoadAnimation::PlayHideAnimation(std::move(onEnd));
}

void NormalSceneLoadingAnim::_PlayShowAnim(ViewController*, std::function<void()> onEnd) {
    // Awake and the end of each hide leave the content inactive, so it must be switched on before
    // the fade.
    if (engine::GameObject* t = trans.get()) t->SetActive(true);
    if (playSound)
        if (AudioController* audio = AudioController::existing()) audio->PlayUISound(Audio::scene_load);
    if (engine::Canvas* c = m_Canvas.get()) c->sortingOrder = canvasSortingOrder;
    if (engine::GraphicRaycaster* r = m_Raycaster.get()) r->SetEnabled(true);
    ZUIAnimTools* tools = m_ZuiAnimTools.get();
    SetRaycastTargets(gameObject(), true);
    if (!tools) {
        onEnd();
        return;
    }
    tools->InitCurve(showAnimCurve);
    // Starting from 0 makes the fade run the whole way to 1, whatever alpha an earlier hide left
    // behind.
    ZUIAnimTools::SetImgTxtAlpha(gameObject(), 0);
    tools->UIAlpha(gameObject(), 1.0f, showAnimTime, std::move(onEnd));
}

void NormalSceneLoadingAnim::_PlayInLoadingAnim(std::function<void()> onEnd) {
    // Stored before anything starts, because the last branch below ends the phase immediately and
    // takes the callback from here.
    m_OnInLoadingAnimEnd = std::move(onEnd);
    engine::Ref<NormalSceneLoadingAnim> self = this;
    if (SliderAnim* bar = sliderAnim.get()) {
        bar->gameObject()->SetActive(true);
        // With SelfPlaySliderAnim off the bar is only shown, and the phase stays open until
        // OnDataProgress receives 1 or more.
        if (SelfPlaySliderAnim)
            bar->PlaySlider(loadingAnimTime, [self] {
                if (self) self->EndInLoading();
            });
        return;
    }
    if (ZUIAnimTools* tools = m_ZuiAnimTools.get()) {
        engine::Ref<NormalSceneLoadingAnim> self = this;
        tools->doActionDelay()->DelayDoAction(loadingAnimTime, [self] {
            if (self) self->EndInLoading();
        });
    } else {
        EndInLoading();
    }
}

void NormalSceneLoadingAnim::OnDataProgress(float progress) {
    SliderAnim* bar = sliderAnim.get();
    // Reported progress fills only the first dataInitPercent of the bar: with 0.4, a progress of
    // 0.5 sets 0.2 and a progress of 1 sets 0.4. The slider run below takes it on from there.
    if (bar) bar->SetSliderValue(dataInitPercent * progress);
    // Outside the in-loading phase no callback is held, so a full progress moves the bar but ends
    // nothing.
    if (progress < 1 || !m_OnInLoadingAnimEnd) return;
    if (bar) {
        engine::Ref<NormalSceneLoadingAnim> self = this;
        bar->PlaySlider(loadingAnimTime, [self] {
            if (self) self->EndInLoading();
        });
        return;
    }
    if (ZUIAnimTools* tools = m_ZuiAnimTools.get()) {
        engine::Ref<NormalSceneLoadingAnim> self = this;
        tools->doActionDelay()->DelayDoAction(loadingAnimTime, [self] {
            if (self) self->EndInLoading();
        });
    }
}

// The member is emptied before the call, so a callback that begins another in-loading phase does
// not have its new callback wiped.
void NormalSceneLoadingAnim::EndInLoading() {
    // Once: a second report (a late timer, a second full progress) finds nothing to end.
    if (auto end = std::exchange(m_OnInLoadingAnimEnd, nullptr)) end();
}

void NormalSceneLoadingAnim::_PlayHideAnim(std::function<void()> onEnd) {
    if (engine::Canvas* c = m_Canvas.get()) c->sortingOrder = canvasSortingOrder;
    // Touches are let through from the start of the fade-out, not from its end.
    if (engine::GraphicRaycaster* r = m_Raycaster.get()) r->SetEnabled(false);
    SetRaycastTargets(gameObject(), false);
    engine::Ref<NormalSceneLoadingAnim> self = this;
    auto end = [self, onEnd = std::move(onEnd)] {
        // The content is switched off and the bar reset before onEnd runs. onEnd is called even
        // when this object is gone, so the caller is not left waiting.
        if (NormalSceneLoadingAnim* a = self.get()) {
            if (engine::GameObject* t = a->trans.get()) t->SetActive(false);
            if (SliderAnim* bar = a->sliderAnim.get()) bar->ResetAnim();
        }
        onEnd();
    };
    ZUIAnimTools* tools = m_ZuiAnimTools.get();
    if (!tools) {
        end();
        return;
    }
    tools->InitCurve(hideAnimCurve);
    tools->UIAlpha(gameObject(), 0.0f, hideAnimTime, end);
}

void NormalSceneLoadingAnim::Update() {
    engine::Text* label = inloadingText.get();
    if (!inLoadingAnim || !label) return;
    timer += engine::Time::deltaTime();
    // At 6 frames per second the text changes once the timer passes 1/6 s, about 0.167. A rate of
    // 0 gives 10000 s per frame, which in effect holds the text still.
    if (timer > LoadingTextAnimTimePerFrame()) {
        // The excess is dropped, so a long frame moves the dots on by one step only.
        timer = 0;
        // The index runs 1, 2, 3, 0 and round again, so the first change shows one dot and the
        // fourth shows none.
        m_PointIndex = (m_PointIndex + 1) % static_cast<int>(m_PointStrs.size());
        label->text = std::string(LoadingLabel) + m_PointStrs[static_cast<size_t>(m_PointIndex)];
    }
}

void NormalSceneLoadingAnim::OnDestroy() {
    // Dropped without being called, so the phase's end is not reported once the object is
    // destroyed.
    m_OnInLoadingAnimEnd = nullptr;
}

}  // namespace game
