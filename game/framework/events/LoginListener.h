#pragma once

#include <functional>
#include <utility>

#include "engine/core/InterfaceRef.h"
#include "engine/ui/UIEvent.h"
#include "framework/events/ILoginService.h"

namespace Vantu
{

/// One listener on an event of a login service (its onLogin or onLoggedIn), removed by Stop or a
/// new Listen; a service that is gone by then is left alone.
template <class... Args>
class LoginListener
{
public:
    using Event = engine::UIEvent<Args...> ILoginService::*;

    explicit LoginListener(Event event) : m_event(event) {}

    /// Stops the previous listener, then adds listener to the service's event.
    void Listen(ILoginService& service, std::function<void(Args...)> listener)
    {
        Stop();
        m_service = &service;
        m_handle = (service.*m_event).AddListener(std::move(listener));
    }
    /// Removes the listener; nothing when not listening.
    void Stop()
    {
        if (ILoginService* service = m_service.Get())
        {
            (service->*m_event).RemoveListener(m_handle);
        }
        m_service = {};
    }
    /// Whether a listener is on a service that still exists.
    bool IsListening() const { return static_cast<bool>(m_service); }

private:
    Event m_event;
    engine::InterfaceRef<ILoginService> m_service;
    int m_handle = 0;
};

} // namespace Vantu
