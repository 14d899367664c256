// The services built from an identity: the remote app configuration, the network time and the
// migration of an older identity into a session.

#include "AppConfigSource.h"
#include "Behaviour.h"
#include "Boundary.h"
#include "Exports.h"
#include "SessionObject.h"
#include "Signing.h"
#include "StandInClock.h"

namespace ravovid
{
namespace
{
constexpr std::int32_t CONFIG_SIGNATURE_MISMATCH = 0;
constexpr std::int32_t CONFIG_OTHER = 1;
constexpr std::int32_t TIME_NETWORK_FAILURE = 1;
constexpr const char* OFFLINE_MESSAGE = "The network is unavailable.";

class AppConfigurationObject : public NativeObject
{
public:
    const char* ClassName() const override { return "AppConfiguration"; }

    std::shared_ptr<SessionObject> m_identity;
    Director<RavovidTextCallback, RavovidCodeTextCallback> m_director;
    /// The signature of the text delivered last, shared with the delivery that sets it just before
    /// the success callback runs.
    std::shared_ptr<std::string> m_signature = std::make_shared<std::string>();
};

class NetworkTimeObject : public NativeObject
{
public:
    const char* ClassName() const override { return "NetworkTime"; }

    std::shared_ptr<SessionObject> m_identity;
    Director<RavovidTimeCallback, RavovidCodeTextCallback> m_director;
    std::shared_ptr<bool> m_synced = std::make_shared<bool>(false);
};

class MigrationObject : public NativeObject
{
public:
    const char* ClassName() const override { return "IdentityToSessionMigration"; }

    SessionParamsObject m_params;
    Director<RavovidCodeCallback, RavovidCodeCallback, RavovidObjectCallback, RavovidObjectPairCallback> m_director;
};

enum MigrationKind : std::size_t
{
    MIGRATION_FAILURE = 0,
    MIGRATION_USER_EXISTS,
    MIGRATION_SUCCESS,
    MIGRATION_SUCCESS_WITH_IDS,
};

template <class T>
T& Service(void* self)
{
    return ObjectRegistry::Get<T>(self);
}

template <class T>
void* NewService(void* identity)
{
    auto service = std::make_unique<T>();
    service->m_identity = IdentityOf(identity);
    return ObjectRegistry::Publish(service.release());
}

/// Posts a change of the service's shared state that takes effect right before the next delivery.
template <class State, class Change>
void PostBefore(const std::shared_ptr<State>& state, Change change)
{
    CallbackQueue::Post([weak = std::weak_ptr<State>(state), change] {
        if (std::shared_ptr<State> live = weak.lock())
        {
            change(*live);
        }
    });
}

void Fetch(AppConfigurationObject& service, RavovidCookie onSuccess, RavovidCookie onError)
{
    const auto fail = [&](std::int32_t code, std::string message) {
        service.m_director.Post<1>(onError, code, std::move(message));
    };
    if (Behaviour::IsOffline())
    {
        return fail(CONFIG_OTHER, OFFLINE_MESSAGE);
    }
    if (!service.m_identity->IsLoggedIn())
    {
        return fail(CONFIG_OTHER, "The session is not logged in.");
    }
    const std::string outcome = Behaviour::Value<std::string>("appConfigOutcome", "success");
    if (outcome == "ErrorOther")
    {
        return fail(CONFIG_OTHER, "The configuration service failed.");
    }
    if (outcome == "ErrorSignatureMismatch")
    {
        return fail(CONFIG_SIGNATURE_MISMATCH, "The configuration does not match its signature.");
    }
    std::variant<std::string, AppConfigSource::Failure> read = AppConfigSource::Read();
    if (auto* failure = std::get_if<AppConfigSource::Failure>(&read))
    {
        return fail(CONFIG_OTHER, failure->message);
    }
    std::string text = std::get<std::string>(std::move(read));
    if (outcome == "unparsable")
    {
        text = text.substr(0, text.size() / 2);
    }
    const std::string signature = Signing::ConfigurationSignature(text, service.m_identity->m_params.m_clientSecret);
    PostBefore(service.m_signature, [signature](std::string& delivered) { delivered = signature; });
    service.m_director.Post<0>(onSuccess, std::move(text));
}

/// The precheck of the migration's calls: the offline switch.
bool MigrationOffline(const MigrationObject& service, RavovidCookie onFailure)
{
    if (!Behaviour::IsOffline())
    {
        return false;
    }
    service.m_director.Post<MIGRATION_FAILURE>(onFailure, static_cast<std::int32_t>(SessionError::NetworkFailure));
    return true;
}

/// Starts a new session on the account and hands it to the success callback (with the converted ids
/// when there are some); the holder it hands over lives for the call only.
void Migrate(const MigrationObject& service, AccountStore& store, Account& account, const std::vector<std::string>* ids,
             RavovidCookie onSuccess, RavovidCookie onFailure)
{
    if (account.deleted)
    {
        return service.m_director.Post<MIGRATION_FAILURE>(onFailure,
                                                          static_cast<std::int32_t>(SessionError::PlayerDeleted));
    }
    SessionObject& created = SessionObject::Create(service.m_params);
    auto holder = std::make_shared<SessionHolder>(SessionObject::Adopt(&created));
    if (!created.BeginSession(store, account))
    {
        return service.m_director.Post<MIGRATION_FAILURE>(onFailure,
                                                          static_cast<std::int32_t>(SessionError::OtherReason));
    }
    if (ids == nullptr)
    {
        return service.m_director.Post<MIGRATION_SUCCESS>(onSuccess, holder);
    }
    auto migrated = std::make_shared<StringDictObject>();
    for (const std::string& id : *ids)
    {
        migrated->Entries().insert_or_assign(id, account.accountId + ":" + id);
    }
    service.m_director.Post<MIGRATION_SUCCESS_WITH_IDS>(onSuccess, holder, migrated);
}

void RestoreMigratable(const MigrationObject& service, const std::vector<std::string>* ids, RavovidCookie onSuccess,
                       RavovidCookie onFailure)
{
    if (MigrationOffline(service, onFailure))
    {
        return;
    }
    const std::string identity = Behaviour::Value<std::string>("migratableIdentity", "");
    if (identity.empty())
    {
        return service.m_director.Post<MIGRATION_FAILURE>(onFailure,
                                                          static_cast<std::int32_t>(SessionError::PlayerNotFound));
    }
    AccountStore store = AccountStore::Load();
    Account* account = store.FindByMigratedFrom(identity);
    if (account == nullptr)
    {
        account = &store.Register();
        account->migratedFrom = identity;
    }
    Migrate(service, store, *account, ids, onSuccess, onFailure);
}

void LoginMigratable(const MigrationObject& service, void* credentials, const std::vector<std::string>* ids,
                     RavovidCookie onSuccess, RavovidCookie onFailure)
{
    const NetworkCredentialsObject& given = ObjectRegistry::Get<NetworkCredentialsObject>(credentials, "credentials");
    if (MigrationOffline(service, onFailure))
    {
        return;
    }
    AccountStore store = AccountStore::Load();
    Account* account = store.FindByNetwork(given.m_provider, given.m_userId);
    if (account == nullptr)
    {
        return service.m_director.Post<MIGRATION_FAILURE>(onFailure,
                                                          static_cast<std::int32_t>(SessionError::PlayerNotFound));
    }
    Migrate(service, store, *account, ids, onSuccess, onFailure);
}
} // namespace
} // namespace ravovid

using namespace ravovid;

void* Zelk_new_AppConfiguration(void* identity)
{
    return Guard(__func__, [&] { return NewService<AppConfigurationObject>(identity); });
}
void Zelk_delete_AppConfiguration(void* self)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<AppConfigurationObject>(self); });
}
void Zelk_AppConfiguration_director_connect(void* self, RavovidTextCallback onSuccess, RavovidCodeTextCallback onError)
{
    Guard(__func__, [&] { Service<AppConfigurationObject>(self).m_director.Connect(onSuccess, onError); });
}
void Zelk_AppConfiguration_Fetch(void* self, RavovidCookie onSuccess, RavovidCookie onError)
{
    Guard(__func__, [&] { Fetch(Service<AppConfigurationObject>(self), onSuccess, onError); });
}
char* Zelk_AppConfiguration_GetSignature(void* self)
{
    return Guard(__func__, [&] { return Boundary::MakeText(*Service<AppConfigurationObject>(self).m_signature); });
}

void* Zelk_new_NetworkTime(void* identity)
{
    return Guard(__func__, [&] { return NewService<NetworkTimeObject>(identity); });
}
void Zelk_delete_NetworkTime(void* self)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<NetworkTimeObject>(self); });
}
void Zelk_NetworkTime_director_connect(void* self, RavovidTimeCallback onSuccess, RavovidCodeTextCallback onError)
{
    Guard(__func__, [&] { Service<NetworkTimeObject>(self).m_director.Connect(onSuccess, onError); });
}
void Zelk_NetworkTime_Sync(void* self, RavovidCookie onSuccess, RavovidCookie onError)
{
    Guard(__func__, [&] {
        NetworkTimeObject& service = Service<NetworkTimeObject>(self);
        if (Behaviour::IsOffline())
        {
            return service.m_director.Post<1>(onError, TIME_NETWORK_FAILURE, std::string(OFFLINE_MESSAGE));
        }
        PostBefore(service.m_synced, [](bool& synced) { synced = true; });
        service.m_director.Post<0>(onSuccess, static_cast<std::uint64_t>(StandInClock::NowMillis()));
    });
}
std::uint64_t Zelk_NetworkTime_GetTime(void* self)
{
    return Guard(__func__, [&] {
        return *Service<NetworkTimeObject>(self).m_synced ? static_cast<std::uint64_t>(StandInClock::NowMillis()) : 0;
    });
}
std::int32_t Zelk_NetworkTime_IsSync(void* self)
{
    return Guard(__func__, [&] { return *Service<NetworkTimeObject>(self).m_synced ? 1 : 0; });
}

void* Zelk_new_IdentityToSessionMigration(void* params)
{
    return Guard(__func__, [&] {
        auto service = std::make_unique<MigrationObject>();
        service->m_params = ObjectRegistry::Get<SessionParamsObject>(params, "params");
        return ObjectRegistry::Publish(service.release());
    });
}
void Zelk_delete_IdentityToSessionMigration(void* self)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<MigrationObject>(self); });
}
void Zelk_IdentityToSessionMigration_director_connect(void* self, RavovidCodeCallback onFailure,
                                                      RavovidCodeCallback onUserExists, RavovidObjectCallback onSuccess,
                                                      RavovidObjectPairCallback onSuccessWithIds)
{
    Guard(__func__, [&] {
        Service<MigrationObject>(self).m_director.Connect(onFailure, onUserExists, onSuccess, onSuccessWithIds);
    });
}
std::int32_t Zelk_IdentityToSessionMigration_HasMigratableIdentity()
{
    return Guard(__func__, [] { return Behaviour::Value<std::string>("migratableIdentity", "").empty() ? 0 : 1; });
}
void Zelk_IdentityToSessionMigration_RestoreMigratableIdentity_0(void* self, RavovidCookie onSuccess,
                                                                 RavovidCookie onFailure)
{
    Guard(__func__, [&] { RestoreMigratable(Service<MigrationObject>(self), nullptr, onSuccess, onFailure); });
}
void Zelk_IdentityToSessionMigration_RestoreMigratableIdentity_1(void* self, void* ids, RavovidCookie onSuccess,
                                                                 RavovidCookie onFailure)
{
    Guard(__func__, [&] {
        const MigrationObject& service = Service<MigrationObject>(self);
        RestoreMigratable(service, &ObjectRegistry::Get<StringListObject>(ids, "idsToConvert").Elements(), onSuccess,
                          onFailure);
    });
}
void Zelk_IdentityToSessionMigration_LoginMigratableIdentity_0(void* self, void* credentials, RavovidCookie onSuccess,
                                                               RavovidCookie onFailure)
{
    Guard(__func__,
          [&] { LoginMigratable(Service<MigrationObject>(self), credentials, nullptr, onSuccess, onFailure); });
}
void Zelk_IdentityToSessionMigration_LoginMigratableIdentity_1(void* self, void* credentials, void* ids,
                                                               RavovidCookie onSuccess, RavovidCookie onFailure)
{
    Guard(__func__, [&] {
        const MigrationObject& service = Service<MigrationObject>(self);
        LoginMigratable(service, credentials, &ObjectRegistry::Get<StringListObject>(ids, "idsToConvert").Elements(),
                        onSuccess, onFailure);
    });
}
void Zelk_IdentityToSessionMigration_IsExistingIdentityUser(void* self, void* credentials, RavovidCookie onSuccess,
                                                            RavovidCookie onFailure)
{
    Guard(__func__, [&] {
        const MigrationObject& service = Service<MigrationObject>(self);
        const NetworkCredentialsObject& given =
            ObjectRegistry::Get<NetworkCredentialsObject>(credentials, "credentials");
        if (MigrationOffline(service, onFailure))
        {
            return;
        }
        AccountStore store = AccountStore::Load();
        const Account* account = store.FindByNetwork(given.m_provider, given.m_userId);
        service.m_director.Post<MIGRATION_USER_EXISTS>(onSuccess, account != nullptr && !account->deleted ? 1 : 0);
    });
}
