/*
 * Turns the player accounts and the device's stored login into JSON state files and back. Loading
 * runs from StateFolder through FromJson to readers that skip a bad entry instead of failing, and
 * saving goes the other way. The finders and Register hand out pointers and references into the
 * one vector of accounts, so a change made through them counts at once in memory but reaches the
 * file only with a later Save. Such a pointer must not be kept across a Register, which may move
 * the vector's elements.
 */
#include "AccountStore.h"

#include <unordered_set>

#include "Signing.h"
#include "StateFolder.h"

namespace ravovid
{
namespace
{
constexpr std::size_t ID_BYTES = 8;

// A missing key and a value that is not a text both read as empty, so callers need one test for
// both.
std::string Text(const nlohmann::json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Drops a value that is not a text and keeps the rest of the map.
std::map<std::string, std::string> TextMap(const nlohmann::json& object, const char* key)
{
    std::map<std::string, std::string> map;
    auto found = object.find(key);
    if (found != object.end() && found->is_object())
    {
        for (const auto& [name, value] : found->items())
        {
            if (value.is_string())
            {
                map.emplace(name, value.get<std::string>());
            }
        }
    }
    return map;
}

// Only the two ids are required; any other member that is missing or of the wrong type falls back
// to its default.
std::optional<Account> AccountFromJson(const nlohmann::json& entry)
{
    if (!entry.is_object() || Text(entry, "accountId").empty() || Text(entry, "customerId").empty())
    {
        return std::nullopt;
    }
    Account account;
    account.accountId = Text(entry, "accountId");
    account.customerId = Text(entry, "customerId");
    account.sharedAccountId = Text(entry, "sharedAccountId");
    // The type is tested first, since asking value() for a bool throws on another type: a
    // "deleted" of 1 reads as not deleted instead of ending the load.
    account.deleted = entry.value("deleted", nlohmann::json(false)).is_boolean() && entry.value("deleted", false);
    for (const auto& [network, userId] : TextMap(entry, "networks"))
    {
        try
        {
            std::size_t used = 0;
            const int provider = std::stoi(network, &used);
            // std::stoi stops at the first character that is no digit: "12x" gives 12 with 2 of 3
            // characters used, and is skipped rather than taken for network 12.
            if (used == network.size())
            {
                account.networks.emplace(provider, userId);
            }
        }
        catch (const std::exception&)
        {
            // Not a network number: skipped like any other bad entry.
        }
    }
    account.publicData = TextMap(entry, "public");
    account.privateData = TextMap(entry, "private");
    account.birthday = Text(entry, "birthday");
    // Fetched as JSON before its type is tested, so that a text or a fraction becomes 0 instead of
    // throwing.
    const nlohmann::json gender = entry.value("gender", nlohmann::json(0));
    account.gender = gender.is_number_integer() ? gender.get<std::int32_t>() : 0;
    account.migratedFrom = Text(entry, "migratedFrom");
    account.refreshTokenHash = Text(entry, "refreshTokenHash");
    account.previousRefreshTokenHash = Text(entry, "previousRefreshTokenHash");
    return account;
}

nlohmann::json AccountToJson(const Account& account)
{
    nlohmann::json networks = nlohmann::json::object();
    for (const auto& [provider, userId] : account.networks)
    {
        // JSON object keys are texts, so the number is written in decimal, the form that
        // AccountFromJson parses back.
        networks[std::to_string(provider)] = userId;
    }
    return {{"accountId", account.accountId},
            {"customerId", account.customerId},
            {"sharedAccountId", account.sharedAccountId},
            {"deleted", account.deleted},
            {"networks", networks},
            {"public", account.publicData},
            {"private", account.privateData},
            {"birthday", account.birthday},
            {"gender", account.gender},
            {"migratedFrom", account.migratedFrom},
            {"refreshTokenHash", account.refreshTokenHash},
            {"previousRefreshTokenHash", account.previousRefreshTokenHash}};
}

// A linear search in the order of loading and registration. The first match wins, and null means
// none.
template <class Match>
Account* FindIn(std::vector<Account>& accounts, Match match)
{
    for (Account& account : accounts)
    {
        if (match(account))
        {
            return &account;
        }
    }
    return nullptr;
}
} // namespace

AccountStore AccountStore::Load()
{
    // No saved state reads as an empty object, which FromJson turns into a store without accounts.
    return FromJson(StateFolder::ReadState(FILE_NAME).value_or(nlohmann::json::object()));
}

void AccountStore::Save() const
{
    StateFolder::WriteState(FILE_NAME, ToJson());
}

AccountStore AccountStore::FromJson(const nlohmann::json& state)
{
    AccountStore store;
    if (!state.is_object() || !state.contains("accounts") || !state["accounts"].is_array())
    {
        return store;
    }
    // A set of the ids seen keeps the load linear in the accounts.
    std::unordered_set<std::string> seen;
    for (const nlohmann::json& entry : state["accounts"])
    {
        std::optional<Account> account = AccountFromJson(entry);
        // insert reports false for an id already seen, so of two entries with the same account id
        // the first one stays.
        if (account && seen.insert(account->accountId).second)
        {
            store.m_accounts.push_back(std::move(*account));
        }
    }
    return store;
}

nlohmann::json AccountStore::ToJson() const
{
    nlohmann::json accounts = nlohmann::json::array();
    for (const Account& account : m_accounts)
    {
        accounts.push_back(AccountToJson(account));
    }
    return {{"accounts", accounts}};
}

// The new account exists in memory only until Save is called.
Account& AccountStore::Register()
{
    Account account;
    do
    {
        // Drawn again until no account has the id, because FromJson would drop the second of two
        // equal ids at the next load.
        account.accountId = "A" + Signing::Hex(Signing::RandomBytes(ID_BYTES));
    } while (FindById(account.accountId) != nullptr);
    account.customerId = "C" + Signing::Hex(Signing::RandomBytes(ID_BYTES));
    account.sharedAccountId = "S" + Signing::Hex(Signing::RandomBytes(ID_BYTES));
    // Growing the vector can move every account, which makes pointers from earlier finds invalid.
    return m_accounts.emplace_back(std::move(account));
}

Account* AccountStore::FindById(const std::string& accountId)
{
    return FindIn(m_accounts, [&](const Account& a) { return a.accountId == accountId; });
}

// Network and user id must both match, as the same user id may belong to another player in another
// network.
Account* AccountStore::FindByNetwork(std::int32_t provider, const std::string& userId)
{
    return FindIn(m_accounts, [&](const Account& a) {
        auto found = a.networks.find(provider);
        return found != a.networks.end() && found->second == userId;
    });
}

Account* AccountStore::FindByRefreshTokenHash(const std::string& hash)
{
    return FindIn(m_accounts, [&](const Account& a) {
        // An account without a stored login has empty hashes, so without the first test an empty
        // hash would find such an account.
        return !hash.empty() && (a.refreshTokenHash == hash || a.previousRefreshTokenHash == hash);
    });
}

Account* AccountStore::FindByMigratedFrom(const std::string& identity)
{
    // As with the token hashes, an empty identity must not match the accounts that were not
    // migrated.
    return FindIn(m_accounts, [&](const Account& a) { return !identity.empty() && a.migratedFrom == identity; });
}

std::optional<StoredLogin> StoredLogin::Load()
{
    std::optional<nlohmann::json> state = StateFolder::ReadState(FILE_NAME);
    // No file and an unusable one give the same answer: no stored login.
    return state ? FromJson(*state) : std::nullopt;
}

std::optional<StoredLogin> StoredLogin::FromJson(const nlohmann::json& state)
{
    // Half a login is of no use, so both members must be there and not empty.
    if (!state.is_object() || Text(state, "accountId").empty() || Text(state, "refreshToken").empty())
    {
        return std::nullopt;
    }
    return StoredLogin{Text(state, "accountId"), Text(state, "refreshToken")};
}

void StoredLogin::Save() const
{
    // This writes the refresh token itself while the account holds only hashes, so a token loaded
    // from here must be hashed before FindByRefreshTokenHash can find its account.
    StateFolder::WriteState(FILE_NAME, {{"accountId", accountId}, {"refreshToken", refreshToken}}, true);
}

void StoredLogin::Clear()
{
    StateFolder::Remove(FILE_NAME);
}

} // namespace ravovid
