#include "StandInStore.h"

#include <algorithm>
#include <utility>

#include "AppConfigSource.h"
#include "Behaviour.h"
#include "CallbackQueue.h"
#include "LibraryLog.h"
#include "ProductJson.h"
#include "ReceiptOutbox.h"
#include "ShopCatalog.h"
#include "StandInClock.h"
#include "StateFolder.h"

namespace ravovid
{
namespace
{
constexpr const char* STATE_FILE = "purchases.json";
constexpr std::int64_t DEFAULT_PENDING_DELAY_MILLIS = 10000;
constexpr std::int32_t STATUS_SUCCEEDED = 0;
constexpr std::int32_t STATUS_FAILED = 1;
constexpr std::int32_t STATUS_CANCELED = 2;

// The catalog a store without configuration sells.
constexpr const char* BUILT_IN_CATALOG = R"([
  {"id": "coins_small", "name": "Handful of coins", "price": "$0.99", "unformattedPrice": "0.99",
   "currencyCode": "USD", "countryCode": "US", "referencePrice": 0.99, "priceMicros": 990000,
   "items": {"HardCoin": 100}},
  {"id": "coins_large", "name": "Chest of coins", "price": "$4.99", "unformattedPrice": "4.99",
   "currencyCode": "USD", "countryCode": "US", "referencePrice": 4.99, "priceMicros": 4990000,
   "items": {"HardCoin": 600}}
])";

std::optional<RavovidPurchaseOutcome> OutcomeNamed(const nlohmann::json& name)
{
    static const std::pair<const char*, RavovidPurchaseOutcome> NAMES[] = {
        {"succeeded", RAVOVID_PURCHASE_SUCCEED},
        {"cancelled", RAVOVID_PURCHASE_CANCEL},
        {"failed", RAVOVID_PURCHASE_FAIL},
        {"pending", RAVOVID_PURCHASE_PEND},
    };
    for (const auto& [text, outcome] : NAMES)
    {
        if (name.is_string() && name.get<std::string>() == text)
        {
            return outcome;
        }
    }
    return std::nullopt;
}

/// The status a pending purchase ends with.
std::int32_t PendingResult()
{
    const std::optional<RavovidPurchaseOutcome> outcome = OutcomeNamed(Behaviour::Get("store.pendingResult"));
    if (outcome == RAVOVID_PURCHASE_CANCEL)
    {
        return STATUS_CANCELED;
    }
    return outcome == RAVOVID_PURCHASE_FAIL ? STATUS_FAILED : STATUS_SUCCEEDED;
}

/// The stored purchases: "pending" (each with its "dueMillis") and "completed".
nlohmann::json ReadPurchases()
{
    std::optional<nlohmann::json> state = StateFolder::ReadState(STATE_FILE);
    nlohmann::json purchases = {{"pending", nlohmann::json::array()}, {"completed", nlohmann::json::array()}};
    if (!state)
    {
        return purchases;
    }
    for (const char* list : {"pending", "completed"})
    {
        for (const nlohmann::json& entry : state->value(list, nlohmann::json::array()))
        {
            const bool dueReadable = !entry.contains("dueMillis") || entry["dueMillis"].is_number_integer();
            if (dueReadable && ProductJson::ReadPurchase(entry))
            {
                purchases[list].push_back(entry);
            }
            else
            {
                LibraryLog::Error(std::string("Store: dropping an unreadable purchase from ") + STATE_FILE);
            }
        }
    }
    return purchases;
}

std::optional<std::int64_t> NextDue(const nlohmann::json& purchases)
{
    std::optional<std::int64_t> next;
    for (const nlohmann::json& entry : purchases["pending"])
    {
        const std::int64_t due = entry.value("dueMillis", std::int64_t{0});
        next = next ? std::min(*next, due) : due;
    }
    return next;
}
} // namespace

nlohmann::json StandInStore::Read()
{
    nlohmann::json purchases = ReadPurchases();
    m_knownGeneration = StateFolder::Generation();
    m_nextDueMillis = NextDue(purchases);
    return purchases;
}

void StandInStore::Write(const nlohmann::json& purchases)
{
    StateFolder::WriteState(STATE_FILE, purchases, true);
    m_knownGeneration = StateFolder::Generation();
    m_nextDueMillis = NextDue(purchases);
}

StandInStore& StandInStore::Instance()
{
    static StandInStore store;
    return store;
}

StandInStore::StandInStore()
{
    CallbackQueue::AddTicker(this, [this] { Tick(); });
    // Notices an earlier process could not deliver go out from the first pump on.
    ReceiptOutbox::Instance();
}

std::vector<std::unique_ptr<PaymentProductObject>> StandInStore::CatalogCopy() const
{
    const nlohmann::json configured = Behaviour::Get("store.catalog");
    if (!configured.is_null())
    {
        try
        {
            return ProductJson::ReadCatalog(configured.dump());
        }
        catch (const NativeError& error)
        {
            LibraryLog::Error(std::string("Store: selling the built-in catalog; store.catalog: ") + error.what());
            return ProductJson::ReadCatalog(BUILT_IN_CATALOG);
        }
    }
    const auto config = AppConfigSource::Read();
    if (const std::string* text = std::get_if<std::string>(&config))
    {
        const std::optional<nlohmann::json> shop = ShopCatalog::FromAppConfig(
            *text, Behaviour::Get("store.prices"), Behaviour::Value<std::string>("store.currency", "USD"));
        if (shop)
        {
            try
            {
                return ProductJson::ReadCatalog(shop->dump());
            }
            catch (const NativeError& error)
            {
                LibraryLog::Error(std::string("Store: the app configuration's shop is not sold: ") + error.what());
            }
        }
    }
    return ProductJson::ReadCatalog(BUILT_IN_CATALOG);
}

void StandInStore::SetNextOutcome(RavovidPurchaseOutcome outcome)
{
    std::lock_guard lock(m_mutex);
    m_nextOutcome = outcome;
}

RavovidPurchaseOutcome StandInStore::TakeOutcome(const std::string& productId)
{
    std::lock_guard lock(m_mutex);
    if (m_nextOutcome)
    {
        return *std::exchange(m_nextOutcome, std::nullopt);
    }
    const nlohmann::json outcomes = Behaviour::Get("store.outcomes");
    if (outcomes.is_object() && outcomes.contains(productId))
    {
        if (std::optional<RavovidPurchaseOutcome> outcome = OutcomeNamed(outcomes[productId]))
        {
            return *outcome;
        }
    }
    return OutcomeNamed(Behaviour::Get("store.outcome")).value_or(RAVOVID_PURCHASE_SUCCEED);
}

PaymentInfoObject StandInStore::NewPurchase(const std::string& productId, std::int32_t status)
{
    std::lock_guard lock(m_mutex);
    // The clock keeps ids of different processes apart, the counter those of one process.
    const std::string number = std::to_string(StandInClock::NowMillis()) + "-" + std::to_string(m_nextPurchase++);
    PaymentInfoObject purchase;
    purchase.m_status = status;
    purchase.m_productId = productId;
    purchase.m_transactionId = "transaction-" + number;
    purchase.m_purchaseId = "purchase-" + number;
    purchase.m_receiptId = "receipt-" + number;
    return purchase;
}

void StandInStore::NotifySucceeded(const PaymentInfoObject& purchase, const std::string& accountId,
                                   std::function<void()> then)
{
    if (accountId.empty())
    {
        LibraryLog::Info("Store: the purchase " + purchase.m_receiptId + " has no account; no game server is told");
        if (then)
        {
            CallbackQueue::Post(std::move(then));
        }
        return;
    }
    ReceiptOutbox::Instance().Add({purchase.m_receiptId, accountId, purchase.m_productId, StandInClock::NowMillis()},
                                  std::move(then));
}

void StandInStore::AddPending(const PaymentInfoObject& purchase, const std::string& accountId, Completion completion)
{
    std::lock_guard lock(m_mutex);
    nlohmann::json purchases = Read();
    nlohmann::json entry = ProductJson::WritePurchase(purchase);
    if (!accountId.empty())
    {
        entry["account"] = accountId;
    }
    entry["dueMillis"] = StandInClock::NowMillis() +
                         Behaviour::Value<std::int64_t>("store.pendingDelayMillis", DEFAULT_PENDING_DELAY_MILLIS);
    purchases["pending"].push_back(std::move(entry));
    Write(purchases);
    m_completions[purchase.m_purchaseId] = std::move(completion);
    LibraryLog::Info("Store: purchase of " + purchase.m_productId + " is pending");
}

void StandInStore::SetOrphanHandler(Completion handler)
{
    std::lock_guard lock(m_mutex);
    m_orphanHandler = std::move(handler);
}

void StandInStore::CompletePending()
{
    Complete([](std::int64_t) { return true; });
}

void StandInStore::Tick()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_knownGeneration != StateFolder::Generation())
        {
            Read();
        }
        if (!m_nextDueMillis || *m_nextDueMillis > StandInClock::NowMillis())
        {
            return;
        }
    }
    const std::int64_t now = StandInClock::NowMillis();
    Complete([now](std::int64_t dueMillis) { return dueMillis <= now; });
}

void StandInStore::Complete(const std::function<bool(std::int64_t dueMillis)>& due)
{
    struct Done
    {
        PaymentInfoObject purchase;
        Completion completion;
        /// The account the game server is told of, when it succeeded.
        std::optional<std::string> account;
    };
    std::vector<Done> completed;
    {
        std::lock_guard lock(m_mutex);
        nlohmann::json purchases = Read();
        nlohmann::json waiting = nlohmann::json::array();
        for (const nlohmann::json& entry : purchases["pending"])
        {
            if (!due(entry.value("dueMillis", std::int64_t{0})))
            {
                waiting.push_back(entry);
                continue;
            }
            PaymentInfoObject purchase = *ProductJson::ReadPurchase(entry);
            purchase.m_status = PendingResult();
            // Only the purchase service's purchases have an account that the game server knows.
            const auto account = entry.find("account");
            std::optional<std::string> notified;
            if (purchase.m_status == STATUS_SUCCEEDED && account != entry.end() && account->is_string())
            {
                notified = account->get<std::string>();
            }
            auto call = m_completions.find(purchase.m_purchaseId);
            Completion completion = call != m_completions.end() ? std::move(call->second) : m_orphanHandler;
            if (call != m_completions.end())
            {
                m_completions.erase(call);
            }
            if (!completion)
            {
                if (notified)
                {
                    NotifySucceeded(purchase, *notified, {});
                }
                purchases["completed"].push_back(ProductJson::WritePurchase(purchase));
                continue;
            }
            completed.push_back({std::move(purchase), std::move(completion), std::move(notified)});
        }
        if (completed.empty() && waiting.size() == purchases["pending"].size())
        {
            return;
        }
        purchases["pending"] = std::move(waiting);
        Write(purchases);
    }
    for (Done& done : completed)
    {
        LibraryLog::Info("Store: pending purchase of " + done.purchase.m_productId + " completed");
        if (!done.account)
        {
            done.completion(done.purchase);
            continue;
        }
        NotifySucceeded(done.purchase, *done.account,
                        [completion = std::move(done.completion), purchase = done.purchase] { completion(purchase); });
    }
}

void StandInStore::KeepCompleted(const PaymentInfoObject& purchase)
{
    std::lock_guard lock(m_mutex);
    nlohmann::json purchases = Read();
    purchases["completed"].push_back(ProductJson::WritePurchase(purchase));
    Write(purchases);
}

std::vector<PaymentInfoObject> StandInStore::TakeCompleted()
{
    std::lock_guard lock(m_mutex);
    nlohmann::json purchases = Read();
    std::vector<PaymentInfoObject> completed;
    for (const nlohmann::json& entry : purchases["completed"])
    {
        completed.push_back(*ProductJson::ReadPurchase(entry));
    }
    if (!completed.empty())
    {
        purchases["completed"] = nlohmann::json::array();
        Write(purchases);
    }
    return completed;
}

int StandInStore::PendingCount()
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(Read()["pending"].size());
}

void StandInStore::Reset()
{
    std::lock_guard lock(m_mutex);
    m_nextOutcome.reset();
    m_completions.clear();
}

} // namespace ravovid
