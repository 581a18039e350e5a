/*
 * Gives a panel its canvas, cameras, background, fades and drawing order. Awake builds the canvas
 * and, when uiSecondLayer is set, a second canvas with its own camera; Start plays the default
 * fade and moves those second-layer objects beside the panel. Subclasses can override the show and
 * hide animations, which report back through OnShowAnimEnd and OnHideAnimEnd. The UI and effects
 * cameras are static and shared by the panels, whereas the second-layer camera belongs to one
 * panel and is destroyed with it.
 */
#include "ui/PanelCommon.h"

#include "anim/ZUIAnimTools.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ViewController.h"
#include "ui/ViewControllerNav.h"

namespace game {

using engine::Camera;
using engine::GameObject;

// Created on first use, unless SetUICamera has supplied one before.
Camera* PanelCommon::uiCamera() {
    if (!s_UICam) s_UICam = NewDefaultUICam();
    return s_UICam.get();
}

void PanelCommon::SetUICamera(Camera* cam) {
    // Affects panels that wake later: a canvas takes its camera in Awake and is not updated here.
    s_UICam = cam;
}

void PanelCommon::SetUIFXCamera(Camera* cam) {
    s_UIFXCam = cam;
}

Camera* PanelCommon::uiFXCamera() {
    if (!s_UIFXCam) s_UIFXCam = NewDefaultUIFXCam();
    return s_UIFXCam.get();
}

Camera* PanelCommon::NewDefaultUICam() {
    return NewUICamera(defaultUIWidth, defaultUIHeight, uiCameraLayer, engine::LayerMask::GetMask({"UI"}),
                       "UICamera");
}

Camera* PanelCommon::NewDefaultUIFXCam() {
    return NewUICamera(defaultUIWidth, defaultUIHeight, uiFXCameraLayer,
                       engine::LayerMask::GetMask({"TransparentFX"}), "UIFXCamera");
}

// Clones the camera template if it exists and loads, otherwise builds a bare camera. Either way
// the settings below are applied, so callers get the same setup from both sources.
Camera* PanelCommon::NewUICamera(int screenWidth, int screenHeight, int depth, int layerMask,
                                 std::string name) {
    Camera* cam = nullptr;
    if (engine::Resources::Exists(UICameraTemplatePath))
        if (GameObject* pref = engine::Resources::LoadTemplate(UICameraTemplatePath))
            if (GameObject* go = engine::Instantiate(pref)) {
                cam = go->GetComponent<Camera>();
                if (!cam) cam = go->AddComponent<Camera>();
            }
    if (!cam) cam = GameObject::Create(name)->AddComponent<Camera>();
    // Also on a camera made from the template: the UI, effects and second-layer cameras differ
    // in depth and culling, and a clone of one template would draw the wrong layers.
    cam->SetOrthographic(true);
    // Half the height is the orthographic size, and the camera sits at the centre of the design
    // area. For 1920 by 1080 that means size 540 at (960, 540), so one world unit matches one
    // design pixel.
    cam->SetOrthographicSize(static_cast<float>(screenHeight / 2));
    cam->transform()->SetPosition(
        {static_cast<float>(screenWidth / 2), static_cast<float>(screenHeight / 2), 10.0f});
    cam->transform()->SetRotation(engine::Quaternion::identity);
    cam->SetBackgroundColor(engine::Color::black);
    cam->SetDepth(static_cast<float>(depth));
    // Clears depth only, so what earlier cameras drew stays visible behind the UI.
    cam->SetClearFlags(engine::CameraClearFlags::Depth);
    cam->SetCullingMask(layerMask);
    cam->gameObject()->SetName(name);
    cam->SetRenderType(engine::CameraRenderType::Overlay);
    // An overlay camera draws as part of a base camera's stack. The comparison keeps a camera from
    // being stacked on itself if it is found as the main one.
    if (Camera* main = Camera::main(); main && main != cam) main->AddToStack(cam);
    return cam;
}

float PanelCommon::GetScalerMatch() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The limit is 16:9. A 1024 by 768 screen (1.33) gives 0 and scales by width; 2400 by 1080
    // (2.22) gives 1 and scales by height. This keeps the whole design area on screen. A height of
    // zero skips the division and gives 1.
    return h > 0 && w / h < 1.7777778f ? 0.0f : 1.0f;
}

void PanelCommon::SetUIStretchAll(engine::RectTransform* rt) {
    if (!rt) return;
    // Anchors on opposite corners with zero offsets make the rectangle follow its parent's size.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
}

void PanelCommon::InitUICanvas(engine::Canvas* canvas, Camera* worldCam, int screenWidth, int screenHeight) {
    if (!canvas) return;
    canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    canvas->gameObject()->SetLayer(engine::LayerMask::NameToLayer("UI"));
    canvas->worldCamera = worldCam;
    // Existing components are reused, so a canvas that already carries a scaler or raycaster does
    // not get a second one.
    auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    if (!scaler) scaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
    scaler->referenceResolution = {static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    scaler->matchWidthOrHeight = GetScalerMatch();
    // The canvas needs a raycaster for its buttons to receive pointer events.
    if (!canvas->GetComponent<engine::GraphicRaycaster>())
        canvas->gameObject()->AddComponent<engine::GraphicRaycaster>();
}

void PanelCommon::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("showBackground", showBackground);
    v.Field("backgroundAlpha", backgroundAlpha);
    v.Field("showAnimTime", showAnimTime);
    v.Field("hideAnimTime", hideAnimTime);
    v.Field("showDefaultFadeIn", showDefaultFadeIn);
    v.Field("showAnimCurve", showAnimCurve);
    v.Field("hideAnimCurve", hideAnimCurve);
    v.Field("uiSecondLayer", uiSecondLayer);
    v.Field("layer", m_layer);
}

void PanelCommon::SetLayer(int layer) {
    // Stored even when there is no canvas yet; Awake applies it once the canvas exists.
    m_layer = layer;
    if (engine::Canvas* c = m_UICanvas.get()) c->sortingOrder = layer;
}

// Subclasses that override this must call it before using m_ZuiAnimTools, m_UICanvas or m_BlackBG.
void PanelCommon::Awake() {
    m_ZuiAnimTools = GetComponent<ZUIAnimTools>();
    if (!m_ZuiAnimTools) m_ZuiAnimTools = gameObject()->AddComponent<ZUIAnimTools>();
    m_UICanvas = GetComponent<engine::Canvas>();
    if (!m_UICanvas) m_UICanvas = gameObject()->AddComponent<engine::Canvas>();
    InitUICanvas(m_UICanvas.get(), uiCamera(), defaultUIWidth, defaultUIHeight);
    m_UICanvas->sortingOrder = m_layer;

    if (GameObject* second = uiSecondLayer.get()) {
        m_SecondLayerUICam = NewUICamera(defaultUIWidth, defaultUIHeight, secondUICameraLayer,
                                         engine::LayerMask::GetMask({"UI"}), "SecondLayerUICamera");
        // The layer starts as a separate root object, not as a child of this panel; Start gives it
        // a parent.
        GameObject* layerGo = GameObject::Create("SecondLayer");
        engine::RectTransform::Of(layerGo);
        m_SecondUICanvas = layerGo->AddComponent<engine::Canvas>();
        InitUICanvas(m_SecondUICanvas.get(), m_SecondLayerUICam.get(), defaultUIWidth, defaultUIHeight);
        m_SecondUICanvas->sortingOrder = 99;
        second->transform()->SetParent(layerGo->transform(), false);
        // Stretched and rescaled after reparenting, so the content fills its new canvas whatever
        // its previous layout was.
        SetUIStretchAll(engine::RectTransform::Of(second));
        second->transform()->SetLocalScale({1, 1, 1});
    }
    if (showBackground) CreateBackground();
}

GameObject* PanelCommon::CreateBackground() {
    GameObject* black = GameObject::Create("black");
    engine::Transform* parent = transform()->parent();
    black->SetLayer(parent ? parent->gameObject()->layer() : engine::LayerMask::NameToLayer("UI"));
    black->transform()->SetParent(transform(), false);
    // The first sibling is drawn first, which puts the background behind the panel's other
    // children.
    black->transform()->SetAsFirstSibling();
    black->transform()->SetLocalScale({1, 1, 1});
    auto* rt = engine::RectTransform::Of(black);
    SetUIStretchAll(rt);
    engine::Vector3 p = black->transform()->localPosition();
    black->transform()->SetLocalPosition({p.x, p.y, 10.0f});
    auto* image = black->AddComponent<engine::Image>();
    image->color = engine::Color{0, 0, 0, backgroundAlpha};
    // Kept so that subclasses can show and hide the background separately.
    m_BlackBG = black;
    return black;
}

void PanelCommon::RecordAlphas() {
    ZUIAnimTools::GetImgTxtAlpha(gameObject(), m_ImgAlphas, m_TextAlphas, m_RawImgAlphas);
}

void PanelCommon::Start() {
    if (showDefaultFadeIn) {
        // Has to come before PlayShowAnim, which sets the alphas to 0; recorded afterwards, the
        // fade would have 0 as its target.
        RecordAlphas();
        PlayShowAnim();
    }
    engine::Transform* home = nullptr;
    if (ViewController* c = m_Controller.get())
        home = c->transform();
    else
        home = transform()->parent();
    // The camera keeps its world position, on which its view depends, while the canvas below keeps
    // its local values. Both go under the controller if there is one, else under the panel's
    // parent.
    if (Camera* cam = m_SecondLayerUICam.get()) cam->transform()->SetParent(home, true);
    if (engine::Canvas* c = m_SecondUICanvas.get()) c->transform()->SetParent(home, false);
}

// Fades from 0 to the recorded alphas, so half-transparent images return to their own level and
// not to full opacity. Without animation tools it returns early and OnShowAnimEnd is not called.
void PanelCommon::PlayShowAnim() {
    ZUIAnimTools* tools = m_ZuiAnimTools.get();
    if (!tools) return;
    tools->InitCurve(showAnimCurve);
    ZUIAnimTools::SetImgTxtAlpha(gameObject(), 0);
    engine::Ref<PanelCommon> self = this;
    tools->UIAlpha(gameObject(), m_ImgAlphas, m_TextAlphas, m_RawImgAlphas, showAnimTime, [self] {
        if (self) self->OnShowAnimEnd();
    });
}

// Fades everything to one alpha, 0, so no recorded values are needed. On the early return
// OnHideAnimEnd is not called from here.
void PanelCommon::PlayHideAnim() {
    ZUIAnimTools* tools = m_ZuiAnimTools.get();
    if (!tools || !engine::RectTransform::Of(gameObject())) return;
    tools->InitCurve(hideAnimCurve);
    engine::Ref<PanelCommon> self = this;
    tools->UIAlpha(gameObject(), 0.0f, hideAnimTime, [self] {
        if (self) self->OnHideAnimEnd();
    });
}

void PanelCommon::SetViewController(ViewController* controller) {
    m_Controller = controller;
    // The place on the navigation stack becomes the sorting order. Passing null clears the binding
    // and leaves the last order in place.
    if (controller)
        if (ViewControllerNav* nav = controller->parentNav()) SetLayer(nav->GetIndex(controller));
}

void PanelCommon::LateUpdate() {
    // Displays move on the stack after their panel was bound (a display loaded again goes to
    // the top): follow the display's place, so two live panels never share an order and the
    // higher display always draws above.
    ViewController* c = m_Controller.get();
    if (!c) return;
    if (ViewControllerNav* nav = c->parentNav()) {
        const int index = nav->GetIndex(c);
        if (index != m_layer) SetLayer(index);
    }
}

void PanelCommon::BlockInteract() {
    // One blocker at a time: repeated calls do not stack up, and a single ReleaseBlock undoes
    // them.
    if (m_BlockEventUI) return;
    GameObject* block = GameObject::Create("Block");
    block->SetLayer(gameObject()->layer());
    block->transform()->SetParent(transform(), false);
    // As the last sibling it lies over the panel's other children.
    block->transform()->SetAsLastSibling();
    SetUIStretchAll(engine::RectTransform::Of(block));
    m_BlockEventUI = block->AddComponent<engine::Text>();
}

void PanelCommon::ReleaseBlock() {
    if (engine::Text* t = m_BlockEventUI.get()) engine::Object::Destroy(t->gameObject());
    // Cleared right away so that a following BlockInteract creates a new blocker.
    m_BlockEventUI.Reset();
}

void PanelCommon::OnDisable() {
    // The second canvas is not a child of this panel, so disabling the panel would not hide it.
    if (engine::Canvas* c = m_SecondUICanvas.get()) c->gameObject()->SetActive(false);
}

void PanelCommon::OnDestroy() {
    if (Camera* cam = m_SecondLayerUICam.get()) {
        // Deactivated first so it stops rendering even if the destruction takes effect later.
        cam->gameObject()->SetActive(false);
        engine::Object::Destroy(cam->gameObject());
    }
    // Needs its own destroy call for the same reason: it lives outside this panel's hierarchy.
    if (engine::Canvas* c = m_SecondUICanvas.get()) engine::Object::Destroy(c->gameObject());
}

}  // namespace game
