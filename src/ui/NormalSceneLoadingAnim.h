#pragma once
// The loading screen between scenes: fades in over the old scene, runs its in-loading phase,
// and fades out over the new one. The loading-scene controller drives show and hide.
#include <array>
#include <string>

#include "app/SceneLoadingAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "ui/ViewControllerLoadAnimation.h"

namespace engine {
class Canvas;
class GraphicRaycaster;
class Text;
}  // namespace engine

namespace game {

class SliderAnim;
class ZUIAnimTools;

class NormalSceneLoadingAnim : public ViewControllerLoadAnimation, public SceneLoadingAnimation {
    LS_COMPONENT(NormalSceneLoadingAnim, ViewControllerLoadAnimation)

    int canvasSortingOrder = 100;
    engine::Ref<engine::GameObject> trans;  // the visual content
    float showAnimTime = 0.2f;
    float loadingAnimTime = 0.2f;
    float hideAnimTime = 0.4f;
    engine::AnimationCurve showAnimCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve hideAnimCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    bool playSound = false;
    bool showText = false;  // not read
    engine::Ref<engine::Text> inloadingText;
    // Optional progress bar of the in-loading phase.
    engine::Ref<SliderAnim> sliderAnim;
    bool SelfPlaySliderAnim = true;
    float dataInitPercent = 0.4f;
    float timer = 0;
    int LoadingTextAnimFPS = 6;

    static constexpr const char* LoadingLabel = "Loading";
    const std::array<std::string, 4> m_PointStrs{"", ".", "..", "..."};
    int pointIndex() const { return m_PointIndex; }
    float LoadingTextAnimTimePerFrame() const {
        return LoadingTextAnimFPS == 0 ? 10000.0f : 1.0f / static_cast<float>(LoadingTextAnimFPS);
    }

    // For a loader that reports progress: the bar shows its share of it; at 1 the bar runs
    // to full and the in-loading phase ends.
    void OnDataProgress(float progress);

    // The loading-scene controller's view of the phases (no display is involved).
    using ViewControllerLoadAnimation::PlayShowAnimation;
    void PlayShowAnimation(std::function<void()> onEnd) override;
    void PlayHideAnimation(std::function<void()> onEnd) override;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void _PlayShowAnim(ViewController* controller, std::function<void()> onEnd) override;
    void _PlayInLoadingAnim(std::function<void()> onEnd) override;
    void _PlayHideAnim(std::function<void()> onEnd) override;

private:
    void EndInLoading();

    engine::Ref<engine::GraphicRaycaster> m_Raycaster;
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<ZUIAnimTools> m_ZuiAnimTools;
    std::function<void()> m_OnInLoadingAnimEnd;
    int m_PointIndex = 0;
};

}  // namespace game
