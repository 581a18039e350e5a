#include "blade/gallery/BladeGalleryDriver.h"

#include "battle/MBattleController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace game {

void BladeGalleryDriver::Update() {
    if (!m_Battle) m_Battle = GetComponentInChildren<MBattleController>();
    MBattleController* battle = m_Battle.get();
    if (!battle) return;
    if (!battle->GameStarted()) battle->GameStart();
    const engine::Vector3 p = engine::Input::mousePosition();
    if (engine::Input::GetMouseButton(0)) {
        m_Held = true;
        battle->OptPlayerTouch({p.x, p.y});
    } else if (m_Held) {
        m_Held = false;
        battle->OptPlayerStop({p.x, p.y});
    }
}

}  // namespace game
