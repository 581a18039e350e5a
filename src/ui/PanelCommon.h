#pragma once
// Base of every screen's panel: the canvas set-up for the portrait 1080 x 1920 layout on the
// shared UI cameras, an optional dimmed background and second canvas, a fade-in before the
// first frame and a fade-out on hiding, and the canvas order from the display's stack place.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ViewController;
class ZUIAnimTools;

class PanelCommon : public engine::Behaviour {
    LS_COMPONENT(PanelCommon, engine::Behaviour)

    static constexpr int uiCameraLayer = 5;
    static constexpr int uiFXCameraLayer = 6;
    static constexpr int secondUICameraLayer = 7;
    static constexpr int defaultUIWidth = 1080;
    static constexpr int defaultUIHeight = 1920;
    static constexpr const char* UICameraTemplatePath = "Scene/Common/UICamera";

    bool showBackground = false;
    float backgroundAlpha = 0.75f;
    float showAnimTime = 0.2f;
    float hideAnimTime = 0.4f;
    bool showDefaultFadeIn = true;
    engine::AnimationCurve showAnimCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve hideAnimCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Ref<engine::GameObject> uiSecondLayer;

    // The shared cameras, created on first read (and again after being destroyed).
    static engine::Camera* uiCamera();
    static void SetUICamera(engine::Camera* cam);
    static engine::Camera* uiFXCamera();
    static void SetUIFXCamera(engine::Camera* cam);
    static engine::Camera* NewUICamera(int screenWidth, int screenHeight, int depth, int layerMask,
                                       std::string name);
    static engine::Camera* NewDefaultUICam();
    static engine::Camera* NewDefaultUIFXCam();
    // 0 (follow the width) for screens narrower than 16:9, else 1.
    static float GetScalerMatch();
    static void SetUIStretchAll(engine::RectTransform* rt);
    static void InitUICanvas(engine::Canvas* canvas, engine::Camera* worldCam, int screenWidth,
                             int screenHeight);

    int layer() const { return m_layer; }
    void SetLayer(int layer);
    engine::Canvas* uiCanvas() const { return m_UICanvas.get(); }
    ZUIAnimTools* MZuiAnimTools() const { return m_ZuiAnimTools.get(); }
    ViewController* controller() const { return m_Controller.get(); }
    engine::GameObject* blackBackground() const { return m_BlackBG.get(); }
    engine::Camera* secondLayerUICam() const { return m_SecondLayerUICam.get(); }

    void SetViewController(ViewController* controller);
    virtual void PlayShowAnim();
    virtual void PlayHideAnim();
    virtual void OnShowAnimEnd() {}
    virtual void OnHideAnimEnd() {}
    virtual void GoBackToView() {}
    void GoBack() { GoBackToView(); }
    void BlockInteract();
    void ReleaseBlock();
    engine::GameObject* CreateBackground();

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The alphas under the panel as authored: the fade-in's targets.
    void RecordAlphas();

    engine::Ref<engine::Canvas> m_UICanvas;
    engine::Ref<engine::Canvas> m_SecondUICanvas;
    engine::Ref<engine::Camera> m_SecondLayerUICam;
    engine::Ref<ZUIAnimTools> m_ZuiAnimTools;
    engine::Ref<engine::GameObject> m_BlackBG;
    engine::Ref<engine::Text> m_BlockEventUI;
    engine::Ref<ViewController> m_Controller;
    std::vector<float> m_ImgAlphas, m_TextAlphas, m_RawImgAlphas;
    int m_layer = 0;

private:
    static inline engine::Ref<engine::Camera> s_UICam;
    static inline engine::Ref<engine::Camera> s_UIFXCam;
};

}  // namespace game
