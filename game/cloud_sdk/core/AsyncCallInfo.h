#pragma once

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "cloud_sdk/core/CookieTable.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/core/PendingCallbacks.h"

namespace Zelk
{

/// The record of one outstanding one-shot call: the service that issued it and its handlers in order.
/// Pinned under a cookie that native code hands back with every callback of the call.
template <class TService>
class AsyncCallInfo : public std::enable_shared_from_this<AsyncCallInfo<TService>>
{
public:
    AsyncCallInfo() = default;
    /// A record of the service with the handlers, added in order.
    template <class... Handlers>
    explicit AsyncCallInfo(TService* service, Handlers... handlers) : m_service(service)
    {
        (AddHandler(std::move(handlers)), ...);
    }

    TService* Service() const { return m_service; }
    void SetService(TService* service) { m_service = service; }

    /// Appends the handler; an absent one raises ArgumentException "handler should be a delegate".
    template <class Handler>
    AsyncCallInfo& AddHandler(Handler handler)
    {
        if (!handler)
        {
            throw ArgumentException("handler should be a delegate", "handler");
        }
        m_handlers.emplace_back(std::move(handler));
        return *this;
    }
    /// The first handler of exactly the kind T; raises SystemException when there is none.
    template <class T>
    const T& GetHandler() const
    {
        for (const std::any& handler : m_handlers)
        {
            if (const T* typed = std::any_cast<T>(&handler))
            {
                return *typed;
            }
        }
        throw SystemException(std::string("AsyncCallInfo - handler for type '") + T::FULL_NAME + "' not found.");
    }
    /// Whether a handler of exactly the kind T was added.
    template <class T>
    bool HasHandler() const
    {
        return std::any_of(m_handlers.begin(), m_handlers.end(),
                           [](const std::any& handler) { return std::any_cast<T>(&handler) != nullptr; });
    }
    /// Pins the record and answers its cookie.
    CookieTable::Cookie Pin() { return CookieTable::Instance().Pin(this->shared_from_this()); }

    /// A record kept until its service is disposed: its callbacks never release it.
    bool IsKeptUntilDisposed() const { return m_keptUntilDisposed; }
    void KeepUntilDisposed() { m_keptUntilDisposed = true; }

    /// The table of the service that registered the record; expired once the service is gone.
    const std::weak_ptr<PendingCallbacks>& PendingTable() const { return m_pendingTable; }
    void SetPendingTable(std::weak_ptr<PendingCallbacks> table) { m_pendingTable = std::move(table); }
    /// Keeps the issuing service alive until the record is released (services the caller may drop
    /// while a call is outstanding).
    void SetKeepAlive(std::shared_ptr<void> service) { m_keepAlive = std::move(service); }

private:
    TService* m_service = nullptr;
    std::weak_ptr<PendingCallbacks> m_pendingTable;
    std::vector<std::any> m_handlers;
    std::shared_ptr<void> m_keepAlive;
    bool m_keptUntilDisposed = false;
};

} // namespace Zelk
