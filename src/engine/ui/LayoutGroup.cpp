/*
 * Arranges children in rows, columns and grids, and fits rects to their content. A rebuild makes
 * two passes: it first calculates sizes from the deepest objects up, then fits and places from the
 * root down. CalculateLayoutInput stores the child list and the totals that SetLayout reads, so it
 * has to run first. Groups and fitters also register themselves while alive, which lets a rebuild
 * stop early when none is active.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectOffset::VisitFields(FieldVisitor& v) {
    v.Field("left", left);
    v.Field("right", right);
    v.Field("top", top);
    v.Field("bottom", bottom);
}

void LayoutGroup::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("padding", padding);
    v.Field("childAlignment", childAlignment);
}

std::vector<RectTransform*> LayoutGroup::CollectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform()->children()) {
        auto* rt = c->gameObject()->GetComponent<RectTransform>();
        // A child without a rect transform arrives here as null and is dropped by this test.
        if (LayoutUtility::TakesPartInLayout(rt)) out.push_back(rt);
    }
    return out;
}

// The alignment value is read as a cell of a 3 by 3 table, column first. Value 5 gives 1 across (5
// % 3 = 2) and 0.5 down (5 / 3 = 1).
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Where a block of the given size starts, measured from the left or top edge. With 200 available,
// padding of 10 on both sides, a block of 100 and alignment 0.5, the surplus is 80 and the start
// is 50. A block too large gives a negative surplus, which pulls the start back unless the
// alignment is 0.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = RectTransform::Of(gameObject())->rect().size()[axis];
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    Vector2 size2 = child->sizeDelta();
    size2[axis] = size;
    child->SetSizeDelta(size2);
    // The size has to be stored first, because the overload called here reads it back to place the
    // pivot.
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    // Both anchors go to the parent's top left corner, so that the size delta is the child's size
    // and positions count from that corner.
    if (child->anchorMin() != Vector2{0, 1} || child->anchorMax() != Vector2{0, 1})
        child->SetAnchors({0, 1}, {0, 1});
    const float size = child->sizeDelta()[axis];
    const float pivot = child->pivot()[axis];
    Vector2 p = child->anchoredPosition();
    // The position is that of the pivot, and y points up while layout runs down. At pos 10 with
    // size 40 and pivot 0.5, x becomes 30 and y becomes -30.
    p[axis] = axis == 0 ? pos + size * pivot : -pos - size * (1.0f - pivot);
    // An unchanged position is not written again.
    if (p != child->anchoredPosition()) child->SetAnchoredPosition(p);
}

void LayoutGroup::SetLayoutInput(int axis, float min, float preferred, float flexible) {
    m_Min[axis] = min;
    m_Preferred[axis] = preferred;
    m_Flexible[axis] = flexible;
}

// ---- rows and columns ----

void HorizontalOrVerticalLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("spacing", spacing);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
    v.Field("reverseArrangement", reverseArrangement);
}

// A child whose size is not controlled reports its current size as both minimum and preferred.
// Force-expand still gives it a flexible share of at least 1, so its cell may grow while the child
// keeps its size.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (!control) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand) flexible = Mathf::Max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    // True when measuring across the direction of the arrangement: the height of a row or the
    // width of a column. There the largest child decides, while along the direction the children
    // add up.
    const bool alongOtherAxis = isVertical() != (axis == 1);
    for (RectTransform* child : m_Children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = Mathf::Max(min + pad, totalMin);
            totalPreferred = Mathf::Max(preferred + pad, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after each child, so the last one is taken off. Children of 50 and 70
    // with spacing 5 and total padding 10 give 10 + 55 + 75 - 5 = 135.
    if (!alongOtherAxis && !m_Children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetLayoutInput(axis, totalMin, Mathf::Max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput() {
    // Both axes and the later SetLayout work from this one list, so they agree on which children
    // take part.
    m_Children = CollectChildren();
    CalcAlongAxis(0);
    CalcAlongAxis(1);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const float size = RectTransform::Of(gameObject())->rect().size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical() != (axis == 1);
    const float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    const size_t n = m_Children.size();
    if (alongOtherAxis) {
        for (RectTransform* child : m_Children) {
            float min, preferred, flexible;
            ChildSizes(child, axis, min, preferred, flexible);
            // Across the arrangement each child is sized by itself. With 80 inside the padding, a
            // minimum of 20 and a preferred size of 50, it gets 50, or the full 80 if it is
            // flexible.
            float required = Mathf::Clamp(inner, min, flexible > 0 ? size : preferred);
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // An uncontrolled child keeps its size and is aligned within the space worked out
                // for it.
                float inCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + inCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0;
    const float surplus = size - m_Preferred[axis];
    // Room beyond the preferred total either goes to the flexible children or, if there are none,
    // moves the whole block by the alignment. A surplus of 60 over shares of 1 and 2 hands out 20
    // and 40. The stored total includes the padding, which StartOffset adds again, so it is
    // subtracted first.
    if (surplus > 0) {
        if (m_Flexible[axis] == 0)
            pos = StartOffset(axis,
                              m_Preferred[axis] - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexibleMultiplier = surplus / m_Flexible[axis];
    }
    float minMaxLerp = 0;
    // Between the minimum and preferred totals all children grow by the same fraction: a size of
    // 150 between 100 and 200 puts each halfway. Below the minimum the fraction stays 0 and the
    // children overflow. Equal totals are skipped to avoid dividing by zero.
    if (m_Min[axis] != m_Preferred[axis])
        minMaxLerp = Mathf::Clamp01((size - m_Min[axis]) / (m_Preferred[axis] - m_Min[axis]));
    for (size_t k = 0; k < n; ++k) {
        // Reversing changes which child takes each place; positions still run from the left or
        // top.
        RectTransform* child = m_Children[reverseArrangement ? n - 1 - k : k];
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float inCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + inCell);
        }
        // Advances by the cell rather than the child's own size, so an uncontrolled child still
        // occupies the space reserved for it.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    SetChildrenAlongAxis(0);
    SetChildrenAlongAxis(1);
}

// ---- grid ----

void GridLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("startCorner", startCorner);
    v.Field("startAxis", startAxis);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("constraint", constraint);
    v.Field("constraintCount", constraintCount);
}

void GridLayoutGroup::CalculateLayoutInput() {
    m_Children = CollectChildren();
    const int n = static_cast<int>(m_Children.size());
    // A constraint count of zero or less is treated as 1, which keeps the divisions below valid.
    const int count = Mathf::Max(1, constraintCount);
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
        // Division rounded up: 7 children in 3 rows need 3 columns.
        minColumns = preferredColumns = (n + count - 1) / count;
    } else {
        // Without a constraint the preferred shape is roughly square, so 10 children ask for 4
        // columns, while the minimum stays at one.
        preferredColumns = Mathf::CeilToInt(std::sqrt(static_cast<float>(n)));
    }
    // One gap fewer than there are cells: 3 cells of 100 with gaps of 10 span 320.
    auto span = [](int cells, float cell, float gap) {
        return cells > 0 ? (cell + gap) * static_cast<float>(cells) - gap : 0.0f;
    };
    SetLayoutInput(0, padding.horizontal() + span(minColumns, cellSize.x, spacing.x),
                   padding.horizontal() + span(Mathf::Max(1, preferredColumns), cellSize.x, spacing.x), -1);
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
        rows = (n + count - 1) / count;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
    } else {
        // The number of rows follows from the width the rect has at this moment. One gap is added
        // because the last cell needs none after it: 320 wide with cells of 100 and gaps of 10
        // gives 330 / 110 = 3 per row. The extra 0.001 keeps rounding errors from losing a cell
        // that fits exactly.
        float width = RectTransform::Of(gameObject())->rect().width;
        int perRow = Mathf::Max(1, Mathf::FloorToInt((width - padding.horizontal() + spacing.x + 0.001f) /
                                                     (cellSize.x + spacing.x)));
        rows = (n + perRow - 1) / perRow;
    }
    float h = padding.vertical() + span(rows, cellSize.y, spacing.y);
    SetLayoutInput(1, h, h, -1);
}

void GridLayoutGroup::SetLayout() {
    const int n = static_cast<int>(m_Children.size());
    // With no children the upper bounds of the clamps below would fall under 1.
    if (n == 0) return;
    const Rect r = RectTransform::Of(gameObject())->rect();
    int cellsX = 1, cellsY = 1;
    const int count = Mathf::Max(1, constraintCount);
    auto fit = [](float space, float cell, float gap) {
        if (cell + gap <= 0) return INT_MAX;
        return Mathf::Max(1, Mathf::FloorToInt((space + gap + 0.001f) / (cell + gap)));
    };
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        cellsY = (n + cellsX - 1) / cellsX;
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        cellsX = (n + cellsY - 1) / cellsY;
    } else {
        cellsX = fit(r.width - padding.horizontal(), cellSize.x, spacing.x);
        cellsY = fit(r.height - padding.vertical(), cellSize.y, spacing.y);
    }
    // The corner value holds two choices: an odd value starts from the right, and 2 or more starts
    // from the bottom.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    // perMain is how many cells are filled before wrapping, while actualX and actualY are the
    // cells really used. Two children in a grid of 3 fixed columns, filled horizontally, use 2 by
    // 1, so alignment centres two cells and not three.
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMain = cellsX;
        actualX = Mathf::Clamp(cellsX, 1, n);
        actualY = Mathf::Clamp(cellsY, 1, (n + perMain - 1) / perMain);
    } else {
        perMain = cellsY;
        actualY = Mathf::Clamp(cellsY, 1, n);
        actualX = Mathf::Clamp(cellsX, 1, (n + perMain - 1) / perMain);
    }
    Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                     static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        // With 3 cells per line, child 4 lands in column 1 of row 1; filling vertically swaps the
        // two roles.
        int px = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
        int py = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
        // Mirroring stays within the used cells: with 3 columns in use, column 0 becomes column 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        RectTransform* child = m_Children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(px), cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(py), cellSize.y);
    }
}

// ---- fitter and passes ----

void ContentSizeFitter::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("horizontalFit", horizontalFit);
    v.Field("verticalFit", verticalFit);
}

void ContentSizeFitter::Apply() {
    RectTransform* rt = RectTransform::Of(gameObject());
    const FitMode modes[2] = {horizontalFit, verticalFit};
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        float size = modes[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                     : LayoutUtility::GetPreferredSize(rt, axis);
        // A rect that already has the wanted size is left untouched.
        if (rt->rect().size()[axis] != size) rt->SetSizeWithCurrentAnchors(axis, size);
    }
}

namespace {
// Every group and fitter alive. Most frames of a game have none active, and a pass that would
// find none need not walk the rects to learn it.
std::vector<const Behaviour*>& Participants() {
    static auto* all = new std::vector<const Behaviour*>();  // outlives every component
    return *all;
}

// Called from the destructors, so the list holds no pointer to a destroyed component.
void StopParticipating(const Behaviour* b) {
    auto& all = Participants();
    all.erase(std::remove(all.begin(), all.end(), b), all.end());
}

bool AnyParticipating() {
    for (const Behaviour* b : Participants())
        if (b->isActiveAndEnabled()) return true;
    return false;
}

// Lists parents before their children, the order both passes of the rebuild rely on. A child that
// is inactive or has no rect transform ends the descent, so nothing below it is laid out.
void Collect(RectTransform* rt, std::vector<RectTransform*>& out) {
    if (!rt || !rt->gameObject()->activeInHierarchy()) return;
    out.push_back(rt);
    for (Transform* c : rt->transform()->children())
        Collect(c->gameObject()->GetComponent<RectTransform>(), out);
}
}  // namespace

// Registration happens at construction, so disabled groups are listed too; AnyParticipating checks
// whether they are active.
LayoutGroup::LayoutGroup() {
    Participants().push_back(this);
}

LayoutGroup::~LayoutGroup() {
    StopParticipating(this);
}

ContentSizeFitter::ContentSizeFitter() {
    Participants().push_back(this);
}

ContentSizeFitter::~ContentSizeFitter() {
    StopParticipating(this);
}

void LayoutRebuilder::RebuildBelow(RectTransform* root) {
    if (!AnyParticipating()) return;
    std::vector<RectTransform*> all;
    Collect(root, all);
    // One look at each object's components for the whole pass.
    struct Node {
        RectTransform* rt;
        std::vector<LayoutGroup*> groups;
        ContentSizeFitter* fitter = nullptr;
    };
    std::vector<Node> nodes;
    for (RectTransform* rt : all) {
        Node n{rt, {}, nullptr};
        for (const auto& c : rt->gameObject()->components()) {
            // An object may contribute several groups, but of several active fitters the last one
            // found is kept.
            if (auto* g = ComponentCast<LayoutGroup>(c.get()); g && g->isActiveAndEnabled())
                n.groups.push_back(g);
            else if (auto* f = ComponentCast<ContentSizeFitter>(c.get()); f && f->isActiveAndEnabled())
                n.fitter = f;
        }
        if (!n.groups.empty() || n.fitter) nodes.push_back(std::move(n));
    }
    if (nodes.empty()) return;
    LayoutUtility::ElementCache cache;
    LayoutUtility::SetCacheInternal(&cache);
    // Walking the list backwards reaches children before their parents, whose totals are built
    // from what the children answer.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (LayoutGroup* g : it->groups) g->CalculateLayoutInput();
    // Parents come first here, because placing a child may change its size, and the child's own
    // layout must start from that size. For the same reason the fitter runs before the groups on
    // its object.
    for (Node& n : nodes) {
        if (n.fitter) n.fitter->Apply();
        for (LayoutGroup* g : n.groups) g->SetLayout();
    }
    // The cache is a local variable, so the shared pointer to it is cleared before it goes out of
    // scope.
    LayoutUtility::SetCacheInternal(nullptr);
}

}  // namespace engine
