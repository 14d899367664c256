// The account eraser: a request schedules the erasure of the caller's account a configured time
// ahead ("eraser.delayMillis", 30 days by default), the query reports it, a cancellation drops it.
// Scripted outcomes can answer with an error instead, or report another state.

#include "Behaviour.h"
#include "Codecs.h"
#include "EntryMacros.h"
#include "Exports.h"
#include "LibraryLog.h"
#include "StandInClock.h"
#include "StandInOutcomes.h"

namespace ravovid
{
namespace
{
// Keeps one erasure record per eraser object, in memory only, and answers requests, queries and
// cancellations on it through callbacks. Each operation goes through Answer, which takes the
// scripted outcome at the call and posts the rest, so the record is read and changed in the posted
// work and not in the call itself. A scripted error ends the operation before the record is
// touched. Successful requests and queries hand out a copy of the record, whose state a script may
// override. The callbacks have to be connected before the first posted answer runs.
constexpr std::int32_t STATE_NOT_SCHEDULED = 0;
constexpr std::int32_t STATE_SCHEDULED = 1;
// Sent when a cancellation finds nothing to cancel; scripted errors bring their own code.
constexpr std::int32_t OTHER_ERROR = 1;
// The LL suffix makes the whole product 64-bit: 2,592,000,000 milliseconds is more than a signed
// 32-bit integer can hold.
constexpr std::int64_t DEFAULT_DELAY_MILLIS = 30LL * 24 * 60 * 60 * 1000;

// A plain record used in three ways: as the eraser's own state, as a temporary copy in a report,
// and as an object that callers create and free through the entry points.
class ErasureObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Eraser.Erasure"; }

    std::int32_t m_state = STATE_NOT_SCHEDULED;
    // The times are milliseconds from StandInClock. In the eraser's own record all three are 0
    // while nothing is scheduled.
    std::int64_t m_created = 0;
    std::int64_t m_lastModified = 0;
    std::int64_t m_scheduledErasure = 0;
};

// The member order matters, because the connect entry point fills the struct by position. All
// start as nullptr and are called as they are.
struct EraserCallbacks
{
    RavovidObjectCallback success = nullptr;
    RavovidCodeTextCallback error = nullptr;
    RavovidCookieCallback cancelSuccess = nullptr;
};

class EraserObject : public StandInService<EraserCallbacks>
{
public:
    const char* ClassName() const override { return "Eraser"; }

    // Held by value, so a cancellation can reset it by assigning a fresh record and a report can
    // copy it.
    ErasureObject m_erasure;
};

ErasureObject& Erasure(void* self)
{
    return Get<ErasureObject>(self);
}

// Stores the four values as given, without checking the state or the order of the times.
void* NewErasure(std::int32_t state, std::int64_t created, std::int64_t lastModified, std::int64_t scheduled)
{
    auto erasure = std::make_unique<ErasureObject>();
    erasure->m_state = state;
    erasure->m_created = created;
    erasure->m_lastModified = lastModified;
    erasure->m_scheduledErasure = scheduled;
    return ObjectRegistry::Publish(erasure.release());
}

/// Answers an operation: its scripted error, or the success the work gives.
template <class Work>
void Answer(void* self, const char* operation, RavovidCookie onSuccess, RavovidCookie onError, Work work)
{
    EraserObject& eraser = Get<EraserObject>(self);
    // The outcome is taken in the capture, that is when the operation is called, so scripted
    // outcomes go to operations in call order even though the answers come later. The work uses
    // the eraser passed in as alive, not the reference from the call.
    PostTo(eraser, [outcome = StandInOutcomes::Next(operation), onSuccess, onError, work](EraserObject& alive) {
        // Returning here means a scripted failure changes nothing: a request that fails this way
        // schedules no erasure.
        if (StandInOutcomes::IsError(outcome))
        {
            alive.m_callbacks.error(onError, StandInOutcomes::ErrorCode(outcome),
                                    StandInOutcomes::Message(outcome).c_str());
            return;
        }
        work(alive, outcome, onSuccess, onError);
    });
}

// Reports a copy on the stack, so a scripted state never reaches the eraser's own record. The
// pointer is valid only while the callback runs; a receiver that wants to keep the record has to
// copy it.
void ReportErasure(EraserObject& eraser, const nlohmann::json& outcome, RavovidCookie onSuccess)
{
    ErasureObject reported = eraser.m_erasure;
    // With a stored state of 1 and an outcome holding "state": 5, the caller sees 5, while the
    // next unscripted query reports 1 again.
    reported.m_state = outcome.value("state", reported.m_state);
    eraser.m_callbacks.success(onSuccess, static_cast<NativeObject*>(&reported));
}

// Repeating a request does not push the erasure back. With a delay of 1000, a request at 5000 sets
// created to 5000 and the erasure to 6000; a second one at 5400 only moves lastModified to 5400.
void RequestErasure(void* self, RavovidCookie onSuccess, RavovidCookie onError)
{
    Answer(self, "Eraser_RequestErasure", onSuccess, onError,
           [](EraserObject& eraser, const nlohmann::json& outcome, RavovidCookie success, RavovidCookie) {
               // Read once, so the first request gives created and lastModified the same value and
               // the erasure lies exactly one delay after both.
               const std::int64_t now = StandInClock::NowMillis();
               ErasureObject& erasure = eraser.m_erasure;
               if (erasure.m_state != STATE_SCHEDULED)
               {
                   erasure.m_state = STATE_SCHEDULED;
                   erasure.m_created = now;
                   // The delay is read when the erasure is scheduled; changing the setting
                   // afterwards does not move an erasure already scheduled.
                   erasure.m_scheduledErasure =
                       now + Behaviour::Value<std::int64_t>("eraser.delayMillis", DEFAULT_DELAY_MILLIS);
               }
               // Outside the condition on purpose of the rule above: a repeated request counts as
               // a modification too.
               erasure.m_lastModified = now;
               LibraryLog::Info("Eraser: erasure scheduled");
               ReportErasure(eraser, outcome, success);
           });
}

// Changes nothing and does not compare the clock with the scheduled time, so an erasure stays
// reported as scheduled after that time until it is cancelled.
void GetErasureState(void* self, RavovidCookie onSuccess, RavovidCookie onError)
{
    Answer(self, "Eraser_GetErasureState", onSuccess, onError,
           [](EraserObject& eraser, const nlohmann::json& outcome, RavovidCookie success, RavovidCookie) {
               ReportErasure(eraser, outcome, success);
           });
}

// The outcome parameter is unnamed because only its error form, handled in Answer, matters here; a
// scripted state has no effect on a cancellation.
void CancelErasure(void* self, RavovidCookie onSuccess, RavovidCookie onError)
{
    Answer(self, "Eraser_CancelErasure", onSuccess, onError,
           [](EraserObject& eraser, const nlohmann::json&, RavovidCookie success, RavovidCookie error) {
               // A second cancellation in a row ends here with an error, since the first one reset
               // the state.
               if (eraser.m_erasure.m_state != STATE_SCHEDULED)
               {
                   eraser.m_callbacks.error(error, OTHER_ERROR, "No erasure is scheduled.");
                   return;
               }
               // Resets the times along with the state, so the next request counts as new and gets
               // its own creation time.
               eraser.m_erasure = ErasureObject();
               LibraryLog::Info("Eraser: erasure cancelled");
               eraser.m_callbacks.cancelSuccess(success);
           });
}
} // namespace
} // namespace ravovid

using namespace ravovid;

// The setters further down work on the record whose handle they get. Those are records made by
// callers or the copy handed to a callback, so no setter can alter what the eraser itself has
// stored.
RAVOVID_FORWARD(void*, Zelk_new_Eraser, (void* identity), PublishService(std::make_unique<EraserObject>(), identity))
RAVOVID_FORWARD(void, Zelk_delete_Eraser, (void* self), ObjectRegistry::Delete<EraserObject>(self))
RAVOVID_FORWARD(void, Zelk_Eraser_director_connect,
                (void* self, RavovidObjectCallback success, RavovidCodeTextCallback error,
                 RavovidCookieCallback cancelSuccess),
                (void)(Get<EraserObject>(self).m_callbacks = {success, error, cancelSuccess}))
RAVOVID_FORWARD(void, Zelk_Eraser_RequestErasure, (void* self, RavovidCookie onSuccess, RavovidCookie onError),
                RequestErasure(self, onSuccess, onError))
RAVOVID_FORWARD(void, Zelk_Eraser_GetErasureState, (void* self, RavovidCookie onSuccess, RavovidCookie onError),
                GetErasureState(self, onSuccess, onError))
RAVOVID_FORWARD(void, Zelk_Eraser_CancelErasure, (void* self, RavovidCookie onSuccess, RavovidCookie onError),
                CancelErasure(self, onSuccess, onError))

RAVOVID_FORWARD(void*, Zelk_new_Eraser_Erasure_0, (), NewEmpty<ErasureObject>())
RAVOVID_FORWARD(void*, Zelk_new_Eraser_Erasure_1,
                (std::int32_t state, std::int64_t created, std::int64_t lastModified, std::int64_t scheduled),
                NewErasure(state, created, lastModified, scheduled))
RAVOVID_FORWARD(void*, Zelk_new_Eraser_Erasure_2, (void* other), Copy<ErasureObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Eraser_Erasure, (void* self), ObjectRegistry::Delete<ErasureObject>(self))
RAVOVID_FORWARD(std::int32_t, Zelk_Eraser_Erasure_State_get, (void* self), Erasure(self).m_state)
RAVOVID_FORWARD(void, Zelk_Eraser_Erasure_State_set, (void* self, std::int32_t value),
                (void)(Erasure(self).m_state = value))
RAVOVID_FORWARD(std::int64_t, Zelk_Eraser_Erasure_Created_get, (void* self), Erasure(self).m_created)
RAVOVID_FORWARD(void, Zelk_Eraser_Erasure_Created_set, (void* self, std::int64_t value),
                (void)(Erasure(self).m_created = value))
RAVOVID_FORWARD(std::int64_t, Zelk_Eraser_Erasure_LastModified_get, (void* self), Erasure(self).m_lastModified)
RAVOVID_FORWARD(void, Zelk_Eraser_Erasure_LastModified_set, (void* self, std::int64_t value),
                (void)(Erasure(self).m_lastModified = value))
RAVOVID_FORWARD(std::int64_t, Zelk_Eraser_Erasure_ScheduledErasure_get, (void* self), Erasure(self).m_scheduledErasure)
RAVOVID_FORWARD(void, Zelk_Eraser_Erasure_ScheduledErasure_set, (void* self, std::int64_t value),
                (void)(Erasure(self).m_scheduledErasure = value))
