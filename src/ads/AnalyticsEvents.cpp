/*
 * Turns moments of the game into analytics calls: battles become progression events keyed by the
 * level number as text, the rest design events.
 */
#include "ads/AnalyticsEvents.h"

#include <string>

#include "packages/analytics/Analytics.h"

namespace game::AnalyticsEvents {

using analytics::Analytics;
using analytics::ProgressionStatus;

void SendStartupMarker() {
    Analytics::Initialize();
    Analytics::AddDesignEvent("Quorix");
}

void SendBattleStart(int level) {
    Analytics::AddProgressionEvent(ProgressionStatus::Start, std::to_string(level));
}

void SendBattleEnd(int level, bool win) {
    Analytics::AddProgressionEvent(win ? ProgressionStatus::Complete : ProgressionStatus::Fail,
                                   std::to_string(level));
}

void SendSkinBought(int skinId) {
    // Skin 7 is reported as Buy_Skin_7, so each skin has its own event name.
    Analytics::AddDesignEvent("Buy_Skin_" + std::to_string(skinId));
}

}  // namespace game::AnalyticsEvents
