#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/JsonRecord.h"
#include "meta/IClientOperationQueue.h"
#include "meta/InventoryItemTypes.h"
#include "meta/OperationTypes.h"

class IPlayerDataProvider;

namespace TamselMeta
{
class PlayerStatistics;
class SovraPeakManager;
} // namespace TamselMeta

/// The client operations: records of one change of the player's server-owned data, applied to
/// the local data at once and kept until the game server confirmed them; and the container that
/// holds the queue in memory and in its stored form (one list per kind).
class ClientOperations
{
public:
    using OperationResult = ::OperationResult;

    enum class LevelCompletionResult
    {
        Success = 0,
        Fail = 1,
    };

    class OperationBase
    {
    public:
        std::int32_t opID = 0;
        std::string action;
        /// Configuration ids; never set by the game, so written as null.
        nlohmann::json configs;
        std::string configSignature;
        /// UTC milliseconds at construction.
        std::int64_t timestamp = 0;

        OperationBase();
        explicit OperationBase(std::string actionName);
        virtual ~OperationBase() = default;

        /// Applies the change to the local data; must give the same effect when run again on the
        /// server's copy.
        virtual OperationResult Apply(IPlayerDataProvider& data) = 0;
        /// Same kind, same id and action, and the kind's own fields.
        virtual bool IsEqualTo(const OperationBase& other) const;
        /// The record in the JSON library's form.
        virtual nlohmann::json ToJson() const = 0;
    };

    /// Shared by the withdrawal and the deposit.
    class InventoryItemChange : public OperationBase
    {
    public:
        std::string itemId;
        std::int32_t amount = 0;
        TamselMeta::ItemType itemType = TamselMeta::ItemType::Currency;

        using OperationBase::OperationBase;
        InventoryItemChange(std::string actionName, TamselMeta::ItemType type, std::string id, std::int32_t count);
    };

    class InventoryWithdrawOperation final : public InventoryItemChange
    {
    public:
        static constexpr std::string_view ACTION = "InventoryWithdraw";
        InventoryWithdrawOperation() : InventoryItemChange(std::string(ACTION)) {}
        InventoryWithdrawOperation(TamselMeta::ItemType type, std::string id, std::int32_t count)
            : InventoryItemChange(std::string(ACTION), type, std::move(id), count)
        {}
        OperationResult Apply(IPlayerDataProvider& data) override;
        nlohmann::json ToJson() const override;
    };

    class InventoryDepositOperation final : public InventoryItemChange
    {
    public:
        static constexpr std::string_view ACTION = "InventoryDeposit";
        InventoryDepositOperation() : InventoryItemChange(std::string(ACTION)) {}
        InventoryDepositOperation(TamselMeta::ItemType type, std::string id, std::int32_t count)
            : InventoryItemChange(std::string(ACTION), type, std::move(id), count)
        {}
        OperationResult Apply(IPlayerDataProvider& data) override;
        nlohmann::json ToJson() const override;
    };

    class InventoryPurchaseOperation final : public OperationBase
    {
    public:
        static constexpr std::string_view ACTION = "InventoryPurchase";
        std::string productId;
        InventoryPurchaseOperation() : OperationBase(std::string(ACTION)) {}
        explicit InventoryPurchaseOperation(std::string product)
            : OperationBase(std::string(ACTION)), productId(std::move(product))
        {}
        OperationResult Apply(IPlayerDataProvider& data) override;
        nlohmann::json ToJson() const override;
    };

    class ClaimItemBundleOperation final : public OperationBase
    {
    public:
        static constexpr std::string_view ACTION = "ClaimBundle";
        std::string bundleId;
        ClaimItemBundleOperation() : OperationBase(std::string(ACTION)) {}
        explicit ClaimItemBundleOperation(std::string bundle)
            : OperationBase(std::string(ACTION)), bundleId(std::move(bundle))
        {}
        OperationResult Apply(IPlayerDataProvider& data) override;
        nlohmann::json ToJson() const override;
    };

    class UserDataSetOperation final : public OperationBase
    {
    public:
        static constexpr std::string_view ACTION = "SetUserValue";
        /// Exactly one pair.
        std::map<std::string, std::string> data;
        UserDataSetOperation() : OperationBase(std::string(ACTION)) {}
        UserDataSetOperation(std::string key, std::string value)
            : OperationBase(std::string(ACTION)), data{{std::move(key), std::move(value)}}
        {}
        OperationResult Apply(IPlayerDataProvider& provider) override;
        nlohmann::json ToJson() const override;
    };

    class VideoRewardOperation final : public OperationBase
    {
    public:
        static constexpr std::string_view ACTION = "VideoAdReward";
        static constexpr std::string_view BUNDLE_PREFIX = "videoad-";
        std::string placement;
        /// The reward seed: the id the operation gets.
        std::int32_t index = 0;
        VideoRewardOperation() : OperationBase(std::string(ACTION)) {}
        VideoRewardOperation(std::string adPlacement, std::int32_t seed)
            : OperationBase(std::string(ACTION)), placement(std::move(adPlacement)), index(seed)
        {}
        OperationResult Apply(IPlayerDataProvider& data) override;
        nlohmann::json ToJson() const override;
    };

    class LevelCompleteOperationBase : public OperationBase
    {
    public:
        static constexpr std::string_view TolberBoostersKey = "tolberBoosters";
        static constexpr std::string_view ZippetBoostersKey = "zippetBoosters";
        static constexpr std::string_view KabboBoostersKey = "kabboBoosters";
        static constexpr std::string_view SpecialKey = "special";

        LevelCompletionResult result = LevelCompletionResult::Success;
        TamselMeta::LevelStatistics stats;

        using OperationBase::OperationBase;
        bool IsEqualTo(const OperationBase& other) const override;
    };

    class SagaLevelCompleteOperation final : public LevelCompleteOperationBase
    {
    public:
        static constexpr std::string_view ACTION = "SagaLevel";
        std::int32_t level = 0;
        SagaLevelCompleteOperation() : LevelCompleteOperationBase(std::string(ACTION)) {}
        /// The statistics of the level just played (see PlayerStatistics::LevelOperationStatistics).
        SagaLevelCompleteOperation(std::int32_t levelNumber, LevelCompletionResult levelResult,
                                   TamselMeta::LevelStatistics statistics);
        OperationResult Apply(IPlayerDataProvider& data) override;
        bool IsEqualTo(const OperationBase& other) const override;
        nlohmann::json ToJson() const override;
    };

    /// A won peak level: the event's level name, its id as season and its group.
    class SovraPeakLevelCompleteOperation final : public LevelCompleteOperationBase
    {
    public:
        static constexpr std::string_view ACTION = "SovraPeakLevel";
        std::optional<std::string> level;
        std::optional<std::string> seasonId;
        std::optional<std::string> groupId;
        SovraPeakLevelCompleteOperation() : LevelCompleteOperationBase(std::string(ACTION)) {}
        /// Takes the level, season and group of the peak manager's participating event; without one
        /// they stay none, and the operation fails when applied.
        SovraPeakLevelCompleteOperation(const TamselMeta::SovraPeakManager* peak, LevelCompletionResult levelResult,
                                        TamselMeta::LevelStatistics statistics);
        OperationResult Apply(IPlayerDataProvider& data) override;
        bool IsEqualTo(const OperationBase& other) const override;
        nlohmann::json ToJson() const override;
    };

    /// The queue, in id order; never written.
    std::vector<std::shared_ptr<OperationBase>> m_operations;
    // The stored form: one list per kind, since a mixed list cannot say which kind an element is.
    std::optional<std::vector<InventoryWithdrawOperation>> m_inventoryWithdrawOperations{std::in_place};
    std::optional<std::vector<InventoryDepositOperation>> m_inventoryDepositOperations{std::in_place};
    std::optional<std::vector<InventoryPurchaseOperation>> m_purchaseOperations{std::in_place};
    std::optional<std::vector<ClaimItemBundleOperation>> m_claimItemBundleOperations;
    std::optional<std::vector<SagaLevelCompleteOperation>> m_sagaLevelCompleteOperations;
    std::optional<std::vector<SovraPeakLevelCompleteOperation>> m_sovraPeakLevelCompleteOperations;
    std::optional<std::vector<UserDataSetOperation>> m_userDataSetOperations;
    std::optional<std::vector<VideoRewardOperation>> m_videoRewardOperations;

    /// Sorts the queue into the per-kind lists.
    void OnBeforeSerialize();
    /// Rebuilds the queue from the per-kind lists, by id.
    void OnAfterDeserialize();
    void RemoveOperationsUpToIndex(std::int32_t index);

    /// The stored form as JSON text (sorts first).
    std::string ToStoredText();
    /// Reads a stored form; nothing (with the reason in error) for unreadable text.
    static std::optional<ClientOperations> FromStoredText(std::string_view text, std::string* error = nullptr);
};

constexpr auto JsonEnumNames(engine::JsonTag<ClientOperations::LevelCompletionResult>)
{
    using R = ClientOperations::LevelCompletionResult;
    using N = engine::JsonEnumName<R>;
    return std::array{N{R::Success, "Success"}, N{R::Fail, "Fail"}};
}
