/*
 * Forwards calls to a native probe and routes its answers back to C++ callbacks. A call files its
 * handlers with the ServiceProxy base and passes the resulting cookie to native code, which later
 * hands it to one of the static trampolines; the trampoline uses the cookie and the callback type
 * to find the handler. The trampolines must be connected before an answer can arrive, which is why
 * construction connects them.
 */
#include "Probe.h"

#include "TestControl.h"

namespace Zelk::test
{
namespace
{
// Given to the base as its deleter, so an owned probe is released through the entry that matches
// its creation.
void DeleteProbe(void* cPtr)
{
    TestNative::ravovid_test_delete_Probe(cPtr);
}
} // namespace

// Delegating matters for cleanup: the object counts as constructed once the other constructor
// returns, so if RaisePending throws, the destructor still runs and releases the native probe.
Probe::Probe(const std::string& name) : Probe(TestNative::ravovid_test_new_Probe(name.c_str()), true)
{
    RAVOVID::SWIGPendingException::RaisePending();
    SwigDirectorConnect();
}

Probe::Probe(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteProbe, 1)
{
    // A null pointer has nothing to connect. Returning normally lets the delegating constructor
    // raise the pending error instead.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void Probe::Fetch(const std::string& query, SuccessCallback onSuccess, FailureCallback onFailure,
                  ProgressCallback onProgress)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure), std::move(onProgress));
    // One record holds the three handlers, so the same cookie is passed for each; the callback's
    // type tells them apart.
    TestNative::ravovid_test_Probe_Fetch(Self(), query.c_str(), cookie, cookie, cookie);
    RAVOVID::SWIGPendingException::RaisePending();
}

void Probe::FetchWithoutProgress(const std::string& query, SuccessCallback onSuccess, FailureCallback onFailure)
{
    // Failure comes before success and progress is left out, so finding a handler has to depend on
    // its type and not on its position.
    const Cookie cookie = BeginCall(std::move(onFailure), std::move(onSuccess));
    TestNative::ravovid_test_Probe_Fetch(Self(), query.c_str(), cookie, cookie, cookie);
    RAVOVID::SWIGPendingException::RaisePending();
}

void Probe::SetWatcher(WatchCallback watcher)
{
    const Cookie cookie = SetPersistentHandler(0, std::move(watcher));
    TestNative::ravovid_test_Probe_SetWatcher(Self(), cookie);
}

void Probe::SwigDirectorConnect()
{
    TestNative::ravovid_test_Probe_director_connect(Self(), &SwigDirectorOnSuccessCallback,
                                                    &SwigDirectorOnFailureCallback, &SwigDirectorOnProgressCallback,
                                                    &SwigDirectorOnWatchCallback);
}

void Probe::SwigDirectorOnSuccessCallback(Cookie cookie, const char* text)
{
    // Success ends the call, so the whole record goes, including the unused failure and progress
    // handlers.
    DispatchOneShot<SuccessCallback>(cookie, ReleaseRule::Always,
                                     [&](const SuccessCallback& cb) { Invoke(cb, true, std::string(text)); });
}

void Probe::SwigDirectorOnFailureCallback(Cookie cookie, std::int32_t errorCode)
{
    DispatchOneShot<FailureCallback>(cookie, ReleaseRule::Always,
                                     [&](const FailureCallback& cb) { Invoke(cb, false, errorCode); });
}

void Probe::SwigDirectorOnProgressCallback(Cookie cookie, std::int32_t percent)
{
    // Progress must keep the record: more progress and the final answer arrive with the same
    // cookie.
    DispatchOneShot<ProgressCallback>(cookie, ReleaseRule::Never,
                                      [&](const ProgressCallback& cb) { Invoke(cb, false, percent); });
}

std::int32_t Probe::SwigDirectorOnWatchCallback(Cookie cookie, const char* text)
{
    // The watcher's bool goes back to native code as 1 or 0; its record stays for further calls.
    return DispatchPersistent<WatchCallback>(
        cookie, [&](const WatchCallback& cb) -> std::int32_t { return Invoke(cb, true, std::string(text)) ? 1 : 0; });
}

} // namespace Zelk::test
