#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace socialnet
{

/// What a login answers: the raw JSON text and an error text (empty on success and on a cancel).
struct LoginResult
{
    std::string rawResult;
    std::string error;
};

/// The logged-in user's access token.
struct AccessToken
{
    std::string userId;
    std::string tokenString;
};

/// What a graph query answers: the raw JSON text and an error text (empty on success).
struct GraphResult
{
    std::string rawResult;
    std::string error;
};

/// The stand-in social network in the game's process: its users, a login that grants read
/// permissions and hands out an access token, and the friends graph. Callbacks are queued and
/// handed out by Update, one per call, on the caller's thread. Behaviour keys (JSON object):
/// "users" (array of {"id", "name", "picture", "friends": [ids]}), "loginUser" (the id the login
/// logs in), "loginOutcome" ("success", "cancelled" or "error"), "graphError" (bool).
class SocialNetwork
{
public:
    /// The behaviour from a JSON text; one that does not parse leaves the defaults and sets Problem.
    explicit SocialNetwork(std::string_view behaviourJson = {});

    /// Why the behaviour text was refused; empty when it was taken.
    const std::string& Problem() const { return m_problem; }

    void Init(std::function<void()> onInitComplete);
    bool IsInitialized() const { return m_initialized; }
    /// The app told the network it is active; counted.
    void ActivateApp() { ++m_activations; }
    int Activations() const { return m_activations; }

    bool IsLoggedIn() const { return m_token.has_value(); }
    /// Logs in the configured user when the permissions hold "public_profile" (an error otherwise).
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginResult&)> onResult);
    std::optional<AccessToken> CurrentAccessToken() const { return m_token; }
    void LogOut() { m_token.reset(); }
    /// GET of a graph path; "/me/friends" (with any query) answers the logged-in user's friends.
    void Api(std::string_view path, std::function<void(const GraphResult&)> onResult);
    /// Hands out the oldest queued callback; false when none was queued.
    bool Update();

    /// The user id a token of this network stands for; none for any other text.
    static std::optional<std::string> UserIdOfToken(std::string_view token);

private:
    struct User
    {
        std::string name;
        std::string picture;
        std::vector<std::string> friends;
    };

    std::map<std::string, User> m_users;
    std::string m_loginUser = "100001";
    std::string m_loginOutcome = "success";
    bool m_graphError = false;
    std::string m_problem;
    bool m_initialized = false;
    int m_activations = 0;
    int m_issued = 0;
    std::optional<AccessToken> m_token;
    std::deque<std::function<void()>> m_queue;
};

} // namespace socialnet
