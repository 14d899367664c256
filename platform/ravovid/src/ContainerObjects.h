#pragma once

// The object types of the containers that the library's own services fill and hand out. The other
// container families are defined beside their entries only.

#include "ListObject.h"
#include "MapObject.h"

#include <cstdint>

// The object type of a family, named for the error messages.
#define RAVOVID_DEFINE_OBJECT(Class, ...)              \
    namespace ravovid                                  \
    {                                                  \
    struct Class##Tag                                  \
    {                                                  \
        static constexpr const char* NAME = #Class;    \
    };                                                 \
    using Class##Object = __VA_ARGS__;                 \
    }

RAVOVID_DEFINE_OBJECT(StringDict, MapObject<StringDictTag, TextCodec, TextCodec>)
RAVOVID_DEFINE_OBJECT(ItemsDict, MapObject<ItemsDictTag, TextCodec, NumberCodec<std::uint32_t>>)
RAVOVID_DEFINE_OBJECT(StringList, ListObject<StringListTag, TextCodec>)
RAVOVID_DEFINE_OBJECT(ByteList, ListObject<ByteListTag, NumberCodec<std::uint8_t>>)
