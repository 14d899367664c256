// The consent service, which no game code calls: each call takes the next outcome the test-control
// table queued (success when none is queued). The consents are the terms of service in the asked
// locale, with the answer last given to their version.

#include <deque>
#include <mutex>

#include "Director.h"
#include "EntryMacros.h"
#include "Exports.h"
#include "SessionObject.h"
#include "SocialRecords.h"
#include "StandInClock.h"

namespace ravovid
{
namespace
{
constexpr std::int32_t OUTCOME_SUCCESS = -1;
constexpr const char* TOS_VERSION = "1";

struct Outcome
{
    std::int32_t code = OUTCOME_SUCCESS;
    std::string message;
};

class Outcomes
{
public:
    static Outcomes& Instance()
    {
        static Outcomes outcomes;
        return outcomes;
    }
    void Queue(Outcome outcome)
    {
        std::lock_guard lock(m_lock);
        m_queue.push_back(std::move(outcome));
    }
    Outcome Next()
    {
        std::lock_guard lock(m_lock);
        if (m_queue.empty())
        {
            return {};
        }
        Outcome next = std::move(m_queue.front());
        m_queue.pop_front();
        return next;
    }

private:
    std::mutex m_lock;
    std::deque<Outcome> m_queue;
};

class ConsentsObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Consents"; }

    std::shared_ptr<SessionObject> m_identity;
    Director<RavovidCookieCallback, RavovidObjectCallback, RavovidCodeTextCallback> m_director;
    // Consent id and version to the answer given.
    std::map<std::pair<std::string, std::string>, std::int32_t> m_answers;
};

ConsentsObject& Consents(void* self)
{
    return Get<ConsentsObject>(self);
}

/// Answers a scripted failure through the error callback; false when the call may go on.
bool Failed(const ConsentsObject& consents, RavovidCookie onError)
{
    const Outcome outcome = Outcomes::Instance().Next();
    if (outcome.code == OUTCOME_SUCCESS)
    {
        return false;
    }
    consents.m_director.Post<2>(onError, outcome.code, outcome.message);
    return true;
}

void GetConsents(void* self, const char* localeText, RavovidCookie onSuccess, RavovidCookie onError)
{
    ConsentsObject& consents = Consents(self);
    const std::string locale = TextCodec::In(localeText, "locale");
    if (Failed(consents, onError))
    {
        return;
    }
    auto consent = std::make_unique<ConsentObject>();
    consent->m_id = "tos";
    consent->m_version = TOS_VERSION;
    const auto answer = consents.m_answers.find({consent->m_id, consent->m_version});
    consent->m_answer = answer != consents.m_answers.end() ? answer->second : 0;
    auto section = std::make_unique<ConsentSectionObject>();
    section->m_id = "terms";
    section->m_text = "Terms of service";
    section->m_locale = locale;
    consent->m_sections.Elements().push_back(std::move(section));
    consent->m_grants.Elements().push_back("play");
    consent->m_modified = StandInClock::NowMillis();
    auto items = std::make_shared<ConsentItemsObject>();
    items->Elements().push_back(std::move(consent));
    consents.m_director.Post<1>(onSuccess, items);
}

void UpdateAnswer(void* self, const char* id, const char* version, std::int32_t answer, RavovidCookie onSuccess,
                  RavovidCookie onError)
{
    ConsentsObject& consents = Consents(self);
    std::pair<std::string, std::string> key(TextCodec::In(id, "consentId"), TextCodec::In(version, "consentVersion"));
    if (Failed(consents, onError))
    {
        return;
    }
    consents.m_answers[std::move(key)] = answer;
    consents.m_director.Post<0>(onSuccess);
}

void* NewConsents(void* identity)
{
    auto consents = std::make_unique<ConsentsObject>();
    consents->m_identity = IdentityOf(identity);
    return ObjectRegistry::Publish(consents.release());
}
} // namespace
} // namespace ravovid

using namespace ravovid;

RAVOVID_FORWARD(void*, Zelk_new_Consents, (void* identity), NewConsents(identity))
RAVOVID_FORWARD(void, Zelk_delete_Consents, (void* self), ObjectRegistry::Delete<ConsentsObject>(self))
RAVOVID_FORWARD(void, Zelk_Consents_director_connect,
                (void* self, RavovidCookieCallback onUpdated, RavovidObjectCallback onConsents,
                 RavovidCodeTextCallback onError),
                Consents(self).m_director.Connect(onUpdated, onConsents, onError))
RAVOVID_FORWARD(void, Zelk_Consents_GetConsents,
                (void* self, const char* locale, RavovidCookie onSuccess, RavovidCookie onError),
                GetConsents(self, locale, onSuccess, onError))
RAVOVID_FORWARD(void, Zelk_Consents_UpdateAnswer,
                (void* self, const char* id, const char* version, std::int32_t answer, RavovidCookie onSuccess,
                 RavovidCookie onError),
                UpdateAnswer(self, id, version, answer, onSuccess, onError))
RAVOVID_FORWARD(void, ravovid_test_Consents_QueueOutcome, (std::int32_t code, const char* message),
                Outcomes::Instance().Queue({code, message != nullptr ? message : ""}))
