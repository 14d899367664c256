/*
 * Runs one current state at a time and moves it along named transitions. Names are declared,
 * states are registered under them, Start enters the first one, and the owner then calls Update
 * and SendMessage. Changes of state pass through SetCurrentState, which runs exit before enter.
 * Actions may call back into the machine, so the calls work on local shared pointers rather than
 * on the members.
 */
#include "framework/utilities/FSM.h"

#include <algorithm>
#include <stdexcept>

#include "framework/kernel/Debug.h"

namespace Vantu
{

FSM::State& FSM::State::AddTransition(Transition newTrans)
{
    transitions.push_back(std::move(newTrans));
    return *this;
}

// Both built-in states stay out of the registry, so GetState does not find them unless the owner
// adds them.
FSM::FSM()
    : m_currentState(std::make_shared<State>("Null", this)), m_anyState(std::make_shared<State>("AnyState", this))
{}

bool FSM::HasState(std::string_view nameValue) const
{
    return std::find(m_stateNames.begin(), m_stateNames.end(), nameValue) != m_stateNames.end();
}

std::shared_ptr<FSM::State> FSM::CreateState(const std::string& nameValue, StateAction onEnterValue,
                                             StateAction onExitValue, StateAction onUpdateValue)
{
    Debug::Assert(HasState(nameValue), "State name is not among the machine's states");
    auto state = std::make_shared<State>(nameValue, this);
    // An empty action leaves the do-nothing default in place; calling an empty std::function would
    // throw.
    if (onEnterValue)
    {
        state->onEnter = std::move(onEnterValue);
    }
    if (onExitValue)
    {
        state->onExit = std::move(onExitValue);
    }
    if (onUpdateValue)
    {
        state->onUpdate = std::move(onUpdateValue);
    }
    AddState(state);
    return state;
}

void FSM::AddState(std::shared_ptr<State> stateValue)
{
    if (!stateValue)
    {
        throw std::invalid_argument("A null state cannot be registered");
    }
    // Copied because stateValue is moved away below and the error text still needs the name.
    const std::string name = stateValue->name;
    if (!m_stateDictonary.emplace(name, std::move(stateValue)).second)
    {
        throw std::invalid_argument("A state named '" + name + "' is already registered");
    }
}

std::shared_ptr<FSM::State> FSM::GetState(std::string_view nameValue) const
{
    const auto found = m_stateDictonary.find(nameValue);
    return found == m_stateDictonary.end() ? nullptr : found->second;
}

void FSM::Start(std::shared_ptr<State> startState, engine::GameObject* owner)
{
    m_ownerGameObject = owner;
    SetCurrentState(std::move(startState));
}

void FSM::SetCurrentState(std::shared_ptr<State> newCurrentState)
{
    // Held until the end of the call: an action may replace the current state again.
    if (const std::shared_ptr<State> leaving = m_currentState)
    {
        if (m_logExitEnabled)
        {
            Debug::Log("[FSM] Exit " + leaving->name + " on " + OwnerName());
        }
        leaving->onExit(*leaving);
    }
    m_currentState = newCurrentState;
    if (!newCurrentState)
    {
        Debug::LogError("Your are setting null as current state! " + OwnerName());
        // The machine now has no current state, so Update and SendMessage skip it until another is
        // set.
        return;
    }
    if (m_trackStateHistory)
    {
        m_stateHistory.push_back(newCurrentState->name);
    }
    if (m_logEnterEnabled)
    {
        Debug::Log("[FSM] Enter " + newCurrentState->name + " on " + OwnerName());
    }
    // Comes last, so a state change made inside onEnter is not overwritten here.
    newCurrentState->onEnter(*newCurrentState);
}

void FSM::Update()
{
    if (const std::shared_ptr<State> updating = m_currentState)
    {
        updating->onUpdate(*updating);
    }

    // Read again, since onUpdate may have changed the state; the new one's transitions are then
    // tested in this same call.
    if (const std::shared_ptr<State> current = m_currentState)
    {
        // By index: a condition may add transitions, which would move the vector under an iterator.
        for (size_t i = 0; i < current->transitions.size(); ++i)
        {
            // A copy, because growing the vector could destroy the condition while it runs.
            const Transition transition = current->transitions[i];
            const std::shared_ptr<State> target = GetState(transition.toStateName);
            if (transition.condition(current.get(), target.get()))
            {
                SetCurrentState(target);
                break;
            }
        }
    }
    m_curStateName = CurrentStateName();
}

void FSM::SendMessage(int eventId)
{
    if (const std::shared_ptr<State> any = m_anyState)
    {
        any->handleMessage(eventId);
    }
    // Read after the AnyState handler, so after a change made there the message goes to the new
    // state.
    if (const std::shared_ptr<State> current = m_currentState)
    {
        current->handleMessage(eventId);
    }
}

std::string FSM::OwnerName() const
{
    const engine::GameObject* owner = m_ownerGameObject.Get();
    return owner ? owner->GetName() : std::string();
}

} // namespace Vantu
