#include "ui/MainSceneUIChangeAnim.h"

#include "anim/ZUIAnimTools.h"
#include "engine/core/GameObject.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "ui/RaycastTargets.h"

namespace game {

void MainSceneUIChangeAnim::VisitFields(engine::FieldVisitor& v) {
    ViewControllerLoadAnimation::VisitFields(v);
    v.Field("sortingOrder", sortingOrder);
    v.Field("fadeInTime", fadeInTime);
    v.Field("fadeOutTime", fadeOutTime);
}

void MainSceneUIChangeAnim::Awake() {
    raycaster();
    m_Canvas = GetComponent<engine::Canvas>();
    m_ZuiAnimTools = GetComponent<ZUIAnimTools>();
    if (!m_ZuiAnimTools) m_ZuiAnimTools = gameObject()->AddComponent<ZUIAnimTools>();
    // The cover's look as authored, put back at every show. It starts uncovered: a cover
    // that is up before the first transition would stay over a screen shown without it.
    ZUIAnimTools::GetImgTxtAlpha(gameObject(), m_ImgAlphas, m_TxtAlphas, m_RawAlphas);
    ZUIAnimTools::SetImgTxtAlpha(gameObject(), 0);
    SetRaycastTargets(gameObject(), false);
    if (engine::GraphicRaycaster* r = raycaster()) r->SetEnabled(false);
}

engine::GraphicRaycaster* MainSceneUIChangeAnim::raycaster() {
    if (!m_Raycaster) m_Raycaster = GetComponent<engine::GraphicRaycaster>();
    return m_Raycaster.get();
}

void MainSceneUIChangeAnim::_PlayShowAnim(ViewController*, std::function<void()> onEnd) {
    if (ZUIAnimTools* tools = m_ZuiAnimTools.get()) tools->StopAllAnim();
    if (engine::Canvas* c = m_Canvas.get()) c->sortingOrder = sortingOrder;
    // Back to the authored look with its touch targets: the last hide cleared both, and a
    // cover that lets touches through no longer guards the transition.
    SetAlphas(gameObject(), m_ImgAlphas, m_TxtAlphas, m_RawAlphas);
    SetRaycastTargets(gameObject(), true);
    if (engine::GraphicRaycaster* r = raycaster()) r->SetEnabled(true);
    onEnd();
}

void MainSceneUIChangeAnim::_PlayInLoadingAnim(std::function<void()> onEnd) {
    onEnd();
}

void MainSceneUIChangeAnim::_PlayHideAnim(std::function<void()> onEnd) {
    if (engine::Canvas* c = m_Canvas.get()) c->sortingOrder = sortingOrder;
    raycaster();
    ZUIAnimTools* tools = m_ZuiAnimTools.get();
    engine::Ref<MainSceneUIChangeAnim> self = this;
    auto end = [self, onEnd = std::move(onEnd)] {
        onEnd();
        if (MainSceneUIChangeAnim* a = self.get()) {
            if (engine::GraphicRaycaster* r = a->raycaster()) r->SetEnabled(false);
            SetRaycastTargets(a->gameObject(), false);
        }
    };
    if (tools)
        tools->UIAlpha(gameObject(), 0.0f, fadeOutTime, end, EaseType::Curve);
    else
        end();
}

}  // namespace game
