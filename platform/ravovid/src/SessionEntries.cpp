// The identity session, its shared pointers and its identity base.

#include "Boundary.h"
#include "Environments.h"
#include "Exports.h"
#include "SessionObject.h"

namespace ravovid
{
namespace
{
SessionObject& Session(void* self)
{
    return ObjectRegistry::Get<SessionObject>(self);
}

std::string ProfileJson(const VariantDictObject& profile)
{
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& entry : profile.Entries())
    {
        // A named reference, not a structured binding: older compilers cannot capture those.
        const auto& key = entry.first;
        std::visit(
            [&fields, &key](const auto& held) {
                if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>)
                {
                    fields[key] = nullptr;
                }
                else
                {
                    fields[key] = held;
                }
            },
            entry.second->m_value);
    }
    return fields.dump();
}
} // namespace
} // namespace ravovid

using namespace ravovid;

void* Zelk_SwigTools_MakeSessionSharedPtr(void* session)
{
    return Guard(__func__, [&]() -> void* {
        return session == nullptr ? nullptr : ObjectRegistry::Publish(new SessionHolder(SessionObject::Adopt(session)));
    });
}
void* Zelk_SwigTools_CopySessionSharedPtr(void* holder)
{
    return Guard(__func__, [&]() -> void* {
        return holder == nullptr ? nullptr
                                 : ObjectRegistry::Publish(
                                       new SessionHolder(ObjectRegistry::Get<SessionHolder>(holder, "ptr").m_session));
    });
}
void* Zelk_SwigTools_DowncastSessionSharedPtr(void* holder)
{
    return Guard(__func__, [&]() -> void* {
        return holder == nullptr ? nullptr
                                 : ObjectRegistry::Publish(
                                       new IdentityHolder(ObjectRegistry::Get<SessionHolder>(holder, "ptr").m_session));
    });
}
void* Zelk_SwigTools_GetSessionPtr(void* holder)
{
    return Guard(__func__, [&]() -> void* {
        return holder == nullptr
                   ? nullptr
                   : static_cast<NativeObject*>(ObjectRegistry::Get<SessionHolder>(holder, "ptr").m_session.get());
    });
}
void* Zelk_SwigTools_MakeIdentitySharedPtr(void* identity)
{
    return Guard(__func__, [&]() -> void* {
        return identity == nullptr ? nullptr
                                   : ObjectRegistry::Publish(new IdentityHolder(SessionObject::Adopt(identity)));
    });
}
void* Zelk_SwigTools_GetIdentitySessionBasePtr(void* holder)
{
    return Guard(__func__, [&]() -> void* {
        return holder == nullptr ? nullptr : static_cast<NativeObject*>(IdentityOf(holder).get());
    });
}
void Zelk_SwigTools_FreeSessionSharedPtr(void* holder)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<SessionHolder>(holder); });
}
void Zelk_SwigTools_FreeIdentitySharedPtr(void* holder)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<IdentityHolder>(holder); });
}

char* Zelk_IdentitySessionBase_GetAccountId(void* self)
{
    return Guard(__func__, [&] { return Boundary::MakeText(Session(self).m_accountId); });
}
char* Zelk_IdentitySessionBase_GetSharedAccountId(void* self)
{
    return Guard(__func__, [&] { return Boundary::MakeText(Session(self).m_sharedAccountId); });
}
char* Zelk_IdentitySessionBase_GetAccessTokenString(void* self)
{
    return Guard(__func__, [&] { return Boundary::MakeText(Session(self).m_accessToken.m_token); });
}
void* Zelk_IdentitySessionBase_GetParams(void* self)
{
    return Guard(__func__, [&]() -> void* { return static_cast<NativeObject*>(&Session(self).m_params); });
}
void Zelk_IdentitySessionBase_SetProfileField(void* self, const char* key, void* data)
{
    Guard(__func__, [&] {
        SessionObject& session = Session(self);
        std::string name = TextCodec::In(key, "key");
        session.m_profile.Entries().insert_or_assign(std::move(name), RecordCodec<VariantObject>::In(data, "data"));
    });
}
void Zelk_IdentitySessionBase_SetProfileFields(void* self, void* fields)
{
    Guard(__func__, [&] {
        SessionObject& session = Session(self);
        for (const auto& [key, value] : ObjectRegistry::Get<VariantDictObject>(fields, "fields").Entries())
        {
            session.m_profile.Entries().insert_or_assign(key, RecordCodec<VariantObject>::Copy(value));
        }
    });
}
void Zelk_IdentitySessionBase_ClearProfileFields(void* self)
{
    Guard(__func__, [&] { Session(self).m_profile.Entries().clear(); });
}
char* Zelk_IdentitySessionBase_GetProfileFieldsAsJson(void* self)
{
    return Guard(__func__, [&] { return Boundary::MakeText(ProfileJson(Session(self).m_profile)); });
}

void* Zelk_new_Session(void* params)
{
    return Guard(__func__, [&]() -> void* {
        return static_cast<NativeObject*>(
            &SessionObject::Create(ObjectRegistry::Get<SessionParamsObject>(params, "params")));
    });
}
void Zelk_Session_director_connect(void* self, RavovidCodeCallback onFailure, RavovidObjectCallback onFindPlayers,
                                   RavovidCookieCallback onNewSession, RavovidObjectCallback onUpdateAccessToken,
                                   RavovidTextRequestCallback onAttachedTokenRequested)
{
    Guard(__func__, [&] {
        Session(self).m_director.Connect(onFailure, onFindPlayers, onNewSession, onUpdateAccessToken,
                                         onAttachedTokenRequested);
    });
}
void Zelk_Session_RegisterPlayer(void* self, RavovidCookie onSuccess, RavovidCookie onFailure)
{
    Guard(__func__, [&] { Session(self).RegisterPlayer(onSuccess, onFailure); });
}
void Zelk_Session_Login(void* self, void* credentials, RavovidCookie onSuccess, RavovidCookie onFailure)
{
    Guard(__func__, [&] {
        Session(self).Login(ObjectRegistry::Get<NetworkCredentialsObject>(credentials, "credentials"), onSuccess,
                            onFailure);
    });
}
void Zelk_Session_Restore_0(void* self, RavovidCookie onSuccess, RavovidCookie onFailure)
{
    Guard(__func__, [&] { Session(self).Restore(nullptr, onSuccess, onFailure); });
}
void Zelk_Session_Restore_1(void* self, const char* refreshToken, RavovidCookie onSuccess, RavovidCookie onFailure)
{
    Guard(__func__, [&] {
        const std::string token = TextCodec::In(refreshToken, "refreshToken");
        Session(self).Restore(&token, onSuccess, onFailure);
    });
}
void Zelk_Session_Attach(void* self, RavovidCookie handler, RavovidCookie onFailure)
{
    Guard(__func__, [&] { Session(self).Attach(handler, onFailure); });
}
std::int32_t Zelk_Session_HasRestorableSession()
{
    return Guard(__func__, [] { return StoredLogin::Load() ? 1 : 0; });
}
void* Zelk_Session_GetCurrentPlayer(void* self)
{
    return Guard(__func__, [&]() -> void* { return static_cast<NativeObject*>(&Session(self).m_player); });
}
void Zelk_Session_FindPlayers(void* self, std::int32_t type, void* ids, RavovidCookie onSuccess,
                              RavovidCookie onFailure)
{
    Guard(__func__, [&] {
        SessionObject& session = Session(self);
        session.FindPlayers(type, ObjectRegistry::Get<StringListObject>(ids, "ids").Elements(), onSuccess, onFailure);
    });
}
char* Zelk_Session_GetRefreshToken(void* self)
{
    return Guard(__func__, [&] { return Boundary::MakeText(Session(self).m_refreshToken); });
}
void* Zelk_Session_GetAccessToken(void* self)
{
    return Guard(__func__, [&] { return ObjectRegistry::Publish(new AccessTokenObject(Session(self).m_accessToken)); });
}
void Zelk_Session_UpdateAccessToken_0(void* self, RavovidCookie onSuccess, RavovidCookie onFailure)
{
    Guard(__func__, [&] { Session(self).UpdateAccessToken(std::pair{onSuccess, onFailure}); });
}
void Zelk_Session_UpdateAccessToken_1(void* self)
{
    Guard(__func__, [&] { Session(self).UpdateAccessToken(std::nullopt); });
}
char* Zelk_Session_GetEncodedAppEnv(void* self)
{
    return Guard(__func__, [&] { return Boundary::MakeText(Session(self).EncodedAppEnv()); });
}
char* Zelk_Session_GetEnvironment(void* params)
{
    return Guard(__func__, [&] {
        return Boundary::MakeText(
            Environments::Of(ObjectRegistry::Get<SessionParamsObject>(params, "params").m_serverUrl));
    });
}
std::uint64_t Zelk_Session_GetSessionId(void* self)
{
    return Guard(__func__, [&] { return Session(self).m_sessionId; });
}
char* Zelk_Session_GetAccountId(void* self)
{
    return Zelk_IdentitySessionBase_GetAccountId(self);
}
char* Zelk_Session_GetSharedAccountId(void* self)
{
    return Zelk_IdentitySessionBase_GetSharedAccountId(self);
}
char* Zelk_Session_GetAccessTokenString(void* self)
{
    return Zelk_IdentitySessionBase_GetAccessTokenString(self);
}
void* Zelk_Session_GetParams(void* self)
{
    return Zelk_IdentitySessionBase_GetParams(self);
}
