#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/ClientOperations.h"
#include "backend/PlayerStateResponse.h"
#include "backend/RequestBase.h"

/// The operation queue's request: POST "login" until the game server has answered in this run, then
/// "operation/wallet" for a wallet sync, else "operation/apply". The body is written before every
/// attempt from the live queue, with the signature and name current at that moment.
class OperationRequest final : public Networking::RequestBase<PlayerStateResponse>
{
public:
    using Operations = std::vector<std::shared_ptr<ClientOperations::OperationBase>>;
    /// Where the body's signature and nickname come from.
    struct Sources
    {
        std::function<std::string()> configSignature;
        std::function<std::string()> nickname;
    };

    /// `ops` is the queue itself, not a copy; it must outlive the request.
    OperationRequest(const Operations& ops, bool walletOperation, bool isLoggedIn, Sources sources);

    void PreparePostData() override;

private:
    const Operations& m_operations;
    Sources m_sources;
};

namespace Networking
{

/// POST "player/profile" with {"nickname", "emblem"}, written at construction.
class ProfileUpdateRequest final : public RequestBase<PlayerStateResponse>
{
public:
    ProfileUpdateRequest(const std::string& name, const std::string& emblem);
};

/// DELETE "player/state"; the game never sends it.
class DeletePlayerDataRequest final : public RequestBase<std::string>
{
public:
    DeletePlayerDataRequest();
};

} // namespace Networking
