/*
 * Plays a small social network from users held in memory. Init, login and Api each queue one
 * callback, and Update runs the oldest. Login and graph answers are worked out at the moment of
 * the request and only their delivery waits. Init is different: its flag rises inside the queued
 * callback, so a login requested before that Update is refused. A successful login sets m_token,
 * which Api then reads to find whose friends to list.
 */
#include "socialnet/SocialNetwork.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

namespace socialnet
{
namespace
{
constexpr std::string_view TOKEN_PREFIX = "sn1.";

// A key that is missing and a key of another type are treated alike: both give the fallback.
std::string TextOr(const nlohmann::json& object, const char* key, std::string fallback)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::move(fallback);
}
} // namespace

SocialNetwork::SocialNetwork(std::string_view behaviourJson)
{
    // This default user stays when the behaviour is empty, refused or has no "users" array. An
    // array replaces it, even an empty one.
    m_users[m_loginUser] = User{"Player", {}, {}};
    if (behaviourJson.empty())
    {
        return;
    }
    const nlohmann::json behaviour = nlohmann::json::parse(behaviourJson, nullptr, false);
    if (!behaviour.is_object())
    {
        m_problem = "the behaviour is no JSON object";
        return;
    }
    if (const auto users = behaviour.find("users"); users != behaviour.end() && users->is_array())
    {
        m_users.clear();
        for (const nlohmann::json& entry : *users)
        {
            const std::string id = entry.is_object() ? TextOr(entry, "id", {}) : std::string();
            // The dot separates the parts of a token, so an id may not hold one. A refused entry
            // sets the problem text, but the remaining users are still read.
            if (id.empty() || id.find('.') != std::string::npos)
            {
                m_problem = "a user without a usable id was left out";
                continue;
            }
            // A repeated id reuses the same record: name and picture are replaced, while friends
            // are added to those already there.
            User& user = m_users[id];
            user.name = TextOr(entry, "name", id);
            user.picture = TextOr(entry, "picture", {});
            if (const auto friends = entry.find("friends"); friends != entry.end() && friends->is_array())
            {
                // Friend ids are taken as they are, since a friend may be listed further down; Api
                // later skips those that match no user.
                for (const nlohmann::json& other : *friends)
                {
                    if (other.is_string())
                    {
                        user.friends.push_back(other.get<std::string>());
                    }
                }
            }
        }
    }
    // Without "loginUser" the first id in text order logs in, so "10" comes before "9". With no
    // users at all the built-in id remains, and the login then fails because no such user exists.
    m_loginUser = TextOr(behaviour, "loginUser", m_users.empty() ? m_loginUser : m_users.begin()->first);
    m_loginOutcome = TextOr(behaviour, "loginOutcome", m_loginOutcome);
    if (const auto error = behaviour.find("graphError"); error != behaviour.end() && error->is_boolean())
    {
        m_graphError = error->get<bool>();
    }
}

void SocialNetwork::Init(std::function<void()> onInitComplete)
{
    m_queue.emplace_back([this, done = std::move(onInitComplete)] {
        // Raised before the caller's callback runs, so that callback can already request a login.
        m_initialized = true;
        if (done)
        {
            done();
        }
    });
}

void SocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                             std::function<void(const LoginResult&)> onResult)
{
    LoginResult result;
    nlohmann::json raw = nlohmann::json::object();
    const bool granted = std::find(permissions.begin(), permissions.end(), "public_profile") != permissions.end();
    if (!m_initialized)
    {
        result.error = "the network is not initialised";
    }
    else if (!granted)
    {
        result.error = "the login needs the permission public_profile";
    }
    else if (m_loginOutcome == "cancelled")
    {
        // A cancel leaves the error empty; the caller can tell it from a success only by the raw
        // text.
        raw["cancelled"] = true;
    }
    else if (m_loginOutcome != "success" || !m_users.contains(m_loginUser))
    {
        result.error = "the login failed";
    }
    else
    {
        // The token is in force from here on, before the result is delivered. The counter makes
        // repeated logins differ: "sn1.100001.1", then "sn1.100001.2". The failing branches leave
        // an earlier token in place.
        m_token = AccessToken{m_loginUser, std::string(TOKEN_PREFIX) + m_loginUser + "." + std::to_string(++m_issued)};
        raw["access_token"] = m_token->tokenString;
        raw["user_id"] = m_token->userId;
        raw["granted_permissions"] = permissions;
    }
    if (!result.error.empty())
    {
        raw["error"] = result.error;
    }
    result.rawResult = raw.dump();
    m_queue.emplace_back([result = std::move(result), done = std::move(onResult)] {
        if (done)
        {
            done(result);
        }
    });
}

void SocialNetwork::Api(std::string_view path, std::function<void(const GraphResult&)> onResult)
{
    GraphResult result;
    if (!m_token)
    {
        result.error = "no user is logged in";
    }
    else if (path.substr(0, path.find('?')) != "/me/friends")
    {
        result.error = "unknown graph path";
    }
    else if (m_graphError)
    {
        result.error = "the graph is not available";
    }
    else
    {
        nlohmann::json data = nlohmann::json::array();
        // The lookup cannot miss: a token is set only for a user in m_users, and that map is
        // filled only in the constructor.
        for (const std::string& id : m_users.at(m_token->userId).friends)
        {
            const auto other = m_users.find(id);
            if (other == m_users.end())
            {
                continue;
            }
            nlohmann::json entry = {{"id", id}, {"name", other->second.name}};
            if (!other->second.picture.empty())
            {
                entry["picture"] = {{"data", {{"url", other->second.picture}}}};
            }
            data.push_back(std::move(entry));
        }
        result.rawResult = nlohmann::json{{"data", std::move(data)}}.dump();
    }
    m_queue.emplace_back([result = std::move(result), done = std::move(onResult)] {
        if (done)
        {
            done(result);
        }
    });
}

bool SocialNetwork::Update()
{
    if (m_queue.empty())
    {
        return false;
    }
    // The callback leaves the queue before it runs, so it may queue further requests or call
    // Update itself without being run twice.
    std::function<void()> next = std::move(m_queue.front());
    m_queue.pop_front();
    next();
    return true;
}

std::optional<std::string> SocialNetwork::UserIdOfToken(std::string_view token)
{
    if (!token.starts_with(TOKEN_PREFIX))
    {
        return std::nullopt;
    }
    token.remove_prefix(TOKEN_PREFIX.size());
    // For "sn1.100001.7" the rest is "100001.7", and the cut at its last dot gives "100001". A
    // rest such as ".7" has an empty id and is refused.
    const std::size_t dot = token.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
    {
        return std::nullopt;
    }
    return std::string(token.substr(0, dot));
}

} // namespace socialnet
