#pragma once

#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "cloud_sdk/core/AsyncCallInfo.h"
#include "cloud_sdk/core/PendingCallbacks.h"
#include "cloud_sdk/core/Proxy.h"
#include "cloud_sdk/core/RAVOVID.h"
#include "engine/core/Log.h"

namespace Zelk
{

/// The pattern of a service proxy: a proxy (owned or borrowed native object, disposal once) that also
/// keeps the call records of its outstanding one-shot calls and its persistent handlers, and whose
/// static trampolines turn native callbacks into calls of those handlers. TService names itself in
/// CLASS_NAME, registers its trampolines (SwigDirectorConnect) and defines its operations and
/// trampolines with BeginCall, SetPersistentHandler, DispatchOneShot, DispatchPersistent and Invoke.
///
/// Trampolines are noexcept: an error raised by a handler or by their checks is logged through the
/// engine log and native code receives the neutral result.
template <class TService>
class ServiceProxy : public Proxy
{
public:
    using Record = AsyncCallInfo<TService>;
    using Cookie = CookieTable::Cookie;

    ServiceProxy(const ServiceProxy&) = delete;
    ServiceProxy& operator=(const ServiceProxy&) = delete;
    using Proxy::Dispose;

    ~ServiceProxy() override
    {
        try
        {
            Dispose(false);
        }
        catch (const std::exception& error)
        {
            engine::Log::Exception(Prefix() + "Error while finalising: " + error.what());
        }
        // Records of calls made after disposal are released here at the latest.
        m_pendingCallbacks->ReleaseAll();
    }

    /// Under the table's lock: pins the record, appends its cookie and answers the cookie.
    Cookie AddPendingCallback(std::shared_ptr<Record> record)
    {
        record->SetPendingTable(m_pendingCallbacks);
        return m_pendingCallbacks->Add(std::move(record));
    }
    /// Releases the cookie when it is in the table; otherwise does nothing.
    void RemovePendingCallback(Cookie cookie) { m_pendingCallbacks->Remove(cookie); }
    /// The number of call records still waiting for their final callback.
    std::size_t PendingCallbackCount() const { return m_pendingCallbacks->Count(); }

protected:
    /// When a callback kind releases its call record.
    enum class ReleaseRule
    {
        Always,        ///< after the handler, also when it raised (the common rule)
        OnlyOnSuccess, ///< only after the handler returned normally
        Never,         ///< progress kinds: the call goes on
    };

    /// Wraps a native service object; the service has persistentHandlerCount persistent handler slots.
    ServiceProxy(void* cPtr, bool cMemoryOwn, Deleter deleter, std::size_t persistentHandlerCount = 0)
        : Proxy(cPtr, cMemoryOwn, TService::CLASS_NAME, deleter), m_persistentHandles(persistentHandlerCount, 0)
    {}

    void Dispose(bool disposing) override
    {
        if (IsDisposed())
        {
            return;
        }
        (void)disposing;
        DisposeUnmanaged();
        m_pendingCallbacks->ReleaseAll();
        for (Cookie& handle : m_persistentHandles)
        {
            CookieTable::Instance().Release(handle);
            handle = 0;
        }
        MarkDisposed();
    }

    /// The start of a one-shot operation: registers a new call record, adds the handlers in order
    /// (an absent one raises ArgumentException) and makes the disposed check; answers the cookie to pass.
    /// Warning: when it raises, the record stays registered until the service is disposed or destroyed.
    template <class... Kinds>
    Cookie BeginCall(Kinds... handlers)
    {
        auto record = std::make_shared<Record>();
        record->SetService(static_cast<TService*>(this));
        const Cookie cookie = AddPendingCallback(record);
        (record->AddHandler(std::move(handlers)), ...);
        Self();
        // A service held by shared pointer lives until its calls end, also when the caller lets it go;
        // its Dispose releases the records and so lets it go too.
        if constexpr (requires(TService& service) { service.weak_from_this(); })
        {
            record->SetKeepAlive(static_cast<TService*>(this)->weak_from_this().lock());
        }
        return cookie;
    }

    /// The pending-error check after the native call of a one-shot operation: a raised error means no
    /// callback will come, so the call's record, which stays registered, stops keeping the service alive.
    void RaisePendingAfterCall(Cookie cookie)
    {
        if (!RAVOVID::SWIGPendingException::Pending())
        {
            return;
        }
        if (std::shared_ptr<Record> record = CookieTable::Instance().Resolve<Record>(cookie))
        {
            record->SetKeepAlive(nullptr);
        }
        RAVOVID::SWIGPendingException::RaisePending();
    }

    /// Replaces the handler of the persistent slot (releasing the earlier one); answers the cookie to
    /// pass to the native setter, 0 for an absent handler. Raises ObjectDisposedException once disposed.
    template <class Kind>
    Cookie SetPersistentHandler(std::size_t slot, Kind handler)
    {
        Self();
        Cookie& handle = m_persistentHandles.at(slot);
        if (handle != 0)
        {
            CookieTable::Instance().Release(handle);
            handle = 0;
        }
        if (handler)
        {
            handle = CookieTable::Instance().Pin(std::make_shared<Kind>(std::move(handler)));
        }
        return handle;
    }

    /// A trampoline of a one-shot kind: resolves the call record, finds its handler of the kind, runs
    /// invoke(handler) and releases the record as the rule says. A cookie that no longer resolves only
    /// logs the warning.
    template <class Kind, class Invoke>
    static auto DispatchOneShot(Cookie cookie, ReleaseRule rule, Invoke&& invoke) noexcept
        -> std::invoke_result_t<Invoke, const Kind&>
    {
        using Result = std::invoke_result_t<Invoke, const Kind&>;
        try
        {
            std::shared_ptr<Record> record = CookieTable::Instance().Resolve<Record>(cookie);
            if (!record)
            {
                WarnStaleCookie();
                return Result();
            }
            const Kind& handler = record->template GetHandler<Kind>();
            const ReleaseAfter release(record, cookie, rule);
            return invoke(handler);
        }
        catch (const std::exception& error)
        {
            engine::Log::Exception(Prefix() + "Callback failed: " + error.what());
        }
        return Result();
    }

    /// A trampoline of a persistent handler: resolves the handler itself, runs invoke(handler) and
    /// answers its result; it never releases anything.
    template <class Kind, class Invoke>
    static auto DispatchPersistent(Cookie cookie, Invoke&& invoke) noexcept -> std::invoke_result_t<Invoke, const Kind&>
    {
        using Result = std::invoke_result_t<Invoke, const Kind&>;
        try
        {
            std::shared_ptr<Kind> handler = CookieTable::Instance().Resolve<Kind>(cookie);
            if (!handler)
            {
                WarnStaleCookie();
                return Result();
            }
            return invoke(*handler);
        }
        catch (const std::exception& error)
        {
            engine::Log::Exception(Prefix() + "Callback failed: " + error.what());
        }
        return Result();
    }

    /// Invokes a handler for a trampoline: a kind that carries a text, object or container first raises
    /// a pending native error; an absent handler raises ArgumentNullException for "cb".
    template <class Kind, class... Args>
    static decltype(auto) Invoke(const Kind& cb, bool carriesData, Args&&... args)
    {
        if (carriesData)
        {
            RAVOVID::SWIGPendingException::RaisePending();
        }
        if (!cb)
        {
            throw ArgumentNullException("Value cannot be null.", "cb");
        }
        return cb(std::forward<Args>(args)...);
    }

private:
    /// Releases the record when the trampoline leaves, as its rule says.
    class ReleaseAfter
    {
    public:
        ReleaseAfter(const std::shared_ptr<Record>& record, Cookie cookie, ReleaseRule rule)
            : m_record(record), m_cookie(cookie), m_rule(rule), m_exceptions(std::uncaught_exceptions())
        {}
        ReleaseAfter(const ReleaseAfter&) = delete;
        ReleaseAfter& operator=(const ReleaseAfter&) = delete;
        ~ReleaseAfter()
        {
            const bool raised = std::uncaught_exceptions() > m_exceptions;
            if (m_rule == ReleaseRule::Never || (m_rule == ReleaseRule::OnlyOnSuccess && raised) ||
                m_record->IsKeptUntilDisposed())
            {
                return;
            }
            if (std::shared_ptr<PendingCallbacks> table = m_record->PendingTable().lock())
            {
                table->Remove(m_cookie);
            }
        }

    private:
        const std::shared_ptr<Record>& m_record;
        Cookie m_cookie;
        ReleaseRule m_rule;
        int m_exceptions;
    };

    static std::string Prefix() { return std::string("[Zelk.") + TService::CLASS_NAME + "] "; }
    static void WarnStaleCookie()
    {
        engine::Log::Warning(Prefix() + "Ignoring callback from previously disposed object instance");
    }

    std::shared_ptr<PendingCallbacks> m_pendingCallbacks = std::make_shared<PendingCallbacks>();
    std::vector<Cookie> m_persistentHandles;
};

} // namespace Zelk
