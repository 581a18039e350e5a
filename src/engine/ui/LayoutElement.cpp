/*
 * Answers layout queries for a rect by asking the components on its object that implement the
 * layout interface and merging their values by priority. While a cache is installed, the component
 * list of each rect is gathered on first use and reused; otherwise it is gathered anew for each
 * query.
 */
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

// Borrowed, not owned: whoever installs a cache must set this back to null before the cache goes
// away.
LayoutUtility::ElementCache* g_Cache = nullptr;

// Whether a component class implements the interface is asked of dynamic_cast once per
// class; most components of a UI tree do not, and are passed over with one look-up.
void AddElements(const RectTransform* rt, std::vector<LayoutUtility::Element>& out) {
    static std::unordered_map<const ComponentType*, bool> implements;
    for (const auto& c : rt->gameObject()->components()) {
        auto [it, added] = implements.try_emplace(&c->componentType(), false);
        if (added) it->second = dynamic_cast<ILayoutElement*>(c.get()) != nullptr;
        if (!it->second) continue;
        // The behaviour is null for an element that is not a Behaviour, and Query then counts it
        // as enabled.
        out.push_back({dynamic_cast<ILayoutElement*>(c.get()), ComponentCast<Behaviour>(c.get())});
    }
}

// The result refers either to the cache or to the caller's scratch list, so scratch must outlive
// its use. A cached list is not refreshed when components are added or removed during the pass.
const std::vector<LayoutUtility::Element>& ElementsOf(const RectTransform* rt,
                                                      std::vector<LayoutUtility::Element>& scratch) {
    if (g_Cache) {
        auto [it, added] = g_Cache->elements.try_emplace(rt);
        if (added) AddElements(rt, it->second);
        return it->second;
    }
    scratch.clear();
    AddElements(rt, scratch);
    return scratch;
}

// Negative values count as no opinion, a higher priority replaces the value, and equal priorities
// keep the larger one. If an image says 40 at priority 0 and a LayoutElement says 30 at priority
// 1, the answer is 30; if the LayoutElement says -1, it stays 40. With no opinion at all the
// result is 0.
template <class Get>
float Query(const RectTransform* rt, Get get) {
    float value = 0;
    int priority = -1000000;
    std::vector<LayoutUtility::Element> scratch;
    for (const LayoutUtility::Element& entry : ElementsOf(rt, scratch)) {
        // Checked per query rather than cached, so a component disabled in mid-pass drops out.
        if (entry.behaviour && !entry.behaviour->isActiveAndEnabled()) continue;
        ILayoutElement* e = entry.element;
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
    // A preferred size of 20 with a minimum of 50 gives 50.
    return Mathf::Max(pref, GetMinSize(rt, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    return Query(rt, [axis](const ILayoutElement& e) { return e.flexibleSize(axis); });
}

bool LayoutUtility::TakesPartInLayout(const RectTransform* rt) {
    // Null is accepted, so callers can pass the result of a failed component look-up straight in.
    if (!rt || !rt->gameObject()->activeInHierarchy()) return false;
    auto* le = rt->gameObject()->GetComponent<LayoutElement>();
    return !(le && le->enabled() && le->ignoreLayout);
}

}  // namespace engine
