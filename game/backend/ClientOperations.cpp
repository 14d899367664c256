/*
 * Applies recorded changes of the player's data to the local managers and converts the queue of
 * such records to and from JSON text. Apply fetches the managers it needs from the data provider
 * and returns Fail when a required one is missing. For storing, OnBeforeSerialize sorts copies of
 * the queued operations into one list per kind, and the JsonFields overloads name the members of
 * each record. For loading, OnAfterDeserialize rebuilds the queue from those lists in opID order.
 * Queue and lists hold separate copies, so a change to one reaches the other only through these
 * two steps.
 */
#include "backend/ClientOperations.h"

#include <algorithm>
#include <tuple>

#include "backend/IPlayerDataProvider.h"
#include "engine/core/Log.h"
#include "engine/io/JsonCodec.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/RewardManager.h"
#include "meta/UserData.h"
#include "meta/UtcClock.h"
#include "meta/events/SovraPeakManager.h"

using Ops = ClientOperations;

namespace
{
using OperationResult = ::OperationResult;

// The members common to all operations are listed once here, and each kind's JsonFields appends
// them to its own with tuple_cat. A new member of OperationBase has to be added here to become
// part of the records.
constexpr auto BaseFields()
{
    using B = Ops::OperationBase;
    return std::tuple{engine::JsonMember("opID", "id", &B::opID), engine::JsonMember("action", "type", &B::action),
                      engine::JsonMember("configs", &B::configs),
                      engine::JsonMember("configSignature", &B::configSignature),
                      engine::JsonMember("timestamp", &B::timestamp)};
}

constexpr auto LevelFields()
{
    using L = Ops::LevelCompleteOperationBase;
    return std::tuple{engine::JsonMember("result", &L::result), engine::JsonMember("stats", &L::stats)};
}

constexpr auto ItemChangeFields()
{
    using C = Ops::InventoryItemChange;
    return std::tuple{engine::JsonMember("itemId", &C::itemId), engine::JsonMember("amount", &C::amount),
                      engine::JsonMember("itemType", &C::itemType)};
}

OperationResult ResultOf(bool succeeded)
{
    return succeeded ? OperationResult::Succeed : OperationResult::Fail;
}

// Copies one stored list to the end of the queue. An absent list counts as empty, so a stored form
// that lacks a kind still gives a usable queue.
template <class Kind>
void AddToOperationsList(std::vector<std::shared_ptr<Ops::OperationBase>>& queue,
                         const std::optional<std::vector<Kind>>& fromList)
{
    if (!fromList)
    {
        return;
    }
    for (const Kind& op : *fromList)
    {
        // The queue gets its own copy made as the concrete Kind, so virtual calls such as Apply
        // reach the right class and later changes to the list leave the queue alone.
        queue.push_back(std::make_shared<Kind>(op));
    }
}

// Each level kind tells every event manager, in list order, once its own effects are applied.
void TellEventManagers(IPlayerDataProvider& data, const TamselMeta::LevelStatistics& stats)
{
    for (TamselMeta::EventManager* manager : data.EventManagers())
    {
        if (manager != nullptr)
        {
            manager->LevelCompleted(stats);
        }
    }
}

// Appends a copy of the operation to the list if it is of this kind, and returns whether it did,
// which lets the caller chain the kinds with || and stop at the first match. The list must already
// hold a vector, because it is dereferenced without a test.
template <class Kind>
bool SortInto(const std::shared_ptr<Ops::OperationBase>& op, std::optional<std::vector<Kind>>& list)
{
    const auto* kind = dynamic_cast<const Kind*>(op.get());
    if (kind == nullptr)
    {
        return false;
    }
    list->push_back(*kind);
    return true;
}
} // namespace

// The overloads stand outside the unnamed namespace on purpose of lookup: the tag's argument is
// nested in ClientOperations, so an unqualified JsonFields call also searches the global
// namespace.
constexpr auto JsonFields(engine::JsonTag<Ops::InventoryWithdrawOperation>)
{
    return std::tuple_cat(ItemChangeFields(), BaseFields());
}

constexpr auto JsonFields(engine::JsonTag<Ops::InventoryDepositOperation>)
{
    return std::tuple_cat(ItemChangeFields(), BaseFields());
}

constexpr auto JsonFields(engine::JsonTag<Ops::InventoryPurchaseOperation>)
{
    return std::tuple_cat(std::tuple{engine::JsonMember("productId", &Ops::InventoryPurchaseOperation::productId)},
                          BaseFields());
}

constexpr auto JsonFields(engine::JsonTag<Ops::ClaimItemBundleOperation>)
{
    return std::tuple_cat(std::tuple{engine::JsonMember("bundleId", &Ops::ClaimItemBundleOperation::bundleId)},
                          BaseFields());
}

constexpr auto JsonFields(engine::JsonTag<Ops::UserDataSetOperation>)
{
    return std::tuple_cat(std::tuple{engine::JsonMember("data", &Ops::UserDataSetOperation::data)}, BaseFields());
}

constexpr auto JsonFields(engine::JsonTag<Ops::VideoRewardOperation>)
{
    using V = Ops::VideoRewardOperation;
    return std::tuple_cat(
        std::tuple{engine::JsonMember("placement", &V::placement), engine::JsonMember("index", &V::index)},
        BaseFields());
}

constexpr auto JsonFields(engine::JsonTag<Ops::SagaLevelCompleteOperation>)
{
    return std::tuple_cat(std::tuple{engine::JsonMember("level", &Ops::SagaLevelCompleteOperation::level)},
                          LevelFields(), BaseFields());
}

constexpr auto JsonFields(engine::JsonTag<Ops::SovraPeakLevelCompleteOperation>)
{
    using P = Ops::SovraPeakLevelCompleteOperation;
    return std::tuple_cat(std::tuple{engine::JsonMember("level", &P::level),
                                     engine::JsonMember("seasonId", &P::seasonId),
                                     engine::JsonMember("groupId", &P::groupId)},
                          LevelFields(), BaseFields());
}

// Names the per-kind lists that make up the stored form. A new kind needs an entry here, a reset
// and a SortInto call in OnBeforeSerialize, and an AddToOperationsList call in OnAfterDeserialize;
// without one of them its operations are lost between saving and loading.
constexpr auto JsonFields(engine::JsonTag<ClientOperations>)
{
    return std::tuple{
        engine::JsonMember("m_inventoryWithdrawOperations", &Ops::m_inventoryWithdrawOperations),
        engine::JsonMember("m_inventoryDepositOperations", &Ops::m_inventoryDepositOperations),
        engine::JsonMember("m_purchaseOperations", &Ops::m_purchaseOperations),
        engine::JsonMember("m_sagaLevelCompleteOperations", &Ops::m_sagaLevelCompleteOperations),
        engine::JsonMember("m_sovraPeakLevelCompleteOperations", &Ops::m_sovraPeakLevelCompleteOperations),
        engine::JsonMember("m_claimItemBundleOperations", &Ops::m_claimItemBundleOperations),
        engine::JsonMember("m_userDataSetOperations", &Ops::m_userDataSetOperations),
        engine::JsonMember("m_videoRewardOperations", &Ops::m_videoRewardOperations),
    };
}

// The device clock is read only when an operation is constructed afresh. Copying keeps the
// timestamp, so moving an operation between the queue and the lists does not change it.
Ops::OperationBase::OperationBase() : timestamp(TamselMeta::DeviceUtcMillis()) {}

Ops::OperationBase::OperationBase(std::string actionName)
    : action(std::move(actionName)), timestamp(TamselMeta::DeviceUtcMillis())
{}

// Comparing typeid looks at the concrete classes, which is what lets the overrides treat other as
// their own type once this returned true. The timestamp and the configuration members are not
// compared, so the same change recorded at two moments can still be equal.
bool Ops::OperationBase::IsEqualTo(const OperationBase& other) const
{
    return typeid(*this) == typeid(other) && opID == other.opID && action == other.action;
}

Ops::InventoryItemChange::InventoryItemChange(std::string actionName, TamselMeta::ItemType type, std::string id,
                                              std::int32_t count)
    : OperationBase(std::move(actionName)), itemId(std::move(id)), amount(count), itemType(type)
{}

OperationResult Ops::InventoryWithdrawOperation::Apply(IPlayerDataProvider& data)
{
    TamselMeta::Inventory* inventory = data.Inventory();
    // The null test comes first, so a missing inventory gives Fail without a call; otherwise the
    // outcome of ConsumeCount decides.
    return ResultOf(inventory != nullptr && inventory->ConsumeCount(itemType, itemId, amount));
}

nlohmann::json Ops::InventoryWithdrawOperation::ToJson() const
{
    return engine::NamedJson::ToJson(*this);
}

OperationResult Ops::InventoryDepositOperation::Apply(IPlayerDataProvider& data)
{
    TamselMeta::Inventory* inventory = data.Inventory();
    if (inventory == nullptr)
    {
        return OperationResult::Fail;
    }
    inventory->AddCount(itemType, itemId, amount);
    return OperationResult::Succeed;
}

nlohmann::json Ops::InventoryDepositOperation::ToJson() const
{
    return engine::NamedJson::ToJson(*this);
}

OperationResult Ops::InventoryPurchaseOperation::Apply(IPlayerDataProvider& data)
{
    TamselMeta::Inventory* inventory = data.Inventory();
    const TamselMeta::GameParameters* parameters = data.GameParameters();
    // Without game parameters the product stays null and takes the same Fail path as a productId
    // that GetIngameProduct does not find.
    const auto* product = parameters != nullptr ? parameters->GetIngameProduct(productId) : nullptr;
    // The order of these tests matters: the price is taken last, once inventory and product are
    // both known to exist. For a product that costs 50 of one item and gives 3 of another, the 50
    // must be consumed before the 3 are added, and a refused payment adds nothing.
    if (inventory == nullptr || product == nullptr ||
        !inventory->ConsumeCount(product->costItemType, product->costItemID, product->costAmount))
    {
        return OperationResult::Fail;
    }
    inventory->AddCount(product->itemType, product->itemID, product->amount);
    return OperationResult::Succeed;
}

nlohmann::json Ops::InventoryPurchaseOperation::ToJson() const
{
    return engine::NamedJson::ToJson(*this);
}

OperationResult Ops::ClaimItemBundleOperation::Apply(IPlayerDataProvider& data)
{
    TamselMeta::Inventory* inventory = data.Inventory();
    return ResultOf(inventory != nullptr && inventory->ClaimBundle(bundleId));
}

nlohmann::json Ops::ClaimItemBundleOperation::ToJson() const
{
    return engine::NamedJson::ToJson(*this);
}

// The parameter is called provider here because data is this operation's own map of values.
OperationResult Ops::UserDataSetOperation::Apply(IPlayerDataProvider& provider)
{
    TamselMeta::UserData* userData = provider.UserData();
    if (userData == nullptr)
    {
        return OperationResult::Fail;
    }
    // The range constructor copies the pairs into the map type UserData expects. The result of
    // ApplyOperation is handed on unchanged instead of being reduced to a bool first.
    TamselMeta::UserData::Map pairs(data.begin(), data.end());
    return userData->ApplyOperation(pairs);
}

nlohmann::json Ops::UserDataSetOperation::ToJson() const
{
    return engine::NamedJson::ToJson(*this);
}

OperationResult Ops::VideoRewardOperation::Apply(IPlayerDataProvider& data)
{
    TamselMeta::RewardManager* rewards = data.RewardManager();
    // Stays empty both when there is no reward manager and when the manager gives no reward for
    // this index. A value in drawn therefore also proves that rewards is not null, which the call
    // further down relies on.
    std::optional<TamselMeta::InventoryItemStacked> drawn;
    if (rewards != nullptr)
    {
        drawn = rewards->GetVideoAdChestReward(index);
    }
    if (!drawn)
    {
        return OperationResult::Fail;
    }
    // The name is built from the same index that selected the reward, so index 7 gives "videoad-7"
    // and the name can be traced back to its draw.
    rewards->CreateItemBundle(TamselMeta::InventoryItemBundle::BundleSourceType::VideoAdReward,
                              std::string(BUNDLE_PREFIX) + std::to_string(index), placement, {}, {*drawn});
    return OperationResult::Succeed;
}

nlohmann::json Ops::VideoRewardOperation::ToJson() const
{
    return engine::NamedJson::ToJson(*this);
}

// The base comparison runs first and also checks the class, so the cast is reached only for an
// operation of the same kind. The level statistics are left out of the comparison.
bool Ops::LevelCompleteOperationBase::IsEqualTo(const OperationBase& other) const
{
    return OperationBase::IsEqualTo(other) && result == static_cast<const LevelCompleteOperationBase&>(other).result;
}

Ops::SagaLevelCompleteOperation::SagaLevelCompleteOperation(std::int32_t levelNumber, LevelCompletionResult levelResult,
                                                            TamselMeta::LevelStatistics statistics)
    : LevelCompleteOperationBase(std::string(ACTION)), level(levelNumber)
{
    // Both members belong to the base class, so they cannot stand in this constructor's
    // initializer list and are assigned in the body.
    result = levelResult;
    stats = std::move(statistics);
}

OperationResult Ops::SagaLevelCompleteOperation::Apply(IPlayerDataProvider& data)
{
    TamselMeta::Inventory* inventory = data.Inventory();
    if (inventory == nullptr)
    {
        return OperationResult::Fail;
    }
    // An already completed level: a second application (after a sync) changes nothing.
    if (level < inventory->GetSagaLevel())
    {
        return OperationResult::Succeed;
    }
    using TamselMeta::ItemType;
    // Storing the following level is what makes a repeat harmless: applying level 12 stores 13,
    // and a second run finds 12 < 13 and returns above before any experience or reward is given.
    // INT32_MAX is stored as it is, since adding one would overflow.
    inventory->SetItemCount(ItemType::Progress, TamselMeta::Inventory::SagaLevel,
                            level == INT32_MAX ? level : level + 1);
    // Without loaded parameters the amount comes from the default member value of a fresh
    // GameParameterData, so the level still gives its experience.
    const int experience = data.GameParameters() != nullptr
                               ? data.GameParameters()->PlayerXpFromLevelComplete()
                               : TamselMeta::GameParameters::GameParameterData{}.playerXpFromLevelComplete;
    // Experience has to be added before the rewards, because GrantLevelUpReward works from the
    // value AddCount returns.
    const int total = inventory->AddCount(ItemType::Progress, TamselMeta::Inventory::PlayerXP, experience);
    if (TamselMeta::RewardManager* rewards = data.RewardManager())
    {
        rewards->GrantLevelUpReward(total);
        rewards->GrantSagaLevelCompleteReward(level);
    }
    TellEventManagers(data, stats);
    return OperationResult::Succeed;
}

bool Ops::SagaLevelCompleteOperation::IsEqualTo(const OperationBase& other) const
{
    return LevelCompleteOperationBase::IsEqualTo(other) &&
           level == static_cast<const SagaLevelCompleteOperation&>(other).level;
}

nlohmann::json Ops::SagaLevelCompleteOperation::ToJson() const
{
    return engine::NamedJson::ToJson(*this);
}

Ops::SovraPeakLevelCompleteOperation::SovraPeakLevelCompleteOperation(const TamselMeta::SovraPeakManager* peak,
                                                                      LevelCompletionResult levelResult,
                                                                      TamselMeta::LevelStatistics statistics)
    : LevelCompleteOperationBase(std::string(ACTION))
{
    result = levelResult;
    stats = std::move(statistics);
    const std::shared_ptr<TamselMeta::SovraPeakEvent> event =
        peak != nullptr ? peak->GetParticipatingEvent<TamselMeta::SovraPeakEvent>() : nullptr;
    // Result and statistics are already set at this point, while level, group and season stay
    // empty. Apply tests for that and returns Fail, so the operation can be queued but has no
    // effect.
    if (!event)
    {
        engine::Log::Warning(
            "[SovraPeakLevelCompleteOperation] Level complete but player not participating in an event");
        return;
    }
    level = peak->GetCurrentLevelName();
    groupId = event->groupId;
    seasonId = event->id;
}

OperationResult Ops::SovraPeakLevelCompleteOperation::Apply(IPlayerDataProvider& data)
{
    TamselMeta::SovraPeakManager* peak = data.SovraPeak();
    const std::shared_ptr<TamselMeta::SovraPeakEvent> event =
        peak != nullptr ? peak->GetParticipatingEvent<TamselMeta::SovraPeakEvent>() : nullptr;
    // All conditions are tested before anything is changed, so a Fail leaves experience and peak
    // progress as they were. An operation recorded in season "a" also fails when the player now
    // takes part in event "b", which keeps it from advancing the wrong event.
    if (!event || !seasonId || seasonId->empty() || event->id != *seasonId || !level || level->empty())
    {
        return OperationResult::Fail;
    }
    // Inventory and reward manager are optional here, unlike in the saga operation: without them
    // the experience or the reward is skipped, but the peak still advances.
    if (TamselMeta::Inventory* inventory = data.Inventory())
    {
        const int experience = data.GameParameters() != nullptr
                                   ? data.GameParameters()->PlayerXpFromLevelComplete()
                                   : TamselMeta::GameParameters::GameParameterData{}.playerXpFromLevelComplete;
        const int total =
            inventory->AddCount(TamselMeta::ItemType::Progress, TamselMeta::Inventory::PlayerXP, experience);
        if (TamselMeta::RewardManager* rewards = data.RewardManager())
        {
            rewards->GrantLevelUpReward(total);
        }
    }
    peak->AdvanceLevel();
    TellEventManagers(data, stats);
    return OperationResult::Succeed;
}

bool Ops::SovraPeakLevelCompleteOperation::IsEqualTo(const OperationBase& other) const
{
    const auto& peak = static_cast<const SovraPeakLevelCompleteOperation&>(other);
    // Empty optionals compare equal, so two operations recorded without an event can still match
    // by id, action and result.
    return LevelCompleteOperationBase::IsEqualTo(other) && level == peak.level && seasonId == peak.seasonId &&
           groupId == peak.groupId;
}

nlohmann::json Ops::SovraPeakLevelCompleteOperation::ToJson() const
{
    return engine::NamedJson::ToJson(*this);
}

void ClientOperations::OnBeforeSerialize()
{
    // Each emplace replaces the old list with an empty one. This keeps a second save from writing
    // operations twice, drops those removed from the queue since, and gives SortInto a vector to
    // append to even where the stored form had none.
    m_inventoryWithdrawOperations.emplace();
    m_inventoryDepositOperations.emplace();
    m_purchaseOperations.emplace();
    m_claimItemBundleOperations.emplace();
    m_sagaLevelCompleteOperations.emplace();
    m_sovraPeakLevelCompleteOperations.emplace();
    m_userDataSetOperations.emplace();
    m_videoRewardOperations.emplace();
    for (const std::shared_ptr<OperationBase>& op : m_operations)
    {
        if (!op)
        {
            continue;
        }
        // The first matching kind takes it.
        (void)(SortInto(op, m_inventoryWithdrawOperations) || SortInto(op, m_inventoryDepositOperations) ||
               SortInto(op, m_purchaseOperations) || SortInto(op, m_claimItemBundleOperations) ||
               SortInto(op, m_sagaLevelCompleteOperations) || SortInto(op, m_sovraPeakLevelCompleteOperations) ||
               SortInto(op, m_userDataSetOperations) || SortInto(op, m_videoRewardOperations));
    }
}

void ClientOperations::OnAfterDeserialize()
{
    // The queue is rebuilt from nothing, so calling this again does not double its entries.
    m_operations.clear();
    AddToOperationsList(m_operations, m_inventoryWithdrawOperations);
    AddToOperationsList(m_operations, m_inventoryDepositOperations);
    AddToOperationsList(m_operations, m_purchaseOperations);
    AddToOperationsList(m_operations, m_claimItemBundleOperations);
    AddToOperationsList(m_operations, m_sagaLevelCompleteOperations);
    AddToOperationsList(m_operations, m_sovraPeakLevelCompleteOperations);
    AddToOperationsList(m_operations, m_userDataSetOperations);
    AddToOperationsList(m_operations, m_videoRewardOperations);
    // The lists were appended kind by kind, which loses the original order; the ids restore it. A
    // withdrawal with id 3, a deposit with id 1 and a purchase with id 2 end up as 1, 2, 3. Equal
    // ids keep the order in which the lists were appended.
    std::stable_sort(m_operations.begin(), m_operations.end(),
                     [](const auto& a, const auto& b) { return a->opID < b->opID; });
}

void ClientOperations::RemoveOperationsUpToIndex(std::int32_t index)
{
    // The index itself is included: with ids 3, 4 and 5, an index of 4 leaves only 5. Null entries
    // are dropped too, and testing for them first keeps opID from being read through a null
    // pointer. The per-kind lists keep the removed operations until the next OnBeforeSerialize.
    std::erase_if(m_operations, [index](const auto& op) { return !op || op->opID <= index; });
}

std::string ClientOperations::ToStoredText()
{
    OnBeforeSerialize();
    return engine::NamedJson::ToText(*this);
}

std::optional<ClientOperations> ClientOperations::FromStoredText(std::string_view text, std::string* error)
{
    std::optional<ClientOperations> container = engine::NamedJson::FromText<ClientOperations>(text, error);
    if (container)
    {
        // Parsing fills only the per-kind lists, so the queue must be rebuilt before the container
        // is handed out.
        container->OnAfterDeserialize();
    }
    return container;
}
