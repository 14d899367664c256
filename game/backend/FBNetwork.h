#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "framework/kernel/MonoBehaviour.h"
#include "socialnet/SocialNetwork.h"

/// The social network on the `Vossel` object: it initialises the network (its behaviour from
/// "socialnet.json" in the app folder), hands out its callbacks once per frame, runs one social
/// login at a time and keeps the friend list of the last successful login.
class FBNetwork : public Vantu::MonoBehaviour
{
public:
    static constexpr const char* BEHAVIOUR_FILE = "socialnet.json";
    static constexpr const char* FRIENDS_QUERY = "/me/friends?limit=1000&fields=name,id,picture";

    struct FriendInfo
    {
        std::string userId;
        std::string name;
        std::optional<std::string> avatarUrl;
    };

    /// The social login: asks the network only when it has no logged-in user, and then reloads the
    /// friends. The stored token is not used: the network's own session decides.
    engine::Routine Login(std::string accessToken);
    /// Reloads the friends of the logged-in user; an answer with an error leaves the list empty.
    engine::Routine UpdateFriends();
    const std::map<std::string, FriendInfo>& Friends() const { return m_friends; }
    /// A friends answer's text: entries that are objects with a text "id" count, the last of a
    /// repeated id wins; a name that is not a text is empty. None when it holds no list of friends.
    static std::optional<std::map<std::string, FriendInfo>> ParseFriends(const std::string& rawResult);
    /// Adds the friends of an answer; one without a list of friends adds nothing (logged).
    void ReadFriends(const std::string& rawResult);

    socialnet::SocialNetwork& Network() { return *m_network; }

protected:
    void OnAwake() override;
    void OnUpdate() override;

private:
    std::unique_ptr<socialnet::SocialNetwork> m_network;
    bool m_isInitInProgress = false;
    bool m_isLoginInProgress = false;
    std::map<std::string, FriendInfo> m_friends;
};
