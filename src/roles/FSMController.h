#pragma once
// A sign-driven state machine: states register themselves on construction, transitions fire
// on a condition polled every frame or on a one-shot sign posted by game code. Plain objects,
// updated by their owner once a frame on the main thread.
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

class FSMState;
class FSMTransition;

class FSMController {
public:
    // No sign pending.
    static constexpr int SignNone = -1;

    FSMController() = default;
    virtual ~FSMController();
    FSMController(const FSMController&) = delete;
    FSMController& operator=(const FSMController&) = delete;

    // Every registered state, in registration order.
    const std::vector<FSMState*>& allStates() const { return m_AllStates; }
    // The current state; null until the first update.
    FSMState* curState() const { return m_CurState; }
    // The pending sign: 0 in a new machine, SignNone once a sign has been consumed.
    int sign() const { return m_Sign; }
    // The state entered on the first update; null means the first registered state.
    FSMState* defaultState() const { return m_DefaultState; }

    // Sets the state entered on the first update.
    void SetDefaultState(FSMState* state) { m_DefaultState = state; }
    // Appends a state to the list (the state constructor does it; no duplicate check).
    void AddState(FSMState* state) { m_AllStates.push_back(state); }
    // Posts a sign; it stays pending until a sign transition consumes it. `logName` is unused.
    void InputSign(int sign, std::string_view logName = {});
    // Drops the pending sign.
    void ResetSign() { m_Sign = SignNone; }
    // One frame: _Update then _LateUpdate, with the frame's scaled delta time.
    void Update(float deltaTime);
    // The only way states change: exit the current one, enter the target, tell OnStateChange.
    // A null target or one that is not registered is logged and ignored.
    void SetCurState(FSMState* targetState);
    // Drops the references to the states (the owned objects stay until the machine goes).
    void Delete();

    // Keeps a state or transition alive as long as the machine; answers the raw pointer.
    //   auto* idle = fsm.Own(std::make_unique<MyIdle>(&fsm));
    template <class T>
    T* Own(std::unique_ptr<T> object) {
        T* raw = object.get();
        if constexpr (std::is_base_of_v<FSMState, T>)
            m_OwnedStates.push_back(std::move(object));
        else
            m_OwnedTransitions.push_back(std::move(object));
        return raw;
    }

protected:
    // The generic step: enter the default state, update the current one, then its sign and
    // condition transitions.
    virtual void _Update(float deltaTime);
    // After _Update, every frame.
    virtual void _LateUpdate(float deltaTime) { (void)deltaTime; }
    // After every state change.
    virtual void OnStateChange(FSMState* preState, FSMState* curAction) {
        (void)preState;
        (void)curAction;
    }
    // Moves to the transition's target unless it is already current.
    void Follow(const FSMTransition* transition);

    std::vector<FSMState*> m_AllStates;
    FSMState* m_CurState = nullptr;
    FSMState* m_DefaultState = nullptr;
    int m_Sign = 0;

private:
    std::vector<std::unique_ptr<FSMState>> m_OwnedStates;
    std::vector<std::unique_ptr<FSMTransition>> m_OwnedTransitions;
};

}  // namespace game
