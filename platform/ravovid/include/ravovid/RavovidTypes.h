#pragma once

// Types shared by the entry tables: what crosses the boundary besides plain numbers and texts.
// Native objects are addresses (0 for none), booleans and enumerations 32-bit integers, cookies
// pointer-sized values that the library hands back unchanged.

#include <cstdint>

using RavovidCookie = std::uintptr_t;

/// A raiser that takes a message: native code calls it to leave a pending error for the calling thread.
using RavovidRaiser = void (*)(const char* message);
/// A raiser that takes a message and the name of the refused parameter.
using RavovidArgumentRaiser = void (*)(const char* message, const char* paramName);
/// Makes a result text: the library hands every returned text over in a buffer made by this entry.
using RavovidStringCreator = char* (*)(const char* text);
/// Receives one log message of the library.
using RavovidLogCallback = void (*)(const char* message);

/// Position of a raiser in the two registration entries (message raisers first, then argument raisers).
enum RavovidRaiserKind : std::int32_t
{
    RAVOVID_RAISE_APPLICATION = 0,
    RAVOVID_RAISE_ARITHMETIC,
    RAVOVID_RAISE_DIVIDE_BY_ZERO,
    RAVOVID_RAISE_INDEX_OUT_OF_RANGE,
    RAVOVID_RAISE_INVALID_CAST,
    RAVOVID_RAISE_INVALID_OPERATION,
    RAVOVID_RAISE_IO,
    RAVOVID_RAISE_NULL_REFERENCE,
    RAVOVID_RAISE_OUT_OF_MEMORY,
    RAVOVID_RAISE_OVERFLOW,
    RAVOVID_RAISE_SYSTEM,
    RAVOVID_RAISE_ARGUMENT,
    RAVOVID_RAISE_ARGUMENT_NULL,
    RAVOVID_RAISE_ARGUMENT_OUT_OF_RANGE,
    RAVOVID_RAISER_COUNT,
};

/// The number of message-only raisers, registered by the first registration entry.
inline constexpr std::int32_t RAVOVID_MESSAGE_RAISER_COUNT = RAVOVID_RAISE_ARGUMENT;

// Callback shapes of the services, each a trampoline that the binding registers with director_connect
// and that the library calls with the cookie of the call or handler. Objects are valid for the call only.
using RavovidCookieCallback = void (*)(RavovidCookie cookie);
using RavovidCodeCallback = void (*)(RavovidCookie cookie, std::int32_t code);
using RavovidTextCallback = void (*)(RavovidCookie cookie, const char* text);
using RavovidCodeTextCallback = void (*)(RavovidCookie cookie, std::int32_t code, const char* message);
using RavovidTimeCallback = void (*)(RavovidCookie cookie, std::uint64_t time);
using RavovidObjectCallback = void (*)(RavovidCookie cookie, void* object);
using RavovidObjectPairCallback = void (*)(RavovidCookie cookie, void* object, void* other);
/// Asks the app for a text; the answer is a buffer from the string-creation entry, freed by the library.
using RavovidTextRequestCallback = char* (*)(RavovidCookie cookie);

// Callback kinds of the probe service that the test-control table offers.
using RavovidProbeSuccessCallback = void (*)(RavovidCookie cookie, const char* text);
using RavovidProbeFailureCallback = void (*)(RavovidCookie cookie, std::int32_t errorCode);
using RavovidProbeProgressCallback = void (*)(RavovidCookie cookie, std::int32_t percent);
using RavovidProbeWatchCallback = std::int32_t (*)(RavovidCookie cookie, const char* text);

/// How a scripted failure of ravovid_test_FailNext behaves.
enum RavovidFailMode : std::int32_t
{
    RAVOVID_FAIL_REFUSE = 0, ///< raises and answers the neutral result without doing the work
    RAVOVID_FAIL_AFTER = 1,  ///< does the work, answers its result and raises as well
    RAVOVID_FAIL_SILENT = 2, ///< answers the neutral result without raising
};

// Callback kinds of the probe service, in the order of its director_connect.
enum RavovidProbeKind : std::int32_t
{
    RAVOVID_PROBE_SUCCESS = 0,
    RAVOVID_PROBE_FAILURE,
    RAVOVID_PROBE_PROGRESS,
    RAVOVID_PROBE_WATCH,
};

// The callback shapes of the commerce services.
#include "ravovid/RavovidCommerceTypes.h"
