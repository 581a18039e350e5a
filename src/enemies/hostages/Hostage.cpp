/*
 * Sways a waiting hostage and lets its state machine decide whether it is freed or dead. Start
 * records the resting height and the time of the first swing, then builds the machine; Update
 * moves the transform from those two values. Being rescued is no separate flag but the machine's
 * current state, so the sway stops as soon as the win state is entered.
 */
#include "enemies/hostages/Hostage.h"

#include "base/ResourceManager.h"
#include "battle/MBattleController.h"
#include "blade/BladeContact.h"
#include "enemies/hostages/ActionStateHostageDie.h"
#include "enemies/hostages/ActionStateHostageWin.h"
#include "enemies/hostages/HostageEffects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"
#include "roles/ActionStateIdle.h"
#include "roles/ActionStateType.h"
#include "roles/Any2DieTransition.h"
#include "roles/AnyState.h"
#include "roles/PlayerActionFSM.h"
#include "roles/SignTransition.h"

namespace game {

// Null when the battle controller is of another type, so callers must check the result.
MBattleController* Hostage::mBattleControler() {
    return dynamic_cast<MBattleController*>(battleController());
}

bool Hostage::rescued() const {
    ActionState* a = curAction();
    return a && a->stateId() == ActionStateType::win;
}

// Only gives the sign: InitActionFSM hangs the matching transition on idle alone.
void Hostage::OnBeRescue() {
    InputActionSign(ActionStateType::win);
}

// The machine owns its states and transitions, so the raw pointers used for wiring stay valid
// after the unique_ptr is returned.
std::unique_ptr<PlayerActionFSM> Hostage::InitActionFSM(BattleController* battleController,
                                                        Hostage* hostage) {
    auto fsm = std::make_unique<PlayerActionFSM>(battleController, hostage);
    PlayerActionFSM* m = fsm.get();
    auto* idle = m->Own(std::make_unique<ActionStateIdle>(m));
    auto* win = m->Own(std::make_unique<ActionStateHostageWin>(m));
    auto* die = m->Own(std::make_unique<ActionStateHostageDie>(m));
    m->anyState()->AddTransition(m->Own(std::make_unique<Any2DieTransition>(die)));
    idle->AddTransition(m->Own(std::make_unique<SignTransition>(ActionStateType::win, win)));
    idle->AddTransition(m->Own(std::make_unique<Any2DieTransition>(die)));
    m->SetDefaultState(idle);
    return fsm;
}

void Hostage::Start() {
    m_InitPosY = transform()->position().y;
    m_LastTurnTime = engine::Time::time();
    SetPlayerActionFSM(InitActionFSM(battleController(), this));
}

void Hostage::Update() {
    RoleEntity::Update();
    if (moveHorSpeed <= 0 || rescued() || dead()) return;
    const float now = engine::Time::time();
    engine::Vector3 pos = transform()->position();
    pos.x += (m_moveHorLeft ? -1.0f : 1.0f) * moveHorSpeed * engine::Time::deltaTime();
    // With an interval of 2, half a second after a turn gives phase 0.25. An interval of 0 would
    // divide by zero, hence the fixed phase.
    const float phase = moveHorInterval > 0 ? (now - m_LastTurnTime) / moveHorInterval : 0.0f;
    // Measured from the recorded height rather than added to the current one, so the bob cannot
    // drift.
    pos.y = m_InitPosY + moveYDis * moveHorYCurve.Evaluate(phase);
    transform()->SetPosition(pos);
    if (now - m_LastTurnTime > moveHorInterval) {
        m_moveHorLeft = !m_moveHorLeft;
        m_LastTurnTime = now;
    }
}

void Hostage::OnTriggerEnter(engine::Collider* other) {
    // A freed hostage is still hurt by a stroke through it: the player must keep clear.
    if (!PlayerBladeOf(other)) return;
    ReceiveDeadlyDamage();
    SpawnCutFX(transform()->position() + engine::Vector3{0, 0, -0.2f});
}

void Hostage::VisitFields(engine::FieldVisitor& v) {
    RoleEntity::VisitFields(v);
    v.Field("moveHorInterval", moveHorInterval);
    v.Field("moveHorSpeed", moveHorSpeed);
    v.Field("moveYDis", moveYDis);
    v.Field("moveHorYCurve", moveHorYCurve);
    // Shown in scene dumps; the state machine decides it, so a value read back is dropped.
    bool isRescued = rescued();
    v.Field("rescued", isRescued);
}

}  // namespace game
