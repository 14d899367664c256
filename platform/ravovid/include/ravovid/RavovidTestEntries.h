// The test-control entries of the stand-in library, in the form of RavovidEntries.h. They script
// failures, count calls and live objects, and drive the probe service whose callbacks tests choose.

#include "ravovid/RavovidTypes.h"

#ifndef RAVOVID_ENTRY
#error "Define RAVOVID_ENTRY(name, result, ...) before including RavovidTestEntries.h"
#endif

// Forgets scripted failures, call counts, queued callbacks, behaviour overrides and a scripted kill,
// and puts the clock back on the system clock; live objects and state files stay.
RAVOVID_ENTRY(ravovid_test_Reset, void, void)
// Points the stand-in at an app folder and a state folder (an empty text keeps the state in memory)
// and reads the behaviour files again, as at a new start.
RAVOVID_ENTRY(ravovid_test_SetFolders, void, const char*, const char*)
// Sets a behaviour key in-process over the files; the value is JSON text, null removes the override.
RAVOVID_ENTRY(ravovid_test_SetBehaviour, void, const char*, const char*)
// Makes the stand-in clock manual at the UTC instant in milliseconds, or moves it on.
RAVOVID_ENTRY(ravovid_test_SetClock, void, std::int64_t)
RAVOVID_ENTRY(ravovid_test_AdvanceClock, void, std::int64_t)
RAVOVID_ENTRY(ravovid_test_NowMillis, std::int64_t, void)
// The account id of an access token signed under the state folder's key and not expired, else "".
RAVOVID_ENTRY(ravovid_test_CheckAccessToken, char*, const char*)
// A kill of the process at a disk step: counting from this call, the state folder's changes (file
// writes and removals) after the first `steps` are skipped without an error, as if the process had
// died before them; a negative count lets every change through again. Both counts start at 0.
RAVOVID_ENTRY(ravovid_test_KillStateChangesAfter, void, std::int32_t)
// The state folder's changes made, and those skipped, since the last ravovid_test_KillStateChangesAfter.
RAVOVID_ENTRY(ravovid_test_StateChangesMade, std::int32_t, void)
RAVOVID_ENTRY(ravovid_test_StateChangesSkipped, std::int32_t, void)
// An entry that does nothing under the boundary guard: the baseline of the pump benchmark.
RAVOVID_ENTRY(ravovid_test_Empty, void, void)
// The next call of the named entry fails through the raiser of the kind (RavovidRaiserKind) with the
// message and parameter name; mode RavovidFailMode.
RAVOVID_ENTRY(ravovid_test_FailNext, void, const char*, std::int32_t, std::int32_t, const char*, const char*)
// Calls the raiser of the kind right now, on the calling thread.
RAVOVID_ENTRY(ravovid_test_Raise, void, std::int32_t, const char*, const char*)
// How often the named entry ran since the last reset.
RAVOVID_ENTRY(ravovid_test_CallCount, std::int32_t, const char*)
// The number of objects handed out by value and not yet deleted.
RAVOVID_ENTRY(ravovid_test_LiveObjectCount, std::int32_t, void)
// Queues the last delivered callback once more, for the next update.
RAVOVID_ENTRY(ravovid_test_RepeatLastCallback, void, void)
// The number of callbacks queued for the next Zelk_Application_Update.
RAVOVID_ENTRY(ravovid_test_QueuedCallbackCount, std::int32_t, void)

// The probe service: one one-shot call (success, failure, progress) and one persistent watcher.
RAVOVID_ENTRY(ravovid_test_new_Probe, void*, const char*)
RAVOVID_ENTRY(ravovid_test_delete_Probe, void, void*)
RAVOVID_ENTRY(ravovid_test_Probe_director_connect, void, void*, RavovidProbeSuccessCallback,
              RavovidProbeFailureCallback, RavovidProbeProgressCallback, RavovidProbeWatchCallback)
RAVOVID_ENTRY(ravovid_test_Probe_Fetch, void, void*, const char*, RavovidCookie, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(ravovid_test_Probe_SetWatcher, void, void*, RavovidCookie)
// The cookie that the probe last received for the callback kind (RavovidProbeKind).
RAVOVID_ENTRY(ravovid_test_Probe_LastCookie, RavovidCookie, void*, std::int32_t)
// Queues one callback of the kind with the chosen cookie and arguments, delivered by the next update.
RAVOVID_ENTRY(ravovid_test_Probe_Queue, void, void*, std::int32_t, RavovidCookie, const char*, std::int32_t)
// What the watcher answered to its last delivered callback (-1 before the first).
RAVOVID_ENTRY(ravovid_test_Probe_LastWatchResult, std::int32_t, void*)

// Social: blocks until the asset worker has finished every download it was given (the progress
// and final callbacks then wait in the library for the next updates), and queues the answer of the
// next consents call: -1 for success, else the Consents.ErrorCode with the message.
RAVOVID_ENTRY(ravovid_test_Assets_WaitIdle, void, void)
RAVOVID_ENTRY(ravovid_test_Consents_QueueOutcome, void, std::int32_t, const char*)

// Commerce: the outcome of the next purchase (RavovidPurchaseOutcome), the completion of every
// pending purchase now, and their count. The rest is behaviour (the "store." keys).
RAVOVID_ENTRY(ravovid_test_Store_SetNextOutcome, void, std::int32_t)
RAVOVID_ENTRY(ravovid_test_Store_CompletePending, void, void)
RAVOVID_ENTRY(ravovid_test_Store_PendingCount, std::int32_t, void)
// Ads: queues one notice the stand-in never sends by itself (RavovidAdsNotice) for the placement,
// and what the action or renderer handler answered last (-1 before the first).
RAVOVID_ENTRY(ravovid_test_Ads_Notify, void, void*, std::int32_t, const char*, const char*, std::int32_t)
RAVOVID_ENTRY(ravovid_test_Ads_LastAnswer, std::int32_t, void*)
// Billing: offers a promoted purchase of the catalog product to the billing service's Initialize.
RAVOVID_ENTRY(ravovid_test_Billing_PromotePurchase, void, void*, const char*)

#undef RAVOVID_ENTRY
