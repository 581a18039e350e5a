#pragma once
// The screen-change cover of a level's navigation stack: it appears at once and takes every
// touch while the screens change, and fades out when the new screen is up.
#include <vector>

#include "ui/ViewControllerLoadAnimation.h"

namespace engine {
class Canvas;
class GraphicRaycaster;
}  // namespace engine

namespace game {

class ZUIAnimTools;

class MainSceneUIChangeAnim : public ViewControllerLoadAnimation {
    LS_COMPONENT(MainSceneUIChangeAnim, ViewControllerLoadAnimation)

    int sortingOrder = 100;
    float fadeInTime = 0.4f;  // not read: the cover does not fade in
    float fadeOutTime = 0.4f;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

protected:
    void _PlayShowAnim(ViewController* controller, std::function<void()> onEnd) override;
    void _PlayInLoadingAnim(std::function<void()> onEnd) override;
    void _PlayHideAnim(std::function<void()> onEnd) override;

private:
    engine::GraphicRaycaster* raycaster();

    engine::Ref<engine::GraphicRaycaster> m_Raycaster;
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<ZUIAnimTools> m_ZuiAnimTools;
    std::vector<float> m_ImgAlphas, m_TxtAlphas, m_RawAlphas;
};

}  // namespace game
