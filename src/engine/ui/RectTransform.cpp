#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

namespace {
// Set while a rect writes its own transform: the transform then hears its driver, not others.
bool g_Placing = false;
}  // namespace

void RectTransform::OnAttachedInternal() {
    ++s_Changes;
    transform()->SetDriverInternal(this);
    ApplyLayout();
    // Rects already below this object were placed without it.
    if (transform()->childCount() > 0) MarkUnsettled(kPlaceChildren);
}

void RectTransform::OnActivateInternal() {
    // Placed while inactive or before going live, against parents that may have changed since.
    MarkUnsettled(kPlaceSelf);
}

void RectTransform::OnTransformParentChangedInternal() {
    MarkUnsettled(kPlaceSelf);
}

void RectTransform::OnDrivenTransformMovedInternal() {
    if (!g_Placing) MarkUnsettled(kPlaceSelf);
}

void RectTransform::MarkUnsettled(uint8_t what) const {
    m_Unsettled |= what;
    if (m_Queued) return;
    m_Queued = true;
    s_Unsettled.emplace_back(const_cast<RectTransform*>(this));
}

void RectTransform::Settle() const {
    m_Queued = false;
    GameObject* go = gameObject();
    // Drawing never reads what is not shown: such rects keep their marks until they are.
    if (!go->activeInHierarchy() || !go->isLiveInternal()) return;
    if (m_Unsettled & kPlaceSelf) {
        m_Unsettled &= ~kPlaceSelf;
        ApplyLayout();
    }
    if (!(m_Unsettled & kPlaceChildren)) return;
    m_Unsettled &= ~kPlaceChildren;
    for (Transform* child : transform()->children()) {
        auto* rt = child->gameObject()->GetComponent<RectTransform>();
        if (!rt) continue;
        if (!child->gameObject()->activeInHierarchy()) {
            rt->m_Unsettled |= kPlaceSelf;  // placed when it shows
            continue;
        }
        // A child whose own rect changes by this queues its children in turn.
        rt->PlaceIn(this);
    }
}

void RectTransform::SettleChanged() {
    // Parents come before the children they queue; the list grows while it is read.
    for (size_t i = 0; i < s_Unsettled.size(); ++i)
        if (const RectTransform* rt = s_Unsettled[i].get()) rt->Settle();
    s_Unsettled.clear();
}

void RectTransform::VisitFields(FieldVisitor& v) {
    v.Field("anchorMin", m_AnchorMin);
    v.Field("anchorMax", m_AnchorMax);
    v.Field("pivot", m_Pivot);
    v.Field("anchoredPosition", m_AnchoredPosition);
    v.Field("sizeDelta", m_SizeDelta);
    Changed();
}

void RectTransform::Changed() {
    ++m_Version;
    ++s_Changes;
    ApplyLayout();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (m_AnchorMin == v) return;
    m_AnchorMin = v;
    Changed();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (m_AnchorMax == v) return;
    m_AnchorMax = v;
    Changed();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (m_AnchorMin == min && m_AnchorMax == max) return;
    m_AnchorMin = min;
    m_AnchorMax = max;
    Changed();
}
void RectTransform::SetPivot(Vector2 v) {
    if (m_Pivot == v) return;
    m_Pivot = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (m_AnchoredPosition == v) return;
    m_AnchoredPosition = v;
    Changed();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (m_SizeDelta == v) return;
    m_SizeDelta = v;
    Changed();
}

Vector2 RectTransform::offsetMin() const {
    return m_AnchoredPosition - Vector2::Scale(m_SizeDelta, m_Pivot);
}
Vector2 RectTransform::offsetMax() const {
    return m_AnchoredPosition + Vector2::Scale(m_SizeDelta, Vector2::one - m_Pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    m_SizeDelta -= offset;
    m_AnchoredPosition += Vector2::Scale(offset, Vector2::one - m_Pivot);
    Changed();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    m_SizeDelta += offset;
    m_AnchoredPosition += Vector2::Scale(offset, m_Pivot);
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* p = parentRect();
    float parentSize = p ? p->rect().size()[axis] : 0.0f;
    m_SizeDelta[axis] = size - parentSize * (m_AnchorMax[axis] - m_AnchorMin[axis]);
    Changed();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    if (!p) return nullptr;
    if (p == m_ParentTransform)
        if (RectTransform* cached = m_Parent.get()) return cached;
    RectTransform* rt = p->gameObject()->GetComponent<RectTransform>();
    m_ParentTransform = p;
    m_Parent = rt;
    return rt;
}

void RectTransform::ApplyLayout() const {
    RectTransform* p = parentRect();
    if (p) p->ApplyLayout();
    PlaceIn(p);
}

void RectTransform::PlaceIn(const RectTransform* p) const {
    ++s_Placements;
    const Rect pr = p ? p->m_Rect : Rect{};
    Vector2 aMin = pr.min() + Vector2::Scale(m_AnchorMin, pr.size());
    Vector2 aMax = pr.min() + Vector2::Scale(m_AnchorMax, pr.size());
    Vector2 size = aMax - aMin + m_SizeDelta;
    const Rect r{-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
    if (r != m_Rect) {
        m_Rect = r;
        // The children were placed in the old rect.
        if (transform()->childCount() > 0) MarkUnsettled(kPlaceChildren);
    }
    if (!p) return;  // the top of a tree (a canvas) is placed by its owner
    Vector2 reference = aMin + Vector2::Scale(aMax - aMin, m_Pivot);
    Vector2 pos = reference + m_AnchoredPosition;
    Transform* t = transform();
    Vector3 lp = t->localPosition();
    if (lp.x != pos.x || lp.y != pos.y) {
        g_Placing = true;
        t->SetLocalPosition({pos.x, pos.y, lp.z});
        g_Placing = false;
    }
}

Rect RectTransform::rect() const {
    // Parents may have changed since this was laid out: ApplyLayout asks them first.
    ApplyLayout();
    return m_Rect;
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    GetLocalCorners(out);
    for (int i = 0; i < 4; ++i) out[i] = transform()->TransformPoint(out[i]);
}

}  // namespace engine
