// The test-control entries of the store.

#include "EntryMacros.h"
#include "Exports.h"
#include "StandInStore.h"

using namespace ravovid;

RAVOVID_FORWARD(void, ravovid_test_Store_SetCatalog, (const char* json),
                StandInStore::Instance().SetCatalogJson(TextCodec::In(json, "json")))
RAVOVID_FORWARD(void, ravovid_test_Store_SetOutcome, (const char* productId, std::int32_t outcome),
                StandInStore::Instance().SetOutcome(productId != nullptr ? productId : "",
                                                    static_cast<RavovidPurchaseOutcome>(outcome)))
RAVOVID_FORWARD(void, ravovid_test_Store_SetPendingResult, (std::int32_t status),
                StandInStore::Instance().SetPendingResult(status))
RAVOVID_FORWARD(void, ravovid_test_Store_CompletePending, (), StandInStore::Instance().CompletePending())
RAVOVID_FORWARD(std::int32_t, ravovid_test_Store_PendingCount, (), StandInStore::Instance().PendingCount())
