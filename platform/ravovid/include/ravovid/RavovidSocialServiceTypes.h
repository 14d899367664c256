#pragma once

// Callback shapes of the account, storage, leaderboard, log and push services. Every callback gets
// the cookie the binding passed for its slot first; records and lists cross as addresses valid for
// the call only.

#include <cstdint>

#include "ravovid/RavovidTypes.h"

using RavovidCodeTextCallback = void (*)(RavovidCookie cookie, std::int32_t code, const char* message);
using RavovidObjectCallback = void (*)(RavovidCookie cookie, void* object);
using RavovidKeyCodeCallback = void (*)(RavovidCookie cookie, const char* key, std::int32_t code);
using RavovidKeyObjectCallback = void (*)(RavovidCookie cookie, const char* key, void* object);
using RavovidKeyValueCallback = void (*)(RavovidCookie cookie, const char* key, const char* value);
/// Asks the app to merge a stored value with a new one; the answer is a buffer from the
/// string-creation entry, which the library takes over.
using RavovidStorageConflictCallback = char* (*)(RavovidCookie cookie, const char* key, const char* localValue,
                                                 const char* remoteValue);
using RavovidIdCallback = void (*)(RavovidCookie cookie, std::int64_t id);
