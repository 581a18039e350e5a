#pragma once
// A frames-per-second label, refreshed every half second.
#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

namespace game {

class UguiFPS : public engine::Behaviour {
    LS_COMPONENT(UguiFPS, engine::Behaviour)

    engine::Ref<engine::Text> m_Text;  // its own when not set
    float m_UpdateTime = 0.5f;

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    float m_CurTime = 0;
    int m_LastFrameCount = 0;
};

}  // namespace game
