#pragma once
// At most one battle tip at a time: a tip gives way only to one of higher priority.
#include <string>

#include "engine/core/GameObject.h"
#include "ui/WidgetCache.h"

namespace game {

class ToastTips;

class BattleTipsCtrl : public engine::Behaviour {
    LS_COMPONENT(BattleTipsCtrl, engine::Behaviour)

    engine::Ref<engine::GameObject> battleTipsPref;

    WidgetCache* widgetCache();

    // The tip `tipsId`, or null when another showing tip has a strictly higher priority. A tip
    // already showing keeps its priority and content.
    ToastTips* ShowTips(const std::string& tipsId, int priority, const std::string& content);
    void HideTips(const std::string& tipsId);

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    engine::Ref<WidgetCache> m_WidgetCache;
};

}  // namespace game
