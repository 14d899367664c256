// Session parameters, login credentials and their builders, and access tokens.

#include "Behaviour.h"
#include "Boundary.h"
#include "Director.h"
#include "Exports.h"
#include "IdentityRecords.h"
#include "Signing.h"
#include "StandInClock.h"
#include "socialnet/SocialNetwork.h"

namespace ravovid
{
namespace
{
// These numbers double as the indices of NAMES in NetworkName, and the first and last of them are
// the bounds that NewCredentials checks. They must stay contiguous from 0; a new provider needs a
// name in the same position and a new upper bound in both places.
constexpr std::int32_t PROVIDER_FACEBOOK = 0;
constexpr std::int32_t PROVIDER_GAME_CENTER = 1;
constexpr std::int32_t PROVIDER_DUMMY = 2;
constexpr std::int32_t PROVIDER_VANTU_ACCOUNT = 3;
constexpr std::int32_t PROVIDER_GOOGLE = 4;
// How much of the hash a derived user id keeps. Changing it changes every derived id, so an
// account known by its old id would no longer be found under it.
constexpr std::size_t DERIVED_ID_BYTES = 8;

// Looks the address up as session parameters. The property entries call it inside their Guard, so
// an exception from the lookup is raised within the guarded call.
SessionParamsObject& Params(void* self)
{
    return ObjectRegistry::Get<SessionParamsObject>(self);
}

// Const because the entries here only read credentials: a record gets its three fields in
// NewCredentials or by copying and has no setters.
const NetworkCredentialsObject& Credentials(void* self)
{
    return ObjectRegistry::Get<NetworkCredentialsObject>(self);
}

AccessTokenObject& Token(void* self)
{
    return ObjectRegistry::Get<AccessTokenObject>(self);
}

// Maps a provider number to its name by position. The range is tested before the array is indexed,
// so -1 or 5 gives "unknown" instead of reading outside the five names.
const char* NetworkName(std::int32_t provider)
{
    static constexpr const char* NAMES[] = {"facebook", "gamecenter", "dummy", "vantuaccount", "google"};
    return provider >= 0 && provider <= PROVIDER_GOOGLE ? NAMES[provider] : "unknown";
}

/// A user id the stand-in derives from a credential it cannot ask a network about, stable per text.
std::string DerivedUserId(const char* prefix, std::string_view credential)
{
    // The prefix keeps ids from different networks apart: the callers pass "fb" for Facebook and
    // "g" for Google, so the same text used with both gives two different ids.
    return prefix + Signing::Hex(Signing::Sha256(credential).substr(0, DERIVED_ID_BYTES));
}

/// Credentials with the user id the stand-in reads from them. An empty credential is refused, as a
/// network refuses it.
void* NewCredentials(std::int32_t provider, std::string credential, std::string userId)
{
    // Tested before the provider, so an empty credential with provider 9 is reported as an empty
    // credential.
    if (credential.empty())
    {
        throw NativeError(RAVOVID_RAISE_ARGUMENT, "The credential is empty.", "credentials");
    }
    // Accepts 0 to 4. The provider can come straight from the binding through
    // Zelk_new_NetworkCredentials_0, so it may be any 32-bit value, negative ones included.
    if (provider < PROVIDER_FACEBOOK || provider > PROVIDER_GOOGLE)
    {
        throw NativeError(RAVOVID_RAISE_ARGUMENT_OUT_OF_RANGE, "Unknown network provider.", "provider");
    }
    // The unique_ptr owns the record while it is filled; release() then gives the raw pointer to
    // Publish, whose result is the address handed to the caller.
    auto object = std::make_unique<NetworkCredentialsObject>();
    object->m_provider = provider;
    object->m_credentials = std::move(credential);
    object->m_userId = std::move(userId);
    return ObjectRegistry::Publish(object.release());
}

/// The user id of a social access token: the configured one ("facebookUsers": token to user id),
/// else the one a token of the social stand-in stands for, else one derived from the token.
std::string FacebookUserId(const std::string& token)
{
    // The setting may have any JSON shape, so each step is checked. The value is const, and
    // operator[] on a const object needs an existing key, which is why contains comes first. An
    // entry that is not a string is passed over and the next source is tried.
    const nlohmann::json users = Behaviour::Get("facebookUsers");
    if (users.is_object() && users.contains(token) && users[token].is_string())
    {
        return users[token].get<std::string>();
    }
    if (std::optional<std::string> social = socialnet::SocialNetwork::UserIdOfToken(token))
    {
        return *social;
    }
    return DerivedUserId("fb", token);
}

/// The builders the binding never instantiates: their delete entries accept only what no entry makes.
void DeleteBuilder(void* self)
{
    // Null is accepted quietly, as a C++ delete accepts it; any other address is refused.
    if (self != nullptr)
    {
        throw NativeError(RAVOVID_RAISE_INVALID_OPERATION, "No such builder was made.");
    }
}

/// The Game Center builder: this platform has no game service to authenticate with.
class GameCenterBuilderObject : public NativeObject
{
public:
    const char* ClassName() const override { return "GameCenterNetworkCredentialsBuilder"; }
    // Position 0 is the success callback and takes an object, position 1 is the failure callback
    // and takes a text. Post selects a callback by this position, so the order here and in
    // director_connect must agree.
    Director<RavovidObjectCallback, RavovidTextCallback> m_director;
};
} // namespace
} // namespace ravovid

using namespace ravovid;

// The new record has the locale "en_US" and empty texts elsewhere; the binding fills in the rest
// through the property setters below.
void* Zelk_new_IdentitySessionParameters()
{
    return Guard(__func__, [] { return ObjectRegistry::Publish(new SessionParamsObject()); });
}
void Zelk_delete_IdentitySessionParameters(void* self)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<SessionParamsObject>(self); });
}

// Defines the getter and setter of one text property. For example, (ServerUrl, m_serverUrl) makes
// Zelk_IdentitySessionParameters_ServerUrl_get and ..._set. Since __func__ is expanded inside each
// generated function, Guard receives the name of that entry.
#define RAVOVID_SESSION_PARAMETER(Property, member)                                                                    \
    char* Zelk_IdentitySessionParameters_##Property##_get(void* self)                                                  \
    {                                                                                                                  \
        return Guard(__func__, [&] { return Boundary::MakeText(Params(self).member); });                               \
    }                                                                                                                  \
    void Zelk_IdentitySessionParameters_##Property##_set(void* self, const char* value)                                \
    {                                                                                                                  \
        Guard(__func__, [&] { Params(self).member = TextCodec::In(value, "value"); });                                 \
    }
// The first argument becomes part of an exported name and must match the entry tables; the second
// is the field of SessionParamsObject.
RAVOVID_SESSION_PARAMETER(ServerUrl, m_serverUrl)
RAVOVID_SESSION_PARAMETER(ClientId, m_clientId)
RAVOVID_SESSION_PARAMETER(ClientVersion, m_clientVersion)
RAVOVID_SESSION_PARAMETER(ClientSecret, m_clientSecret)
RAVOVID_SESSION_PARAMETER(Locale, m_locale)
RAVOVID_SESSION_PARAMETER(DistributionChannel, m_distributionChannel)
RAVOVID_SESSION_PARAMETER(Definition, m_definition)
RAVOVID_SESSION_PARAMETER(BuildId, m_buildId)
#undef RAVOVID_SESSION_PARAMETER

void* Zelk_new_NetworkCredentials_0(std::int32_t provider, const char* credentials)
{
    return Guard(__func__, [&] {
        std::string text = TextCodec::In(credentials, "credentials");
        // The user id is worked out in a statement of its own because the next line moves the text
        // away. Only provider 0 goes through FacebookUserId; for the others the text itself is the
        // id, so provider 2 with "abc" gives the user id "abc".
        std::string userId = provider == PROVIDER_FACEBOOK ? FacebookUserId(text) : text;
        return NewCredentials(provider, std::move(text), std::move(userId));
    });
}
void* Zelk_new_NetworkCredentials_1(void* other)
{
    return Guard(__func__, [&] {
        // The copy is a separate record with its own address, and it takes over the stored user id
        // without deriving it again.
        return ObjectRegistry::Publish(
            new NetworkCredentialsObject(ObjectRegistry::Get<NetworkCredentialsObject>(other, "other")));
    });
}
void Zelk_delete_NetworkCredentials(void* self)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<NetworkCredentialsObject>(self); });
}
std::int32_t Zelk_NetworkCredentials_GetNetworkProvider(void* self)
{
    return Guard(__func__, [&] { return Credentials(self).m_provider; });
}
char* Zelk_NetworkCredentials_GetNetworkName(void* self)
{
    // The name is worked out from the stored number on each call; the record holds no name of its
    // own.
    return Guard(__func__, [&] { return Boundary::MakeText(NetworkName(Credentials(self).m_provider)); });
}
char* Zelk_NetworkCredentials_GetCredentials(void* self)
{
    return Guard(__func__, [&] { return Boundary::MakeText(Credentials(self).m_credentials); });
}

// Gives the same record as Zelk_new_NetworkCredentials_0 with provider 0, since both take the user
// id from FacebookUserId.
void* Zelk_FacebookNetworkCredentialsBuilder_Create(const char* facebookAccessToken)
{
    return Guard(__func__, [&] {
        std::string token = TextCodec::In(facebookAccessToken, "facebookAccessToken");
        std::string userId = FacebookUserId(token);
        return NewCredentials(PROVIDER_FACEBOOK, std::move(token), std::move(userId));
    });
}
void Zelk_delete_FacebookNetworkCredentialsBuilder(void* self)
{
    Guard(__func__, [&] { DeleteBuilder(self); });
}
void* Zelk_DummyNetworkCredentialsBuilder_Create(const char* id)
{
    return Guard(__func__, [&] {
        std::string text = TextCodec::In(id, "id");
        // Passed twice by copy: the id serves as both the credential and the user id.
        return NewCredentials(PROVIDER_DUMMY, text, text);
    });
}
void Zelk_delete_DummyNetworkCredentialsBuilder(void* self)
{
    Guard(__func__, [&] { DeleteBuilder(self); });
}
void* Zelk_VantuAccountNetworkCredentialsBuilder_Create(const char* email, const char* password)
{
    return Guard(__func__, [&] {
        std::string address = TextCodec::In(email, "email");
        // Tested before the address is checked for emptiness in NewCredentials, so when both are
        // empty the password is the one reported.
        if (TextCodec::In(password, "password").empty())
        {
            throw NativeError(RAVOVID_RAISE_ARGUMENT, "The password is empty.", "password");
        }
        // The password only proves the address; it is neither kept nor handed back.
        return NewCredentials(PROVIDER_VANTU_ACCOUNT, address, address);
    });
}
void Zelk_delete_VantuAccountNetworkCredentialsBuilder(void* self)
{
    Guard(__func__, [&] { DeleteBuilder(self); });
}
void* Zelk_GoogleNetworkCredentialsBuilder_Create_0(const char* googleAppClientId, const char* googleAppClientSecret,
                                                    const char* googleServerAuthorizationCode,
                                                    const char* googleRedirectUri)
{
    return Guard(__func__, [&] {
        // These three texts are converted only so that an exception from the codec still reaches
        // Guard; the results are dropped and the record keeps just the authorization code.
        TextCodec::In(googleAppClientId, "googleAppClientId");
        TextCodec::In(googleAppClientSecret, "googleAppClientSecret");
        TextCodec::In(googleRedirectUri, "googleRedirectUri");
        std::string code = TextCodec::In(googleServerAuthorizationCode, "googleServerAuthorizationCode");
        // Derived before the code is moved into the record. The same code gives the same id each
        // time.
        std::string userId = DerivedUserId("g", code);
        return NewCredentials(PROVIDER_GOOGLE, std::move(code), std::move(userId));
    });
}
void* Zelk_GoogleNetworkCredentialsBuilder_Create_1(const char* googleAppClientId, const char* googleAccessToken)
{
    return Guard(__func__, [&] {
        TextCodec::In(googleAppClientId, "googleAppClientId");
        std::string token = TextCodec::In(googleAccessToken, "googleAccessToken");
        // The id depends on the token's text, so an authorization code and an access token of one
        // account lead to two different user ids.
        std::string userId = DerivedUserId("g", token);
        return NewCredentials(PROVIDER_GOOGLE, std::move(token), std::move(userId));
    });
}
void Zelk_delete_GoogleNetworkCredentialsBuilder(void* self)
{
    Guard(__func__, [&] { DeleteBuilder(self); });
}
void* Zelk_GameCenterNetworkCredentialsBuilder_Create(const char* playerId, const char* bundleId, const char* salt,
                                                      const char* publicKeyUrl, const char* signature, std::uint64_t)
{
    return Guard(__func__, [&] {
        // The first element spells out std::pair to fix the element type of the list; the plain
        // braces after it rely on that. The texts are converted for the codec's checks alone, and
        // the unnamed last parameter is not used.
        for (auto [text, name] : {std::pair{bundleId, "bundleId"},
                                  {salt, "salt"},
                                  {publicKeyUrl, "publicKeyUrl"},
                                  {signature, "signature"}})
        {
            TextCodec::In(text, name);
        }
        std::string player = TextCodec::In(playerId, "playerId");
        // The player id becomes both the credential and the user id; nothing of the signature data
        // is kept.
        return NewCredentials(PROVIDER_GAME_CENTER, player, player);
    });
}
// The builder starts with both callbacks null, so a delivery that runs before director_connect
// calls nothing.
void* Zelk_new_GameCenterNetworkCredentialsBuilder()
{
    return Guard(__func__, [] { return ObjectRegistry::Publish(new GameCenterBuilderObject()); });
}
void Zelk_delete_GameCenterNetworkCredentialsBuilder(void* self)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<GameCenterBuilderObject>(self); });
}
// Replaces both pointers together. Deliveries read them when they run, so a failure already queued
// goes to the callbacks connected last.
void Zelk_GameCenterNetworkCredentialsBuilder_director_connect(void* self, RavovidObjectCallback onSuccess,
                                                               RavovidTextCallback onFailure)
{
    Guard(__func__,
          [&] { ObjectRegistry::Get<GameCenterBuilderObject>(self).m_director.Connect(onSuccess, onFailure); });
}
// Reports failure in every case, which is why the success cookie has no name. The answer comes
// during a later update and not from inside this call, and it is dropped if the builder is gone by
// then.
void Zelk_GameCenterNetworkCredentialsBuilder_Authenticate(void* self, RavovidCookie, RavovidCookie onFailure)
{
    Guard(__func__, [&] {
        // Kind 1 is the failure callback. The text is held as a std::string in the queued call, so
        // its characters stay valid until the callback returns.
        ObjectRegistry::Get<GameCenterBuilderObject>(self).m_director.Post<1>(
            onFailure, std::string("No game service on this platform."));
    });
}

// The expiry is an absolute time in milliseconds and is not checked: one in the past makes a token
// that is expired from the start.
void* Zelk_new_AccessToken_0(const char* accessToken, std::int64_t expiresAtMSecs)
{
    return Guard(__func__, [&] {
        // Held by a unique_ptr so that the record is freed if converting the text throws.
        auto token = std::make_unique<AccessTokenObject>();
        token->m_token = TextCodec::In(accessToken, "accessToken");
        token->m_expiresAtMillis = expiresAtMSecs;
        return ObjectRegistry::Publish(token.release());
    });
}
// The copy keeps the absolute expiry, so it expires at the same moment as its source.
void* Zelk_new_AccessToken_1(void* other)
{
    return Guard(__func__, [&] {
        return ObjectRegistry::Publish(
            new AccessTokenObject(ObjectRegistry::Get<AccessTokenObject>(other, "accessToken")));
    });
}
void Zelk_delete_AccessToken(void* self)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<AccessTokenObject>(self); });
}
char* Zelk_AccessToken_GetToken(void* self)
{
    return Guard(__func__, [&] { return Boundary::MakeText(Token(self).m_token); });
}
std::int32_t Zelk_AccessToken_IsExpired(void* self)
{
    // The moment of expiry already counts as expired: with an expiry of 1000 the result is 0 at
    // 999 and 1 at 1000.
    return Guard(__func__, [&] { return Token(self).m_expiresAtMillis <= StandInClock::NowMillis() ? 1 : 0; });
}
std::int64_t Zelk_AccessToken_ExpiresInMillis(void* self)
{
    // Not cut off at zero: with an expiry of 1000 the result is 0 at 1000 and -500 at 1500. It
    // uses the same clock as IsExpired, so the two agree.
    return Guard(__func__, [&] { return Token(self).m_expiresAtMillis - StandInClock::NowMillis(); });
}
