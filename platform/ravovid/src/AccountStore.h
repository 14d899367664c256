#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ravovid
{

/// One player account of the stand-in backend. The customer id is made once and never changes.
struct Account
{
    std::string accountId;
    std::string customerId;
    std::string sharedAccountId;
    bool deleted = false;
    /// Login network (its number) to the player's user id in it.
    std::map<std::int32_t, std::string> networks;
    std::map<std::string, std::string> publicData;
    std::map<std::string, std::string> privateData;
    std::string birthday;
    std::int32_t gender = 0;
    /// The migratable identity the account was made from, empty for none.
    std::string migratedFrom;
    /// SHA-256 (hex) of the refresh token of the account's stored login; the token itself is only in
    /// the login file.
    std::string refreshTokenHash;
    /// The hash of the token the stored login held before the latest one: accepted too until the next
    /// login, since a kill between the two writes of a login leaves the stored login with it.
    std::string previousRefreshTokenHash;
};

/// The accounts, kept in the state file "accounts.json". Readers are tolerant: an entry that is not
/// an account is skipped, so that one bad entry does not lose the others.
class AccountStore
{
public:
    static constexpr const char* FILE_NAME = "accounts.json";

    static AccountStore Load();
    void Save() const;

    static AccountStore FromJson(const nlohmann::json& state);
    nlohmann::json ToJson() const;

    /// A new account with fresh ids.
    Account& Register();
    Account* FindById(const std::string& accountId);
    /// The account linked to the user id in the network, deleted or not.
    Account* FindByNetwork(std::int32_t provider, const std::string& userId);
    /// The account whose latest or previous refresh token has that hash.
    Account* FindByRefreshTokenHash(const std::string& hash);
    Account* FindByMigratedFrom(const std::string& identity);
    const std::vector<Account>& Accounts() const { return m_accounts; }

private:
    std::vector<Account> m_accounts;
};

/// The login stored on the device: the account and its refresh token, in "login.json" (mode 0600).
struct StoredLogin
{
    static constexpr const char* FILE_NAME = "login.json";

    std::string accountId;
    std::string refreshToken;

    static std::optional<StoredLogin> Load();
    static std::optional<StoredLogin> FromJson(const nlohmann::json& state);
    void Save() const;
    static void Clear();
};

} // namespace ravovid
