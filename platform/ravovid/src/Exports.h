#pragma once

// The library's exported declarations, expanded from the entry tables. Every definition in this
// folder must match its line here: a differing signature is a compile error (conflicting C
// declarations) or, without the C linkage, a missing export that the link refuses.

#include "ravovid/RavovidTypes.h"

#define RAVOVID_EXPORT __attribute__((visibility("default")))

extern "C"
{
#define RAVOVID_ENTRY(name, result, ...) RAVOVID_EXPORT result name(__VA_ARGS__);
#include "ravovid/RavovidEntries.h"
#define RAVOVID_ENTRY(name, result, ...) RAVOVID_EXPORT result name(__VA_ARGS__);
#include "ravovid/RavovidTestEntries.h"
}
