// The offline matchmaker: the attributes set through a service object are read back through it;
// a match answers the account ids of a scripted outcome ({"matched": [...], "result": code}), none
// by default, at most maxResults of them when that form is used.

#include "ContainerTypes.h"
#include "EntryMacros.h"
#include "Exports.h"
#include "StandInOutcomes.h"

namespace ravovid
{
namespace
{
// Answers matchmaking calls from scripted outcomes and a dictionary of attributes kept per service
// object. Each call draws its outcome at once and posts the work that reports through a callback.
// SetAttributes merges into the dictionary that GetAttributes later hands out, while MatchUsers
// reads nothing but the outcome and the limit. The callbacks have to be connected before posted
// work runs.
struct MatchmakerCallbacks
{
    // The slots are filled by position in Zelk_OfflineMatchmaker_director_connect. The first and
    // last share a type, so swapping them there or here would go unnoticed by the compiler.
    RavovidStatusObjectCallback matchUsers = nullptr;
    RavovidCodeCallback setAttributes = nullptr;
    RavovidStatusObjectCallback getAttributes = nullptr;
};

class OfflineMatchmakerObject : public StandInService<MatchmakerCallbacks>
{
public:
    const char* ClassName() const override { return "OfflineMatchmaker"; }

    VariantDictObject m_attributes;
};

OfflineMatchmakerObject& Matchmaker(void* self)
{
    return Get<OfflineMatchmakerObject>(self);
}

std::int32_t ResultOf(const nlohmann::json& outcome)
{
    // A scripted "result" wins; without one the outcome's error code is used. {"result": 3} gives
    // 3, for instance.
    return outcome.value("result", StandInOutcomes::ErrorCode(outcome));
}

void GetAttributes(void* self, RavovidCookie callback)
{
    PostTo(Matchmaker(self), [outcome = StandInOutcomes::Next("OfflineMatchmaker_GetAttributes"),
                              callback](OfflineMatchmakerObject& alive) {
        // Passes the service's own dictionary, not a copy, and does so whatever the result code
        // is.
        alive.m_callbacks.getAttributes(callback, ResultOf(outcome), static_cast<NativeObject*>(&alive.m_attributes));
    });
}

void SetAttributes(void* self, void* attributes, RavovidCookie callback)
{
    OfflineMatchmakerObject& matchmaker = Matchmaker(self);
    // Copied during the call, so later changes to the caller's dictionary have no effect. The
    // shared pointer lets copies of the work share this one dictionary.
    auto copy = std::make_shared<VariantDictObject>(ObjectRegistry::Get<VariantDictObject>(attributes, "attributes"));
    PostTo(matchmaker, [outcome = StandInOutcomes::Next("OfflineMatchmaker_SetAttributes"), copy,
                        callback](OfflineMatchmakerObject& alive) {
        const std::int32_t result = ResultOf(outcome);
        // Only result 0 changes the attributes; the callback is told the code either way.
        if (result == 0)
        {
            for (auto& [key, value] : copy->Entries())
            {
                // Merges key by key: with {a: 1, b: 2} held, setting {b: 3} leaves {a: 1, b: 3}.
                // Nothing is removed here.
                alive.m_attributes.Entries()[key] = std::make_unique<VariantObject>(*value);
            }
        }
        alive.m_callbacks.setAttributes(callback, result);
    });
}

void MatchUsers(void* self, const char* functionName, void* arguments, RavovidCookie callback, std::int32_t maxResults)
{
    (void)TextCodec::In(functionName, "matchingFunctionName");
    (void)ObjectRegistry::Get<VariantDictObject>(arguments, "functionArguments");
    PostTo(Matchmaker(self), [outcome = StandInOutcomes::Next("OfflineMatchmaker_MatchUsers"), callback,
                              maxResults](OfflineMatchmakerObject& alive) {
        StringListObject matched;
        for (const nlohmann::json& account : outcome.value("matched", nlohmann::json::array()))
        {
            // A negative limit means no limit and is tested first, before the cast to an unsigned
            // type. With three scripted accounts, 2 keeps the first two and 0 keeps none.
            if (maxResults < 0 || matched.Elements().size() < static_cast<std::size_t>(maxResults))
            {
                matched.Elements().push_back(account.get<std::string>());
            }
        }
        alive.m_callbacks.matchUsers(callback, ResultOf(outcome), static_cast<NativeObject*>(&matched));
    });
}
} // namespace
} // namespace ravovid

using namespace ravovid;

// MatchUsers_1 has no limit parameter and passes -1, which MatchUsers takes as unlimited.
RAVOVID_FORWARD(void*, Zelk_new_OfflineMatchmaker, (void* identity),
                PublishService(std::make_unique<OfflineMatchmakerObject>(), identity))
RAVOVID_FORWARD(void, Zelk_delete_OfflineMatchmaker, (void* self),
                ObjectRegistry::Delete<OfflineMatchmakerObject>(self))
RAVOVID_FORWARD(void, Zelk_OfflineMatchmaker_director_connect,
                (void* self, RavovidStatusObjectCallback matchUsers, RavovidCodeCallback setAttributes,
                 RavovidStatusObjectCallback getAttributes),
                (void)(Matchmaker(self).m_callbacks = {matchUsers, setAttributes, getAttributes}))
RAVOVID_FORWARD(void, Zelk_OfflineMatchmaker_GetAttributes, (void* self, RavovidCookie callback),
                GetAttributes(self, callback))
RAVOVID_FORWARD(void, Zelk_OfflineMatchmaker_SetAttributes, (void* self, void* attributes, RavovidCookie callback),
                SetAttributes(self, attributes, callback))
RAVOVID_FORWARD(void, Zelk_OfflineMatchmaker_MatchUsers_0,
                (void* self, const char* name, void* arguments, RavovidCookie callback, std::int32_t maxResults),
                MatchUsers(self, name, arguments, callback, maxResults))
RAVOVID_FORWARD(void, Zelk_OfflineMatchmaker_MatchUsers_1,
                (void* self, const char* name, void* arguments, RavovidCookie callback),
                MatchUsers(self, name, arguments, callback, -1))
