/*
 * Shows tips made from one template, with one cached object per tip id. ShowTips() first looks for
 * a showing tip that outranks the request, then hides the others and shows the requested one.
 * HideTips() only hides a tip and leaves its entry in the cache for the next request.
 */
#include "screens/BattleTipsCtrl.h"

#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "ui/ToastTips.h"

namespace game {

void BattleTipsCtrl::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("battleTipsPref", battleTipsPref);
}

void BattleTipsCtrl::Start() {
    if (engine::GameObject* pref = battleTipsPref.get()) pref->SetActive(false);
}

WidgetCache* BattleTipsCtrl::widgetCache() {
    if (!m_WidgetCache) {
        m_WidgetCache = GetComponent<WidgetCache>();
        if (!m_WidgetCache) m_WidgetCache = gameObject()->AddComponent<WidgetCache>();
    }
    return m_WidgetCache.get();
}

namespace {
ToastTips* TipOf(const engine::Ref<engine::GameObject>& go) {
    // An object waiting to be destroyed can still pass the null test, so it is ruled out
    // separately.
    if (!go || go->IsDestroyPending()) return nullptr;
    return go->GetComponent<ToastTips>();
}
}  // namespace

ToastTips* BattleTipsCtrl::ShowTips(const std::string& tipsId, int priority, const std::string& content) {
    WidgetCache* cache = widgetCache();
    engine::GameObject* pref = battleTipsPref.get();
    if (!cache || !pref) return nullptr;
    auto& dict = cache->GetDict<ToastTips>();
    // The refusal is settled before anything is hidden; in a single loop, some tips could already
    // be hidden when a higher one turns the request down. An equal priority does not refuse: a
    // showing tip of 2 blocks a request of 1 but gives way to 2 or 3.
    for (auto& [id, go] : dict) {
        if (id == tipsId) continue;
        ToastTips* other = TipOf(go);
        if (other && other->isShowing() && other->Priority > priority) return nullptr;
    }
    for (auto& [id, go] : dict) {
        if (id == tipsId) continue;
        ToastTips* other = TipOf(go);
        if (other && other->isShowing()) other->Hide();
    }
    bool created = false;
    engine::GameObject* go = cache->GetCache<ToastTips>(pref, tipsId, created);
    if (!go) return nullptr;
    go->transform()->SetParent(transform(), false);
    go->transform()->SetLocalPosition({0, 0, 0});
    ToastTips* tip = go->GetComponent<ToastTips>();
    if (!tip) return nullptr;
    if (!tip->isShowing()) {
        go->SetActive(true);
        tip->Show();
        tip->Priority = priority;
        tip->SetContent(content);
    }
    return tip;
}

void BattleTipsCtrl::HideTips(const std::string& tipsId) {
    WidgetCache* cache = widgetCache();
    if (!cache) return;
    auto& dict = cache->GetDict<ToastTips>();
    auto it = dict.find(tipsId);
    // Only existing entries are searched, so hiding an unknown id creates no tip.
    if (it == dict.end()) return;
    if (ToastTips* tip = TipOf(it->second); tip && tip->isShowing()) tip->Hide();
}

}  // namespace game
