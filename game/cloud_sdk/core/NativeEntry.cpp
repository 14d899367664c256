/*
 * Resolves a native entry by name and reuses its address until the library's generation changes.
 */
#include "cloud_sdk/core/NativeEntry.h"

#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/core/NativeLibrary.h"
#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk
{

void* ResolveNativeEntry(const char* name, NativeEntryCache& cache)
{
    NativeLibrary& library = NativeLibrary::Instance();
    // Read before the lookup: if the lookup is replaced meanwhile, the address is cached under the
    // old generation and resolved again next time.
    const std::uint64_t generation = library.Generation();
    void* address = cache.address.load(std::memory_order_acquire);
    if (address != nullptr && cache.generation.load(std::memory_order_acquire) == generation)
    {
        return address;
    }
    RAVOVID::SetUp();
    address = library.Find(name);
    if (address == nullptr)
    {
        throw NotSupportedException(std::string("The native cloud library has no entry \"") + name + "\".");
    }
    // On first resolution, a thread that sees the address also sees its generation, because the
    // address is stored last.
    cache.generation.store(generation, std::memory_order_release);
    cache.address.store(address, std::memory_order_release);
    return address;
}

} // namespace Zelk
