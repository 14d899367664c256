// The personal-data summary: a request is answered as scheduled now, finished a configured time
// later ("summary.delayMillis", one day by default), unless a scripted outcome sets its fields or
// answers with an error.

#include "Behaviour.h"
#include "Codecs.h"
#include "EntryMacros.h"
#include "Exports.h"
#include "StandInClock.h"
#include "StandInOutcomes.h"

namespace ravovid
{
namespace
{
constexpr std::int32_t STATE_SCHEDULED = 1;
constexpr std::int64_t DEFAULT_DELAY_MILLIS = 24LL * 60 * 60 * 1000;

class SummaryResponseObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Summary.Response"; }

    std::int32_t m_state = 0;
    std::int64_t m_requested = 0;
    std::int64_t m_completed = 0;
    std::int64_t m_estimatedCompletion = 0;
    std::string m_id;
    std::string m_url;
    std::string m_details;
};

struct SummaryCallbacks
{
    RavovidObjectCallback success = nullptr;
    RavovidCodeTextCallback error = nullptr;
};

class SummaryObject : public StandInService<SummaryCallbacks>
{
public:
    const char* ClassName() const override { return "Summary"; }

    int m_requests = 0;
};

SummaryResponseObject& Response(void* self)
{
    return Get<SummaryResponseObject>(self);
}

void* NewResponse(std::int32_t state, std::int64_t requested, std::int64_t completed, std::int64_t estimated,
                  const char* id, const char* url, const char* details)
{
    auto response = std::make_unique<SummaryResponseObject>();
    response->m_state = state;
    response->m_requested = requested;
    response->m_completed = completed;
    response->m_estimatedCompletion = estimated;
    response->m_id = TextCodec::In(id, "id");
    response->m_url = TextCodec::In(url, "url");
    response->m_details = TextCodec::In(details, "details");
    return ObjectRegistry::Publish(response.release());
}

void RequestSummary(void* self, RavovidCookie onSuccess, RavovidCookie onError)
{
    SummaryObject& summary = Get<SummaryObject>(self);
    PostTo(summary,
           [outcome = StandInOutcomes::Next("Summary_RequestSummary"), onSuccess, onError](SummaryObject& alive) {
               if (StandInOutcomes::IsError(outcome))
               {
                   alive.m_callbacks.error(onError, StandInOutcomes::ErrorCode(outcome),
                                           StandInOutcomes::Message(outcome).c_str());
                   return;
               }
               const std::int64_t now = StandInClock::NowMillis();
               SummaryResponseObject response;
               response.m_state = outcome.value("state", STATE_SCHEDULED);
               response.m_requested = now;
               response.m_estimatedCompletion =
                   now + Behaviour::Value<std::int64_t>("summary.delayMillis", DEFAULT_DELAY_MILLIS);
               response.m_completed = outcome.value("completed", std::int64_t{0});
               response.m_id = outcome.value("id", "summary-" + std::to_string(++alive.m_requests));
               response.m_url = outcome.value("url", std::string());
               response.m_details = outcome.value("details", std::string());
               alive.m_callbacks.success(onSuccess, static_cast<NativeObject*>(&response));
           });
}
} // namespace
} // namespace ravovid

using namespace ravovid;

RAVOVID_FORWARD(void*, Zelk_new_Summary, (void* identity), PublishService(std::make_unique<SummaryObject>(), identity))
RAVOVID_FORWARD(void, Zelk_delete_Summary, (void* self), ObjectRegistry::Delete<SummaryObject>(self))
RAVOVID_FORWARD(void, Zelk_Summary_director_connect,
                (void* self, RavovidObjectCallback success, RavovidCodeTextCallback error),
                (void)(Get<SummaryObject>(self).m_callbacks = {success, error}))
RAVOVID_FORWARD(void, Zelk_Summary_RequestSummary, (void* self, RavovidCookie onSuccess, RavovidCookie onError),
                RequestSummary(self, onSuccess, onError))

RAVOVID_FORWARD(void*, Zelk_new_Summary_Response_0, (), NewEmpty<SummaryResponseObject>())
RAVOVID_FORWARD(void*, Zelk_new_Summary_Response_1,
                (std::int32_t state, std::int64_t requested, std::int64_t completed, std::int64_t estimated,
                 const char* id, const char* url, const char* details),
                NewResponse(state, requested, completed, estimated, id, url, details))
RAVOVID_FORWARD(void*, Zelk_new_Summary_Response_2, (void* other), Copy<SummaryResponseObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Summary_Response, (void* self), ObjectRegistry::Delete<SummaryResponseObject>(self))
RAVOVID_FORWARD(std::int32_t, Zelk_Summary_Response_State_get, (void* self), Response(self).m_state)
RAVOVID_FORWARD(void, Zelk_Summary_Response_State_set, (void* self, std::int32_t value),
                (void)(Response(self).m_state = value))
RAVOVID_FORWARD(std::int64_t, Zelk_Summary_Response_Requested_get, (void* self), Response(self).m_requested)
RAVOVID_FORWARD(void, Zelk_Summary_Response_Requested_set, (void* self, std::int64_t value),
                (void)(Response(self).m_requested = value))
RAVOVID_FORWARD(std::int64_t, Zelk_Summary_Response_Completed_get, (void* self), Response(self).m_completed)
RAVOVID_FORWARD(void, Zelk_Summary_Response_Completed_set, (void* self, std::int64_t value),
                (void)(Response(self).m_completed = value))
RAVOVID_FORWARD(std::int64_t, Zelk_Summary_Response_EstimatedCompletion_get, (void* self),
                Response(self).m_estimatedCompletion)
RAVOVID_FORWARD(void, Zelk_Summary_Response_EstimatedCompletion_set, (void* self, std::int64_t value),
                (void)(Response(self).m_estimatedCompletion = value))
RAVOVID_TEXT_FIELD(Zelk_Summary_Response_Id_get, Response, m_id)
RAVOVID_FORWARD(void, Zelk_Summary_Response_Id_set, (void* self, const char* value),
                (void)(Response(self).m_id = TextCodec::In(value, "value")))
RAVOVID_TEXT_FIELD(Zelk_Summary_Response_Url_get, Response, m_url)
RAVOVID_FORWARD(void, Zelk_Summary_Response_Url_set, (void* self, const char* value),
                (void)(Response(self).m_url = TextCodec::In(value, "value")))
RAVOVID_TEXT_FIELD(Zelk_Summary_Response_Details_get, Response, m_details)
RAVOVID_FORWARD(void, Zelk_Summary_Response_Details_set, (void* self, const char* value),
                (void)(Response(self).m_details = TextCodec::In(value, "value")))
