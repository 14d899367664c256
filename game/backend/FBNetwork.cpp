/*
 * Connects the game to a social network: it starts the network from a settings file, logs the
 * player in and keeps a map of friends. OnAwake must run first, since it creates m_network, which
 * the other steps use without a test. OnUpdate drives the network each time it is called, while
 * Login and UpdateFriends are routines that wait frame by frame for answers delivered through
 * callbacks. Two flags hold a login back while initialization or another login is running.
 */
#include "backend/FBNetwork.h"

#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/io/File.h"
#include "framework/kernel/Debug.h"

namespace
{
const char* TrueFalse(bool value)
{
    return value ? "True" : "False";
}

/// The login answer's text with the token's value blanked out.
std::string WithoutToken(const std::string& rawResult)
{
    // With exceptions switched off, unreadable text gives a discarded value, which is not an
    // object, so the raw text is not logged in that case either.
    nlohmann::json raw = nlohmann::json::parse(rawResult, nullptr, false);
    if (!raw.is_object())
    {
        return "(unreadable)";
    }
    // The key stays with an empty value, so the log still shows that the answer carried a token.
    if (raw.contains("access_token"))
    {
        raw["access_token"] = "";
    }
    return raw.dump();
}
} // namespace

void FBNetwork::OnAwake()
{
    const std::filesystem::path file = std::filesystem::path(GetRuntime().GetApplication().DataPath()) / BEHAVIOUR_FILE;
    // A file that cannot be read becomes empty text, so m_network is created in either case.
    m_network = std::make_unique<socialnet::SocialNetwork>(engine::File::ReadAllText(file).value_or(""));
    if (!m_network->Problem().empty())
    {
        Vantu::Debug::LogError(fmt::format("[FBNetwork] {}: {}", BEHAVIOUR_FILE, m_network->Problem()));
    }
    RegisterUpdate();
    if (m_network->IsInitialized())
    {
        m_network->ActivateApp();
        return;
    }
    // Set before Init is called, so that a callback running inside Init can clear it; set
    // afterwards, it could stay true and keep Login waiting.
    m_isInitInProgress = true;
    const engine::Ref<FBNetwork> self(this);
    m_network->Init([self] {
        if (FBNetwork* network = self.Get())
        {
            network->m_isInitInProgress = false;
            Vantu::Debug::Log(fmt::format("[FBNetwork.OnFBInit] IsInitialized={} socialnet",
                                          TrueFalse(network->m_network->IsInitialized())));
            network->m_network->ActivateApp();
        }
    });
}

void FBNetwork::OnUpdate()
{
    m_network->Update();
}

engine::Routine FBNetwork::Login(std::string /*accessToken*/)
{
    const engine::Ref<FBNetwork> self(this);
    Vantu::Debug::Log(fmt::format("[FBNetwork.Login] initInProgress={} loginInProgress={} isLoggedIn={}",
                                  TrueFalse(m_isInitInProgress), TrueFalse(m_isLoginInProgress),
                                  TrueFalse(m_network->IsLoggedIn())));
    // The condition is tested again after each frame, self first, because the object may be gone
    // by the time the routine resumes.
    while (self && (self->m_isInitInProgress || self->m_isLoginInProgress))
    {
        co_await engine::NextFrame{};
    }
    if (!self || m_network->IsLoggedIn())
    {
        co_return;
    }
    // Nothing suspends between the loop's last test and this line. Of two waiting logins the first
    // to resume sets the flag, and the other sees it and goes on waiting.
    m_isLoginInProgress = true;
    // Shared with the callback, so an answer that arrives after this routine has ended still has a
    // place to be written.
    auto result = std::make_shared<std::optional<socialnet::LoginResult>>();
    m_network->LogInWithReadPermissions({"public_profile"},
                                        [result](const socialnet::LoginResult& answer) { *result = answer; });
    while (self && !result->has_value())
    {
        co_await engine::NextFrame{};
    }
    if (!self)
    {
        co_return;
    }
    Vantu::Debug::Log("[FBNetwork.Login] LoginResult: " + WithoutToken((*result)->rawResult));
    if ((*result)->error.empty())
    {
        co_await UpdateFriends();
    }
    // The flag is cleared after a failed login as well, so a later call can try again.
    if (self)
    {
        m_isLoginInProgress = false;
    }
}

engine::Routine FBNetwork::UpdateFriends()
{
    if (!m_network->IsLoggedIn())
    {
        co_return;
    }
    const engine::Ref<FBNetwork> self(this);
    // Emptied before the query, so an error answer leaves no friends rather than old ones.
    m_friends.clear();
    auto answered = std::make_shared<bool>(false);
    m_network->Api(FRIENDS_QUERY, [self, answered](const socialnet::GraphResult& answer) {
        *answered = true;
        if (FBNetwork* network = self.Get(); network != nullptr && answer.error.empty())
        {
            network->ReadFriends(answer.rawResult);
        }
    });
    while (self && !*answered)
    {
        co_await engine::NextFrame{};
    }
}

std::optional<std::map<std::string, FBNetwork::FriendInfo>> FBNetwork::ParseFriends(const std::string& rawResult)
{
    const nlohmann::json answer = nlohmann::json::parse(rawResult, nullptr, false);
    const auto data = answer.is_object() ? answer.find("data") : answer.end();
    // An answer without a list gives nullopt, while an empty list gives an empty map, so the
    // caller can tell a bad answer from a player without friends.
    if (!answer.is_object() || data == answer.end() || !data->is_array())
    {
        return std::nullopt;
    }
    std::map<std::string, FriendInfo> friends;
    for (const nlohmann::json& entry : *data)
    {
        // An entry without a text id has no key for the map and is skipped; a missing name or
        // picture only leaves that field at its default.
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string())
        {
            continue;
        }
        FriendInfo info;
        info.userId = entry["id"].get<std::string>();
        if (entry.contains("name") && entry["name"].is_string())
        {
            info.name = entry["name"].get<std::string>();
        }
        const nlohmann::json* picture = entry.contains("picture") ? &entry["picture"] : nullptr;
        if (picture != nullptr && picture->is_object() && picture->contains("data") && (*picture)["data"].is_object() &&
            (*picture)["data"].contains("url") && (*picture)["data"]["url"].is_string())
        {
            info.avatarUrl = (*picture)["data"]["url"].get<std::string>();
        }
        // If an id occurs twice, the later entry replaces the earlier one.
        friends[info.userId] = std::move(info);
    }
    return friends;
}

void FBNetwork::ReadFriends(const std::string& rawResult)
{
    std::optional<std::map<std::string, FriendInfo>> friends = ParseFriends(rawResult);
    if (!friends)
    {
        Vantu::Debug::LogWarning("[FBNetwork] The friends answer has no list of friends");
        return;
    }
    for (auto& [id, info] : *friends)
    {
        m_friends[id] = std::move(info);
    }
}
