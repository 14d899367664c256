/*
 * Delivers raises to registered listeners while letting them register, unregister or be destroyed
 * in the middle of a delivery. BeginRaise and EndRaise keep a depth count; while it is above zero
 * the listener list is not shortened by removals, and the outermost EndRaise carries them out.
 */
#include "framework/events/GameEvent.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace Vantu
{

void GameEvent::OnEnable()
{
    m_listeners.clear();
    m_removeListeners.clear();
    m_processingDepth = 0;
    m_originalGameEvent = nullptr;
    GameEvent* original = GetRuntime().GetAssets().Find<GameEvent>("Events/" + GetName());
    // The built-in channel finds itself under its own name; keeping that link would deliver each
    // raise to its listeners twice.
    if (original != this)
    {
        m_originalGameEvent = original;
    }
}

void GameEvent::Raise(const engine::Object* caller)
{
    RaiseWith(caller, [](GameEventListener& listener, const engine::Object* from) { listener.OnEventRaised(from); });
}

int GameEvent::RaiseWith(const engine::Object* caller, const Deliver& deliver)
{
    BeginRaise();
    int reached = 0;
    if (GameEvent* original = m_originalGameEvent.Get())
    {
        // Only the built-in channel's listeners are reached, not its OnEvent, and they see this
        // channel as the caller.
        reached += original->DeliverToListeners(this, deliver);
    }
    reached += DeliverToListeners(caller, deliver);
    if (OnEvent)
    {
        OnEvent();
    }
    EndRaise();
    return reached;
}

int GameEvent::DeliverToListeners(const engine::Object* caller, const Deliver& deliver)
{
    BeginRaise();
    int reached = 0;
    // Registrations append behind the walk and removals wait, so indices below the start stay put;
    // a destroyed listener's slot reads null.
    for (std::size_t i = m_listeners.size(); i-- > 0;)
    {
        if (i >= m_listeners.size() || m_listeners[i] == nullptr)
        {
            continue;
        }
        ++reached;
        deliver(*m_listeners[i], caller);
    }
    EndRaise();
    return reached;
}

void GameEvent::EndRaise()
{
    if (--m_processingDepth > 0)
    {
        return;
    }
    for (GameEventListener* listener : m_removeListeners)
    {
        // Each request removes one entry, the first match. A listener that leaves and registers
        // again during a raise stands in the list twice, and the older entry goes while the new
        // one stays.
        const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
        if (it != m_listeners.end())
        {
            m_listeners.erase(it);
        }
    }
    m_removeListeners.clear();
    std::erase(m_listeners, nullptr);
}

void GameEvent::RegisterListener(GameEventListener& listener)
{
    m_listeners.push_back(&listener);
}

void GameEvent::UnregisterListener(GameEventListener& listener)
{
    if (m_processingDepth > 0)
    {
        m_removeListeners.push_back(&listener);
        return;
    }
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), &listener);
    if (it != m_listeners.end())
    {
        m_listeners.erase(it);
    }
}

int GameEvent::ListenerCount() const
{
    return static_cast<int>(std::count_if(m_listeners.begin(), m_listeners.end(),
                                          [](const GameEventListener* listener) { return listener != nullptr; }));
}

void GameEvent::ForgetListener(GameEventListener& listener)
{
    // A waiting removal must go too, or the list would keep the address of a destroyed listener.
    std::erase(m_removeListeners, &listener);
    if (m_processingDepth > 0)
    {
        // The slot is emptied rather than erased, so the indices of a walk under way stay valid;
        // EndRaise clears it out.
        std::replace(m_listeners.begin(), m_listeners.end(), &listener, static_cast<GameEventListener*>(nullptr));
    }
    else
    {
        std::erase(m_listeners, &listener);
    }
}

} // namespace Vantu
