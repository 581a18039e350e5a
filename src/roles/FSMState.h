#pragma once
// A state of an FSMController: its id, its transitions in priority order, and the enter /
// update / exit hooks (empty here).
#include <vector>

namespace game {

class FSMController;
class FSMTransition;

class FSMState {
public:
    // Registers nothing.
    FSMState() = default;
    // Stores the controller and registers with it.
    explicit FSMState(FSMController* controller);
    virtual ~FSMState() = default;
    FSMState(const FSMState&) = delete;
    FSMState& operator=(const FSMState&) = delete;

    // The state's number (ActionStateType); -1 for the any-state.
    virtual int stateId() const = 0;
    // Called when the state becomes current, with the state that was left (or null).
    virtual void OnEnter(FSMState* preState) { (void)preState; }
    // Once a frame while current, from the frame after it was entered.
    virtual void Update(float deltaTime) { (void)deltaTime; }
    // Called when the state stops being current, with the state that comes next.
    virtual void OnExit(FSMState* nextState) { (void)nextState; }

    // The owning controller.
    FSMController* controller() const { return m_Controller; }
    // The transitions in the order they were added (the priority order).
    const std::vector<FSMTransition*>& transitions() const { return m_Transitions; }

    // Appends a transition and makes this state its source; one without a target is logged
    // ("toState == null") and ignored.
    void AddTransition(FSMTransition* transition);
    // The first transition whose condition holds, or null.
    FSMTransition* CheckTransition() const;
    // The first transition that accepts the sign, or null.
    FSMTransition* CheckSign(int sign) const;

protected:
    FSMController* m_Controller = nullptr;
    std::vector<FSMTransition*> m_Transitions;
};

}  // namespace game
