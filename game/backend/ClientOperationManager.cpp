/*
 * Applies client operations to the local data, numbers them and keeps them in a saved queue until
 * a flush sends them. The Apply methods for single actions each build an operation object and pass
 * it to ApplyOperation, which refuses everything until Init has run. Init restores the queue and
 * the next id from the user preferences, and Save writes both back after each accepted operation.
 * Flush only starts the sending routine, which works on the same queue, ids and sync status over
 * later frames.
 */
#include "backend/ClientOperationManager.h"

#include "framework/kernel/Debug.h"
#include "framework/routines/Coroutines.h"
#include "meta/AppConfigData.h"
#include "meta/UnreadableValue.h"

void ClientOperationManager::Init(const InitDone& onInitDone)
{
    // A repeated call must not replace the live queue with the stored one.
    if (IsInit())
    {
        return;
    }
    SetIsInit(true);
    m_lastPlayerResponse = PlayerResponseStatus::NA;
    m_lastSyncStatus = SyncStatus::Ok;
    m_currentSyncStatus = SyncStatus::Pending;
    m_serverUtcOffset = 0;
    m_sendingOperationIndex = -1;
    m_lastSuccessfulSync = 0.0;
    m_nameSent = false;
    m_operations = ClientOperations{};
    if (m_userPrefs != nullptr)
    {
        // Ids start at 1 when nothing is stored, so an index of 0 covers no operation.
        m_currentOperationIndex = m_userPrefs->GetInt(OPERATIONS_INDEX_KEY, 1);
        if (m_userPrefs->HasString(OPERATIONS_KEY))
        {
            const std::string text = m_userPrefs->GetString(OPERATIONS_KEY, {});
            std::string error;
            if (std::optional<ClientOperations> stored = ClientOperations::FromStoredText(text, &error))
            {
                m_operations = std::move(*stored);
            }
            else
            {
                // The queue stays empty here and the next Save overwrites this key, so the
                // unreadable text is handed over first.
                TamselMeta::KeepUnreadableValue(*m_userPrefs, OPERATIONS_KEY, text);
            }
        }
    }
    if (onInitDone)
    {
        onInitDone(typeid(*this));
    }
}

void ClientOperationManager::BeforeReset()
{
    if (IsInit())
    {
        Save();
    }
}

// Saves nothing itself, so BeforeReset has to run first: a Save after this point would store the
// empty queue.
void ClientOperationManager::Reset()
{
    m_operations = ClientOperations{};
    SetIsInit(false);
    m_currentSyncStatus = SyncStatus::Pending;
    m_lastSyncStatus = SyncStatus::Ok;
    m_lastPlayerResponse = PlayerResponseStatus::NA;
    m_sendingOperationIndex = -1;
}

void ClientOperationManager::Save()
{
    if (m_userPrefs == nullptr)
    {
        return;
    }
    // The queue and the next id are written together because they depend on each other: a queue
    // ending with id 6 belongs to the index 7.
    m_userPrefs->SetString(OPERATIONS_KEY, m_operations.ToStoredText());
    m_userPrefs->SetInt(OPERATIONS_INDEX_KEY, m_currentOperationIndex);
}

OperationResult ClientOperationManager::ApplyOperation(std::shared_ptr<ClientOperations::OperationBase> op)
{
    if (!IsInit())
    {
        Vantu::Debug::LogError("[ClientOperationManager] Tried to ApplyOperation, but IsInit is false");
        return OperationResult::Fail;
    }
    if (!op)
    {
        return OperationResult::Fail;
    }
    // The current configuration's signature is filled in only if the operation brings neither
    // configs nor a signature of its own, and before Apply runs.
    if (op->configs.is_null() && op->configSignature.empty())
    {
        if (const TamselMeta::IAppConfigSource* source = TamselMeta::IAppConfigSource::Of(GetRuntime()))
        {
            if (const TamselMeta::AppConfigData* config = source->GetAppConfigData())
            {
                op->configSignature = config->AppConfigSignature;
            }
        }
    }
    // Applying comes before numbering, so a refused operation uses up no id and never enters the
    // queue.
    const OperationResult result = op->Apply(*this);
    if (result != OperationResult::Succeed)
    {
        return result;
    }
    op->opID = m_currentOperationIndex;
    // Signed overflow is undefined behaviour, so the counter stops at its maximum.
    if (m_currentOperationIndex < INT32_MAX)
    {
        ++m_currentOperationIndex;
    }
    m_operations.m_operations.push_back(std::move(op));
    Save();
    m_currentSyncStatus = SyncStatus::Pending;
    return OperationResult::Succeed;
}

void ClientOperationManager::Flush(std::function<void(bool)> onComplete, RequestType requestType)
{
    // An empty callback is replaced by one that does nothing, so the send can call it unchecked.
    // The routine gets a copy, as report is needed again below if nothing starts.
    std::function<void(bool)> report = onComplete ? std::move(onComplete) : [](bool) {};
    engine::Coroutine started = Vantu::Coroutines::Run(SendOperationQueueToServer(report, requestType));
    if (!started)
    {
        // Without a running game there is no frame to wait for.
        report(false);
    }
}

void ClientOperationManager::Flush()
{
    Flush(
        [](bool success) {
            Vantu::Debug::Log(std::string("[ClientOperationManager] Flush status: ") + (success ? "True" : "False"));
        },
        RequestType::Optional);
}

void ClientOperationManager::SetCurrentSyncStatus(SyncStatus status)
{
    // Ok would be untrue while operations wait, so Ok with two queued becomes Pending; other
    // statuses are taken as given.
    m_currentSyncStatus = status == SyncStatus::Ok && QueueSize() > 0 ? SyncStatus::Pending : status;
}

std::int64_t ClientOperationManager::ServerUTCTime() const
{
    // If the device showed 10000 when the server said 9400, the offset is 600, and a later device
    // time of 12000 gives 11400.
    const std::int64_t local = m_clock ? m_clock() : TamselMeta::DeviceUtcMillis();
    return local - m_serverUtcOffset;
}

OperationResult ClientOperationManager::ApplyInventoryDeposit(TamselMeta::ItemType itemType, std::string_view itemId,
                                                              std::int32_t amount)
{
    // The id is copied into a string because the queued operation outlives the caller's view.
    return ApplyOperation(
        std::make_shared<ClientOperations::InventoryDepositOperation>(itemType, std::string(itemId), amount));
}

OperationResult ClientOperationManager::ApplyInventoryWithdraw(TamselMeta::ItemType itemType, std::string_view itemId,
                                                               std::int32_t amount)
{
    return ApplyOperation(
        std::make_shared<ClientOperations::InventoryWithdrawOperation>(itemType, std::string(itemId), amount));
}

OperationResult ClientOperationManager::ApplyInventoryPurchase(std::string_view productId)
{
    return ApplyOperation(std::make_shared<ClientOperations::InventoryPurchaseOperation>(std::string(productId)));
}

OperationResult ClientOperationManager::ApplyClaimBundle(std::string_view bundleId)
{
    return ApplyOperation(std::make_shared<ClientOperations::ClaimItemBundleOperation>(std::string(bundleId)));
}

OperationResult ClientOperationManager::ApplyUserDataSet(std::string_view key, std::string_view value)
{
    return ApplyOperation(
        std::make_shared<ClientOperations::UserDataSetOperation>(std::string(key), std::string(value)));
}

OperationResult ClientOperationManager::ApplySagaLevelComplete(int level, const TamselMeta::LevelStatistics& statistics)
{
    return ApplyOperation(std::make_shared<ClientOperations::SagaLevelCompleteOperation>(
        level, ClientOperations::LevelCompletionResult::Success, statistics));
}

OperationResult ClientOperationManager::ApplyVideoReward(std::string_view placement, int index)
{
    return ApplyOperation(std::make_shared<ClientOperations::VideoRewardOperation>(std::string(placement), index));
}
