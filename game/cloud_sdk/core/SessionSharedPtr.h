#pragma once

#include <mutex>

namespace Zelk
{

/// Holder of one native shared pointer to a session. An owning holder frees the native pointer when
/// disposed or destroyed; a borrowed one (a callback's) never does.
class SessionSharedPtr
{
public:
    SessionSharedPtr() = default;
    /// Holds the native shared pointer; futureUse makes the holder its owner.
    SessionSharedPtr(void* cPtr, bool futureUse) : m_swigCPtr(cPtr), m_isOwner(futureUse) {}
    SessionSharedPtr(const SessionSharedPtr&) = delete;
    SessionSharedPtr& operator=(const SessionSharedPtr&) = delete;
    ~SessionSharedPtr() { Dispose(false); }

    void* CPtr() const { return m_swigCPtr; }
    /// The holder's address, 0 for an absent holder.
    static void* getCPtr(const SessionSharedPtr* holder) { return holder == nullptr ? nullptr : holder->m_swigCPtr; }
    /// Frees an owned native pointer; a second call does nothing.
    void Dispose() { Dispose(true); }

private:
    void Dispose(bool disposing);

    void* m_swigCPtr = nullptr;
    bool m_disposed = false;
    bool m_isOwner = false;
    std::mutex m_lock;
};

/// Holder of one native shared pointer to a session seen as its identity; always its owner. Every
/// service built from the identity receives its address and keeps a copy of its own.
class IdentitySessionBaseSharedPtr
{
public:
    IdentitySessionBaseSharedPtr() = default;
    explicit IdentitySessionBaseSharedPtr(void* cPtr) : m_swigCPtr(cPtr) {}
    IdentitySessionBaseSharedPtr(const IdentitySessionBaseSharedPtr&) = delete;
    IdentitySessionBaseSharedPtr& operator=(const IdentitySessionBaseSharedPtr&) = delete;
    virtual ~IdentitySessionBaseSharedPtr() { Dispose(false); }

    void* CPtr() const { return m_swigCPtr; }
    static void* getCPtr(const IdentitySessionBaseSharedPtr* holder)
    {
        return holder == nullptr ? nullptr : holder->m_swigCPtr;
    }
    void Dispose() { Dispose(true); }

protected:
    virtual void Dispose(bool disposing);

private:
    void* m_swigCPtr = nullptr;
    bool m_disposed = false;
    std::mutex m_lock;
};

} // namespace Zelk
