// The entries of the native maps and lists, each family expanded from its object template.

#include "BillingRecords.h"
#include "ContainerEntryMacros.h"
#include "Exports.h"
#include "IdentityRecords.h"
#include "PaymentRecords.h"
#include "SocialRecords.h"

using namespace ravovid;

// The first argument is pasted into the entry names and the object type: StringDict gives
// Zelk_StringDict_getitem on StringDictObject. The codecs set the C signatures, so
// NetworkProviderDict takes a 32-bit key and returns text, and they should match those of the
// object type. Only the text and byte lists get the search entries. RecordCodec compares the
// addresses of owned copies, and an incoming record is copied first, so a search by value would
// never match.
RAVOVID_DEFINE_MAP(StringDict, TextCodec, TextCodec)
RAVOVID_DEFINE_MAP(NetworkProviderDict, NumberCodec<std::int32_t>, TextCodec)
RAVOVID_DEFINE_MAP(VariantDict, TextCodec, RecordCodec<VariantObject>)
RAVOVID_DEFINE_MAP(ItemsDict, TextCodec, NumberCodec<std::uint32_t>)
RAVOVID_DEFINE_MAP(OtherPlayerDict, TextCodec, RecordCodec<OtherPlayerObject>)
RAVOVID_DEFINE_MAP(AssetsInfoDict, TextCodec, RecordCodec<AssetsInfoObject>)

RAVOVID_DEFINE_LIST(StringList, TextCodec)
RAVOVID_DEFINE_LIST_SEARCH(StringList, TextCodec)
RAVOVID_DEFINE_LIST(ByteList, NumberCodec<std::uint8_t>)
RAVOVID_DEFINE_LIST_SEARCH(ByteList, NumberCodec<std::uint8_t>)
RAVOVID_DEFINE_LIST(ConsentSections, RecordCodec<ConsentSectionObject>)
RAVOVID_DEFINE_LIST(ConsentItems, RecordCodec<ConsentObject>)

RAVOVID_DEFINE_LIST(CatalogProducts, RecordCodec<PaymentProductObject>)
RAVOVID_DEFINE_LIST(WalletVouchers, RecordCodec<PaymentVoucherObject>)
RAVOVID_DEFINE_LIST(SubscriptionPeriods, RecordCodec<BillingSubscriptionPaidPeriodObject>)
RAVOVID_DEFINE_LIST(PurchasedConsumables, RecordCodec<BillingConsumableObject>)
RAVOVID_DEFINE_LIST(PurchasedNonConsumables, RecordCodec<BillingNonConsumableObject>)
RAVOVID_DEFINE_LIST(PurchasedSubscriptions, RecordCodec<BillingSubscriptionObject>)
RAVOVID_DEFINE_LIST(AvailableProducts, RecordCodec<BillingProductObject>)
RAVOVID_DEFINE_LIST(ConsumableItems, RecordCodec<BillingConsumableItemObject>)
