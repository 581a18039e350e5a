#pragma once
// The moments the game reports to analytics, with the event names and numbers it uses.
namespace game::AnalyticsEvents {

// At start-up, right after the ad manager is set up: initialise the SDK, then "Quorix".
void SendStartupMarker();
// The level number, not the map, so a looped map reports the level the player is on.
void SendBattleStart(int level);
void SendBattleEnd(int level, bool win);
void SendSkinBought(int skinId);

}  // namespace game::AnalyticsEvents
