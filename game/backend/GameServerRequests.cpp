/*
 * Builds the game-server requests by setting method, path and body on the request base. The
 * player-profile body is written once at construction, while the operation request fixes only its
 * path there and serialises the queue again on every PreparePostData call.
 */
#include "backend/GameServerRequests.h"

#include <nlohmann/json.hpp>

OperationRequest::OperationRequest(const Operations& ops, bool walletOperation, bool isLoggedIn, Sources sources)
    : m_operations(ops), m_sources(std::move(sources))
{
    Type = Networking::HttpRequestType::POST;
    // Login outranks the wallet flag: a wallet sync with isLoggedIn false still goes to "login".
    Url = !isLoggedIn ? "login" : walletOperation ? "operation/wallet" : "operation/apply";
}

void OperationRequest::PreparePostData()
{
    // Ordered, so that the body's members go out in the order the server documents.
    nlohmann::ordered_json operations = nlohmann::ordered_json::array();
    for (const auto& operation : m_operations)
    {
        // Null queue entries are skipped; an empty queue gives an empty "operations" array.
        if (operation)
        {
            operations.push_back(nlohmann::ordered_json(operation->ToJson()));
        }
    }
    const nlohmann::ordered_json body = {
        {"configSignature", m_sources.configSignature ? m_sources.configSignature() : std::string()},
        {"nickname", m_sources.nickname ? m_sources.nickname() : std::string()},
        {"operations", std::move(operations)},
    };
    PostData = body.dump();
}

namespace Networking
{

ProfileUpdateRequest::ProfileUpdateRequest(const std::string& name, const std::string& emblem)
{
    Type = HttpRequestType::POST;
    Url = "player/profile";
    PostData = nlohmann::ordered_json{{"nickname", name}, {"emblem", emblem}}.dump();
}

DeletePlayerDataRequest::DeletePlayerDataRequest()
{
    Type = HttpRequestType::DELETE;
    Url = "player/state";
}

} // namespace Networking
