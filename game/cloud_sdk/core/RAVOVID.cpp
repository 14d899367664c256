/*
 * Connects the native library's error reporting and text passing to C++. SetUp registers the
 * raisers and CreateString with the library, then reads the version numbers. A raiser must not
 * throw into native code, so it stores an error in a slot of its own thread. After the native call
 * the wrapper runs RaisePending, which empties that slot and throws. Texts come back as buffers
 * made by CreateString, which Take copies and frees. SetUp has to come before any call that relies
 * on these callbacks.
 */
#include "cloud_sdk/core/RAVOVID.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "cloud_sdk/core/Application.h"
#include "cloud_sdk/core/NativeEntries.h"
#include "engine/core/Log.h"

namespace Zelk
{
namespace
{
std::mutex s_moduleLock; // guards the count of threads holding a pending error
// Counts filled thread slots, not errors: a thread adds at most 1, however many errors it records
// in a row.
std::atomic<std::int32_t> s_numExceptionsPending{0};
thread_local std::shared_ptr<Exception> t_pendingException;

// Re-entrant, so that a call to SetUp from inside the set-up on the same thread gets through to
// the t_inSetUp check instead of deadlocking.
std::recursive_mutex s_setUpLock;
std::atomic<bool> s_setUpDone{false};
// Kept per thread: it stops only the thread that is running the set-up, while other threads wait
// on the lock for it to finish.
thread_local bool t_inSetUp = false;

struct VersionNumbers
{
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t revision = 0;
    std::int32_t hotfix = 0;
    std::int32_t version = 0;
};
VersionNumbers s_versionNumbers;

// Building a std::string from a null pointer is undefined, so native texts pass through here
// first.
const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

/// The raisers run on the native side of the boundary: nothing may leave them.
template <class Make>
void SetPendingSafely(Make&& make) noexcept
{
    try
    {
        // Taking the earlier error out first lets the new one carry it. With one thread pending,
        // the count goes from 1 to 0 here and back to 1 in Set.
        std::shared_ptr<Exception> inner = RAVOVID::SWIGPendingException::Retrieve();
        RAVOVID::SWIGPendingException::Set(make(std::move(inner)));
    }
    catch (const std::exception& error)
    {
        engine::Log::Exception(std::string("[RAVOVID] Cannot record a native error: ") + error.what());
    }
}

template <class Kind>
void SetPendingMessage(const char* message) noexcept
{
    SetPendingSafely([&](std::shared_ptr<Exception> inner) {
        return std::make_shared<Kind>(TextOrEmpty(message), std::move(inner));
    });
}

/// The null and out-of-range kinds carry an earlier error in their message instead of as inner error.
template <class Kind>
void SetPendingArgumentWithMessage(const char* message, const char* paramName) noexcept
{
    SetPendingSafely([&](std::shared_ptr<Exception> inner) {
        std::string text = TextOrEmpty(message);
        if (inner)
        {
            // A message "bad index" raised after "disk full" becomes "bad index Inner Exception:
            // disk full".
            text += " Inner Exception: " + inner->Message();
        }
        return std::make_shared<Kind>(std::move(text), TextOrEmpty(paramName));
    });
}

std::optional<Version> BorrowedVersion(void* cPtr)
{
    if (cPtr == nullptr)
    {
        return std::nullopt;
    }
    // The false leaves the record with the library; destroying the returned Version deletes
    // nothing.
    return Version(cPtr, false);
}
} // namespace

void RAVOVID::Initialize(const std::string& publisherName, const std::string& productName)
{
    // The raisers have to be registered before Application makes its native calls, or their errors
    // would have no way into the pending slot.
    SetUp();
    Application::Initialize(publisherName, productName);
}

std::optional<Version> RAVOVID::SdkVersion()
{
    return BorrowedVersion(Native::Zelk_SdkVersion_get());
}

std::optional<Version> RAVOVID::EngineVersion()
{
    return BorrowedVersion(Native::Zelk_EngineVersion_get());
}

void RAVOVID::RemoveSessionRefreshToken()
{
    Native::Zelk_RemoveSessionRefreshToken();
}

void RAVOVID::SetUp()
{
    // The quick path without the lock. This acquire pairs with the release store at the end, so a
    // thread that reads true also sees the version numbers written before it.
    if (s_setUpDone.load(std::memory_order_acquire))
    {
        return;
    }
    std::lock_guard lock(s_setUpLock);
    // Checked again because another thread may have finished the set-up while this one waited.
    // Relaxed order is enough here, as the lock already orders the two threads.
    if (s_setUpDone.load(std::memory_order_relaxed) || t_inSetUp)
    {
        return;
    }
    t_inSetUp = true;
    try
    {
        using H = SWIGExceptionHelper;
        Native::SWIGRegisterExceptionCallbacks_RAVOVID(
            &H::SetPendingApplicationException, &H::SetPendingArithmeticException, &H::SetPendingDivideByZeroException,
            &H::SetPendingIndexOutOfRangeException, &H::SetPendingInvalidCastException,
            &H::SetPendingInvalidOperationException, &H::SetPendingIOException, &H::SetPendingNullReferenceException,
            &H::SetPendingOutOfMemoryException, &H::SetPendingOverflowException, &H::SetPendingSystemException);
        Native::SWIGRegisterExceptionArgumentCallbacks_RAVOVID(&H::SetPendingArgumentException,
                                                               &H::SetPendingArgumentNullException,
                                                               &H::SetPendingArgumentOutOfRangeException);
        Native::SWIGRegisterStringCallback_RAVOVID(&SWIGStringHelper::CreateString);
        // The five values are read before the assignment happens, so if one of the reads throws,
        // all of the numbers stay 0.
        s_versionNumbers = {Native::Zelk_VosselSdkMajor_get(), Native::Zelk_VosselSdkMinor_get(),
                            Native::Zelk_VosselSdkRevision_get(), Native::Zelk_VosselSdkHotfix_get(),
                            Native::Zelk_VosselSdkVersion_get()};
    }
    catch (const Exception& error)
    {
        // Not retried: without the library every later call fails on its own entry anyway.
        engine::Log::Error(std::string("[RAVOVID] Set-up incomplete: ") + error.what());
    }
    t_inSetUp = false;
    // Stored last, because other threads skip the lock as soon as they see it. It is also set
    // after a caught failure.
    s_setUpDone.store(true, std::memory_order_release);
}

std::int32_t RAVOVID::VosselSdkMajor()
{
    return s_versionNumbers.major;
}
std::int32_t RAVOVID::VosselSdkMinor()
{
    return s_versionNumbers.minor;
}
std::int32_t RAVOVID::VosselSdkRevision()
{
    return s_versionNumbers.revision;
}
std::int32_t RAVOVID::VosselSdkHotfix()
{
    return s_versionNumbers.hotfix;
}
std::int32_t RAVOVID::VosselSdkVersion()
{
    return s_versionNumbers.version;
}

bool RAVOVID::SWIGPendingException::Pending()
{
    // The shared count comes first, so the thread's slot is looked at only when some thread holds
    // an error. A count above 0 may belong to another thread, which is why the slot decides.
    return s_numExceptionsPending.load(std::memory_order_acquire) > 0 && t_pendingException != nullptr;
}

std::shared_ptr<Exception> RAVOVID::SWIGPendingException::Retrieve()
{
    if (s_numExceptionsPending.load(std::memory_order_acquire) <= 0 || t_pendingException == nullptr)
    {
        return nullptr;
    }
    std::shared_ptr<Exception> error = std::move(t_pendingException);
    t_pendingException = nullptr;
    std::lock_guard lock(s_moduleLock);
    // Runs only for a slot that was filled, and so undoes exactly the one increment that Set made
    // when it filled it.
    s_numExceptionsPending.fetch_sub(1, std::memory_order_acq_rel);
    return error;
}

void RAVOVID::SWIGPendingException::Set(std::shared_ptr<Exception> error)
{
    // Has to be read before the move below fills the slot. Two calls to Set in a row leave the
    // count at 1, and one Retrieve brings it back to 0. The error must not be null, since Retrieve
    // lowers the count only for a filled slot.
    const bool replaced = t_pendingException != nullptr;
    t_pendingException = std::move(error);
    if (!replaced)
    {
        std::lock_guard lock(s_moduleLock);
        s_numExceptionsPending.fetch_add(1, std::memory_order_acq_rel);
    }
}

void RAVOVID::SWIGPendingException::RaisePending()
{
    if (Pending())
    {
        // Retrieve empties the slot before the error is raised, so a handler that makes further
        // native calls doesn't meet the same error again.
        Retrieve()->Raise();
    }
}

std::int32_t RAVOVID::SWIGPendingException::Count()
{
    return s_numExceptionsPending.load(std::memory_order_acquire);
}

void RAVOVID::SWIGExceptionHelper::SetPendingApplicationException(const char* message)
{
    // The raisers that take only a message differ just in the error type they pick here; a null
    // message becomes an empty one.
    SetPendingMessage<ApplicationException>(message);
}
void RAVOVID::SWIGExceptionHelper::SetPendingArithmeticException(const char* message)
{
    SetPendingMessage<ArithmeticException>(message);
}
void RAVOVID::SWIGExceptionHelper::SetPendingDivideByZeroException(const char* message)
{
    SetPendingMessage<DivideByZeroException>(message);
}
void RAVOVID::SWIGExceptionHelper::SetPendingIndexOutOfRangeException(const char* message)
{
    SetPendingMessage<IndexOutOfRangeException>(message);
}
void RAVOVID::SWIGExceptionHelper::SetPendingInvalidCastException(const char* message)
{
    SetPendingMessage<InvalidCastException>(message);
}
void RAVOVID::SWIGExceptionHelper::SetPendingInvalidOperationException(const char* message)
{
    SetPendingMessage<InvalidOperationException>(message);
}
void RAVOVID::SWIGExceptionHelper::SetPendingIOException(const char* message)
{
    SetPendingMessage<IOException>(message);
}
void RAVOVID::SWIGExceptionHelper::SetPendingNullReferenceException(const char* message)
{
    SetPendingMessage<NullReferenceException>(message);
}
void RAVOVID::SWIGExceptionHelper::SetPendingOutOfMemoryException(const char* message)
{
    SetPendingMessage<OutOfMemoryException>(message);
}
void RAVOVID::SWIGExceptionHelper::SetPendingOverflowException(const char* message)
{
    SetPendingMessage<OverflowException>(message);
}
void RAVOVID::SWIGExceptionHelper::SetPendingSystemException(const char* message)
{
    SetPendingMessage<SystemException>(message);
}
void RAVOVID::SWIGExceptionHelper::SetPendingArgumentException(const char* message, const char* paramName)
{
    // Unlike the null and out-of-range kinds below, this type takes the earlier error as an
    // object, so its type survives along with its message.
    SetPendingSafely([&](std::shared_ptr<Exception> inner) {
        return std::make_shared<ArgumentException>(TextOrEmpty(message), TextOrEmpty(paramName), std::move(inner));
    });
}
void RAVOVID::SWIGExceptionHelper::SetPendingArgumentNullException(const char* message, const char* paramName)
{
    SetPendingArgumentWithMessage<ArgumentNullException>(message, paramName);
}
void RAVOVID::SWIGExceptionHelper::SetPendingArgumentOutOfRangeException(const char* message, const char* paramName)
{
    SetPendingArgumentWithMessage<ArgumentOutOfRangeException>(message, paramName);
}

// Runs on behalf of native code, so it reports failure by returning null rather than by throwing.
char* RAVOVID::SWIGStringHelper::CreateString(const char* text)
{
    if (text == nullptr)
    {
        return nullptr;
    }
    const std::size_t length = std::strlen(text);
    // One extra byte holds the terminating null: "abc" needs 4. The array form of new must match
    // the delete[] in Take.
    char* buffer = new (std::nothrow) char[length + 1];
    if (buffer != nullptr)
    {
        std::memcpy(buffer, text, length + 1);
    }
    return buffer;
}

std::string RAVOVID::SWIGStringHelper::Take(char* buffer)
{
    if (buffer == nullptr)
    {
        // A failed allocation in CreateString also ends up here, so callers can't tell it from an
        // empty text.
        return {};
    }
    std::string text(buffer);
    // Ownership ends here, so each buffer may be passed to Take only once.
    delete[] buffer;
    return text;
}

} // namespace Zelk
