#pragma once

// The stand-in library's test-control entries, resolved like the binding's own.

#include "cloud_sdk/core/NativeEntry.h"
#include "ravovid/RavovidTypes.h"

namespace Zelk::TestNative
{
#define RAVOVID_ENTRY(name, result, ...) inline constinit NativeEntry<result(__VA_ARGS__)> name{#name};
#include "ravovid/RavovidTestEntries.h"
} // namespace Zelk::TestNative
