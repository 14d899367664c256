#pragma once

// The object types of the native maps and lists, each named for the error messages.

#include "ListObject.h"
#include "MapObject.h"
#include "Records.h"

// The tag of a container class: its name for the error messages.
#define RAVOVID_CONTAINER_TAG(Class)                                                                                   \
    struct Class##Tag                                                                                                  \
    {                                                                                                                  \
        static constexpr const char* NAME = #Class;                                                                    \
    };

namespace ravovid
{
RAVOVID_CONTAINER_TAG(StringDict)
RAVOVID_CONTAINER_TAG(NetworkProviderDict)
RAVOVID_CONTAINER_TAG(VariantDict)
RAVOVID_CONTAINER_TAG(ItemsDict)
RAVOVID_CONTAINER_TAG(StringList)
RAVOVID_CONTAINER_TAG(ByteList)

using StringDictObject = MapObject<StringDictTag, TextCodec, TextCodec>;
using NetworkProviderDictObject = MapObject<NetworkProviderDictTag, NumberCodec<std::int32_t>, TextCodec>;
using VariantDictObject = MapObject<VariantDictTag, TextCodec, RecordCodec<VariantObject>>;
using ItemsDictObject = MapObject<ItemsDictTag, TextCodec, NumberCodec<std::uint32_t>>;
using StringListObject = ListObject<StringListTag, TextCodec>;
using ByteListObject = ListObject<ByteListTag, NumberCodec<std::uint8_t>>;
} // namespace ravovid
