#pragma once
// The action machine of one character (player, enemy or hostage). Its any-state is created
// first, so it is always the first registered state; its transitions apply whatever state is
// current. Timing follows the battle clock of the battle controller.
#include <memory>
#include <typeinfo>

#include "engine/core/Object.h"
#include "roles/FSMController.h"
#include "roles/FSMState.h"

namespace game {

class ActionState;
class AnyState;
class BattleController;
class RoleEntity;

class PlayerActionFSM : public FSMController {
public:
    // Creates nothing: no any-state, no role, no clock.
    PlayerActionFSM();
    // Keeps both (the role owns the machine) and creates the any-state.
    PlayerActionFSM(BattleController* battleController, RoleEntity* role);
    ~PlayerActionFSM() override;

    // The pseudo-state whose transitions apply in every state; null from the bare constructor.
    AnyState* anyState() const { return m_AnyState; }
    // The character that owns the machine.
    RoleEntity* role() const { return m_Role; }
    // The source of the battle clock; null when gone.
    BattleController* battleContoller() const;
    // The action state left by a state change in this frame (null if none); cleared at the
    // end of every update.
    ActionState* preAction() const { return m_PreAction; }

    // The first registered state whose run-time class is exactly T (not a subclass), or null.
    template <class T>
    T* GetAction() const {
        for (FSMState* s : m_AllStates)
            if (s && typeid(*s) == typeid(T)) return static_cast<T*>(s);
        return nullptr;
    }

protected:
    // The generic step, then the any-state's sign (or, without a matching sign, condition)
    // transitions. The any-state never consumes the sign.
    void _Update(float deltaTime) override;
    // The current action state's LateUpdate; then the frame's preAction is cleared.
    void _LateUpdate(float deltaTime) override;
    // Remembers the state left; entering a timed action drops the pending sign, so the sign
    // that led into it cannot lead into it again when it ends.
    void OnStateChange(FSMState* preState, FSMState* curAction) override;

private:
    AnyState* m_AnyState = nullptr;
    RoleEntity* m_Role = nullptr;
    engine::Ref<BattleController> m_BattleController;
    ActionState* m_PreAction = nullptr;
};

}  // namespace game
