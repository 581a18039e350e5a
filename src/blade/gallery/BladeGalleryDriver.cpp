/*
 * Polls in Update until the battle and the touch pad are both found, then wires the pad's
 * callbacks to the battle. The pad is bound once and looked up again only if its Ref becomes
 * empty.
 */
#include "blade/gallery/BladeGalleryDriver.h"

#include "battle/MBattleController.h"
#include "blade/JoyPad.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"

namespace game {

void BladeGalleryDriver::Update() {
    if (!m_Battle) m_Battle = GetComponentInChildren<MBattleController>();
    MBattleController* battle = m_Battle.get();
    if (!battle) return;
    if (!battle->GameStarted()) battle->GameStart();
    if (m_Pad) return;
    m_Pad = engine::FindObjectOfType<JoyPad>();
    if (JoyPad* pad = m_Pad.get()) {
        // The callbacks hold a Ref and check it on each call, as the pad may outlive the battle.
        engine::Ref<MBattleController> target = battle;
        pad->onMove = [target](engine::Vector2 p) {
            if (MBattleController* b = target.get()) b->OptPlayerTouch(p);
        };
        pad->onStop = [target](engine::Vector2 p) {
            if (MBattleController* b = target.get()) b->OptPlayerStop(p);
        };
    }
}

}  // namespace game
