// The test-control entries of the store.

#include "Codecs.h"
#include "EntryMacros.h"
#include "Exports.h"
#include "StandInStore.h"

using namespace ravovid;

RAVOVID_FORWARD(void, ravovid_test_Store_SetNextOutcome, (std::int32_t outcome),
                StandInStore::Instance().SetNextOutcome(
                    EnumIn<RavovidPurchaseOutcome>(outcome, RAVOVID_PURCHASE_PEND + 1, "outcome")))
RAVOVID_FORWARD(void, ravovid_test_Store_CompletePending, (), StandInStore::Instance().CompletePending())
RAVOVID_FORWARD(std::int32_t, ravovid_test_Store_PendingCount, (), StandInStore::Instance().PendingCount())
