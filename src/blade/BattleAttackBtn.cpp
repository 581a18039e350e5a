/*
 * Measures how long the button is held and, for a short press, calls onClick after a small delay.
 */
#include "blade/BattleAttackBtn.h"

#include "base/GameDebug.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

void BattleAttackBtn::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("stayJudgeTime", stayJudgeTime);
}

void BattleAttackBtn::OnPointerDown(engine::PointerEventData&) {
    m_ButtonDownTime = engine::Time::realtimeSinceStartup();
}

void BattleAttackBtn::OnPointerUp(engine::PointerEventData&) {
    // With the default 0.15, a press of 0.10 s attacks and one of exactly 0.15 s does not.
    if (engine::Time::realtimeSinceStartup() - m_ButtonDownTime >= stayJudgeTime) return;
    if (!onClick) {
        GameDebug::LogError("onClick == null");
        return;
    }
    GameDebug::Log("On Pointer up  attack launch");
    Invoke("DoClick", 0.016f);
}

void BattleAttackBtn::DoClick() {
    // Checked again because onClick may be cleared during the delay.
    if (onClick) onClick();
}

}  // namespace game
