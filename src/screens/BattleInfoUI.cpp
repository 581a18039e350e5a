/*
 * Places the label anew on each update from the reference's current position, and leaves it where
 * it was once the reference or the function is missing.
 */
#include "screens/BattleInfoUI.h"

namespace game {

void BattleInfoUI::Init(engine::Transform* refer, WorldToUIPosFunc worldToUIPosFunc, engine::Vector3 offset) {
    m_Reference = refer;
    m_WorldToUIPosFunc = std::move(worldToUIPosFunc);
    m_Offset = offset;
}

void BattleInfoUI::Update() {
    engine::Transform* refer = m_Reference.get();
    if (!m_WorldToUIPosFunc || !refer) return;
    transform()->SetPosition(m_WorldToUIPosFunc(refer->TransformPoint(m_Offset), {}));
}

}  // namespace game
