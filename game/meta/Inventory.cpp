/*
 * Keeps one item list in memory and mirrors it as JSON text into the saved data. Init must come
 * first: it registers the before-save handler, loads the list and then flushes the operation
 * queue. Player changes leave through the Apply...Operation methods, and the queue's operations
 * change the list through methods such as AddCount and ConsumeCount; server state arrives through
 * ApplyServerInventory. These methods change the list first, then mark it for saving, then raise
 * events, so that listeners read the new counts. m_needToSave gathers the changes of a frame into
 * one save.
 */
#include "meta/Inventory.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Routine.h"
#include "engine/io/JsonCodec.h"
#include "framework/events/IAnalyticsService.h"
#include "framework/kernel/Debug.h"
#include "framework/routines/Coroutines.h"
#include "framework/ui/localisation/Localizer.h"
#include "meta/UnreadableValue.h"

namespace TamselMeta
{
namespace
{
constexpr int UNLIMITED_LIVES_HOURS_FROM = 180;

// Takes the reference by value so that it lives in the coroutine across the wait. Afterwards both
// the object and the mark are checked again, since the inventory may be gone, reset or already
// saved by the before-save handler.
engine::Routine SaveAtEndOfFrame(engine::Ref<Inventory> inventory)
{
    co_await engine::WaitForEndOfFrame{};
    if (inventory && inventory->NeedsSave())
    {
        inventory->Save();
    }
}
} // namespace

void Inventory::Init(const InitDone& onInitDone)
{
    if (IsInit())
    {
        if (onInitDone)
        {
            onInitDone(typeid(*this));
        }
        return;
    }
    // Must precede Load: on a first start the initial counts mark the inventory dirty, and without
    // a frame loop that saves at once, which Save refuses while uninitialised.
    SetIsInit(true);
    if (UserPrefs != nullptr)
    {
        // The queue is saved at once; the inventory's change of the same frame joins its write, so
        // that a kill never leaves the saved queue ahead of the saved inventory.
        m_saveHandle = UserPrefs->AddOnBeforeSave([this] {
            if (m_needToSave)
            {
                Save();
            }
        });
    }
    Load(onInitDone);
}

void Inventory::Load(const InitDone& onInitDone)
{
    // Taken before anything is written, because it decides below whether this is a first start.
    const bool hadInventory = UserPrefs != nullptr && UserPrefs->HasString(INVENTORY_KEY);
    if (hadInventory)
    {
        const std::string text = UserPrefs->GetString(INVENTORY_KEY, "{}");
        InventoryItemList loaded;
        if (engine::PlainJson::FromTextInto(text, loaded))
        {
            m_inventory = std::make_unique<InventoryItemList>(std::move(loaded));
        }
        else
        {
            // hadInventory stays true in this case, so the player gets an empty list and not the
            // first-start items.
            KeepUnreadableValue(*UserPrefs, INVENTORY_KEY, text);
        }
    }
    InventoryItems();
    if (!hadInventory)
    {
        SetItemCount(ItemType::Currency, CurrencyItemID::HardCoin, 200);
        SetItemCount(ItemType::PowerUp, PowerUpItemID::CherryBomb, 1);
        SetItemCount(ItemType::PowerUp, PowerUpItemID::Hammer, 1);
        SetItemCount(ItemType::PowerUp, PowerUpItemID::Shuffle, 1);
        SetItemCount(ItemType::Progress, ProgressItemID::SagaLevel, 1);
        SetItemCount(ItemType::Progress, ProgressItemID::PlayerXP, 0);
    }
    // Without a mandatory sync the game may go on at once and the flush runs in the background.
    // With it, onInitDone is held back until the flush answers.
    const bool mandatorySync = UserPrefs != nullptr && UserPrefs->GetInt(MandatorySync, 0) == 1;
    if (!mandatorySync && onInitDone)
    {
        onInitDone(typeid(*this));
    }
    if (OperationManager == nullptr)
    {
        // With no queue there is no answer to wait for, so a held-back onInitDone is called here.
        // The saved flag stays at 1, and a later start with a queue still does the mandatory sync.
        if (mandatorySync && onInitDone)
        {
            onInitDone(typeid(*this));
        }
        return;
    }
    const engine::Ref<Inventory> self(this);
    const std::type_index type = typeid(*this);
    // The answer may arrive after this object is gone, hence the test of self and the type taken
    // beforehand. The success value is ignored, so a failed flush also lets the start go on.
    OperationManager->Flush(
        [self, type, mandatorySync, onInitDone](bool) {
            if (!self)
            {
                return;
            }
            if (self->UserPrefs != nullptr)
            {
                self->UserPrefs->SetInt(MandatorySync, 0);
            }
            if (mandatorySync && onInitDone)
            {
                onInitDone(type);
            }
        },
        mandatorySync ? RequestType::Mandatory : RequestType::Optional);
}

void Inventory::BeforeReset()
{
    // Saves whether or not a change is marked, while the list and the initialised state that Save
    // requires still exist; Reset drops both.
    Save();
}

void Inventory::Reset()
{
    if (UserPrefs != nullptr && m_saveHandle != 0)
    {
        // The handler captures this, so it has to be removed before the object stops being used.
        // Handle 0 stands for no registration.
        UserPrefs->RemoveOnBeforeSave(m_saveHandle);
    }
    m_saveHandle = 0;
    m_inventory.reset();
    // A save routine still waiting for the end of the frame finds the mark cleared and does
    // nothing, so it cannot run into the missing list.
    m_needToSave = false;
    SetIsInit(false);
}

void Inventory::Save()
{
    if (!m_inventory)
    {
        Vantu::Debug::LogError("Tried saving but m_inventory is NULL!", true);
    }
    else if (!IsInit())
    {
        Vantu::Debug::LogError("Tried saving but Inventory is not initialized!", true);
    }
    else if (UserPrefs == nullptr)
    {
        Vantu::Debug::LogError("Tried saving but UserPrefs is not initialized!", true);
    }
    else
    {
        UserPrefs->SetString(INVENTORY_KEY, engine::PlainJson::ToText(*m_inventory));
    }
    // A refused save clears the mark too, so that a later change starts a new save.
    m_needToSave = false;
}

InventoryItemList& Inventory::InventoryItems()
{
    if (!m_inventory)
    {
        m_inventory = std::make_unique<InventoryItemList>();
    }
    // Set on every access, so that a list just created or just loaded gets its back reference as
    // well.
    m_inventory->InventoryRef = this;
    return *m_inventory;
}

std::int32_t Inventory::GetItemCount(std::string_view itemType, std::string_view itemID)
{
    return InventoryItems().GetItemCount(itemType, itemID);
}

// Shields callers from counts below a sensible minimum. With a stored saga level of 0,
// GetCurrentLevel gives 1 while GetSagaLevel gives 0; a stored coin count of -5 reads as 0.
std::int32_t Inventory::CountAtLeast(std::string_view itemType, std::string_view itemID, std::int32_t floor)
{
    return std::max(floor, GetItemCount(itemType, itemID));
}

std::int32_t Inventory::GetCoins()
{
    return CountAtLeast(ItemName(ItemType::Currency), CurrencyHardCoin, 0);
}

std::int32_t Inventory::GetCurrentLevel()
{
    return CountAtLeast(ItemName(ItemType::Progress), SagaLevel, 1);
}

std::int32_t Inventory::GetSagaLevel()
{
    return CountAtLeast(ItemName(ItemType::Progress), SagaLevel, 0);
}

std::int32_t Inventory::GetSagaRewardProgress()
{
    return CountAtLeast(ItemName(ItemType::Progress), SagaRewardProgress, 0);
}

std::int32_t Inventory::GetPlayerXp()
{
    return CountAtLeast(ItemName(ItemType::Progress), PlayerXP, 0);
}

std::int32_t Inventory::GetPlayerLevel()
{
    return CountAtLeast(ItemName(ItemType::Progress), PlayerLevel, 0);
}

std::int32_t Inventory::GetPowerUpCount(PowerUpItemID powerUpType)
{
    return CountAtLeast(ItemName(ItemType::PowerUp), ItemName(powerUpType), 0);
}

const InventoryItemBundle* Inventory::GetBundle(InventoryItemBundle::BundleSourceType bundleType)
{
    return InventoryItems().GetBundleWithSource(bundleType);
}

// A null source counts across bundles of every source. The sum is kept in 64 bits and cut to the
// int range at the end: two stacks of 2,000,000,000 give 2,147,483,647 and do not wrap round.
std::int32_t Inventory::CountInBundles(const InventoryItemBundle::BundleSourceType* source, std::string_view itemType,
                                       std::string_view itemId)
{
    std::int64_t total = 0;
    for (const InventoryItemBundle& bundle : InventoryItems().bundles)
    {
        if (source != nullptr && bundle.Source != *source)
        {
            continue;
        }
        for (const InventoryItemStacked& stack : bundle.Items)
        {
            if (stack.Equals(itemType, itemId))
            {
                total += stack.count;
            }
        }
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

void Inventory::SetItemCountByName(ItemType itemType, std::string_view itemId, std::int32_t value)
{
    InventoryItems().SetCount(ItemName(itemType), itemId, value);
    SetInventoryDirty();
    SendItemChangedEvent(itemType);
}

std::int32_t Inventory::AddCount(ItemType itemType, std::string_view itemID, std::int32_t count)
{
    const std::int32_t after = InventoryItems().AddCount(ItemName(itemType), itemID, count);
    SetInventoryDirty();
    SendItemChangedEvent(itemType);
    return after;
}

// The save mark and the event follow whatever the list answers, so a listener can be called
// without a changed count; the return value tells whether the items were taken.
bool Inventory::ConsumeCount(ItemType itemType, std::string_view itemID, std::int32_t count)
{
    const bool consumed = InventoryItems().ConsumeCount(ItemName(itemType), itemID, count);
    SetInventoryDirty();
    SendItemChangedEvent(itemType);
    return consumed;
}

bool Inventory::ClaimBundle(std::string_view id)
{
    if (!InventoryItems().ConsumeBundle(id))
    {
        return false;
    }
    SetInventoryDirty();
    // A bundle can hold stacks of several types, so the events of all types are raised. A refused
    // claim returns earlier, with no save and no event.
    RaiseAllItemChangedEvents();
    return true;
}

void Inventory::ReplaceInventory(std::vector<InventoryItemStacked> itemList, std::vector<InventoryItemBundle> bundles)
{
    InventoryItemList& list = InventoryItems();
    // The list object stays and its contents are exchanged, which keeps the back reference but
    // makes earlier pointers from GetBundle stale.
    list.stackedItems = std::move(itemList);
    list.bundles = std::move(bundles);
    SetInventoryDirty();
    RaiseAllItemChangedEvents();
}

void Inventory::ApplyServerInventory(std::vector<InventoryItemStacked> itemList,
                                     std::vector<InventoryItemBundle> bundles)
{
    // Read before the replacement, which overwrites the local value. With 12 held locally, a
    // server stack of 10 is raised to 12 and one of 15 is left alone.
    const std::int32_t localSagaLevel = GetSagaLevel();
    for (InventoryItemStacked& stack : itemList)
    {
        if (stack.Equals(ItemName(ItemType::Progress), SagaLevel))
        {
            // A sync never lowers the saga level.
            stack.count = std::max(stack.count, localSagaLevel);
            break;
        }
    }
    ReplaceInventory(std::move(itemList), std::move(bundles));
}

void Inventory::SetInventoryDirty()
{
    // A save is already due this frame and will include this change, so no second routine is
    // started.
    if (m_needToSave)
    {
        return;
    }
    m_needToSave = true;
    if (!Vantu::Coroutines::Run(SaveAtEndOfFrame(engine::Ref<Inventory>(this))))
    {
        // Without a frame loop there is no end of frame to wait for.
        Save();
    }
}

OperationResult Inventory::ApplyInventoryOperation(ItemType itemType, std::int32_t amount, std::string_view itemID)
{
    if (OperationManager == nullptr)
    {
        Vantu::Debug::LogError("[Inventory] No operation queue: the change is refused");
        return OperationResult::Fail;
    }
    // The sign picks the operation: -5 becomes a withdrawal of 5, while 5 and also 0 go out as
    // deposits. The queue expects a positive count in both cases.
    if (amount < 0)
    {
        // -INT32_MIN does not exist; such a withdrawal can never be paid anyway.
        const std::int32_t taken = amount == INT32_MIN ? INT32_MAX : -amount;
        return OperationManager->ApplyInventoryWithdraw(itemType, itemID, taken);
    }
    return OperationManager->ApplyInventoryDeposit(itemType, itemID, amount);
}

// Without a queue this answers Fail with no log entry, as does the bundle claim below.
OperationResult Inventory::ApplyInventoryPurchaseOperation(std::string_view productID)
{
    return OperationManager != nullptr ? OperationManager->ApplyInventoryPurchase(productID) : OperationResult::Fail;
}

OperationResult Inventory::ApplyClaimBundleOperation(std::string_view id)
{
    return OperationManager != nullptr ? OperationManager->ApplyClaimBundle(id) : OperationResult::Fail;
}

std::string Inventory::GetItemCountText(ItemType itemType, std::string_view itemId, int amount) const
{
    // Unlimited lives are counted in minutes, and other items show the bare number.
    if (itemType != ItemType::Progress || itemId != ItemName(ProgressItemID::UnlimitedLives))
    {
        return std::to_string(amount);
    }
    // Both arguments are passed whichever text is chosen. An amount of 179 uses the minutes text;
    // 180 uses the hours text with 3, and so does 200, because the division drops the remainder.
    const Vantu::UI::LocalizationArguments args = {{"hours", std::to_string(amount / 60)},
                                                   {"minutes", std::to_string(amount)}};
    return Vantu::UI::Localizer::Localize(amount >= UNLIMITED_LIVES_HOURS_FROM ? "GENERIC/hours" : "GENERIC/minutes",
                                          args);
}

std::string Inventory::GetItemAnalyticName(ItemType type, std::string_view itemID)
{
    if (type == ItemType::PowerUp)
    {
        if (itemID == PowerUpCherryBomb)
        {
            return "powerup_1";
        }
        if (itemID == PowerUpHammer)
        {
            return "powerup_2";
        }
        if (itemID == PowerUpShuffle)
        {
            return "powerup_3";
        }
        // A power-up without an entry above gets an empty name, so a new one needs its own line
        // here.
        return {};
    }
    std::string name(itemID);
    if (type == ItemType::Currency)
    {
        // The parameter is unsigned char because std::tolower is undefined for negative values
        // other than EOF, which a plain char can hold. "HardCoin" becomes "hardcoin".
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return name;
}

void Inventory::SendCurrencyUseAnalytics(int amount, int purchasedAmount, std::string_view itemID,
                                         std::string_view action, std::string_view subAction1,
                                         std::string_view subAction2)
{
    if (amount <= 0 && purchasedAmount <= 0)
    {
        return;
    }
    // Paid coins count as spent first: with 4 paid coins held, an amount of 10 is reported as 4
    // paid and 6 free, and with 15 held as 10 paid and 0 free. The held count is read at the
    // moment of the call, so calling before or after the coins are taken can change the split.
    const std::int64_t paidHeld = std::max(0, GetItemCount(ItemName(ItemType::Currency), CurrencyHardCoinPaid));
    const std::int64_t paid = std::min<std::int64_t>(paidHeld, amount);
    const std::int64_t free = paidHeld < amount ? amount - paidHeld : 0;
    SendAnalytics("currency_use", {{"currency", std::string(itemID)},
                                   {"amount_cur_total", std::to_string(amount)},
                                   {"amount_cur_paid", std::to_string(paid)},
                                   {"amount_cur_free", std::to_string(free)},
                                   {"action", std::string(action)},
                                   {"action_sub1", std::string(subAction1)},
                                   {"action_sub2", std::string(subAction2)},
                                   {"amount_item", std::to_string(purchasedAmount)}});
}

void Inventory::SendCurrencyGainAnalytics(std::int64_t freeAmount, std::int64_t paidAmount, std::string_view itemID,
                                          std::string_view action, std::string_view subAction)
{
    // One positive part is enough to send the event, so a gain of purely free or purely paid
    // currency is reported too.
    if (freeAmount <= 0 && paidAmount <= 0)
    {
        return;
    }
    SendAnalytics("currency_gain", {{"currency", std::string(itemID)},
                                    {"amount_cur_free", std::to_string(freeAmount)},
                                    {"amount_cur_paid", std::to_string(paidAmount)},
                                    {"amount_cur_total", std::to_string(freeAmount + paidAmount)},
                                    {"action", std::string(action)},
                                    {"action_sub1", std::string(subAction)}});
}

void Inventory::SendItemGainAnalytics(std::string_view itemCategory, std::string_view itemName, std::int64_t amount,
                                      std::string_view action, std::string_view subAction)
{
    if (amount <= 0)
    {
        return;
    }
    SendAnalytics("item_gain", {{"item_category", std::string(itemCategory)},
                                {"item", std::string(itemName)},
                                {"amount_item", std::to_string(amount)},
                                {"action", std::string(action)},
                                {"action_sub1", std::string(subAction)}});
}

void Inventory::SendAnalytics(std::string_view name, std::map<std::string, std::string> parameters)
{
    // Without an analytics service the event is dropped and the game carries on.
    if (Vantu::IAnalyticsService* analytics = Vantu::IAnalyticsService::Of(GetRuntime()))
    {
        analytics->SendAnalyticEvent(name, std::move(parameters));
    }
}

void Inventory::SendItemChangedEvent(ItemType itemType)
{
    // The first entry for the type is the one raised. A second entry for the same type would be
    // reached by RaiseAllItemChangedEvents but not from here, so each type should be wired once.
    const auto found =
        std::find_if(ItemChangedEvents.begin(), ItemChangedEvents.end(),
                     [itemType](const ItemTypeToGameEvent& entry) { return entry.itemType == itemType; });
    if (found != ItemChangedEvents.end() && found->gameEvent)
    {
        found->gameEvent->Raise(this);
    }
}

void Inventory::RaiseAllItemChangedEvents()
{
    for (const ItemTypeToGameEvent& entry : ItemChangedEvents)
    {
        if (entry.gameEvent)
        {
            entry.gameEvent->Raise(this);
        }
    }
}

} // namespace TamselMeta
