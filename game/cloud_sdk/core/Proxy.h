#pragma once

#include <mutex>
#include <utility>

namespace Zelk
{

/// The pattern of every class that stands for a native object: the native address, whether this proxy
/// owns the object, and the disposal that lets it go exactly once. An owned object is deleted through
/// the class's delete entry; a borrowed one never is. Destruction disposes, so an undisposed proxy
/// still deletes what it owns.
///
/// Warning: a borrowed proxy must not be used after the object's owner released it; nothing guards this.
class Proxy
{
public:
    /// Deletes an owned native object (the class's "Zelk_delete_" entry).
    using Deleter = void (*)(void* cPtr);

    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;
    virtual ~Proxy();

    /// Disposes the proxy: releases the native object; later members raise ObjectDisposedException.
    /// A second call does nothing.
    void Dispose();
    bool IsDisposed() const { return m_disposed; }
    /// True while this proxy owns its native object.
    bool OwnsNativeObject() const { return m_swigCMemOwn; }
    /// The proxy's native address; 0 for an absent or disposed proxy.
    static void* getCPtr(const Proxy* proxy) { return proxy == nullptr ? nullptr : proxy->m_swigCPtr; }

protected:
    /// Wraps a native object; cMemoryOwn tells whether this proxy deletes it.
    Proxy(void* cPtr, bool cMemoryOwn, const char* className, Deleter deleter);
    /// Takes over the other proxy's object; the other is left disposed.
    Proxy(Proxy&& other) noexcept;
    Proxy& operator=(Proxy&& other) noexcept;

    /// The work of Dispose, run at most once; disposing changes nothing here.
    virtual void Dispose(bool disposing);
    /// Under the proxy's lock: deletes an owned object and forgets the address.
    void DisposeUnmanaged();
    /// The native address for a member; raises ObjectDisposedException once disposed.
    void* Self() const;
    /// The native address without the disposed check (0 once disposed).
    void* UncheckedSelf() const { return m_swigCPtr; }
    const char* ClassName() const { return m_className; }
    /// Marks the proxy disposed; for subclasses that extend Dispose(bool).
    void MarkDisposed() { m_disposed = true; }
    /// Gives up ownership and answers whether the proxy owned its object; for subclasses whose most
    /// derived level deletes the object through its own entry.
    bool ReleaseOwnership() { return std::exchange(m_swigCMemOwn, false); }
    /// The proxy's re-entrant lock, for subclasses that swap their own handles under it.
    std::recursive_mutex& Lock() { return m_lock; }

private:
    void* m_swigCPtr;
    bool m_swigCMemOwn;
    bool m_disposed = false;
    const char* m_className;
    Deleter m_deleter;
    std::recursive_mutex m_lock;
};

} // namespace Zelk
