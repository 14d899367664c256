// The send half of ClientOperationManager: the sync of the queue with the game server.
#include <algorithm>
#include <limits>

#include "backend/ClientOperationManager.h"
#include "backend/GameServerRequests.h"
#include "backend/ServerRequestHandler.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/Debug.h"
#include "framework/routines/Coroutines.h"
#include "framework/save/PlatformPreferences.h"
#include "meta/AppConfigData.h"
#include "meta/Inventory.h"
#include "meta/PlayerName.h"
#include "meta/UserData.h"
#include "meta/events/EventManager.h"

namespace
{
using Networking::GameRequestError;
using Vantu::Debug;

// Without a default label the compiler can warn about a new enumerator that has no name here; a
// value outside the enum ends at "Unknown".
const char* RequestTypeName(RequestType type)
{
    switch (type)
    {
    case RequestType::Optional: return "Optional";
    case RequestType::Mandatory: return "Mandatory";
    case RequestType::Wallet: return "Wallet";
    case RequestType::WalletOptional: return "WalletOptional";
    }
    return "Unknown";
}
} // namespace

std::string ClientOperationManager::GetSystemState() const
{
    // Right after Init this gives "10": Pending is 1 and NA is 0.
    return std::to_string(static_cast<int>(m_currentSyncStatus)) +
           std::to_string(static_cast<int>(m_lastPlayerResponse));
}

void ClientOperationManager::Raise(Vantu::GameEvent* event)
{
    if (event != nullptr)
    {
        event->Raise(this);
    }
}

// Runs one send from start to outcome. m_sendingOperationIndex doubles as the lock: 0 or more
// means a send is running, and OnFlushComplete sets it back to -1. Every way out after the lock is
// taken must therefore pass through OnFlushComplete, or later sends would wait forever.
engine::Routine ClientOperationManager::SendOperationQueueToServer(std::function<void(bool)> onComplete,
                                                                   RequestType type)
{
    // Sends never overlap: a later one waits, then finds out whether the one before did its work.
    const bool queued = m_sendingOperationIndex > 0;
    while (m_sendingOperationIndex >= 0)
    {
        co_await engine::WaitForEndOfFrame{};
    }
    // A waiter is done without a request of its own if the send before it had the same type and
    // left nothing queued. With another type it still sends, for example a Wallet sync behind an
    // Optional one.
    if (queued && type == m_sendingRequestType && m_operations.m_operations.empty())
    {
        onComplete(true);
        co_return;
    }
    Raise(SendStartEvent);
    m_currentSyncStatus = SyncStatus::Syncing;
    m_sendingRequestType = type;
    // With 8 as the next id the send covers ids up to 7. Operations accepted while it runs get 8
    // and higher, which is how the answer tells them apart.
    m_sendingOperationIndex = m_currentOperationIndex - 1;

    // While a purchase still waits for its bundle, a send of any type asks for the wallet too.
    const bool wallet = type == RequestType::Wallet || type == RequestType::WalletOptional || PendingWalletRequests > 0;
    Debug::Log("[ClientOperationManager] Sending OperationQueue to server, op index: " +
               std::to_string(m_sendingOperationIndex) + ", ops in queue:" + std::to_string(QueueSize()) +
               ", request type" + RequestTypeName(type));
    if (ServerRequestHandler == nullptr)
    {
        // Waiting a frame keeps the failure from being reported inside the caller's own Flush
        // call.
        co_await engine::NextFrame{};
        OnFlushComplete(onComplete, GameRequestError::ServerError, std::nullopt);
        co_return;
    }
    OperationRequest::Sources sources;
    // The signature is looked up when this function is called, not when it is set up, and is empty
    // without a configuration.
    sources.configSignature = [this] {
        const TamselMeta::IAppConfigSource* source = TamselMeta::IAppConfigSource::Of(GetRuntime());
        const TamselMeta::AppConfigData* config = source != nullptr ? source->GetAppConfigData() : nullptr;
        return config != nullptr ? config->AppConfigSignature : std::string();
    };
    sources.nickname = PlayerNameSource;
    if (!sources.nickname)
    {
        sources.nickname = [this] { return TamselMeta::PlayerName::Get(GetRuntime()); };
    }
    const Networking::ServerRequestHandler::RequestPtr<PlayerStateResponse> request =
        std::make_shared<OperationRequest>(m_operations.m_operations, wallet, ServerRequestHandler->IsLoggedIn(),
                                           std::move(sources));
    // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
    Networking::ServerRequestHandler::Handler<PlayerStateResponse> handler =
        [this, onComplete](GameRequestError error, const std::optional<PlayerStateResponse>& response) {
            OnFlushComplete(onComplete, error, response);
        };
    // A send that fails while its request is made (an unreadable signature, say) still ends, as a
    // failure, so that the queue is free for the next flush.
    std::optional<std::string> failure;
    try
    {
        co_await ServerRequestHandler->Run<PlayerStateResponse>(request, handler, type,
                                                                ServerRequestHandler->RequestTimeoutSeconds);
    }
    catch (const std::exception& error)
    {
        failure = error.what();
    }
    // An index of -1 means that the handler has already reported the outcome before the exception
    // came, and onComplete must not be called twice.
    if (failure && m_sendingOperationIndex >= 0)
    {
        Debug::LogError("[ClientOperationManager] Sending the operation queue failed: " + *failure);
        OnFlushComplete(onComplete, GameRequestError::ServerError, std::nullopt);
    }
}

// Ends a send as a success or a failure: it sets the statuses, raises the event, calls onComplete
// and frees the queue. A failure leaves the queue and the local data as they are, so the same
// operations go out with the next send.
void ClientOperationManager::OnFlushComplete(const std::function<void(bool)>& onComplete, GameRequestError error,
                                             const std::optional<PlayerStateResponse>& response)
{
    // Checked before any arithmetic: the queue is renumbered after the server's id when it is higher.
    const bool idsFit = !response || response->Operation <= std::numeric_limits<std::int32_t>::max() - 1 -
                                                                static_cast<std::int32_t>(QueueSize());
    // With 3 operations queued the highest id accepted is 2147483643: renumbering then ends at
    // 2147483646 and leaves 2147483647 as the next id.
    if (!idsFit)
    {
        Debug::LogError("[ClientOperationManager] Server answered lastOperationId " +
                        std::to_string(response->Operation) + ", which leaves no ids for the queue; answer ignored");
    }
    if (error == GameRequestError::NoError && response && response->IsValid() && idsFit)
    {
        // Read before UpdatePlayerState, which moves the next id past the server's when
        // renumbering; the comparison below would then no longer show it.
        const std::int32_t nextBefore = m_currentOperationIndex;
        UpdatePlayerState(*response);
        const bool renumbered = response->Operation >= nextBefore && QueueSize() > 0;
        m_lastSyncStatus = SyncStatus::Ok;
        m_currentSyncStatus = QueueSize() > 0 ? SyncStatus::Pending : SyncStatus::Ok;
        Raise(SendSuccessEvent);
        if (PendingWalletRequests > 0)
        {
            --PendingWalletRequests;
        }
        onComplete(true);
        // Cleared only after onComplete, so a flush started from that callback waits its turn, but
        // before the Flush below, which can then start without waiting.
        m_sendingOperationIndex = -1;
        if (renumbered)
        {
            // The server had none of them: they go out again under their new ids.
            Flush();
        }
        return;
    }
    if (error == GameRequestError::NoError)
    {
        Debug::LogWarning("[ClientOperationManager] Got invalid PlayerStateResponse from server");
        m_lastPlayerResponse = PlayerResponseStatus::Invalid;
    }
    else
    {
        m_lastPlayerResponse = PlayerResponseStatus::Error;
    }
    m_currentSyncStatus = SyncStatus::Failed;
    m_lastSyncStatus = SyncStatus::Failed;
    Raise(SendFailureEvent);
    onComplete(false);
    m_sendingOperationIndex = -1;
}

// Compares the server's last id with the next id and with the highest id sent, and so chooses
// between renumbering, full acceptance and partial rejection. The renumbering test must come
// first, since such an id would also pass the acceptance test and the queued operations would be
// removed.
void ClientOperationManager::AcknowledgeOperations(std::int32_t lastOperationId)
{
    auto& queue = m_operations.m_operations;
    if (lastOperationId >= m_currentOperationIndex)
    {
        // A reinstall or a reset save: the server holds ids this device never gave, so none of the
        // queued ones reached it. They move after the server's ids instead of being dropped.
        if (!queue.empty())
        {
            Debug::Log("[ClientOperationManager] Server has operations up to " + std::to_string(lastOperationId) +
                       ", renumbering " + std::to_string(queue.size()) + " queued operations after it");
        }
        // With ids 1 to 3 queued and a server answer of 10, they become 11, 12 and 13, and the
        // next id is 14.
        std::int32_t id = lastOperationId;
        for (const auto& operation : queue)
        {
            operation->opID = ++id;
        }
        m_currentOperationIndex = id + 1;
        m_lastPlayerResponse = PlayerResponseStatus::Ok;
        return;
    }
    if (lastOperationId >= m_sendingOperationIndex)
    {
        Debug::Log("[ClientOperationManager] Server accepted sent operations, removing up to index " +
                   std::to_string(lastOperationId));
        m_lastPlayerResponse = PlayerResponseStatus::Ok;
        // If 5 was the highest id sent and the server answers 5, an operation queued meanwhile as
        // 6 stays for the next send.
        m_operations.RemoveOperationsUpToIndex(lastOperationId);
        return;
    }
    Debug::Log("[ClientOperationManager] Server rejected part of sent operations - sent up to " +
               std::to_string(m_sendingOperationIndex) + ", server accepted up to " + std::to_string(lastOperationId));
    m_lastPlayerResponse = PlayerResponseStatus::PartialReject;
    // Sent up to 5 and accepted up to 3, the queue now starts with 4, the refused one, which is
    // dropped below while 5 stays. The id check there spares an operation that was queued after
    // the send began.
    m_operations.RemoveOperationsUpToIndex(lastOperationId);
    // The server stops at the first operation it cannot apply: that one is dropped, the later ones
    // are applied again on the server's state and go out with the next send.
    if (!queue.empty() && queue.front()->opID <= m_sendingOperationIndex)
    {
        Debug::LogWarning("[ClientOperationManager] Server refused operation " + queue.front()->action +
                          ", id: " + std::to_string(queue.front()->opID) + "; dropped");
        queue.erase(queue.begin());
    }
}

// The order matters: acknowledged operations leave the queue first, then the server's data
// replaces the local data, and only then is the rest applied on top. Acknowledging later would
// apply accepted operations twice, and replacing the data later would wipe out the effect of the
// waiting ones.
void ClientOperationManager::UpdatePlayerState(const PlayerStateResponse& response)
{
    const std::int64_t local = m_clock ? m_clock() : TamselMeta::DeviceUtcMillis();
    // Without a server time the offset falls back to 0, so ServerUTCTime then gives the plain
    // device time.
    m_serverUtcOffset = response.serverTime > 0 ? local - response.serverTime : 0;

    AcknowledgeOperations(response.Operation);

    // A list the answer left out keeps the local one.
    if (m_inventory != nullptr && response.Inventory)
    {
        TamselMeta::InventoryItemList& localList = m_inventory->InventoryItems();
        m_inventory->ApplyServerInventory(response.Inventory->Items.value_or(localList.StackedItems()),
                                          response.Inventory->Bundles.value_or(localList.Bundles()));
    }
    if (m_userData != nullptr && response.UserData)
    {
        m_userData->SetData(TamselMeta::UserData::Map(response.UserData->begin(), response.UserData->end()));
    }
    m_playerProfile = response.PlayerProfile;
    CheckPlayerName();

    for (TamselMeta::EventManager* manager : m_eventManagers)
    {
        if (manager != nullptr)
        {
            manager->SetEventData(response);
        }
    }

    for (const auto& operation : m_operations.m_operations)
    {
        Debug::Log("[ClientOperationManager] Re-applying operation " + operation->action +
                   ", id: " + std::to_string(operation->opID));
        // Calls Apply directly, as ApplyOperation would queue the operation a second time under a
        // new id.
        operation->Apply(*this);
    }
    Save();
    m_lastSuccessfulSync = GetRuntime().GetTime().RealtimeSinceStartupAsDouble();
}

// Settles the name between device and server: a nickname from the server wins over the stored
// name, and the stored name is sent only when the server has none. If both are empty or equal,
// nothing happens.
void ClientOperationManager::CheckPlayerName()
{
    engine::PreferenceStore& preferences = Vantu::IO::PlatformPreferences::Of(GetRuntime()).Store();
    const std::string stored = preferences.GetString(TamselMeta::PlayerName::KEY);
    const std::string nickname = m_playerProfile ? m_playerProfile->Nickname : std::string();
    if (nickname.empty() && !stored.empty() && !m_nameSent && ServerRequestHandler != nullptr)
    {
        // Set before the request starts and whatever its result, so the name is sent at most once
        // until the next Init.
        m_nameSent = true;
        Vantu::Coroutines::Run(ServerRequestHandler->Run<PlayerStateResponse>(
            std::make_shared<Networking::ProfileUpdateRequest>(stored, ""),
            // The name itself stays out of the log.
            [](GameRequestError error, const std::optional<PlayerStateResponse>&) {
                engine::Log::Info(std::string("[ClientOperationManager] Sent player name to server, result: ") +
                                  Networking::ToString(error));
            },
            RequestType::Optional, ServerRequestHandler->RequestTimeoutSeconds));
        return;
    }
    // The store is written and the listener told only on a real change, not after every sync.
    if (!nickname.empty() && nickname != stored)
    {
        preferences.SetString(TamselMeta::PlayerName::KEY, nickname);
        preferences.Save();
        if (OnPlayerNameChanged)
        {
            OnPlayerNameChanged();
        }
    }
}
