#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vantu
{

/// A small state machine driven by its owner: string-named states with enter, exit and update
/// actions, ordered condition-guarded transitions and integer messages. "AnyState" only receives
/// messages, before the current state; its transitions and update action are never evaluated.
class FSM
{
public:
    class State;
    using StateAction = std::function<void(State&)>;

    /// An outgoing edge: taken when its condition holds for (current, target).
    struct Transition
    {
        std::string toStateName;
        /// Receives a null target when no state of that name is registered.
        std::function<bool(State* from, State* to)> condition = [](State*, State*) { return false; };
        /// Free for the owner; the machine never calls it.
        std::function<bool(int)> processEvent = [](int) { return false; };
    };

    class State
    {
    public:
        State(std::string name, FSM* fsm) : name(std::move(name)), fsm(fsm) {}

        /// Appends a transition and answers this state, so calls can be chained.
        State& AddTransition(Transition newTrans);

        std::string name;
        StateAction onEnter = [](State&) {};
        StateAction onExit = [](State&) {};
        StateAction onUpdate = [](State&) {};
        std::function<void(int)> handleMessage = [](int) {};
        std::vector<Transition> transitions;
        /// Free for the owner.
        std::any data;
        FSM* fsm;
    };

    /// A machine whose current state is a do-nothing placeholder "Null".
    FSM();
    // States point back at their machine.
    FSM(const FSM&) = delete;
    FSM& operator=(const FSM&) = delete;

    /// Replaces the allowed-name list.
    void SetStates(std::vector<std::string> stateNamessValue) { m_stateNames = std::move(stateNamessValue); }
    /// Appends one allowed name.
    void AddStates(std::string statesNameValue) { m_stateNames.push_back(std::move(statesNameValue)); }
    /// Whether the name is in the allowed list.
    bool HasState(std::string_view nameValue) const;

    /// Creates and registers a state (empty actions become do-nothing); throws std::invalid_argument
    /// when a state of that name is already registered.
    std::shared_ptr<State> CreateState(const std::string& nameValue, StateAction onEnterValue = {},
                                       StateAction onExitValue = {}, StateAction onUpdateValue = {});
    /// Registers an existing state under its name; throws std::invalid_argument on a taken name.
    void AddState(std::shared_ptr<State> stateValue);
    /// The registered state of that name, or null.
    std::shared_ptr<State> GetState(std::string_view nameValue) const;

    /// Remembers the owner (log context; may be destroyed later), then enters the first state.
    void Start(std::shared_ptr<State> startState, engine::GameObject* owner);
    /// Exits the current state and enters the new one, also when it is the same; null is logged as an error.
    void SetCurrentState(std::shared_ptr<State> newCurrentState);
    /// The current state's update, then at most one transition of the state current after it.
    void Update();
    /// Hands the message to "AnyState" first, then to the current state.
    void SendMessage(int eventId);

    /// Whether the state is the current one (same object).
    bool IsCurrent(const State* state) const { return state != nullptr && state == m_currentState.get(); }
    /// The current state's name; empty without a current state.
    std::string CurrentStateName() const { return m_currentState ? m_currentState->name : std::string(); }
    /// The name seen at the end of the last Update, for inspection.
    const std::string& CurStateName() const { return m_curStateName; }

    const std::shared_ptr<State>& AnyState() const { return m_anyState; }
    void SetAnyState(std::shared_ptr<State> anyState) { m_anyState = std::move(anyState); }

    bool LogEnterEnabled() const { return m_logEnterEnabled; }
    void SetLogEnterEnabled(bool enabled) { m_logEnterEnabled = enabled; }
    bool LogExitEnabled() const { return m_logExitEnabled; }
    void SetLogExitEnabled(bool enabled) { m_logExitEnabled = enabled; }
    bool TrackStateHistory() const { return m_trackStateHistory; }
    void SetTrackStateHistory(bool track) { m_trackStateHistory = track; }
    /// Names of entered states in order, while tracking is on.
    const std::vector<std::string>& StateHistory() const { return m_stateHistory; }

private:
    std::string OwnerName() const;

    bool m_logEnterEnabled = true;
    bool m_logExitEnabled = true;
    bool m_trackStateHistory = false;
    std::string m_curStateName;
    std::vector<std::string> m_stateNames;
    std::map<std::string, std::shared_ptr<State>, std::less<>> m_stateDictonary;
    std::shared_ptr<State> m_currentState;
    std::shared_ptr<State> m_anyState;
    engine::Ref<engine::GameObject> m_ownerGameObject;
    std::vector<std::string> m_stateHistory;
};

} // namespace Vantu
