// The test-control entries: scripted failures, counts, and the probe service whose callbacks the
// tests choose.

#include <array>

#include "Behaviour.h"
#include "Boundary.h"
#include "CallbackQueue.h"
#include "Codecs.h"
#include "Exports.h"
#include "StandInClock.h"
#include "StandInStore.h"
#include "StateFolder.h"
#include "TokenSigner.h"

namespace ravovid
{
namespace
{
class ProbeObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Probe"; }

    std::string m_name;
    RavovidProbeSuccessCallback m_success = nullptr;
    RavovidProbeFailureCallback m_failure = nullptr;
    RavovidProbeProgressCallback m_progress = nullptr;
    RavovidProbeWatchCallback m_watch = nullptr;
    std::array<RavovidCookie, 4> m_lastCookies{};
    std::int32_t m_lastWatchResult = -1;
};

ProbeObject& Probe(void* self)
{
    return ObjectRegistry::Get<ProbeObject>(self);
}

/// The delivery of one callback of the probe, with the pointers registered when it was queued.
std::function<void()> ProbeDelivery(void* self, const ProbeObject& probe, std::int32_t kind, RavovidCookie cookie,
                                    std::string text, std::int32_t number)
{
    switch (kind)
    {
    case RAVOVID_PROBE_SUCCESS:
        return [f = probe.m_success, cookie, text] {
            if (f != nullptr)
            {
                f(cookie, text.c_str());
            }
        };
    case RAVOVID_PROBE_FAILURE:
        return [f = probe.m_failure, cookie, number] {
            if (f != nullptr)
            {
                f(cookie, number);
            }
        };
    case RAVOVID_PROBE_PROGRESS:
        return [f = probe.m_progress, cookie, number] {
            if (f != nullptr)
            {
                f(cookie, number);
            }
        };
    case RAVOVID_PROBE_WATCH:
        return [f = probe.m_watch, self, cookie, text] {
            if (f != nullptr)
            {
                const std::int32_t result = f(cookie, text.c_str());
                // The probe may be gone by now; only a live one keeps the answer.
                if (ProbeObject* alive = ObjectRegistry::TryGet<ProbeObject>(self))
                {
                    alive->m_lastWatchResult = result;
                }
            }
        };
    default: throw NativeError(RAVOVID_RAISE_ARGUMENT_OUT_OF_RANGE, "unknown probe callback kind", "kind");
    }
}
} // namespace
} // namespace ravovid

using namespace ravovid;

void ravovid_test_Reset()
{
    const auto lock = Boundary::HoldLibrary();
    Boundary::Reset();
    CallbackQueue::Clear();
    Behaviour::Reload();
    StandInStore::Instance().Reset();
    StandInClock::UseSystemClock();
    StateFolder::KillChangesAfter(-1);
}
void ravovid_test_SetFolders(const char* appFolder, const char* stateFolder)
{
    Guard(__func__, [&] {
        StateFolder::SetFolders(TextCodec::In(appFolder, "appFolder"), TextCodec::In(stateFolder, "stateFolder"));
    });
}
void ravovid_test_SetBehaviour(const char* key, const char* jsonValue)
{
    Guard(__func__, [&] {
        const std::string text = jsonValue != nullptr ? jsonValue : "null";
        nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
        if (value.is_discarded())
        {
            throw NativeError(RAVOVID_RAISE_ARGUMENT, "Behaviour value is not JSON.", "jsonValue");
        }
        Behaviour::Override(TextCodec::In(key, "key"), std::move(value));
    });
}
void ravovid_test_SetClock(std::int64_t utcMillis)
{
    StandInClock::Set(utcMillis);
}
void ravovid_test_AdvanceClock(std::int64_t millis)
{
    StandInClock::Advance(millis);
}
void ravovid_test_KillStateChangesAfter(std::int32_t steps)
{
    StateFolder::KillChangesAfter(steps);
}
std::int32_t ravovid_test_StateChangesMade()
{
    return StateFolder::ChangesMade();
}
std::int32_t ravovid_test_StateChangesSkipped()
{
    return StateFolder::ChangesSkipped();
}
std::int64_t ravovid_test_NowMillis()
{
    return StandInClock::NowMillis();
}
char* ravovid_test_CheckAccessToken(const char* token)
{
    return Guard(__func__, [&] {
        std::optional<TokenClaims> claims =
            TokenSigner::Check(TextCodec::In(token, "token"), StandInClock::NowMillis());
        return Boundary::MakeText(claims ? claims->accountId : std::string());
    });
}
void ravovid_test_Empty()
{
    Guard(__func__, [] {});
}
void ravovid_test_FailNext(const char* entry, std::int32_t kind, std::int32_t mode, const char* message,
                           const char* paramName)
{
    Guard(__func__, [&] {
        const std::string name = TextCodec::In(entry, "entry");
        Boundary::ScriptFailure(name.c_str(),
                                {EnumIn<RavovidRaiserKind>(kind, RAVOVID_RAISER_COUNT, "kind"),
                                 EnumIn<RavovidFailMode>(mode, RAVOVID_FAIL_SILENT + 1, "mode"),
                                 message != nullptr ? message : "", paramName != nullptr ? paramName : ""});
    });
}
void ravovid_test_Raise(std::int32_t kind, const char* message, const char* paramName)
{
    // Checked before the raise itself: the checks' own errors are raised by the guard.
    const bool valid = Guard(__func__, [&] {
        EnumIn<RavovidRaiserKind>(kind, RAVOVID_RAISER_COUNT, "kind");
        TextCodec::In(message, "message");
        return true;
    });
    if (valid)
    {
        Boundary::Raise(static_cast<RavovidRaiserKind>(kind), message, paramName != nullptr ? paramName : "");
    }
}
std::int32_t ravovid_test_CallCount(const char* entry)
{
    return Guard(__func__, [&] { return Boundary::CallCount(TextCodec::In(entry, "entry").c_str()); });
}
std::int32_t ravovid_test_LiveObjectCount()
{
    return ObjectRegistry::LiveCount();
}
void ravovid_test_RepeatLastCallback()
{
    CallbackQueue::RepeatLast();
}
std::int32_t ravovid_test_QueuedCallbackCount()
{
    return CallbackQueue::Count();
}

void* ravovid_test_new_Probe(const char* name)
{
    return Guard(__func__, [&] {
        auto probe = std::make_unique<ProbeObject>();
        probe->m_name = TextCodec::In(name, "name");
        return ObjectRegistry::Publish(probe.release());
    });
}
void ravovid_test_delete_Probe(void* self)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<ProbeObject>(self); });
}
void ravovid_test_Probe_director_connect(void* self, RavovidProbeSuccessCallback success,
                                         RavovidProbeFailureCallback failure, RavovidProbeProgressCallback progress,
                                         RavovidProbeWatchCallback watch)
{
    Guard(__func__, [&] {
        ProbeObject& probe = Probe(self);
        probe.m_success = success;
        probe.m_failure = failure;
        probe.m_progress = progress;
        probe.m_watch = watch;
    });
}
void ravovid_test_Probe_Fetch(void* self, const char* query, RavovidCookie onSuccess, RavovidCookie onFailure,
                              RavovidCookie onProgress)
{
    Guard(__func__, [&] {
        ProbeObject& probe = Probe(self);
        TextCodec::In(query, "query");
        probe.m_lastCookies[RAVOVID_PROBE_SUCCESS] = onSuccess;
        probe.m_lastCookies[RAVOVID_PROBE_FAILURE] = onFailure;
        probe.m_lastCookies[RAVOVID_PROBE_PROGRESS] = onProgress;
    });
}
void ravovid_test_Probe_SetWatcher(void* self, RavovidCookie watcher)
{
    Guard(__func__, [&] { Probe(self).m_lastCookies[RAVOVID_PROBE_WATCH] = watcher; });
}
RavovidCookie ravovid_test_Probe_LastCookie(void* self, std::int32_t kind)
{
    return Guard(__func__, [&] {
        return Probe(self).m_lastCookies[EnumIn<RavovidProbeKind>(kind, RAVOVID_PROBE_WATCH + 1, "kind")];
    });
}
void ravovid_test_Probe_Queue(void* self, std::int32_t kind, RavovidCookie cookie, const char* text,
                              std::int32_t number)
{
    Guard(__func__, [&] {
        CallbackQueue::Post(ProbeDelivery(self, Probe(self), kind, cookie, text != nullptr ? text : "", number));
    });
}
std::int32_t ravovid_test_Probe_LastWatchResult(void* self)
{
    return Guard(__func__, [&] { return Probe(self).m_lastWatchResult; });
}
