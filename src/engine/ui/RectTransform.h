#pragma once
// The 2D layout of a UI object: a rectangle placed inside its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of its own size) and offsets. It drives the
// object's Transform, so world corners follow the ordinary hierarchy.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform final : public Component {
    LS_COMPONENT(RectTransform, Component)
public:
    // The rect transform of an object, added if it has none yet.
    static RectTransform* Of(GameObject* go);

    Vector2 anchorMin() const { return m_AnchorMin; }
    Vector2 anchorMax() const { return m_AnchorMax; }
    Vector2 pivot() const { return m_Pivot; }
    Vector2 anchoredPosition() const { return m_AnchoredPosition; }
    Vector2 sizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);

    // Edges relative to the anchors: lower-left and upper-right corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis (0 x, 1 y) keeping the pivot's place.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // In local space (origin at the pivot). Lays out the parents first when they changed.
    Rect rect() const;
    // Places every rect whose parent's rect changed, or that moved or joined a new parent,
    // since the last call. Rects of inactive objects wait until they are active again.
    // Drawing, and with it a frame that draws nothing, settles the rects this way.
    static void SettleChanged();
    // Rects placed since start-up (tests).
    static uint64_t placementsInternal() { return s_Placements; }
    // Lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(Vector3 out[4]) const;
    void GetWorldCorners(Vector3 out[4]) const;

    // The parent's rect transform, or null at the top of a UI tree.
    RectTransform* parentRect() const;
    // Recomputes this rect and the Transform it drives from the parent's rect.
    void ApplyLayout() const;
    // Counts every change of the layout inputs below a root; cheap check for "anything moved".
    uint64_t layoutVersion() const { return m_Version; }
    // Changes of any rect transform since start-up: a layout pass is due when it moves.
    static uint64_t changeCountInternal() { return s_Changes; }

    void VisitFields(FieldVisitor& v) override;
    void OnAttachedInternal() override;
    void OnActivateInternal() override;
    void OnTransformParentChangedInternal() override;
    void OnDrivenTransformMovedInternal() override;

private:
    void Changed();
    void PlaceIn(const RectTransform* parent) const;
    // What SettleChanged still has to do here: place this rect, place its children.
    enum Unsettled : uint8_t { kPlaceSelf = 1, kPlaceChildren = 2 };
    void MarkUnsettled(uint8_t what) const;
    void Settle() const;

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_AnchoredPosition{0, 0};
    Vector2 m_SizeDelta{100, 100};
    mutable Rect m_Rect{-50, -50, 100, 100};
    // The parent's rect transform, trusted while the parent transform is the same one.
    mutable const Transform* m_ParentTransform = nullptr;
    mutable Ref<RectTransform> m_Parent;
    uint64_t m_Version = 1;
    mutable uint8_t m_Unsettled = 0;
    mutable bool m_Queued = false;
    static inline uint64_t s_Changes = 0;
    static inline uint64_t s_Placements = 0;
    static inline std::vector<Ref<RectTransform>> s_Unsettled;
};

}  // namespace engine
