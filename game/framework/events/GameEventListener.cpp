/*
 * Keeps a listener's registration in step with its channel, which holds it by plain address.
 * StartListening and StopListening change the registration, and the destructor removes whatever
 * the channel may still hold.
 */
#include "framework/events/GameEventListener.h"

#include "framework/events/GameEvent.h"

namespace Vantu
{

GameEventListener::~GameEventListener()
{
    // Both channels are told, since the listener may have left one in mid-raise and joined another
    // since.
    for (GameEvent* channel : {m_registeredWith.Get(), m_pendingRemoval.Get()})
    {
        if (channel != nullptr)
        {
            channel->ForgetListener(*this);
        }
    }
}

void GameEventListener::SetListenEvent(GameEvent* listenEvent)
{
    m_listenEvent = listenEvent;
}

void GameEventListener::StartListening(engine::Object& parentObject)
{
    // One registration at a time: the channel must never keep an address this listener forgot.
    StopListening();
    m_parentObject = &parentObject;
    if (GameEvent* channel = m_listenEvent.Get())
    {
        channel->RegisterListener(*this);
        m_registeredWith = channel;
    }
}

void GameEventListener::StopListening()
{
    if (GameEvent* channel = m_registeredWith.Get())
    {
        channel->UnregisterListener(*this);
        // Tested after unregistering: a depth above zero means the channel only queued the removal
        // and still holds this address.
        if (channel->m_processingDepth > 0)
        {
            m_pendingRemoval = channel;
        }
    }
    m_registeredWith = nullptr;
    m_parentObject = nullptr;
}

void GameEventListener::OnEventRaised(const engine::Object* /*caller*/)
{
    m_response.Invoke();
}

} // namespace Vantu
