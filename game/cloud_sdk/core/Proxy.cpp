/*
 * Manages the lifetime of a native object behind a C++ proxy. Dispose, move assignment and the
 * destructor all reach DisposeUnmanaged, which clears the address and ownership and calls the
 * deleter only for an owned object.
 */
#include "cloud_sdk/core/Proxy.h"

#include <utility>

#include "cloud_sdk/core/Exceptions.h"
#include "engine/core/Log.h"

namespace Zelk
{

Proxy::Proxy(void* cPtr, bool cMemoryOwn, const char* className, Deleter deleter)
    : m_swigCPtr(cPtr), m_swigCMemOwn(cMemoryOwn), m_className(className), m_deleter(deleter)
{}

Proxy::Proxy(Proxy&& other) noexcept
    : m_swigCPtr(std::exchange(other.m_swigCPtr, nullptr)),
      m_swigCMemOwn(std::exchange(other.m_swigCMemOwn, false)),
      m_disposed(std::exchange(other.m_disposed, true)),
      m_className(other.m_className),
      m_deleter(other.m_deleter)
{}

Proxy& Proxy::operator=(Proxy&& other) noexcept
{
    if (this != &other)
    {
        // The current object must go first, because the next line overwrites the only address held
        // here.
        Dispose();
        m_swigCPtr = std::exchange(other.m_swigCPtr, nullptr);
        m_swigCMemOwn = std::exchange(other.m_swigCMemOwn, false);
        m_disposed = std::exchange(other.m_disposed, true);
        m_className = other.m_className;
        m_deleter = other.m_deleter;
    }
    return *this;
}

Proxy::~Proxy()
{
    // Finalisation: an error here must not stop the rest of the destruction.
    try
    {
        // Inside a destructor the virtual call stops at Proxy's own version; overrides in
        // subclasses no longer run.
        Dispose(false);
    }
    catch (const std::exception& error)
    {
        engine::Log::Exception(std::string("[Zelk.") + m_className + "] Error while finalising: " + error.what());
    }
}

void Proxy::Dispose()
{
    Dispose(true);
}

void Proxy::Dispose(bool)
{
    if (m_disposed)
    {
        return;
    }
    DisposeUnmanaged();
    m_disposed = true;
}

void Proxy::DisposeUnmanaged()
{
    std::lock_guard lock(m_lock);
    if (m_swigCPtr == nullptr)
    {
        return;
    }
    // Address and ownership are cleared before the delete, so a nested call on this thread finds
    // null and can't delete twice.
    void* cPtr = std::exchange(m_swigCPtr, nullptr);
    if (std::exchange(m_swigCMemOwn, false))
    {
        m_deleter(cPtr);
    }
}

void* Proxy::Self() const
{
    if (m_disposed)
    {
        throw ObjectDisposedException(m_className);
    }
    // This can still be null when the proxy was made around a null address; only disposal raises.
    return m_swigCPtr;
}

} // namespace Zelk
