/*
 * Finds or adds the widget cache on first use and keeps it, so later calls share one store.
 */
#include "screens/BattleWidgetInfoController.h"

namespace game {

WidgetCache* BattleWidgetInfoController::widgetCache() {
    if (!m_WidgetCache) {
        m_WidgetCache = GetComponent<WidgetCache>();
        if (!m_WidgetCache) m_WidgetCache = gameObject()->AddComponent<WidgetCache>();
    }
    return m_WidgetCache.get();
}

}  // namespace game
