#include "Exports.h"

namespace ravovid
{
namespace
{
// Takes the address of every declared entry, so that the link (with -z defs) fails for an entry that
// the table declares and no source defines.
#define RAVOVID_ENTRY(name, result, ...) reinterpret_cast<const void*>(static_cast<result (*)(__VA_ARGS__)>(&name)),
[[maybe_unused]] const void* const s_exports[] = {
#include "ravovid/RavovidEntries.h"
#define RAVOVID_ENTRY(name, result, ...) reinterpret_cast<const void*>(static_cast<result (*)(__VA_ARGS__)>(&name)),
#include "ravovid/RavovidTestEntries.h"
};
} // namespace
} // namespace ravovid
