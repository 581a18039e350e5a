#pragma once
// The game's one modal message box: title, text and one or two buttons, popped up with a
// scale-and-fade over everything, or a bare message without title and buttons. Notices are
// not queued: a new one replaces the texts and callbacks of the one that is up.
#include <functional>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "ui/NoticePanelData.h"
#include "ui/PanelCommon.h"

namespace game {

class ZTransformAnim;

class NoticePanel : public PanelCommon {
    LS_COMPONENT(NoticePanel, PanelCommon)

    engine::Ref<engine::Text> titleText, contentText, btnLeftText, btnRightText;
    engine::Ref<engine::GameObject> leftBtnGo, rightBtnGo;
    engine::AnimationCurve largenCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve smallenCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The box itself: everything but the background.
    engine::Ref<engine::GameObject> m_WidgetsParent;

    bool isShowingNotice() const { return m_IsShowingNotice; }
    bool isShowingMsg() const { return m_IsShowingMsg; }

    void Init(const NoticePanelData& data);
    void OnClickConfirm();
    void OnClickCancel();
    void HideMsg();
    void Close();
    // Appends to the current callbacks: all of them run, in order.
    void AddOnClickCallBack(std::function<void()> onConfirm, std::function<void()> onCancel);

    void PlayShowAnim() override;
    void PlayHideAnim() override;
    void OnHideAnimEnd() override;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PopUp(float time);
    void StopTweens();
    static void Run(std::vector<std::function<void()>> callbacks);
    engine::GameObject* titleBar() const;

    std::vector<std::function<void()>> m_OnConfirm, m_OnCancel;
    engine::Ref<ZTransformAnim> mZTransformAnim;
    bool m_SelfClose = true;
    bool m_IsShowingNotice = false;
    bool m_IsShowingMsg = false;
    bool m_StopFadeOut = false;
};

}  // namespace game
