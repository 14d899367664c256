// The SDK's life cycle: start-up, the per-frame pump that delivers every callback, the background
// notices, the request timeout, the server addresses and the log.

#include <mutex>

#include "Boundary.h"
#include "CallbackQueue.h"
#include "Codecs.h"
#include "Environments.h"
#include "Exports.h"
#include "LibraryLog.h"
#include "StateFolder.h"

namespace ravovid
{
namespace
{
constexpr std::int32_t DEFAULT_TIMEOUT_MILLIS = 30000;

// The fields are written under the mutex, by Start, Destroy and SetRequestTimeout.
struct ApplicationState
{
    std::mutex mutex;
    bool initialized = false;
    std::string publisherName;
    std::string productName;
    std::int32_t requestTimeoutMillis = DEFAULT_TIMEOUT_MILLIS;
};

// Made at the first use, whichever entry comes first; the language makes that first use
// thread-safe.
ApplicationState& State()
{
    static ApplicationState state;
    return state;
}

// The common part of the three Initialize entries. A repeated call replaces both names, and names
// not given become empty.
void Start(std::string publisherName, std::string productName)
{
    StateFolder::TakeEnvironment();
    ApplicationState& state = State();
    {
        std::lock_guard lock(state.mutex);
        state.initialized = true;
        state.publisherName = std::move(publisherName);
        state.productName = std::move(productName);
    }
    LibraryLog::Info("Initialized for publisher '" + state.publisherName + "' and product '" + state.productName + "'");
}
} // namespace
} // namespace ravovid

using namespace ravovid;

void Zelk_Application_Initialize_0(const char* publisherName, const char* productName)
{
    // __func__ is passed from the entry itself, since inside the lambda it would name the lambda's
    // call operator. The texts are converted inside the lambda, so that an error in them arises
    // under Guard.
    Guard(__func__,
          [&] { Start(TextCodec::In(publisherName, "publisherName"), TextCodec::In(productName, "productName")); });
}
void Zelk_Application_Initialize_1(const char* publisherName)
{
    Guard(__func__, [&] { Start(TextCodec::In(publisherName, "publisherName"), {}); });
}
void Zelk_Application_Initialize_2()
{
    Guard(__func__, [] { Start({}, {}); });
}
void Zelk_Application_Update()
{
    // Queued callbacks wait until the app calls this, and they run within the call.
    Guard(__func__, [] { CallbackQueue::Drain(); });
}
void Zelk_Application_Suspend()
{
    // Suspend and Activate only log; neither the queue nor the state changes.
    Guard(__func__, [] { LibraryLog::Info("Suspended"); });
}
void Zelk_Application_Activate()
{
    Guard(__func__, [] { LibraryLog::Info("Activated"); });
}
void Zelk_Application_Destroy()
{
    Guard(__func__, [] {
        {
            // The scope ends the lock before the log call. The mutex is not recursive, so a logger
            // that called back into SetRequestTimeout on this thread would otherwise block. The
            // names and the timeout stay as they were.
            std::lock_guard lock(State().mutex);
            State().initialized = false;
        }
        LibraryLog::Info("Destroyed");
    });
}
void Zelk_Application_SetRequestTimeout(std::int32_t connectionTimeoutMillis)
{
    Guard(__func__, [&] {
        // This entry has no error check on the binding's side: a refused value is logged, not raised.
        if (connectionTimeoutMillis <= 0)
        {
            LibraryLog::Info("Ignoring request timeout of " + std::to_string(connectionTimeoutMillis) + " ms");
            return;
        }
        {
            std::lock_guard lock(State().mutex);
            State().requestTimeoutMillis = connectionTimeoutMillis;
        }
        LibraryLog::Info("Request timeout " + std::to_string(connectionTimeoutMillis) + " ms");
    });
}
char* Zelk_Application_ServerProduction_get()
{
    // Returns a buffer from MakeText and not the constant, because the receiver of a result text
    // expects one made by its own string creator.
    return Guard(__func__, [] { return Boundary::MakeText(Environments::PRODUCTION); });
}
char* Zelk_Application_ServerStaging_get()
{
    return Guard(__func__, [] { return Boundary::MakeText(Environments::STAGING); });
}
char* Zelk_Application_ServerDevelopment_get()
{
    return Guard(__func__, [] { return Boundary::MakeText(Environments::DEVELOPMENT); });
}
void Zelk_Application_SetLogger(RavovidLogCallback logger)
{
    Guard(__func__, [&] { LibraryLog::SetLogger(logger); });
}
