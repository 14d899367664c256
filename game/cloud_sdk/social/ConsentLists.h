#pragma once

// The native lists of the consent service, of the lean form: only the operations that change the list
// or copy an element check for disposal, so IsFixedSize, IsReadOnly and IsSynchronized answer false
// also after Dispose.

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/NativeList.h"
#include "cloud_sdk/social/ConsentsConsent.h"
#include "cloud_sdk/social/ConsentsSection.h"

namespace Zelk
{

struct ConsentSectionsTraits
{
    static constexpr const char* CLASS_NAME = "ConsentSections";
    using Value = ConsentsSection;
    static constexpr bool GUARDED = false;
    static constexpr bool CHECKS_VALUES = true;
    ZELK_LIST_ENTRIES(ConsentSections)
};

struct ConsentItemsTraits
{
    static constexpr const char* CLASS_NAME = "ConsentItems";
    using Value = ConsentsConsent;
    static constexpr bool GUARDED = false;
    static constexpr bool CHECKS_VALUES = true;
    ZELK_LIST_ENTRIES(ConsentItems)
};

using ConsentSections = NativeList<ConsentSectionsTraits>;
using ConsentItems = NativeList<ConsentItemsTraits>;

} // namespace Zelk
