#pragma once
// The tap button shown instead of the touch pad in boss mode: a short press attacks, a press
// held for stayJudgeTime or longer does nothing.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class BattleAttackBtn : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
    LS_COMPONENT(BattleAttackBtn, engine::Behaviour)
public:
    // The longest press (real seconds) that still counts as a tap.
    float stayJudgeTime = 0.15f;
    // Called a frame's time after a tap.
    std::function<void()> onClick;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    // The delayed call of onClick (invoked by name).
    void DoClick();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    float m_ButtonDownTime = 0;
};

}  // namespace game
