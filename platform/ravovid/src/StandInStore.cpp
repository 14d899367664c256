#include "StandInStore.h"

#include "ProductJson.h"

#include <algorithm>
#include <utility>

namespace ravovid
{
namespace
{
// The catalog a store without configuration sells.
constexpr const char* BUILT_IN_CATALOG = R"([
  {"id": "coins_small", "name": "Handful of coins", "price": "$0.99", "unformattedPrice": "0.99",
   "currencyCode": "USD", "countryCode": "US", "referencePrice": 0.99, "priceMicros": 990000,
   "items": {"HardCoin": 100}},
  {"id": "coins_large", "name": "Chest of coins", "price": "$4.99", "unformattedPrice": "4.99",
   "currencyCode": "USD", "countryCode": "US", "referencePrice": 4.99, "priceMicros": 4990000,
   "items": {"HardCoin": 600}}
])";
} // namespace

StandInStore& StandInStore::Instance()
{
    static StandInStore store;
    return store;
}

StandInStore::StandInStore()
{
    m_catalog = ProductJson::ReadCatalog(BUILT_IN_CATALOG);
}

void StandInStore::SetCatalogJson(std::string_view json)
{
    auto catalog = ProductJson::ReadCatalog(json);
    std::lock_guard lock(m_mutex);
    m_catalog = std::move(catalog);
}

std::vector<std::unique_ptr<PaymentProductObject>> StandInStore::CatalogCopy() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::unique_ptr<PaymentProductObject>> copy;
    for (const auto& product : m_catalog)
    {
        copy.push_back(std::make_unique<PaymentProductObject>(*product));
    }
    return copy;
}

void StandInStore::SetOutcome(const std::string& productId, RavovidPurchaseOutcome outcome)
{
    std::lock_guard lock(m_mutex);
    if (productId.empty())
    {
        m_nextOutcome = outcome;
        return;
    }
    std::erase_if(m_productOutcomes, [&](const auto& entry) { return entry.first == productId; });
    m_productOutcomes.emplace_back(productId, outcome);
}

RavovidPurchaseOutcome StandInStore::TakeOutcome(const std::string& productId)
{
    std::lock_guard lock(m_mutex);
    if (m_nextOutcome)
    {
        return *std::exchange(m_nextOutcome, std::nullopt);
    }
    auto found = std::find_if(m_productOutcomes.begin(), m_productOutcomes.end(),
                              [&](const auto& entry) { return entry.first == productId; });
    return found == m_productOutcomes.end() ? RAVOVID_PURCHASE_SUCCEED : found->second;
}

void StandInStore::SetPendingResult(std::int32_t status)
{
    std::lock_guard lock(m_mutex);
    m_pendingResult = status;
}

PaymentInfoObject StandInStore::NewPurchase(const std::string& productId, std::int32_t status)
{
    std::lock_guard lock(m_mutex);
    const std::string number = std::to_string(m_nextPurchase++);
    PaymentInfoObject purchase;
    purchase.m_status = status;
    purchase.m_productId = productId;
    purchase.m_transactionId = "transaction-" + number;
    purchase.m_purchaseId = "purchase-" + number;
    purchase.m_receiptId = "receipt-" + number;
    return purchase;
}

void StandInStore::AddPending(const PaymentInfoObject& purchase, Completion completion)
{
    std::lock_guard lock(m_mutex);
    m_pending.push_back({purchase, std::move(completion)});
}

void StandInStore::CompletePending()
{
    std::vector<Pending> completing;
    std::int32_t status = 0;
    {
        std::lock_guard lock(m_mutex);
        completing.swap(m_pending);
        status = m_pendingResult;
    }
    for (Pending& pending : completing)
    {
        pending.purchase.m_status = status;
        pending.completion(pending.purchase);
    }
}

void StandInStore::KeepCompleted(const PaymentInfoObject& purchase)
{
    std::lock_guard lock(m_mutex);
    m_completed.push_back(purchase);
}

std::vector<PaymentInfoObject> StandInStore::TakeCompleted()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_completed, {});
}

int StandInStore::PendingCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_pending.size());
}

void StandInStore::Reset()
{
    std::lock_guard lock(m_mutex);
    m_catalog = ProductJson::ReadCatalog(BUILT_IN_CATALOG);
    m_nextOutcome.reset();
    m_productOutcomes.clear();
    m_pendingResult = 0;
    m_pending.clear();
    m_completed.clear();
}

} // namespace ravovid
