#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/UIGeometry.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/serialize/RefCodec.h"
#include "engine/ui/ActiveList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
ActiveList<Canvas>& Registry() {
    static ActiveList<Canvas> canvases;
    return canvases;
}
}  // namespace

void Canvas::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("renderMode", renderMode);
    v.Field("sortingOrder", sortingOrder);
    v.Field("overrideSorting", overrideSorting);
    v.Field("planeDistance", planeDistance);
    v.Field("worldCamera", worldCamera);
}

Canvas* CanvasOf(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parentObject()) {
        auto* c = g->GetComponent<Canvas>();
        if (c && c->enabled()) return c;
    }
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    // Asked several times a frame per canvas. While this canvas is live and active, what lies
    // above it changes only with a callback that counts in s_CanvasChanges: its own parents
    // changing, or a canvas above it added, enabled, disabled or removed.
    const bool keep = isActiveAndEnabled() && gameObject()->isLiveInternal();
    if (keep && m_RootSeen == s_CanvasChanges) return m_IsRoot;
    GameObject* p = gameObject()->parentObject();
    const bool root = !p || !CanvasOf(p);
    if (keep) {
        m_IsRoot = root;
        m_RootSeen = s_CanvasChanges;
    }
    return root;
}

RectTransform* Canvas::ownRect() const {
    RectTransform* rt = m_RectTransform.get();
    if (!rt) {
        rt = RectTransform::Of(gameObject());
        m_RectTransform = rt;
    }
    return rt;
}

CanvasScaler* Canvas::scaler() const {
    if (m_ScalerSeen != CanvasScaler::changesInternal()) {
        m_Scaler = GetComponent<CanvasScaler>();
        m_ScalerSeen = CanvasScaler::changesInternal();
    }
    return m_Scaler.get();
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (!c->isRootCanvas()) c = CanvasOf(c->gameObject()->parentObject());
    return const_cast<Canvas*>(c);
}

int Canvas::effectiveSortingOrder() const {
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    return CanvasOf(gameObject()->parentObject())->effectiveSortingOrder();
}

Rect Canvas::pixelRect() const {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

const Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera.get();
}

void Canvas::UpdateRootLayout() {
    if (!isRootCanvas() || renderMode == CanvasRenderMode::WorldSpace) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    if (CanvasScaler* s = scaler(); s && s->enabled()) m_ScaleFactor = s->ComputeScaleFactor({w, h});
    if (!(m_ScaleFactor > 0) || !std::isfinite(m_ScaleFactor)) m_ScaleFactor = 1.0f;
    RectTransform* rt = ownRect();
    Vector2 size{w / m_ScaleFactor, h / m_ScaleFactor};
    if (rt->anchorMin() != Vector2::zero || rt->anchorMax() != Vector2::zero)
        rt->SetAnchors(Vector2::zero, Vector2::zero);
    if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    Transform* t = transform();
    const Camera* cam = renderMode == CanvasRenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    Transform* ct = cam ? cam->transform() : nullptr;
    if (!ct) {
        // Overlay: one canvas unit is one pixel times the scale, world space is screen space.
        Vector3 pos{w * 0.5f, h * 0.5f, 0};
        if (t->position() != pos) t->SetPosition(pos);
        if (t->rotation() != Quaternion::identity) t->SetRotation(Quaternion::identity);
        Vector3 s{m_ScaleFactor, m_ScaleFactor, m_ScaleFactor};
        if (t->localScale() != s) t->SetLocalScale(s);
        return;
    }
    const float d = planeDistance;
    const float worldHeight = cam->orthographic()
                                  ? 2.0f * cam->orthographicSize()
                                  : 2.0f * d * Mathf::Tan(cam->fieldOfView() * 0.5f * Mathf::Deg2Rad);
    const float viewHeight = cam->pixelRect().height > 0 ? cam->pixelRect().height : h;
    const float unitsPerPixel = viewHeight > 0 ? worldHeight / viewHeight : 1.0f;
    t->SetPosition(ct->position() + ct->forward() * d);
    t->SetRotation(ct->rotation());
    float s = unitsPerPixel * m_ScaleFactor;
    t->SetLocalScale({s, s, s});
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    return Registry().Active();
}

void Canvas::ForceUpdateCanvases() {
    // The list is kept from pass to pass, so that a pass allocates none.
    static std::vector<Canvas*> kept;
    std::vector<Canvas*> canvases;
    canvases.swap(kept);
    Registry().ActiveInto(canvases);
    for (Canvas* c : canvases) {
        if (!c->isRootCanvas()) continue;
        c->UpdateRootLayout();
        LayoutRebuilder::RebuildBelow(c->ownRect());
    }
    kept.swap(canvases);
    ++s_LayoutPasses;
    s_LaidOutFrame = Time::frameCount();
    s_LaidOutScreen = {Screen::width(), Screen::height()};
    s_LaidOutRects = RectTransform::changeCountInternal();
}

void Canvas::UpdateCanvases(LayoutDemand demand) {
    // A pass sets rects itself; the count read after it is the baseline for "moved since".
    const bool moved = RectTransform::changeCountInternal() != s_LaidOutRects ||
                       Vector2Int{Screen::width(), Screen::height()} != s_LaidOutScreen;
    const bool due = demand == LayoutDemand::OncePerFrame && s_LaidOutFrame != Time::frameCount();
    if (moved || due) ForceUpdateCanvases();
}

void Canvas::OnEnable() {
    ++s_CanvasChanges;
    Registry().Add(this);
}

void Canvas::OnDisable() {
    ++s_CanvasChanges;
    Registry().Remove(this);
}

void Canvas::OnTransformParentChanged() {
    ++s_CanvasChanges;
}

void Canvas::OnAttachedInternal() {
    ++s_CanvasChanges;
}

void Canvas::OnDestroyInternal() {
    ++s_CanvasChanges;
    Behaviour::OnDestroyInternal();
}

// ---- drawing ----

const Camera* Canvas::canvasCamera() const {
    switch (renderMode) {
        case CanvasRenderMode::ScreenSpaceOverlay:
            return nullptr;
        case CanvasRenderMode::ScreenSpaceCamera:
            return worldCamera.get();
        case CanvasRenderMode::WorldSpace:
            return worldCamera ? worldCamera.get() : Camera::main();
    }
    return nullptr;
}

int Canvas::canvasLayer() const {
    return gameObject()->layer();
}

bool Canvas::canvasVisible() const {
    // Templates held as assets are active but not live: they are never drawn.
    return isActiveAndEnabled() && isRootCanvas() && gameObject()->isLiveInternal();
}

namespace {

const Material* UiMaterial() {
    // Never freed: it outlives every engine, as the built-in sprites do.
    static const Material* material = new Material(Shader::Find("UI/Default"));
    return material;
}

// The screen rectangle of a rect, in pixels of the view.
Rect ScreenRectOf(const RectTransform* rt, const Camera* cam) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    Vector2 mn{Mathf::Infinity, Mathf::Infinity}, mx{-Mathf::Infinity, -Mathf::Infinity};
    for (Vector3 w : c) {
        Vector3 s = cam ? cam->WorldToScreenPoint(w) : w;
        mn = Vector2::Min(mn, {s.x, s.y});
        mx = Vector2::Max(mx, {s.x, s.y});
    }
    return Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
}

struct DrawWalk {
    const Camera* camera;
    TransientMeshPool& meshes;
    std::vector<DrawCall>& out;
    UIMeshBuilder builder;
    std::vector<Graphic*> graphics;

    // `alpha` is the product of the canvas groups above (a group ignoring its parents restarts it).
    void Visit(GameObject* go, bool clipped, Rect clip, float alpha) {
        if (!go->activeInHierarchy()) return;
        // This object's graphics go on top of the list; its children's visits stack theirs
        // above them and take them off again.
        const size_t first = graphics.size();
        for (const auto& c : go->components()) {
            Component* comp = c.get();
            const ComponentType& type = comp->componentType();
            if (type.Is(Graphic::kComponentType)) {
                graphics.push_back(static_cast<Graphic*>(comp));
            } else if (type.Is(CanvasGroup::kComponentType)) {
                auto* cg = static_cast<CanvasGroup*>(comp);
                if (cg->isActiveAndEnabled()) alpha = (cg->ignoreParentGroups ? 1.0f : alpha) * cg->alpha;
            } else if (auto* mask = ComponentCast<RectMask2D>(comp); mask && mask->isActiveAndEnabled()) {
                Rect r = ScreenRectOf(RectTransform::Of(go), camera);
                if (clipped)
                    r = Rect::MinMaxRect(Mathf::Max(r.xMin(), clip.xMin()), Mathf::Max(r.yMin(), clip.yMin()),
                                         Mathf::Min(r.xMax(), clip.xMax()),
                                         Mathf::Min(r.yMax(), clip.yMax()));
                clip = r;
                clipped = true;
            }
        }
        if (alpha > 0) {  // nothing below a fully faded group shows
            Graphic::SetGroupAlphaForDrawInternal(alpha);
            for (size_t i = first; i < graphics.size(); ++i) Emit(*graphics[i], clipped, clip);
            for (Transform* child : go->transform()->children())
                Visit(child->gameObject(), clipped, clip, alpha);
        }
        graphics.resize(first);
    }

    void Emit(Graphic& g, bool clipped, Rect clip) {
        if (!g.isActiveAndEnabled()) return;
        if (clipped && (clip.width <= 0 || clip.height <= 0)) return;
        if (g.drawColor().a <= 0) return;
        const int parts = g.drawPartCount();
        for (int part = 0; part < parts; ++part) {
            builder.Clear();
            if (!g.PopulatePart(part, builder) || builder.vertexCount() == 0) continue;
            // Draws come in the same order frame after frame: a graphic that did not change
            // finds its own last mesh here and keeps it, GPU copy included.
            Mesh* mesh = meshes.Acquire();
            if (!builder.Matches(*mesh)) builder.FillMesh(*mesh);
            DrawCall d;
            d.mesh = mesh;
            const Material* m = g.partMaterial(part);
            d.material = m ? m : UiMaterial();
            d.model = g.transform()->localToWorldMatrix();
            d.texture = g.partTexture(part);
            // Overlays draw in hierarchy order; a camera's canvas is hidden by geometry in front.
            d.depthTest = camera != nullptr;
            if (clipped) {
                d.scissor = true;
                d.scissorRect = {Mathf::FloorToInt(clip.xMin()), Mathf::FloorToInt(clip.yMin()),
                                 Mathf::CeilToInt(clip.width), Mathf::CeilToInt(clip.height)};
            }
            out.push_back(d);
        }
    }
};

}  // namespace

void Canvas::LayOutForDrawing() {
    // Rects moved since the frame's layout (in a late update after it, or a canvas drawn
    // without one) are laid out before they are drawn.
    if (isRootCanvas()) {
        UpdateRootLayout();  // cheap, and a camera may have moved after the frame's layout
        UpdateCanvases(LayoutDemand::IfChanged);
    }
    // Only rects that changed are placed again: an unchanged canvas costs nothing here, and a
    // frame that draws nothing leaves its rects where drawing would.
    RectTransform::SettleChanged();
}

void Canvas::EmitCanvasDraws(const CanvasView&, std::vector<DrawCall>& out) {
    m_Meshes.Reset();
    LayOutForDrawing();
    DrawWalk walk{canvasCamera(), m_Meshes, out, {}, {}};
    // The groups above the canvas count too.
    GameObject* parent = gameObject()->parentObject();
    walk.Visit(gameObject(), false, {}, parent ? CanvasGroup::EffectOn(parent).alpha : 1.0f);
    Graphic::SetGroupAlphaForDrawInternal(-1);
}

}  // namespace engine
