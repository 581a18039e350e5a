#pragma once
// Layout sizes: what a layout group asks of each child (minimum, preferred, and the share of
// spare room it takes), and the component that overrides them per object.
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

// Implemented by layout groups, LayoutElement and content widgets (images, texts).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // -1: no opinion. axis 0 is the width, 1 the height.
    virtual float minSize(int axis) const = 0;
    virtual float preferredSize(int axis) const = 0;
    virtual float flexibleSize(int axis) const = 0;
    // Higher wins where several components of one object give a value.
    virtual int layoutPriority() const { return 0; }
};

class LayoutElement final : public Behaviour, public ILayoutElement {
    LS_COMPONENT(LayoutElement, Behaviour)
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    void VisitFields(FieldVisitor& v) override;
    float minSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float preferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
    float flexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
    int layoutPriority() const override { return 1; }
};

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rt, int axis);
    // Never below the minimum.
    static float GetPreferredSize(const RectTransform* rt, int axis);
    static float GetFlexibleSize(const RectTransform* rt, int axis);
    // Children a layout group arranges: active, with a rect transform, not ignoring layout.
    static bool TakesPartInLayout(const RectTransform* rt);

    // While a rebuild runs, each object's layout elements are found once, not per query.
    struct Element {
        ILayoutElement* element;
        const Behaviour* behaviour;  // the component implementing it
    };
    struct ElementCache {
        std::unordered_map<const RectTransform*, std::vector<Element>> elements;
    };
    static void SetCacheInternal(ElementCache* cache);
};

}  // namespace engine
