#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "framework/events/GameEventResponse.h"

namespace Vantu
{

class GameEvent;

/// A subscription to an event channel, owned by the component that declares it. It is not
/// copyable (the channel knows it by address) and leaves its channel when destroyed.
class GameEventListener
{
public:
    GameEventListener() = default;
    ~GameEventListener();
    GameEventListener(const GameEventListener&) = delete;
    GameEventListener& operator=(const GameEventListener&) = delete;

    GameEvent* ListenEvent() const { return m_listenEvent.Get(); }
    /// The channel to listen to from the next StartListening.
    void SetListenEvent(GameEvent* listenEvent);
    GameEventResponse& Response() { return m_response; }
    const GameEventResponse& Response() const { return m_response; }
    /// The owner while listening, else null.
    engine::Object* ParentObject() const { return m_parentObject.Get(); }

    /// Sets the owner and registers with the channel when one is set (leaving any channel it was
    /// registered with first).
    void StartListening(engine::Object& parentObject);
    /// Unregisters from the channel it registered with, and clears the owner.
    void StopListening();

    /// Delivers a raise without payload to the response.
    void OnEventRaised(const engine::Object* caller);
    /// Delivers a raise with payload to the response.
    template <class T>
    void OnEventRaised(const engine::Object* /*caller*/, T& data)
    {
        m_response.Invoke(data);
    }

private:
    engine::Ref<GameEvent> m_listenEvent;
    // The channel StartListening registered with, which may differ from a later SetListenEvent.
    engine::Ref<GameEvent> m_registeredWith;
    // A channel whose raise was under way at StopListening still holds this listener until then.
    engine::Ref<GameEvent> m_pendingRemoval;
    GameEventResponse m_response;
    engine::Ref<engine::Object> m_parentObject;
};

} // namespace Vantu
