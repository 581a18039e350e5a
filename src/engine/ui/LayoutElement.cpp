#include "engine/ui/LayoutElement.h"

#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutElement::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("ignoreLayout", ignoreLayout);
    v.Field("minWidth", minWidth);
    v.Field("minHeight", minHeight);
    v.Field("preferredWidth", preferredWidth);
    v.Field("preferredHeight", preferredHeight);
    v.Field("flexibleWidth", flexibleWidth);
    v.Field("flexibleHeight", flexibleHeight);
}

namespace {

LayoutUtility::ElementCache* g_Cache = nullptr;

const std::vector<ILayoutElement*>& ElementsOf(const RectTransform* rt,
                                               std::vector<ILayoutElement*>& scratch) {
    if (g_Cache) {
        auto [it, added] = g_Cache->elements.try_emplace(rt);
        if (added)
            for (const auto& c : rt->gameObject()->components())
                if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) it->second.push_back(e);
        return it->second;
    }
    scratch.clear();
    for (const auto& c : rt->gameObject()->components())
        if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) scratch.push_back(e);
    return scratch;
}

template <class Get>
float Query(const RectTransform* rt, Get get) {
    float value = 0;
    int priority = -1000000;
    std::vector<ILayoutElement*> scratch;
    for (ILayoutElement* e : ElementsOf(rt, scratch)) {
        auto* b = dynamic_cast<Behaviour*>(e);
        if (b && !b->isActiveAndEnabled()) continue;
        float v = get(*e);
        if (v < 0) continue;
        int p = e->layoutPriority();
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority) {
            value = Mathf::Max(value, v);
        }
    }
    return value;
}

}  // namespace

void LayoutUtility::SetCacheInternal(ElementCache* cache) {
    g_Cache = cache;
}

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    return Query(rt, [axis](const ILayoutElement& e) { return e.minSize(axis); });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    float pref = Query(rt, [axis](const ILayoutElement& e) { return e.preferredSize(axis); });
    return Mathf::Max(pref, GetMinSize(rt, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    return Query(rt, [axis](const ILayoutElement& e) { return e.flexibleSize(axis); });
}

bool LayoutUtility::TakesPartInLayout(const RectTransform* rt) {
    if (!rt || !rt->gameObject()->activeInHierarchy()) return false;
    auto* le = rt->gameObject()->GetComponent<LayoutElement>();
    return !(le && le->enabled() && le->ignoreLayout);
}

}  // namespace engine
