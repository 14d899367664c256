// The player account behind a session, its profile data and the view of other players.

#include <chrono>
#include <regex>

#include "Behaviour.h"
#include "Boundary.h"
#include "Exports.h"
#include "LibraryLog.h"
#include "SessionObject.h"
#include "StandInClock.h"

namespace ravovid
{
namespace
{
enum PlayerKind : std::size_t
{
    FAILURE = 0,
    SUCCESS,
};

PlayerObject& Player(void* self)
{
    return ObjectRegistry::Get<PlayerObject>(self);
}

PlayerDataObject& Data(void* self)
{
    return ObjectRegistry::Get<PlayerDataObject>(self);
}

std::map<std::string, std::string> Copy(const StringDictObject& dict)
{
    return {dict.Entries().begin(), dict.Entries().end()};
}

void Fill(StringDictObject& dict, const std::map<std::string, std::string>& values)
{
    dict.Entries() = {values.begin(), values.end()};
}

/// Runs a change of the player's account: the failure code, or success once the change is stored.
/// The change answers a failure code of its own, or nothing.
template <class Change>
void ChangeAccount(PlayerObject& player, RavovidCookie onSuccess, RavovidCookie onFailure, Change change)
{
    const auto fail = [&](PlayerError error) {
        player.m_director.Post<FAILURE>(onFailure, static_cast<std::int32_t>(error));
    };
    if (Behaviour::IsOffline())
    {
        return fail(PlayerError::NetworkFailure);
    }
    std::shared_ptr<SessionObject> session = player.m_session.lock();
    if (!session || !session->IsLoggedIn())
    {
        return fail(PlayerError::InvalidAccessToken);
    }
    AccountStore store = AccountStore::Load();
    Account* account = store.FindById(session->m_accountId);
    if (account == nullptr || account->deleted)
    {
        return fail(PlayerError::InvalidAccessToken);
    }
    if (std::optional<PlayerError> error = change(store, *account))
    {
        return fail(*error);
    }
    store.Save();
    player.m_director.Post<SUCCESS>(onSuccess);
}

bool SetEntry(StringDictObject& dict, const char* key, const char* value)
{
    return dict.Entries().insert_or_assign(TextCodec::In(key, "key"), TextCodec::In(value, "value")).second;
}

std::int32_t CurrentYear()
{
    using namespace std::chrono;
    const sys_days today = floor<days>(sys_time<milliseconds>(milliseconds(StandInClock::NowMillis())));
    return static_cast<std::int32_t>(year_month_day(today).year());
}
} // namespace
} // namespace ravovid

using namespace ravovid;

void* Zelk_new_Player_0(void* identity)
{
    return Guard(__func__, [&] {
        auto player = std::make_unique<PlayerObject>();
        player->m_keepAlive = IdentityOf(identity);
        player->m_session = player->m_keepAlive;
        return ObjectRegistry::Publish(player.release());
    });
}
void* Zelk_new_Player_1(void* other)
{
    return Guard(__func__, [&] { return ObjectRegistry::Publish(new PlayerObject(Player(other))); });
}
void Zelk_delete_Player(void* self)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<PlayerObject>(self); });
}
void Zelk_Player_director_connect(void* self, RavovidCodeCallback onFailure, RavovidCookieCallback onSuccess)
{
    Guard(__func__, [&] { Player(self).m_director.Connect(onFailure, onSuccess); });
}
void Zelk_Player_AddNetwork(void* self, void* credentials, RavovidCookie onSuccess, RavovidCookie onFailure)
{
    Guard(__func__, [&] {
        PlayerObject& player = Player(self);
        const NetworkCredentialsObject& given =
            ObjectRegistry::Get<NetworkCredentialsObject>(credentials, "credentials");
        ChangeAccount(player, onSuccess, onFailure,
                      [&](AccountStore& store, Account& account) -> std::optional<PlayerError> {
                          if (account.networks.contains(given.m_provider))
                          {
                              return PlayerError::DuplicateNetwork;
                          }
                          const Account* owner = store.FindByNetwork(given.m_provider, given.m_userId);
                          if (owner != nullptr && owner->accountId != account.accountId)
                          {
                              return PlayerError::Conflict;
                          }
                          account.networks.emplace(given.m_provider, given.m_userId);
                          LibraryLog::Info("Account " + account.accountId + " linked network " +
                                           std::to_string(given.m_provider));
                          return std::nullopt;
                      });
    });
}
void Zelk_Player_RemoveNetwork(void* self, std::int32_t network, RavovidCookie onSuccess, RavovidCookie onFailure)
{
    Guard(__func__, [&] {
        ChangeAccount(Player(self), onSuccess, onFailure,
                      [&](AccountStore&, Account& account) -> std::optional<PlayerError> {
                          if (account.networks.erase(network) == 0)
                          {
                              return PlayerError::InvalidParameters;
                          }
                          return std::nullopt;
                      });
    });
}
void Zelk_Player_SetData(void* self, void* data, RavovidCookie onSuccess, RavovidCookie onFailure)
{
    Guard(__func__, [&] {
        const PlayerDataObject& given = Data(data);
        ChangeAccount(Player(self), onSuccess, onFailure,
                      [&](AccountStore&, Account& account) -> std::optional<PlayerError> {
                          account.publicData = Copy(given.m_public);
                          account.privateData = Copy(given.m_private);
                          account.birthday = given.m_birthday;
                          account.gender = given.m_gender;
                          return std::nullopt;
                      });
    });
}
char* Zelk_Player_GetPlayerId(void* self)
{
    return Guard(__func__, [&] {
        std::optional<Account> account = Player(self).CurrentAccount();
        return Boundary::MakeText(account ? account->accountId : std::string());
    });
}
char* Zelk_Player_GetCustomerId(void* self)
{
    return Guard(__func__, [&] {
        std::optional<Account> account = Player(self).CurrentAccount();
        return Boundary::MakeText(account ? account->customerId : std::string());
    });
}
std::int32_t Zelk_Player_IsMigrated(void* self)
{
    return Guard(__func__, [&] {
        std::optional<Account> account = Player(self).CurrentAccount();
        return account && !account->migratedFrom.empty() ? 1 : 0;
    });
}
void* Zelk_Player_GetNetworks(void* self)
{
    return Guard(__func__, [&]() -> void* {
        PlayerObject& player = Player(self);
        std::optional<Account> account = player.CurrentAccount();
        player.m_networks.Entries().clear();
        if (account)
        {
            player.m_networks.Entries().insert(account->networks.begin(), account->networks.end());
        }
        return static_cast<NativeObject*>(&player.m_networks);
    });
}
void* Zelk_Player_GetData(void* self)
{
    return Guard(__func__, [&] {
        auto data = std::make_unique<PlayerDataObject>();
        if (std::optional<Account> account = Player(self).CurrentAccount())
        {
            Fill(data->m_public, account->publicData);
            Fill(data->m_private, account->privateData);
            data->m_birthday = account->birthday;
            data->m_gender = account->gender;
        }
        return ObjectRegistry::Publish(data.release());
    });
}

void* Zelk_new_PlayerData_0()
{
    return Guard(__func__, [] { return ObjectRegistry::Publish(new PlayerDataObject()); });
}
void* Zelk_new_PlayerData_1(void* other)
{
    return Guard(__func__, [&] {
        return ObjectRegistry::Publish(new PlayerDataObject(ObjectRegistry::Get<PlayerDataObject>(other, "other")));
    });
}
void Zelk_delete_PlayerData(void* self)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<PlayerDataObject>(self); });
}
void* Zelk_PlayerData_GetPublic(void* self)
{
    return Guard(__func__, [&]() -> void* { return static_cast<NativeObject*>(&Data(self).m_public); });
}
void* Zelk_PlayerData_GetPrivate(void* self)
{
    return Guard(__func__, [&]() -> void* { return static_cast<NativeObject*>(&Data(self).m_private); });
}
std::int32_t Zelk_PlayerData_SetPublic_0(void* self, void* values)
{
    return Guard(__func__, [&] {
        Fill(Data(self).m_public, Copy(ObjectRegistry::Get<StringDictObject>(values, "values")));
        return 1;
    });
}
std::int32_t Zelk_PlayerData_SetPrivate_0(void* self, void* values)
{
    return Guard(__func__, [&] {
        Fill(Data(self).m_private, Copy(ObjectRegistry::Get<StringDictObject>(values, "values")));
        return 1;
    });
}
std::int32_t Zelk_PlayerData_SetPublic_1(void* self, const char* key, const char* value)
{
    return Guard(__func__, [&] { return SetEntry(Data(self).m_public, key, value) ? 1 : 0; });
}
std::int32_t Zelk_PlayerData_SetPrivate_1(void* self, const char* key, const char* value)
{
    return Guard(__func__, [&] { return SetEntry(Data(self).m_private, key, value) ? 1 : 0; });
}
void Zelk_PlayerData_SetBirthday(void* self, const char* date)
{
    Guard(__func__, [&] {
        std::string text = TextCodec::In(date, "date");
        static const std::regex DATE(R"(\d{4}-\d{2}-\d{2})");
        if (!std::regex_match(text, DATE))
        {
            throw NativeError(RAVOVID_RAISE_ARGUMENT, "A birthday is written YYYY-MM-DD.", "date");
        }
        Data(self).m_birthday = std::move(text);
    });
}
void Zelk_PlayerData_SetBirthdayFromAge(void* self, std::uint32_t age)
{
    Guard(__func__,
          [&] { Data(self).m_birthday = std::to_string(CurrentYear() - static_cast<std::int32_t>(age)) + "-01-01"; });
}
char* Zelk_PlayerData_GetBirthday(void* self)
{
    return Guard(__func__, [&] { return Boundary::MakeText(Data(self).m_birthday); });
}
void Zelk_PlayerData_SetGender(void* self, std::int32_t gender)
{
    Guard(__func__, [&] { Data(self).m_gender = gender; });
}
std::int32_t Zelk_PlayerData_GetGender(void* self)
{
    return Guard(__func__, [&] { return Data(self).m_gender; });
}

void* Zelk_new_OtherPlayer_0()
{
    return Guard(__func__, [] { return ObjectRegistry::Publish(new OtherPlayerObject()); });
}
void* Zelk_new_OtherPlayer_1(void* other)
{
    return Guard(__func__, [&] {
        return ObjectRegistry::Publish(new OtherPlayerObject(ObjectRegistry::Get<OtherPlayerObject>(other, "other")));
    });
}
void Zelk_delete_OtherPlayer(void* self)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<OtherPlayerObject>(self); });
}
char* Zelk_OtherPlayer_GetPlayerId(void* self)
{
    return Guard(__func__, [&] { return Boundary::MakeText(ObjectRegistry::Get<OtherPlayerObject>(self).m_playerId); });
}
void* Zelk_OtherPlayer_GetData(void* self)
{
    return Guard(__func__, [&] {
        return ObjectRegistry::Publish(new OtherPlayerDataObject(ObjectRegistry::Get<OtherPlayerObject>(self).m_data));
    });
}
void* Zelk_OtherPlayer_GetNetworks(void* self)
{
    return Guard(__func__, [&]() -> void* {
        return static_cast<NativeObject*>(&ObjectRegistry::Get<OtherPlayerObject>(self).m_networks);
    });
}
void* Zelk_new_OtherPlayerData_0(void* data)
{
    return Guard(__func__, [&] {
        auto record = std::make_unique<OtherPlayerDataObject>();
        Fill(record->m_public, Copy(Data(data).m_public));
        return ObjectRegistry::Publish(record.release());
    });
}
void* Zelk_new_OtherPlayerData_1(void* other)
{
    return Guard(__func__, [&] {
        return ObjectRegistry::Publish(
            new OtherPlayerDataObject(ObjectRegistry::Get<OtherPlayerDataObject>(other, "other")));
    });
}
void Zelk_delete_OtherPlayerData(void* self)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<OtherPlayerDataObject>(self); });
}
void* Zelk_OtherPlayerData_GetPublic(void* self)
{
    return Guard(__func__, [&]() -> void* {
        return static_cast<NativeObject*>(&ObjectRegistry::Get<OtherPlayerDataObject>(self).m_public);
    });
}
