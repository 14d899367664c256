#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "backend/ClientOperations.h"
#include "backend/GameRequestError.h"
#include "backend/IPlayerDataProvider.h"
#include "backend/PlayerStateResponse.h"
#include "engine/core/Routine.h"
#include "framework/kernel/ManagerAsset.h"
#include "meta/IClientOperationQueue.h"
#include "meta/UtcClock.h"

namespace TamselMeta
{
class IAppConfigSource;
}

namespace Vantu
{
class GameEvent;
}

namespace Networking
{
class ServerRequestHandler;
}

/// The persisted queue of client operations ("Operations" and "OperationsIndex" in the save
/// data): every change is applied locally at once, given the next id, queued and saved. A flush
/// sends the whole queue to the game server, whose player state then replaces the local data before
/// the operations still queued are applied again. A configured manager asset.
class ClientOperationManager : public Vantu::ManagerAsset,
                               public IPlayerDataProvider,
                               public TamselMeta::IClientOperationQueue
{
public:
    static constexpr std::string_view OPERATIONS_KEY = "Operations";
    static constexpr std::string_view OPERATIONS_INDEX_KEY = "OperationsIndex";

    enum class SyncStatus
    {
        Ok = 0,
        Pending = 1,
        Syncing = 2,
        Failed = 3,
    };

    enum class PlayerResponseStatus
    {
        NA = 0,
        Ok = 1,
        Error = 2,
        PartialReject = 3,
        Invalid = 4,
    };

    // Wiring, set by content; may be null.
    Vantu::IO::IUserPrefs* m_userPrefs = nullptr;
    TamselMeta::Inventory* m_inventory = nullptr;
    TamselMeta::PlayerStatistics* m_playerStatistics = nullptr;
    TamselMeta::GameParameters* m_gameParameters = nullptr;
    TamselMeta::UserData* m_userData = nullptr;
    TamselMeta::RewardManager* m_rewardManager = nullptr;
    /// The event managers, in the order they take their lists and level results.
    std::vector<TamselMeta::EventManager*> m_eventManagers;
    TamselMeta::SovraPeakManager* m_sovraPeakManager = nullptr;

    /// The game-server runner the sends go through; without one a send fails in the next frame.
    Networking::ServerRequestHandler* ServerRequestHandler = nullptr;
    Vantu::GameEvent* SendStartEvent = nullptr;
    Vantu::GameEvent* SendSuccessEvent = nullptr;
    Vantu::GameEvent* SendFailureEvent = nullptr;
    /// The player's display name for the request body (the profile bar's, made and stored on first
    /// use); empty when unset.
    std::function<std::string()> PlayerNameSource;
    /// Told when the server's nickname replaced the stored one.
    std::function<void()> OnPlayerNameChanged;

    ClientOperations m_operations;
    /// The id the next accepted operation gets.
    std::int32_t m_currentOperationIndex = 1;

    /// The UTC clock (milliseconds); the device's by default.
    void SetUtcClock(TamselMeta::UtcClock clock) { m_clock = std::move(clock); }

    /// Reads the stored queue and the next id.
    void Init(const InitDone& onInitDone) override;
    /// Saves the queue.
    void BeforeReset() override;
    /// An empty queue; the next id is kept until the next Init reads it again.
    void Reset() override;
    void OnDisable() override { Reset(); }
    void Save();

    /// Applies the operation locally; on Succeed gives it the next id, queues it and saves.
    OperationResult ApplyOperation(std::shared_ptr<ClientOperations::OperationBase> op);
    /// The place where a send starts: reports its outcome through onComplete exactly once.
    void Flush(std::function<void(bool)> onComplete, RequestType requestType) override;
    /// An optional sync whose outcome is only logged.
    void Flush();

    SyncStatus CurrentSyncStatus() const { return m_currentSyncStatus; }
    void SetCurrentSyncStatus(SyncStatus status);
    SyncStatus LastSyncStatus() const { return m_lastSyncStatus; }
    PlayerResponseStatus LastPlayerResponse() const { return m_lastPlayerResponse; }
    /// Purchases whose reward bundle has not come from the server yet.
    int PendingWalletRequests = 0;
    /// The profile of the last valid answer; none before.
    const std::optional<PlayerProfileResponse>& Profile() const { return m_playerProfile; }
    /// During a send, the highest id it covers; -1 otherwise.
    std::int32_t SendingOperationIndex() const { return m_sendingOperationIndex; }
    /// The current sync status, then the last answer's judgement, e.g. "01".
    std::string GetSystemState() const;

    // IClientOperationQueue
    OperationResult ApplyInventoryDeposit(TamselMeta::ItemType itemType, std::string_view itemId,
                                          std::int32_t amount) override;
    OperationResult ApplyInventoryWithdraw(TamselMeta::ItemType itemType, std::string_view itemId,
                                           std::int32_t amount) override;
    OperationResult ApplyInventoryPurchase(std::string_view productId) override;
    OperationResult ApplyClaimBundle(std::string_view bundleId) override;
    OperationResult ApplyUserDataSet(std::string_view key, std::string_view value) override;
    OperationResult ApplySagaLevelComplete(int level, const TamselMeta::LevelStatistics& statistics) override;
    OperationResult ApplyVideoReward(std::string_view placement, int index) override;
    std::int32_t GetCurrentOperationIndex() const override { return m_currentOperationIndex; }
    /// The device's UTC milliseconds minus the offset measured at the last valid player state.
    std::int64_t ServerUTCTime() const override;
    int QueueSize() const override { return static_cast<int>(m_operations.m_operations.size()); }

    // IPlayerDataProvider
    Vantu::IO::IUserPrefs* UserPrefs() const override { return m_userPrefs; }
    TamselMeta::Inventory* Inventory() const override { return m_inventory; }
    TamselMeta::PlayerStatistics* PlayerStatistics() const override { return m_playerStatistics; }
    TamselMeta::GameParameters* GameParameters() const override { return m_gameParameters; }
    const std::vector<TamselMeta::EventManager*>& EventManagers() const override { return m_eventManagers; }
    TamselMeta::SovraPeakManager* SovraPeak() const override { return m_sovraPeakManager; }
    TamselMeta::RewardManager* RewardManager() const override { return m_rewardManager; }
    TamselMeta::UserData* UserData() const override { return m_userData; }

    /// The send: waits for a running one, posts the whole queue and applies the player state that
    /// comes back (the purchase flow runs it directly for wallet syncs).
    engine::Routine SendOperationQueueToServer(std::function<void(bool)> onComplete, RequestType type);

protected:
    std::int64_t m_serverUtcOffset = 0;

private:
    void OnFlushComplete(const std::function<void(bool)>& onComplete, Networking::GameRequestError error,
                         const std::optional<PlayerStateResponse>& response);
    void UpdatePlayerState(const PlayerStateResponse& response);
    /// Takes the answer's "lastOperationId" into the queue and the next id.
    void AcknowledgeOperations(std::int32_t lastOperationId);
    void CheckPlayerName();
    void Raise(Vantu::GameEvent* event);

    std::int32_t m_sendingOperationIndex = -1;
    RequestType m_sendingRequestType = RequestType::Optional;
    double m_lastSuccessfulSync = 0.0;
    bool m_nameSent = false;
    std::optional<PlayerProfileResponse> m_playerProfile;
    TamselMeta::UtcClock m_clock;
    SyncStatus m_currentSyncStatus = SyncStatus::Pending;
    SyncStatus m_lastSyncStatus = SyncStatus::Ok;
    PlayerResponseStatus m_lastPlayerResponse = PlayerResponseStatus::NA;
};
