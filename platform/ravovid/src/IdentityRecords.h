#pragma once

// The identity's value records: session parameters, credentials, access tokens and player data.

#include <cstdint>
#include <string>

#include "ContainerTypes.h"

namespace ravovid
{

/// The texts a native session is made from, in the binding's property order.
class SessionParamsObject : public NativeObject
{
public:
    const char* ClassName() const override { return "IdentitySessionParameters"; }

    std::string m_serverUrl;
    std::string m_clientId;
    std::string m_clientVersion;
    std::string m_clientSecret;
    std::string m_locale = "en_US";
    std::string m_distributionChannel;
    std::string m_definition;
    std::string m_buildId;
};

/// The proof of identity of one login network and the user id the stand-in reads from it.
class NetworkCredentialsObject : public NativeObject
{
public:
    const char* ClassName() const override { return "NetworkCredentials"; }

    std::int32_t m_provider = 0;
    std::string m_credentials;
    std::string m_userId;
};

class AccessTokenObject : public NativeObject
{
public:
    const char* ClassName() const override { return "AccessToken"; }

    std::string m_token;
    std::int64_t m_expiresAtMillis = 0;
};

class PlayerDataObject : public NativeObject
{
public:
    const char* ClassName() const override { return "PlayerData"; }

    StringDictObject m_public;
    StringDictObject m_private;
    std::string m_birthday;
    std::int32_t m_gender = 0;
};

class OtherPlayerDataObject : public NativeObject
{
public:
    const char* ClassName() const override { return "OtherPlayerData"; }

    StringDictObject m_public;
};

class OtherPlayerObject : public NativeObject
{
public:
    const char* ClassName() const override { return "OtherPlayer"; }

    std::string m_playerId;
    OtherPlayerDataObject m_data;
    NetworkProviderDictObject m_networks;
};

RAVOVID_CONTAINER_TAG(OtherPlayerDict)
using OtherPlayerDictObject = MapObject<OtherPlayerDictTag, TextCodec, RecordCodec<OtherPlayerObject>>;

} // namespace ravovid
