/*
 * Defines the container types that carry messaging records across the native boundary, each as a
 * traits struct handed to NativeList or NativeMap, which supply the shared behaviour.
 * MessagingRecords.cpp wraps native pointers in them while it copies between native containers and
 * standard ones.
 */
#pragma once

// The native containers of the messaging service: messages, fetch requests and responses, and the
// account to permission value map.

#include <cstdint>
#include <string>

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/NativeList.h"
#include "cloud_sdk/core/NativeMap.h"
#include "cloud_sdk/social/MessagingRecords.h"

namespace Zelk
{

// Class serves both as text and as a name: ZELK_MESSAGING_LIST(Messages, Message) gives the struct
// MessagesTraits, whose CLASS_NAME is "Messages", and the alias Messages for
// NativeList<MessagesTraits>. The same token also goes to ZELK_LIST_ENTRIES. The expansion ends in
// its own semicolon, so the uses below have none.
#define ZELK_MESSAGING_LIST(Class, Element)                                                                            \
    struct Class##Traits                                                                                               \
    {                                                                                                                  \
        static constexpr const char* CLASS_NAME = #Class;                                                              \
        using Value = Element;                                                                                         \
        static constexpr bool GUARDED = true;                                                                          \
        static constexpr bool CHECKS_VALUES = true;                                                                    \
        ZELK_LIST_ENTRIES(Class)                                                                                       \
    };                                                                                                                 \
    using Class = NativeList<Class##Traits>;

ZELK_MESSAGING_LIST(Messages, Message)
ZELK_MESSAGING_LIST(MessagingFetchRequests, MessagingFetchRequest)
ZELK_MESSAGING_LIST(MessagingFetchResponses, MessagingFetchResponse)

#undef ZELK_MESSAGING_LIST

ZELK_MAP_TRAITS(MessagingActorPermissionsDict, std::string, std::int32_t)
using MessagingActorPermissionsDict = NativeMap<MessagingActorPermissionsDictTraits>;

} // namespace Zelk
