#pragma once
// Arranges the children of a rect: horizontal and vertical rows, and grids. Each group first
// reports the size it would like (from its children, bottom-up), then places its children
// inside the rect it was given (top-down); LayoutRebuilder runs both passes.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/render/text/TextLayout.h"  // TextAnchor: where content sits, rows from the top
#include "engine/ui/LayoutElement.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    void VisitFields(FieldVisitor& v);
};

class LayoutGroup : public Behaviour, public ILayoutElement {
    LS_COMPONENT(LayoutGroup, Behaviour)

    LayoutGroup();
    ~LayoutGroup() override;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void VisitFields(FieldVisitor& v) override;

    // Bottom-up: this group's sizes from its children's.
    virtual void CalculateLayoutInput() = 0;
    // Top-down: sizes and places the children inside this rect.
    virtual void SetLayout() = 0;

    float minSize(int axis) const override { return m_Min[axis]; }
    float preferredSize(int axis) const override { return m_Preferred[axis]; }
    float flexibleSize(int axis) const override { return m_Flexible[axis]; }

protected:
    std::vector<RectTransform*> CollectChildren() const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    // Anchors the child to the top-left corner and places it `pos` in from that corner.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    void SetLayoutInput(int axis, float min, float preferred, float flexible);

    std::vector<RectTransform*> m_Children;
    Vector2 m_Min, m_Preferred, m_Flexible;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    LS_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)

    float spacing = 0;
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;

    void VisitFields(FieldVisitor& v) override;
    void CalculateLayoutInput() override;
    void SetLayout() override;

protected:
    virtual bool isVertical() const = 0;

private:
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    LS_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
protected:
    bool isVertical() const override { return false; }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    LS_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
protected:
    bool isVertical() const override { return true; }
};

class GridLayoutGroup final : public LayoutGroup {
    LS_COMPONENT(GridLayoutGroup, LayoutGroup)
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void VisitFields(FieldVisitor& v) override;
    void CalculateLayoutInput() override;
    void SetLayout() override;
};

// Sizes its own rect to the minimum or preferred size of its layout (a list's content).
class ContentSizeFitter final : public Behaviour {
    LS_COMPONENT(ContentSizeFitter, Behaviour)
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    ContentSizeFitter();
    ~ContentSizeFitter() override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void VisitFields(FieldVisitor& v) override;
    void Apply();
};

class LayoutRebuilder {
public:
    // Runs the layout passes for every group and fitter below (and on) root.
    static void RebuildBelow(RectTransform* root);
    static void ForceRebuildLayoutImmediate(RectTransform* root) { RebuildBelow(root); }
};

}  // namespace engine
