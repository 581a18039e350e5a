#pragma once
// An edge of a state machine. The base class never fires; subclasses answer Meet (a condition
// polled every frame) or MeetSign (a posted sign).
namespace game {

class FSMController;
class FSMState;

class FSMTransition {
public:
    // Both ends; the controller is the source's, or the target's when there is no source.
    // Without either end the error "fromState == null && toState == null" is logged.
    FSMTransition(FSMState* fromState, FSMState* toState);
    explicit FSMTransition(FSMState* toState) : FSMTransition(nullptr, toState) {}
    virtual ~FSMTransition() = default;
    FSMTransition(const FSMTransition&) = delete;
    FSMTransition& operator=(const FSMTransition&) = delete;

    // The state this transition leads to.
    virtual FSMState* toState() const { return m_ToState; }
    // Whether the condition holds this frame.
    virtual bool Meet() { return false; }
    // Whether the pending sign fires this transition.
    virtual bool MeetSign(int sign) {
        (void)sign;
        return false;
    }

    // The state it was last added to (AddTransition sets it).
    FSMState* fromState() const { return m_FromState; }
    void SetFromState(FSMState* state) { m_FromState = state; }
    // The controller of its ends; null when it has none.
    FSMController* controller() const { return m_Controller; }

protected:
    FSMState* m_FromState = nullptr;
    FSMState* m_ToState = nullptr;
    FSMController* m_Controller = nullptr;
};

}  // namespace game
