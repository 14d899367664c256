#pragma once

// The binding's list of native entries, expanded from the library's declaration table: one
// Zelk::Native::<entry name> object per line, called like the C function.

#include "cloud_sdk/core/NativeEntry.h"
#include "ravovid/RavovidTypes.h"

namespace Zelk::Native
{
#define RAVOVID_ENTRY(name, result, ...) inline constinit NativeEntry<result(__VA_ARGS__)> name{#name};
#include "ravovid/RavovidEntries.h"
} // namespace Zelk::Native
